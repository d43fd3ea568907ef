#pragma once
// A window of the main program that lives inside the main window's frame:
// Members, Assets, Subscriptions, the ledgers and the rest. It carries the tag
// of its kind, re-reads its data when asked, and may be told which page to
// show by an action code.
//
// The frame holds each child window in a sub-window of its own. Closing the
// child by any way (its own Close button, a key, the frame's menu) closes
// that sub-window with it, so no empty, titled frame is ever left behind for
// the speed button to bring back or for the "close all windows" checks to
// count.

#include "ActionCodes.h"

#include <QMetaObject>
#include <QWidget>

class ChildWindow : public QWidget {
    Q_OBJECT
public:
    explicit ChildWindow(WindowTag tag, QWidget* parent = nullptr) : QWidget(parent), m_tag(tag) {}
    WindowTag tag() const { return m_tag; }

    // Re-reads the window's data after a change elsewhere.
    virtual void usrRefresh() {}
    // Shows the page that an action code asks for.
    virtual void usrSetPage(ActionCode actionCode) { (void)actionCode; }

protected:
    // Windows whose data other windows and the tax utility change re-read it
    // whenever the frame activates or deactivates them; with onLeaving false
    // only when it activates them (a window whose re-reading writes, such as
    // the tax liability window's percentages, does its work when it is
    // shown, not as the treasurer turns to another window).
    void setRefreshOnActivation(bool refresh, bool onLeaving = true)
    {
        m_refreshOnActivation = refresh;
        m_refreshOnLeaving = onLeaving;
    }
    bool event(QEvent* event) override;

private:
    WindowTag m_tag;
    bool m_refreshOnActivation = false;
    bool m_refreshOnLeaving = true;
    QMetaObject::Connection m_activation;  // the frame's activation of this window
};
