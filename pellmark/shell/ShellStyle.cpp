#include "ShellStyle.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QStyleOptionToolButton>
#include <QWidget>

namespace {

// A double chevron pointing right (or down when vertical), in the text colour.
QPixmap chevrons(int size, bool vertical)
{
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    if (vertical) {
        p.translate(size, 0);
        p.rotate(90);
    }
    const qreal unit = size / 16.0;
    QPen pen(QColor(0x30, 0x30, 0x30), 1.5 * unit, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    p.setPen(pen);
    for (const qreal x : {4.0, 8.5}) {
        QPainterPath path;
        path.moveTo(x * unit, 4 * unit);
        path.lineTo((x + 3.5) * unit, 8 * unit);
        path.lineTo(x * unit, 12 * unit);
        p.drawPath(path);
    }
    return pixmap;
}

QIcon extensionIcon(bool vertical)
{
    QIcon icon;
    icon.addPixmap(chevrons(16, vertical));
    icon.addPixmap(chevrons(32, vertical));
    return icon;
}

}  // namespace

ShellStyle::ShellStyle() = default;

QIcon ShellStyle::standardIcon(StandardPixmap icon, const QStyleOption* option, const QWidget* widget) const
{
    // Built on first use: pixmaps need the application's screen.
    switch (icon) {
    case SP_ToolBarHorizontalExtensionButton:
        if (m_horizontalExtension.isNull())
            const_cast<ShellStyle*>(this)->m_horizontalExtension = extensionIcon(false);
        return m_horizontalExtension;
    case SP_ToolBarVerticalExtensionButton:
        if (m_verticalExtension.isNull())
            const_cast<ShellStyle*>(this)->m_verticalExtension = extensionIcon(true);
        return m_verticalExtension;
    default:
        return QProxyStyle::standardIcon(icon, option, widget);
    }
}

QSize ShellStyle::sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& size,
                                   const QWidget* widget) const
{
    QSize result = QProxyStyle::sizeFromContents(type, option, size, widget);
    if (type != CT_ToolButton)
        return result;
    const auto* button = qstyleoption_cast<const QStyleOptionToolButton*>(option);
    if (button && button->toolButtonStyle == Qt::ToolButtonTextOnly && !button->text.isEmpty())
        result.rwidth() -= button->fontMetrics.horizontalAdvance(QLatin1Char(' '));
    return result;
}
