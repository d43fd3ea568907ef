#pragma once
// The window shown while the tax utility prepares itself.

#include <QWidget>

class TaxSplash : public QWidget {
    Q_OBJECT
public:
    explicit TaxSplash(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};
