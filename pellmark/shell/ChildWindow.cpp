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
    return QWidget::event(event);
}
