/*
 * Shrinks a text-only tool button that has a caption by one space's width in its own font. Every
 * other size is left as the base style computes it.
 */
#include "ShellStyle.h"

#include <QStyleOptionToolButton>

QSize ShellStyle::sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& size,
                                   const QWidget* widget) const
{
    QSize result = QProxyStyle::sizeFromContents(type, option, size, widget);
    if (type != CT_ToolButton)
        return result;
    const auto* button = qstyleoption_cast<const QStyleOptionToolButton*>(option);
    // A button with an icon or an empty caption keeps the stock width.
    if (button && button->toolButtonStyle == Qt::ToolButtonTextOnly && !button->text.isEmpty())
        result.rwidth() -= button->fontMetrics.horizontalAdvance(QLatin1Char(' '));
    return result;
}
