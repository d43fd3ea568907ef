#include "Messenger.h"

#include "Table.h"
#include "Version.h"

namespace {

// Used before a program installs its own messenger, and by command-line
// tools: says nothing and declines every question, so nothing is changed
// without the user having agreed.
class SilentMessenger final : public Messenger {
public:
    void warning(const QString&) override {}
    void information(const QString&) override {}
    void error(const QString&) override {}
    bool confirm(const QString&) override { return false; }
    Answer confirmOrCancel(const QString&) override { return Answer::Cancel; }
};

SilentMessenger g_silent;
Messenger* g_messenger = &g_silent;

}  // namespace

Messenger& messenger()
{
    // Whatever the messenger shows may wait for the treasurer for as long as
    // they like: no walk of this thread keeps its read lock meanwhile, or the
    // tax utility could not write those tables until the box is closed.
    usrReleaseReads();
    return *g_messenger;
}

void installMessenger(Messenger* m)
{
    g_messenger = m ? m : &g_silent;
}

BusyCursor::BusyCursor()
{
    messenger().setBusy(true);
}

BusyCursor::~BusyCursor()
{
    messenger().setBusy(false);
}

void usrShowWarning(const QString& text) { messenger().warning(text); }
void usrShowInfo(const QString& text) { messenger().information(text); }
void usrShowError(const QString& text) { messenger().error(text); }
bool usrConfirm(const QString& text) { return messenger().confirm(text); }
bool usrConfirmRequest(const QString& text) { return messenger().confirmRequest(text); }
bool usrConfirmOkCancel(const QString& text) { return messenger().confirmOkCancel(text); }

bool usrIsLedgerSummary(TextWindowKind kind)
{
    return kind == TextWindowKind::WithdrawalSummary || kind == TextWindowKind::SubsOrRepaymentSummary;
}

bool usrShowText(TextWindowKind kind, const QStringList& lines, const QString& caption)
{
    return messenger().showText(kind, lines, caption);
}

void usrShowDateInvalid(const QString& text)
{
    messenger().warning(QStringLiteral("\"%1\" is not a valid date.").arg(text));
}

QString usrReportSignature()
{
    return QStringLiteral("%1, ver. %2").arg(pell::kProductTitle, pell::kVersionText);
}
