#include "ChildWindow.h"

#include <QEvent>
#include <QMdiSubWindow>

bool ChildWindow::event(QEvent* event)
{
    if (event->type() == QEvent::ParentChange && m_refreshOnActivation) {
        disconnect(m_activation);
        if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget())) {
            m_activation = connect(sub, &QMdiSubWindow::windowStateChanged, this,
                                   [this](Qt::WindowStates before, Qt::WindowStates now) {
                                       if (!((before ^ now) & Qt::WindowActive))
                                           return;
                                       if ((now & Qt::WindowActive) || m_refreshOnLeaving)
                                           usrRefresh();
                                   });
        }
    }
    const bool handled = QWidget::event(event);
    if (event->type() == QEvent::Close && event->isAccepted()) {
        // The sub-window closes with its child. When the sub-window started
        // the close it is already closing and this returns at once.
        if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget()))
            sub->close();
    }
    return handled;
}
