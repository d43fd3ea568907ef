/*
 * Shows the Messenger calls as modal QMessageBox dialogs over the active window, each captioned
 * with the program's name and with the text's carriage returns removed. setBusy counts nested busy
 * requests so the wait cursor is set once and restored only when the last request ends.
 */
#include "TaxMessenger.h"

#include "TaxUtility.h"

#include <QApplication>
#include <QMessageBox>

namespace {

QWidget* owner()
{
    // With no active window the box has no parent.
    return QApplication::activeWindow();
}

// The texts carry Windows line ends; a message box would show the "\r".
QString shown(const QString& text)
{
    QString t = text;
    t.remove(QLatin1Char('\r'));
    return t;
}

}  // namespace

void TaxMessenger::warning(const QString& text)
{
    QMessageBox::warning(owner(), pelltax::kCaption, shown(text));
}

void TaxMessenger::information(const QString& text)
{
    QMessageBox::information(owner(), pelltax::kCaption, shown(text));
}

void TaxMessenger::error(const QString& text)
{
    QMessageBox::critical(owner(), pelltax::kCaption, shown(text));
}

bool TaxMessenger::confirm(const QString& text)
{
    // No is the default button, so Enter alone never confirms.
    return QMessageBox::question(owner(), pelltax::kCaption, shown(text), QMessageBox::Yes | QMessageBox::No,
                                 QMessageBox::No)
           == QMessageBox::Yes;
}

Messenger::Answer TaxMessenger::confirmOrCancel(const QString& text)
{
    // Cancel is the default and, being present, also answers Escape.
    const auto button = QMessageBox::question(owner(), pelltax::kCaption, shown(text),
                                              QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel,
                                              QMessageBox::Cancel);
    if (button == QMessageBox::Yes)
        return Answer::Yes;
    // Any button other than Yes or No is taken as Cancel.
    return button == QMessageBox::No ? Answer::No : Answer::Cancel;
}

void TaxMessenger::setBusy(bool busy)
{
    if (busy) {
        // E.g. true, true, false keeps the wait cursor; a second false restores it; a false at
        // depth 0 changes nothing.
        if (m_busyDepth++ == 0)
            QApplication::setOverrideCursor(Qt::WaitCursor);
    } else if (m_busyDepth > 0 && --m_busyDepth == 0) {
        QApplication::restoreOverrideCursor();
    }
}
