#pragma once
// The window shown while the program prepares itself.
//
// Its artwork is painted at once; its words are typeset on a worker thread
// and appear as soon as they are ready. The first text any program draws
// loads the desktop's font configuration, which takes longer than the rest
// of the splash and the club's start-up together; done on a second thread
// it overlaps the start-up instead of delaying it, and the main window
// finds the font database ready.

#include <QImage>
#include <QWidget>

class FontConfigLoader;
class QThread;

class SplashWindow : public QWidget {
    Q_OBJECT
public:
    // The worker waits for the font configuration if a loader is given.
    explicit SplashWindow(const FontConfigLoader* fonts = nullptr, QWidget* parent = nullptr);
    // Waits for the worker: it must not outlive the application.
    ~SplashWindow() override;

    // True once the words have been typeset and handed to the window.
    bool hasText() const { return !m_text.isNull(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QImage m_text;
    QThread* m_typesetter = nullptr;
};

// The splash's words on a transparent image of the window's size: title,
// the two product lines, the version and the notice ending with the year.
// Safe to call on any thread while a QGuiApplication exists.
QImage usrTypesetSplashText(const QSize& size, qreal devicePixelRatio, int logicalDpi,
                            const QString& fontFamily, int year);
