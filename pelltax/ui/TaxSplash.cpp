/*
 * Shows a fixed-size, frameless, always-on-top splash window, centred on the primary screen's free
 * area, that draws itself entirely in paintEvent. It paints a filled background, an inset gold
 * border, the title lines, the version text from pelltax::kVersion and a notice line that carries
 * the current year.
 */
#include "TaxSplash.h"

#include "TaxUtility.h"

#include <QDate>
#include <QGuiApplication>
#include <QPainter>
#include <QScreen>

TaxSplash::TaxSplash(QWidget* parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    setFixedSize(451, 327);
    // The window's centre is put on the screen's centre. For 451 by 327 the centre is (225, 163).
    // Without a primary screen the window keeps its default position.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

void TaxSplash::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), QColor(0x1f, 0x3a, 0x5f));
    const QColor gold(0xd4, 0xaf, 0x37);
    p.setPen(gold);
    // A stroked rectangle is one pen width larger than its rect, so -7 leaves the same 6-pixel
    // margin on the right and bottom as on the left and top.
    p.drawRect(rect().adjusted(6, 6, -7, -7));
    // Starts from the widget's own font, so only the size and weight change.
    const auto sized = [this](int points, bool bold = false) {
        QFont font = this->font();
        font.setPointSize(points);
        font.setBold(bold);
        return font;
    };
    p.setPen(Qt::white);
    p.setFont(sized(12));
    p.drawText(QRect(0, 40, width(), 24), Qt::AlignCenter, QStringLiteral("Investment Club Accounts Manager "));
    p.drawText(QRect(0, 64, width(), 24), Qt::AlignCenter, QStringLiteral("for Microsoft Windows"));
    p.setFont(sized(24, true));
    p.drawText(QRect(0, 120, width(), 60), Qt::AlignCenter, QStringLiteral("Pellmark Tax Utility"));
    p.setPen(gold);
    p.setFont(sized(12));
    p.drawText(QRect(0, 190, width(), 24), Qt::AlignCenter, QStringLiteral("Version ") + pelltax::kVersion);
    p.setFont(sized(8));
    p.setPen(QColor(0xb0, 0xb8, 0xc4));
    p.drawText(QRect(0, height() - 40, width(), 20), Qt::AlignCenter,
               QStringLiteral("Copyright \u00a9 the Pellmark developers %1").arg(QDate::currentDate().year()));
}
