#pragma once
// What a ledger window (dealing or admin) works on, apart from its widgets:
// the period, the period's income and expenditure entries, the summary, the
// start balance, the page on view with the entry selected on each list, and
// the commands Add, Edit, Delete, Search and Next with their questions.
//
// The lists are read for the period only, in date order, through the table
// layer; nothing stays open on the ledger while the treasurer looks at the
// screen, and a new entry takes its id when it is stored (the largest id + 1),
// so entries posted meanwhile by the asset window, the subscriptions or the
// other program never clash with it.
//
// The entry dialog is handed in as a function, so every rule runs without a
// window. Failures are shown through the Messenger and logged under the
// window's name ("TfrmHkpDtl." or "TfrmHkpAdmin.").

#include "ledgers/HkpEntryModes.h"
#include "ledgers/LedgerEntries.h"
#include "ledgers/LedgerSummary.h"

#include <QObject>
#include <array>
#include <functional>

class ClubDatabase;

// A window's period: either date may be empty (invalid), and is then filled
// from the ledger's first or last entry.
struct LedgerPeriod {
    QDate from;
    QDate to;
};

// The period a ledger window shows when it opens: the one it had when last
// closed, else the start-up dates (the tax period's start, or a year back,
// to today). Kept until the program ends.
LedgerPeriod usrRememberedLedgerPeriod(Ledger ledger);
void usrRememberLedgerPeriod(Ledger ledger, const LedgerPeriod& period);
// Forgets both, as at program start (for tests).
void usrForgetLedgerPeriods();

class LedgerRegister : public QObject {
    Q_OBJECT
public:
    enum class Page { Income, Expenditure, Summary };

    // Asks for an entry's values in the dialog's mode, showing those passed
    // in: true with the values filled in, false when cancelled.
    using EntryDialog = std::function<bool(HkpMode mode, bool editing, LedgerEntryValues& values)>;

    // Reads the ledger for the remembered period. today gives the day "Year
    // To Date" and the start balance rules take as today (the system date
    // when empty).
    LedgerRegister(ClubDatabase& database, Ledger ledger, std::function<QDate()> today = {},
                   QObject* parent = nullptr);
    ~LedgerRegister() override;

    // Without a dialog every Add and Edit is cancelled.
    void setEntryDialog(EntryDialog dialog) { m_entryDialog = std::move(dialog); }

    Ledger ledger() const { return m_ledger; }
    ClubDatabase& database() const { return m_database; }
    const std::vector<LedgerEntry>& rows(EntrySide side) const { return m_rows[index(side)]; }
    int rowOfId(EntrySide side, qint64 id) const;
    const LedgerSummary& summary() const { return m_summary; }
    LedgerPeriod period() const { return m_period; }
    // The start balance's date; without one, the day before the earlier of
    // today and the first entry; in an empty ledger, today.
    QDate startBalanceDate() const { return m_startBalanceDate; }
    bool hasStartBalance() const { return m_hasStartBalance; }
    bool hasEntries() const { return m_hasEntries; }

    // The page on view. Search, Next, Add, Edit and Delete work on the
    // income and expenditure pages only.
    Page page() const { return m_page; }
    void setPage(Page page);
    bool listCommandsEnabled() const { return m_page != Page::Summary; }

    // The entry selected on each list (0 for none). A list that does not show
    // the entry selected stands on its first row.
    qint64 selectedId(EntrySide side) const { return m_selected[index(side)]; }
    void selectEntry(EntrySide side, qint64 id);

    // The period typed in the bar; an empty date is filled from the ledger's
    // first or last entry.
    void usrSetPeriod(const QDate& from, const QDate& to);
    // "All Entries": the first entry's date to the later of the last entry's
    // and today.
    void usrAllEntries();
    // "Tax Year": the club's tax period; with none set, both dates empty.
    void usrTaxYear();
    // "Year To Date": the same day a year back (29 February: 28 February) to
    // today.
    void usrYearToDate();

    // Reads everything again, keeping the selections. Ignored while a
    // command waits for an answer.
    void usrRefresh();

    void usrAdd();
    void usrEdit();
    void usrDelete();

    // Finds the text anywhere in a title of the list on view, whatever its
    // case, from the list's first row (Search) or after the selected row
    // (Next), and selects the entry. False when nothing further matches.
    bool usrSearch(const QString& text);
    bool usrSearchNext();
    const QString& searchText() const { return m_searchText; }

Q_SIGNALS:
    // The lists were read again.
    void rowsReset();
    // The period, the summary, the page or a selection changed.
    void changed();

private:
    static size_t index(EntrySide side) { return side == EntrySide::Income ? 0 : 1; }
    QDate today() const { return m_today ? m_today() : QDate::currentDate(); }
    QString windowName() const;
    std::optional<EntrySide> sideOnView() const;
    // usrSetRange: fills empty dates, reads both lists for the period and
    // refreshes the summary, the start balance and the selections.
    void applyPeriod();
    void readLedger();
    // The start balance dialog, then the entry stored. False when abandoned.
    bool enterStartBalance(const std::optional<LedgerEntry>& existing);
    bool storeEntry(HkpKind kind, std::optional<qint64> id, const LedgerEntryValues& values);
    bool findFrom(int row);
    // Runs a command; a failure no step handled is shown and logged as the
    // program's error handler does.
    void run(const std::function<void()>& command);

    ClubDatabase& m_database;
    Ledger m_ledger;
    EntryDialog m_entryDialog;
    std::function<QDate()> m_today;

    LedgerPeriod m_period;
    std::array<std::vector<LedgerEntry>, 2> m_rows;
    std::array<qint64, 2> m_selected{0, 0};
    LedgerSummary m_summary;
    bool m_hasEntries = false;
    qint64 m_entryCount = 0;  // in the whole ledger
    qint64 m_stored = 0;      // the id of the entry stored last
    bool m_hasStartBalance = false;
    QDate m_startBalanceDate;
    Page m_page = Page::Income;
    QString m_searchText;
    bool m_busy = false;  // a command waits for an answer (see usrRefresh)
};
