/*
 * Shows each Messenger call as a QMessageBox over the active window, captioned with the name given
 * at construction, with any "\r" removed from the text first. The confirm calls differ in their
 * buttons and in which button Enter picks. setBusy counts nested calls so that the wait cursor is
 * pushed once and taken off once.
 */
#include "BoxMessenger.h"

#include <QApplication>
#include <QMessageBox>

namespace {

QWidget* owner()
{
    // Null when none of the application's windows is active, which leaves the box without an
    // owner.
    return QApplication::activeWindow();
}

// The messages carry Windows line ends in their texts; a message box shows
// "\r" as a blank, so it is dropped for the screen only.
QString shown(const QString& text)
{
    QString t = text;
    t.remove(QLatin1Char('\r'));
    return t;
}

}  // namespace

void BoxMessenger::warning(const QString& text)
{
    QMessageBox::warning(owner(), m_caption, shown(text));
}

void BoxMessenger::information(const QString& text)
{
    QMessageBox::information(owner(), m_caption, shown(text));
}

void BoxMessenger::error(const QString& text)
{
    QMessageBox::critical(owner(), m_caption, shown(text));
}

bool BoxMessenger::confirm(const QString& text)
{
    // Enter or a careless click answers No here.
    return QMessageBox::question(owner(), m_caption, shown(text), QMessageBox::Yes | QMessageBox::No,
                                 QMessageBox::No)
           == QMessageBox::Yes;
}

bool BoxMessenger::confirmRequest(const QString& text)
{
    // Same question as confirm, but Enter answers Yes.
    return QMessageBox::question(owner(), m_caption, shown(text), QMessageBox::Yes | QMessageBox::No,
                                 QMessageBox::Yes)
           == QMessageBox::Yes;
}

bool BoxMessenger::confirmOkCancel(const QString& text)
{
    return QMessageBox::question(owner(), m_caption, shown(text), QMessageBox::Ok | QMessageBox::Cancel,
                                 QMessageBox::Ok)
           == QMessageBox::Ok;
}

Messenger::Answer BoxMessenger::confirmOrCancel(const QString& text)
{
    const auto button = QMessageBox::question(owner(), m_caption, shown(text),
                                              QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel,
                                              QMessageBox::Cancel);
    if (button == QMessageBox::Yes)
        return Answer::Yes;
    // Anything but Yes or No, closing the box included, counts as Cancel.
    return button == QMessageBox::No ? Answer::No : Answer::Cancel;
}

void BoxMessenger::setBusy(bool busy)
{
    if (busy) {
        // Nested calls are counted: true, true, false keeps the wait cursor; the second false
        // restores it. A false at depth 0 is ignored, so the override-cursor stack is never popped
        // more than it was pushed.
        if (m_busyDepth++ == 0)
            QApplication::setOverrideCursor(Qt::WaitCursor);
    } else if (m_busyDepth > 0 && --m_busyDepth == 0) {
        QApplication::restoreOverrideCursor();
    }
}
