#include "SplashWindow.h"

#include "Version.h"

#include <QDate>
#include <QGuiApplication>
#include <QPainter>
#include <QScreen>

SplashWindow::SplashWindow(QWidget* parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    setFixedSize(451, 327);
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

void SplashWindow::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    QLinearGradient background(0, 0, 0, height());
    background.setColorAt(0, QColor(0x1f, 0x3a, 0x5f));
    background.setColorAt(1, QColor(0x0e, 0x1c, 0x2e));
    p.fillRect(rect(), background);
    p.setPen(QColor(0xd4, 0xaf, 0x37));
    p.drawRect(rect().adjusted(6, 6, -7, -7));

    p.setPen(Qt::white);
    // The application's own font throughout: a second family would cost a
    // font load before the program is even up.
    QFont title = font();
    title.setPointSize(34);
    title.setBold(true);
    p.setFont(title);
    p.drawText(QRect(0, 40, width(), 60), Qt::AlignCenter, pell::kProductTitle);

    QFont line = font();
    line.setPointSize(12);
    p.setFont(line);
    p.drawText(QRect(0, 115, width(), 24), Qt::AlignCenter, QStringLiteral("Investment Club Accounts Manager "));
    p.drawText(QRect(0, 139, width(), 24), Qt::AlignCenter, QStringLiteral("for Microsoft Windows"));
    p.setPen(QColor(0xd4, 0xaf, 0x37));
    p.drawText(QRect(0, 190, width(), 24), Qt::AlignCenter, QStringLiteral("Version ") + pell::kVersionText);

    QFont small = font();
    small.setPointSize(8);
    p.setFont(small);
    p.setPen(QColor(0xb0, 0xb8, 0xc4));
    p.drawText(QRect(0, height() - 40, width(), 20), Qt::AlignCenter,
               QStringLiteral("Copyright \u00a9 the Pellmark developers %1").arg(QDate::currentDate().year()));
}
