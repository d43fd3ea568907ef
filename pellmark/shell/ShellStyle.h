#pragma once

#include <QProxyStyle>

// The desktop's style, with the toolbar extension arrows drawn in code, the
// speed bar's background painted in filled bands and text-only toolbar
// buttons a little narrower.
//
// Every menu bar and toolbar asks its style for the "more items" arrow as
// soon as it is built. The stock answer reads a PNG through the image
// reader, which first loads every image-format plugin installed (and the
// libraries behind them) to ask whether it knows the file. That is a
// noticeable part of the program's start-up for one small arrow, so the
// frame's style draws the arrow itself.
//
// The stock toolbar background strokes its bevel lines with a translucent
// pen; the painter spreads such strokes over its thread pool, and starting
// those threads cost more than the rest of the frame's painting. The frame
// paints its own background: a soft gradient between a light top edge and a
// shadowed bottom edge, all as filled rectangles.
//
// A text-only tool button is padded with a space's width on either side of
// its caption; half of that on either side lets the whole speed bar fit the
// 800-pixel frame in the desktop's own type size.
class ShellStyle : public QProxyStyle {
public:
    ShellStyle();

    QIcon standardIcon(StandardPixmap icon, const QStyleOption* option = nullptr,
                       const QWidget* widget = nullptr) const override;
    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget = nullptr) const override;
    QSize sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& size,
                           const QWidget* widget) const override;

private:
    // Made on first use (pixmaps need the application's screen).
    mutable QIcon m_horizontalExtension;
    mutable QIcon m_verticalExtension;
};
