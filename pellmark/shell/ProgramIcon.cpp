#include "ProgramIcon.h"

#include <QApplication>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

QImage usrPaintProgramIcon(int size)
{
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);

    // The tile, its corners rounded by an eighth of its side.
    const qreal side = size;
    QPainterPath tile;
    tile.addRoundedRect(QRectF(0, 0, side, side), side / 8, side / 8);
    p.fillPath(tile, QColor(0x1f, 0x3a, 0x5f));

    // Three columns on a common base line, each taller than the last: the
    // club's units growing in value.
    const QColor gold(0xd4, 0xaf, 0x37);
    const qreal margin = side * 3 / 16;
    const qreal base = side - margin;
    const qreal columnWidth = (side - 2 * margin) / 4;
    const qreal gap = columnWidth / 2;
    const qreal heights[] = {0.30, 0.48, 0.66};  // of the side
    for (int i = 0; i < 3; ++i) {
        const qreal left = margin + i * (columnWidth + gap);
        const qreal height = side * heights[i];
        p.fillRect(QRectF(left, base - height, columnWidth, height), gold);
    }
    return image;
}

QIcon usrProgramIcon()
{
    QIcon icon;
    for (int size : {16, 24, 32, 48, 64})
        icon.addPixmap(QPixmap::fromImage(usrPaintProgramIcon(size)));
    return icon;
}

void usrInstallProgramIcon()
{
    QApplication::setWindowIcon(usrProgramIcon());
}
