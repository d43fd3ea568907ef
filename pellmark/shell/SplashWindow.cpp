#include "SplashWindow.h"

#include "FontConfigLoader.h"
#include "ThreadPlacement.h"
#include "Version.h"

#include <QDate>
#include <QGuiApplication>
#include <QPainter>
#include <QScreen>

#include <sched.h>

void usrPaintSplashArtwork(QPainter& painter, const QRect& rect)
{
    QLinearGradient background(0, 0, 0, rect.height());
    background.setColorAt(0, QColor(0x1f, 0x3a, 0x5f));
    background.setColorAt(1, QColor(0x0e, 0x1c, 0x2e));
    painter.fillRect(rect, background);
    painter.setPen(QColor(0xd4, 0xaf, 0x37));
    painter.drawRect(rect.adjusted(6, 6, -7, -7));
}

QImage usrPaintSplash(const QSize& size, qreal devicePixelRatio, int logicalDpi, const QString& fontFamily,
                      int year)
{
    // Opaque, so that the window copies it rather than blends it.
    QImage image(size * devicePixelRatio, QImage::Format_RGB32);
    image.setDevicePixelRatio(devicePixelRatio);
    // Point sizes on the image must come out as they would on the window.
    const int dotsPerMetre = qRound(logicalDpi / 0.0254);
    image.setDotsPerMeterX(dotsPerMetre);
    image.setDotsPerMeterY(dotsPerMetre);

    const int width = size.width();
    QPainter p(&image);
    usrPaintSplashArtwork(p, QRect(QPoint(0, 0), size));
    p.setPen(Qt::white);
    // One family throughout: a second would cost another font load.
    QFont title(fontFamily, 34, QFont::Bold);
    p.setFont(title);
    p.drawText(QRect(0, 40, width, 60), Qt::AlignCenter, pell::kProductTitle);

    p.setFont(QFont(fontFamily, 12));
    p.drawText(QRect(0, 115, width, 24), Qt::AlignCenter, QStringLiteral("Investment Club Accounts Manager "));
    p.drawText(QRect(0, 139, width, 24), Qt::AlignCenter, QStringLiteral("for Microsoft Windows"));
    p.setPen(QColor(0xd4, 0xaf, 0x37));
    p.drawText(QRect(0, 190, width, 24), Qt::AlignCenter, QStringLiteral("Version ") + pell::kVersionText);

    p.setFont(QFont(fontFamily, 8));
    p.setPen(QColor(0xb0, 0xb8, 0xc4));
    p.drawText(QRect(0, size.height() - 40, width, 20), Qt::AlignCenter,
               QStringLiteral("Copyright \u00a9 the Pellmark developers %1").arg(year));
    return image;
}

SplashWindow::SplashWindow(const FontConfigLoader* fonts, QWidget* parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    setFixedSize(451, 327);
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (screen)
        move(screen->availableGeometry().center() - rect().center());

    // Everything the worker needs is read here, on the window's thread; the
    // worker builds its own fonts from the family name (a QFont shared
    // between threads would share its cached engines too).
    const QSize size = this->size();
    const qreal ratio = screen ? screen->devicePixelRatio() : 1.0;
    const int dpi = logicalDpiY();
    const QString family = font().family();
    const int year = QDate::currentDate().year();
    const int windowProcessor = sched_getcpu();
    // The window outlives the worker (its destructor waits), and a hand-over
    // still queued when the window goes is dropped with it.
    m_pictureWorker.reset(QThread::create([=, this] {
        usrKeepThreadOffProcessor(pthread_self(), windowProcessor);
        if (fonts)
            fonts->wait();
        QImage picture = usrPaintSplash(size, ratio, dpi, family, year);
        QMetaObject::invokeMethod(
            this, [this, picture] {
                m_picture = picture;
                update();
            },
            Qt::QueuedConnection);
    }));
    m_pictureWorker->start();
}

SplashWindow::~SplashWindow()
{
    m_pictureWorker->wait();
}

void SplashWindow::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    if (m_picture.isNull())
        usrPaintSplashArtwork(p, rect());
    else
        p.drawImage(QPoint(0, 0), m_picture);
}
