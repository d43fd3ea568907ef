/*
 * Makes every page change of the tabbed notebook pass through usrRequestPage, which asks
 * pageChangeGuard before calling setCurrentIndex. Mouse presses, the wheel and arrow, Home and End
 * keys on the tab bar are caught by the event filter; Ctrl+Tab and Ctrl+Page Up/Down reach
 * keyPressEvent and step round the pages with wrap-around.
 */
#include "TaxNotebook.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QTabBar>

TaxNotebook::TaxNotebook(QWidget* parent) : QTabWidget(parent)
{
    tabBar()->installEventFilter(this);
}

bool TaxNotebook::usrRequestPage(int target)
{
    // A target out of range or already current never asks the guard; the result is true only when
    // the target is the current page.
    if (target < 0 || target >= count() || target == currentIndex())
        return target == currentIndex();
    if (pageChangeGuard && !pageChangeGuard(target))
        return false;
    setCurrentIndex(target);
    return true;
}

int TaxNotebook::stepFrom(int index, int step) const
{
    // Adding count keeps the sum positive, so with 4 pages a step of -1 from page 0 gives (0 - 1 +
    // 4) % 4 = 3.
    return (index + step + count()) % count();
}

bool TaxNotebook::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != tabBar())
        return QTabWidget::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick: {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        // Other mouse buttons reach the tab bar unchanged.
        if (mouse->button() != Qt::LeftButton)
            return false;
        const int target = tabBar()->tabAt(mouse->position().toPoint());
        if (target >= 0)
            usrRequestPage(target);
        // A left press is eaten even off any tab, so the tab bar never changes page by itself.
        return true;
    }
    case QEvent::Wheel:
        return true;  // the wheel would change page without asking
    case QEvent::KeyPress: {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Left || key->key() == Qt::Key_Right) {
            // The arrow keys stop at the first and last page; they do not wrap round.
            const int target = currentIndex() + (key->key() == Qt::Key_Left ? -1 : 1);
            if (target >= 0 && target < count())
                usrRequestPage(target);
            return true;
        }
        if (key->key() == Qt::Key_Home || key->key() == Qt::Key_End) {
            usrRequestPage(key->key() == Qt::Key_Home ? 0 : count() - 1);
            return true;
        }
        // Other keys reach the tab bar unchanged.
        return false;
    }
    default:
        return false;
    }
}

void TaxNotebook::keyPressEvent(QKeyEvent* event)
{
    const bool ctrl = event->modifiers() & Qt::ControlModifier;
    // Ctrl+Tab and Ctrl+Page Down go forward with wrap-around, the last page leading to the first.
    if (ctrl && (event->key() == Qt::Key_Tab || event->key() == Qt::Key_PageDown)) {
        usrRequestPage(stepFrom(currentIndex(), 1));
        return;
    }
    if (ctrl && (event->key() == Qt::Key_Backtab || event->key() == Qt::Key_PageUp)) {
        usrRequestPage(stepFrom(currentIndex(), -1));
        return;
    }
    // Everything else gets QTabWidget's own handling.
    QTabWidget::keyPressEvent(event);
}
