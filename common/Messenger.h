#pragma once
// How the logic speaks to the treasurer. The logic never opens a window
// itself: it asks the installed Messenger, which the programs implement with
// message boxes and the tests with a recorder that scripts the answers.

#include <QString>
#include <QStringList>

// The text window's pages. The summaries end with the question whether to
// update the ledgers; they are asked for with the numbers of the Withdrawals
// (28) and Subscriptions (29) windows whose allocations they sum up.
enum class TextWindowKind : int {
    Reading = 20,                 // long text to read, save or print
    WithdrawalSummary = 28,       // "Withdrawal Allocation Summary"
    SubsOrRepaymentSummary = 29,  // "Subs Allocation Summary", "Repayment Summary"
};

// True for the summaries, the pages that ask whether to update the ledgers.
bool usrIsLedgerSummary(TextWindowKind kind);

class Messenger {
public:
    enum class Answer { Yes, No, Cancel };

    virtual ~Messenger() = default;
    virtual void warning(const QString& text) = 0;      // warning icon, OK
    virtual void information(const QString& text) = 0;  // information icon, OK
    virtual void error(const QString& text) = 0;        // error icon, OK
    // Yes/No, true only for Yes. Enter answers No: the questions before
    // deleting, clearing, replacing or restoring anything, and warnings that
    // something may be amiss, are put this way.
    virtual bool confirm(const QString& text) = 0;
    // Yes/No for a question that only confirms what the treasurer has just
    // asked for (backing up after pressing Backup): Enter answers Yes.
    virtual bool confirmRequest(const QString& text) { return confirm(text); }
    // The same, put with OK and Cancel; Enter answers OK.
    virtual bool confirmOkCancel(const QString& text) { return confirmRequest(text); }
    virtual Answer confirmOrCancel(const QString& text) = 0;  // Yes/No/Cancel
    // Long work: the busy cursor on, then off again.
    virtual void setBusy(bool busy) { (void)busy; }
    // The text window: a block of lines to read, with a caption. For a
    // summary the answer to its question whether to update the ledgers is
    // returned; callers of the reading page have no use for the result.
    virtual bool showText(TextWindowKind kind, const QStringList& lines, const QString& caption)
    {
        (void)kind;
        (void)lines;
        (void)caption;
        return false;
    }
};

// Shows the busy cursor for the life of the object.
class BusyCursor {
public:
    BusyCursor();
    ~BusyCursor();
    BusyCursor(const BusyCursor&) = delete;
    BusyCursor& operator=(const BusyCursor&) = delete;
};

// The program's messenger. Until one is installed a silent one answers No.
// Every table of the calling thread lets go of its read lock first (see
// usrReleaseReads in Table.h): a message box may stay open for as long as the
// treasurer likes, and the tax utility must be able to write meanwhile.
Messenger& messenger();
void installMessenger(Messenger* messenger);

// The shared message helpers, named as the rest of the code calls them.
void usrShowWarning(const QString& text);
void usrShowInfo(const QString& text);
void usrShowError(const QString& text);
bool usrConfirm(const QString& text);
bool usrConfirmRequest(const QString& text);
bool usrConfirmOkCancel(const QString& text);

// The text window (see Messenger::showText).
bool usrShowText(TextWindowKind kind, const QStringList& lines, const QString& caption);

// Warning "\"%s\" is not a valid date." with the text.
void usrShowDateInvalid(const QString& text);
