#include "QtMessenger.h"

#include "TfrmShowMemo.h"
#include "Version.h"

#include <QApplication>
#include <QMessageBox>

namespace {

QWidget* owner()
{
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

void QtMessenger::warning(const QString& text)
{
    QMessageBox::warning(owner(), pell::kProductTitle, shown(text));
}

void QtMessenger::information(const QString& text)
{
    QMessageBox::information(owner(), pell::kProductTitle, shown(text));
}

void QtMessenger::error(const QString& text)
{
    QMessageBox::critical(owner(), pell::kProductTitle, shown(text));
}

bool QtMessenger::confirm(const QString& text)
{
    return QMessageBox::question(owner(), pell::kProductTitle, shown(text), QMessageBox::Yes | QMessageBox::No,
                                 QMessageBox::No)
           == QMessageBox::Yes;
}

Messenger::Answer QtMessenger::confirmOrCancel(const QString& text)
{
    const auto button = QMessageBox::question(owner(), pell::kProductTitle, shown(text),
                                              QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel,
                                              QMessageBox::Cancel);
    if (button == QMessageBox::Yes)
        return Answer::Yes;
    if (button == QMessageBox::No)
        return Answer::No;
    return Answer::Cancel;
}

void QtMessenger::setBusy(bool busy)
{
    if (busy) {
        if (m_busyDepth++ == 0)
            QApplication::setOverrideCursor(Qt::WaitCursor);
    } else if (m_busyDepth > 0 && --m_busyDepth == 0) {
        QApplication::restoreOverrideCursor();
    }
}

bool QtMessenger::showText(TextWindowKind kind, const QStringList& lines, const QString& caption)
{
    TfrmShowMemo memo(owner());
    return memo.usrShow(kind, lines, caption);
}
