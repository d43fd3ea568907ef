#include "ShellStyle.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QStyleOptionToolBar>
#include <QStyleOptionToolButton>
#include <QWidget>

namespace {

// A double chevron pointing right (or down when vertical), in the text colour.
QPixmap chevrons(int size, bool vertical)
{
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    if (vertical) {
        p.translate(size, 0);
        p.rotate(90);
    }
    const qreal unit = size / 16.0;
    QPen pen(QColor(0x30, 0x30, 0x30), 1.5 * unit, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    p.setPen(pen);
    for (const qreal x : {4.0, 8.5}) {
        QPainterPath path;
        path.moveTo(x * unit, 4 * unit);
        path.lineTo((x + 3.5) * unit, 8 * unit);
        path.lineTo(x * unit, 12 * unit);
        p.drawPath(path);
    }
    return pixmap;
}

QIcon extensionIcon(bool vertical)
{
    QIcon icon;
    icon.addPixmap(chevrons(16, vertical));
    icon.addPixmap(chevrons(32, vertical));
    return icon;
}

// A horizontal toolbar's background: gradient, light top edge, and a light
// and a shadow line along the bottom where it meets the window below.
void paintToolBarBackground(const QStyleOption& option, QPainter& painter)
{
    const QRect r = option.rect;
    const QColor window = option.palette.window().color();
    QLinearGradient gradient(r.topLeft(), r.bottomLeft());
    gradient.setColorAt(0, window.lighter(104));
    gradient.setColorAt(1, window);
    painter.fillRect(r, gradient);
    const QColor light(255, 255, 255, 90);
    const QColor shadow(0, 0, 0, 60);
    painter.fillRect(QRect(r.left(), r.top(), r.width(), 1), light);
    painter.fillRect(QRect(r.left(), r.bottom() - 1, r.width(), 1), shadow);
    painter.fillRect(QRect(r.left(), r.bottom(), r.width(), 1), light);
}

}  // namespace

ShellStyle::ShellStyle() = default;

void ShellStyle::drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                             const QWidget* widget) const
{
    const auto* bar = element == CE_ToolBar ? qstyleoption_cast<const QStyleOptionToolBar*>(option) : nullptr;
    if (bar && (bar->state & State_Horizontal)) {
        paintToolBarBackground(*bar, *painter);
        return;
    }
    QProxyStyle::drawControl(element, option, painter, widget);
}

QIcon ShellStyle::standardIcon(StandardPixmap icon, const QStyleOption* option, const QWidget* widget) const
{
    switch (icon) {
    case SP_ToolBarHorizontalExtensionButton:
        if (m_horizontalExtension.isNull())
            m_horizontalExtension = extensionIcon(false);
        return m_horizontalExtension;
    case SP_ToolBarVerticalExtensionButton:
        if (m_verticalExtension.isNull())
            m_verticalExtension = extensionIcon(true);
        return m_verticalExtension;
    default:
        return QProxyStyle::standardIcon(icon, option, widget);
    }
}

QSize ShellStyle::sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& size,
                                   const QWidget* widget) const
{
    QSize result = QProxyStyle::sizeFromContents(type, option, size, widget);
    if (type != CT_ToolButton)
        return result;
    const auto* button = qstyleoption_cast<const QStyleOptionToolButton*>(option);
    if (button && button->toolButtonStyle == Qt::ToolButtonTextOnly && !button->text.isEmpty())
        result.rwidth() -= button->fontMetrics.horizontalAdvance(QLatin1Char(' '));
    return result;
}
