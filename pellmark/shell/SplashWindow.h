#pragma once
// The window shown while the program prepares itself.
//
// Its artwork is painted at once; the whole picture with its words is
// painted on a worker thread and replaces it as soon as it is ready. Text
// needs the desktop's font configuration, loaded on another thread while the
// program starts (see FontConfigLoader); the worker waits for it so that the
// window thread never does for the splash's sake.

#include <QImage>
#include <QThread>
#include <QWidget>

#include <memory>

class FontConfigLoader;
class QPainter;

class SplashWindow : public QWidget {
    Q_OBJECT
public:
    // The worker waits for the font configuration if a loader is given.
    explicit SplashWindow(const FontConfigLoader* fonts = nullptr, QWidget* parent = nullptr);
    // Waits for the worker: it must not outlive the application.
    ~SplashWindow() override;

    // True once the picture with the words has been handed to the window.
    bool hasPicture() const { return !m_picture.isNull(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QImage m_picture;
    std::unique_ptr<QThread> m_pictureWorker;
};

// The artwork behind the words: a dark blue gradient in a gold frame.
void usrPaintSplashArtwork(QPainter& painter, const QRect& rect);

// The whole splash picture: the artwork with the title, the two product
// lines, the version and the notice ending with the year. Safe to call on
// any thread while a QGuiApplication exists.
QImage usrPaintSplash(const QSize& size, qreal devicePixelRatio, int logicalDpi, const QString& fontFamily,
                      int year);
