/*
 * Gives BoxMessenger the product title and shows text in a new memo window parented to whichever
 * window is active.
 */
#include "QtMessenger.h"

#include "TfrmShowMemo.h"
#include "Version.h"

#include <QApplication>

QtMessenger::QtMessenger() : BoxMessenger(pell::kProductTitle) {}

bool QtMessenger::showText(TextWindowKind kind, const QStringList& lines, const QString& caption)
{
    TfrmShowMemo memo(QApplication::activeWindow());
    return memo.usrShow(kind, lines, caption);
}
