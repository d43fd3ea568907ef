#pragma once

#include <QProxyStyle>

// The desktop's style with narrower text-only tool buttons.
//
// The stock style pads a text-only tool button with a space's width on
// either side of its caption; at that padding the speed bar's last buttons
// do not fit the 800-pixel frame in the desktop's own type size and go to
// the bar's overflow menu. Half that padding on either side lets the whole
// bar fit.
class ShellStyle : public QProxyStyle {
public:
    QSize sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& size,
                           const QWidget* widget) const override;
};
