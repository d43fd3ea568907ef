#pragma once
// The window shown while the program prepares itself: the product's title,
// its two description lines, the version and the notice with this year, on
// a dark blue ground in a gold frame. It stays up until the main window has
// finished its start-up (and a moment longer, so that it can be read).

#include <QWidget>

class SplashWindow : public QWidget {
    Q_OBJECT
public:
    explicit SplashWindow(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};
