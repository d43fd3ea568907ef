/*
 * Keeps each window's period in a program-wide slot, one for the admin ledger and one shared by
 * every other ledger, which a register reads when built and writes back when destroyed.
 * applyPeriod is the one refresh path: readLedger counts the ledger, fills empty period dates,
 * reads both lists, the summary and the start balance again, then rowsReset and changed are
 * emitted even when reading failed. Commands run inside run(), which sets m_busy so usrRefresh is
 * ignored while a dialog or question is open. Most commands end with applyPeriod so the lists show
 * what was stored. Search works only on the rows already read.
 */
#include "ledgers/LedgerRegister.h"

#include "ClubDatabase.h"
#include "Dates.h"
#include "ErrorLog.h"
#include "Globals.h"
#include "Messenger.h"
#include "PellError.h"
#include "Table.h"
#include "Texts.h"
#include "shell/Startup.h"

#include <QScopedValueRollback>
#include <algorithm>

namespace {

using pell::kLineBreak;

std::array<std::optional<LedgerPeriod>, 2>& rememberedPeriods()
{
    // A function-local static, so both slots live until the program ends and start empty.
    static std::array<std::optional<LedgerPeriod>, 2> periods;
    return periods;
}

size_t periodIndex(Ledger ledger)
{
    // Admin uses slot 1; every other ledger uses slot 0.
    return ledger == Ledger::Admin ? 1 : 0;
}

constexpr EntrySide kSides[] = {EntrySide::Income, EntrySide::Expenditure};

}  // namespace

LedgerPeriod usrRememberedLedgerPeriod(Ledger ledger)
{
    const std::optional<LedgerPeriod>& remembered = rememberedPeriods()[periodIndex(ledger)];
    if (remembered)
        return *remembered;
    // Nothing remembered for this ledger yet, so the start-up dates are used.
    const StartupState& state = startupState();
    return {state.ledgerFromDate, state.ledgerToDate};
}

void usrRememberLedgerPeriod(Ledger ledger, const LedgerPeriod& period)
{
    rememberedPeriods()[periodIndex(ledger)] = period;
}

void usrForgetLedgerPeriods()
{
    // Empties both slots, so the next register built falls back to the start-up dates.
    rememberedPeriods() = {};
}

// ---------------------------------------------------------------------------

LedgerRegister::LedgerRegister(ClubDatabase& database, Ledger ledger, std::function<QDate()> today, QObject* parent)
    : QObject(parent),
      m_database(database),
      m_ledger(ledger),
      m_today(std::move(today)),
      m_period(usrRememberedLedgerPeriod(ledger))
{
    // A read failure here is shown and logged by applyPeriod, not thrown, so construction always
    // completes.
    applyPeriod();
}

LedgerRegister::~LedgerRegister()
{
    // The period as it stands, including any dates readLedger filled in, becomes the one the next
    // window of this ledger opens with.
    usrRememberLedgerPeriod(m_ledger, m_period);
}

QString LedgerRegister::windowName() const
{
    return m_ledger == Ledger::Admin ? QStringLiteral("TfrmHkpAdmin") : QStringLiteral("TfrmHkpDtl");
}

int LedgerRegister::rowOfId(EntrySide side, qint64 id) const
{
    const std::vector<LedgerEntry>& list = rows(side);
    const auto found = std::find_if(list.begin(), list.end(), [id](const LedgerEntry& e) { return e.id == id; });
    // -1 when the id is not in the list, as for 0 (no selection).
    return found != list.end() ? static_cast<int>(found - list.begin()) : -1;
}

std::optional<EntrySide> LedgerRegister::sideOnView() const
{
    switch (m_page) {
    case Page::Income:
        return EntrySide::Income;
    case Page::Expenditure:
        return EntrySide::Expenditure;
    case Page::Summary:
        break;
    }
    return std::nullopt;
}

void LedgerRegister::setPage(Page page)
{
    m_page = page;
    Q_EMIT changed();
}

void LedgerRegister::selectEntry(EntrySide side, qint64 id)
{
    const std::vector<LedgerEntry>& list = rows(side);
    if (rowOfId(side, id) < 0)
        id = list.empty() ? 0 : list.front().id;
    m_selected[index(side)] = id;
    Q_EMIT changed();
}

// ---------------------------------------------------------------------------
// The period

void LedgerRegister::readLedger()
{
    const LedgerDef& def = ledgerDef(m_ledger);
    qint64 entryCount = 0;
    {
        Table table(m_database, QString::fromLatin1(def.tableName));
        // Scoped so the table is held only for the count, not through the reads that follow.
        entryCount = table.recordCount();
    }
    m_hasEntries = entryCount > 0;

    QDate first;
    QDate last;
    bool haveDates = false;
    if (m_hasEntries) {
        // Without usable first and last dates, an empty from takes the fixed fallback date and an
        // empty to takes today.
        haveDates = appFirstDate(m_database, m_ledger, first, last);
        // Only a ledger with entries has its empty dates filled in.
        if (!m_period.from.isValid())
            m_period.from = haveDates ? first : QDate(1899, 12, 31);
        if (!m_period.to.isValid())
            m_period.to = haveDates ? last : today();
    }

    for (EntrySide side : kSides) {
        std::vector<LedgerEntry>& list = m_rows[index(side)];
        list.clear();
        // With no entries, or a date still invalid, both lists stay empty.
        if (m_hasEntries && m_period.from.isValid() && m_period.to.isValid())
            list = usrReadLedgerEntries(m_database, m_ledger, side, usrLedgerWindowFilter(m_ledger, side),
                                        m_period.from, m_period.to);
    }

    {
        Table table(m_database, QString::fromLatin1(def.tableName));
        // The summary is worked out even for an empty ledger or an invalid period.
        m_summary = usrCalcSummary(m_ledger, table, m_period.from, m_period.to);
    }

    const std::optional<QDate> startBalance = usrStartBalanceDate(m_database, m_ledger);
    m_hasStartBalance = startBalance.has_value();
    // Example without a start balance: first entry on the 6th of a month before today gives the
    // 5th; first entry after today gives yesterday.
    if (startBalance)
        m_startBalanceDate = *startBalance;
    else if (haveDates)
        m_startBalanceDate = std::min(today(), first).addDays(-1);
    else
        m_startBalanceDate = today();
    // The whole ledger's count, which enterStartBalance uses to know whether other entries exist.
    m_entryCount = entryCount;

    // Each list stays on its entry where it still shows it.
    for (EntrySide side : kSides) {
        const std::vector<LedgerEntry>& list = rows(side);
        qint64& selected = m_selected[index(side)];
        // A selection kept only while its list still shows that id; otherwise the first row, or 0.
        if (rowOfId(side, selected) < 0)
            selected = list.empty() ? 0 : list.front().id;
    }
}

void LedgerRegister::applyPeriod()
{
    try {
        readLedger();
    } catch (const PellError& e) {
        // Whatever was read before the failure stays in place; the signals below still go out so
        // views redraw from it.
        usrShowWarning(QStringLiteral("Unable to set range for period:") + kLineBreak + e.message());
        usrWriteToLog(windowName() + QStringLiteral(".usrSetRange ") + e.message());
    }
    Q_EMIT rowsReset();
    Q_EMIT changed();
}

void LedgerRegister::usrSetPeriod(const QDate& from, const QDate& to)
{
    m_period = {from, to};
    applyPeriod();
}

void LedgerRegister::usrAllEntries()
{
    QDate first;
    QDate last;
    // When the first and last dates cannot be found, the period is left as it was but read again.
    if (appFirstDate(m_database, m_ledger, first, last))
        m_period = {first, std::max(last, today())};
    applyPeriod();
}

void LedgerRegister::usrTaxYear()
{
    // The tax utility may have changed the period since it was last read.
    try {
        // On failure the period is kept and nothing is read again.
        usrReadGlobals(m_database);
    } catch (const PellError& e) {
        usrShowWarning(QStringLiteral("Unable to set range for period:") + kLineBreak + e.message());
        usrWriteToLog(windowName() + QStringLiteral(".usrSetRange ") + e.message());
        return;
    }
    const ClubGlobals& globals = clubGlobals();
    // With no tax period both dates are invalid; readLedger then fills them from the first and
    // last entry if the ledger has entries.
    m_period = globals.taxPeriodSet ? LedgerPeriod{globals.taxYearStart, globals.taxYearEnd} : LedgerPeriod{};
    applyPeriod();
}

void LedgerRegister::usrYearToDate()
{
    m_period = {usrOneYearEarlier(today()), today()};
    applyPeriod();
}

void LedgerRegister::usrRefresh()
{
    // A command is waiting on a dialog or question; reading now would replace the lists under it.
    if (m_busy)
        return;
    applyPeriod();
}

// ---------------------------------------------------------------------------
// Commands

bool LedgerRegister::storeEntry(HkpKind kind, std::optional<qint64> id, const LedgerEntryValues& values)
{
    try {
        // m_stored takes the id of the entry stored; on failure it keeps the previous value.
        m_stored = usrStoreLedgerEntry(m_database, m_ledger, id, values);
        return true;
    } catch (const PellError& e) {
        // Any kind other than Expenditure, the start balance included, gets the income wording.
        const bool expense = kind == HkpKind::Expenditure;
        const QString text = (expense ? QStringLiteral("Error creating new expense entry - ")
                                      : QStringLiteral("Error creating new income entry."))
                             + kLineBreak + e.message();
        usrShowWarning(text);
        usrWriteToLog(windowName() + (expense ? QStringLiteral(".usrNewExpense ") : QStringLiteral(".usrNewIncome "))
                      + text);
        return false;
    }
}

bool LedgerRegister::enterStartBalance(const std::optional<LedgerEntry>& existing)
{
    const HkpMode mode = usrHkpMode(m_ledger, HkpKind::StartBalance);
    LedgerEntryValues values;
    // Set again after the dialog, so the stored type is always the mode's start balance code
    // whatever the dialog left.
    values.type = usrHkpStartBalanceCode(mode);
    values.title = QStringLiteral("Start Balance");
    values.date = m_startBalanceDate;
    if (existing) {
        values.title = existing->title;
        values.date = existing->date;
        values.amount = existing->amount;
    }
    if (!m_entryDialog || !m_entryDialog(mode, existing.has_value(), values))
        return false;
    values.type = usrHkpStartBalanceCode(mode);
    // Entries other than the start balance itself.
    const qint64 others = m_entryCount - (existing ? 1 : 0);
    // The default date is the day before the earliest entry, so a later date than that puts
    // existing entries before the start balance.
    if (others > 0 && values.date > m_startBalanceDate
        && !usrConfirm(QStringLiteral("There are entries before the Start Balance date you have chosen.  Continue ?")))
        return false;
    return storeEntry(HkpKind::StartBalance, existing ? std::optional<qint64>(existing->id) : std::nullopt, values);
}

void LedgerRegister::run(const std::function<void()>& command)
{
    // The rollback restores m_busy even when the command throws.
    const QScopedValueRollback<bool> busy(m_busy, true);
    try {
        command();
    } catch (const PellError& e) {
        // Only failures that no step inside the command caught arrive here.
        usrReportUntrapped(e.message());
    }
}

void LedgerRegister::usrAdd()
{
    const std::optional<EntrySide> side = sideOnView();
    if (!side)
        return;
    run([this, side] {
        // The start balance is looked for afresh: it may have been deleted
        // elsewhere since the lists were read.
        applyPeriod();
        if (!m_hasStartBalance) {
            usrShowInfo(QStringLiteral("Please enter a start balance before making your entry."));
            const bool entered = enterStartBalance(std::nullopt);
            applyPeriod();
            if (!entered)
                return;
            // The new start balance is selected on the income list; applyPeriod above has already
            // read it.
            m_selected[index(EntrySide::Income)] = m_stored;
        }
        const HkpKind kind = *side == EntrySide::Income ? HkpKind::Income : HkpKind::Expenditure;
        LedgerEntryValues values;
        values.date = today();
        if (!m_entryDialog || !m_entryDialog(usrHkpMode(m_ledger, kind), false, values))
            return;
        if (!storeEntry(kind, std::nullopt, values))
            return;
        // The new entry is selected; if it falls outside the period, readLedger moves the
        // selection to the first row.
        m_selected[index(*side)] = m_stored;
        applyPeriod();
    });
}

void LedgerRegister::usrEdit()
{
    const std::optional<EntrySide> side = sideOnView();
    if (!side)
        return;
    const int row = rowOfId(*side, selectedId(*side));
    if (row < 0)
        return;
    // A copy, since applyPeriod inside the command replaces the lists it came from.
    const LedgerEntry entry = rows(*side)[static_cast<size_t>(row)];
    run([this, side, entry] {
        // The start balance is recognised by its type code alone and goes through its own dialog
        // and date check.
        if (entry.type == QLatin1String(ledgerDef(m_ledger).startBalanceCode)) {
            enterStartBalance(entry);
        } else {
            const HkpKind kind = *side == EntrySide::Income ? HkpKind::Income : HkpKind::Expenditure;
            LedgerEntryValues values{entry.type, entry.title, entry.date, entry.amount};
            if (!m_entryDialog || !m_entryDialog(usrHkpMode(m_ledger, kind), true, values))
                return;
            storeEntry(kind, entry.id, values);
        }
        // Set even when the dialog was cancelled or the store failed, keeping the edited entry
        // selected.
        m_selected[index(*side)] = entry.id;
        applyPeriod();
    });
}

void LedgerRegister::usrDelete()
{
    const std::optional<EntrySide> side = sideOnView();
    if (!side)
        return;
    const int row = rowOfId(*side, selectedId(*side));
    if (row < 0)
        return;
    const LedgerEntry entry = rows(*side)[static_cast<size_t>(row)];
    run([this, side, entry] {
        const QString question = *side == EntrySide::Income ? QStringLiteral("Delete income entry \"%1\" ?")
                                                              : QStringLiteral("Delete expenditure entry \"%1\" ?");
        if (!usrConfirm(question.arg(entry.title)))
            return;
        // If this throws, run reports it and the lists are not read again; otherwise the deleted
        // id's selection falls to the first row.
        usrDeleteLedgerEntry(m_database, m_ledger, entry.id);
        applyPeriod();
    });
}

// ---------------------------------------------------------------------------
// Search

bool LedgerRegister::findFrom(int row)
{
    const std::optional<EntrySide> side = sideOnView();
    if (!side || m_searchText.isEmpty())
        return false;
    // Matched here, on the titles read, as plain text: a "%" or "_" typed
    // is looked for as itself.
    const std::vector<LedgerEntry>& list = rows(*side);
    // A negative row starts at 0; matching stops at the list's end without wrapping round.
    for (size_t r = static_cast<size_t>(std::max(row, 0)); r < list.size(); ++r) {
        if (list[r].title.contains(m_searchText, Qt::CaseInsensitive)) {
            m_selected[index(*side)] = list[r].id;
            Q_EMIT changed();
            return true;
        }
    }
    return false;
}

bool LedgerRegister::usrSearch(const QString& text)
{
    m_searchText = text;
    return findFrom(0);
}

bool LedgerRegister::usrSearchNext()
{
    const std::optional<EntrySide> side = sideOnView();
    if (!side)
        return false;
    // With no selection shown, rowOfId gives -1, so Next searches from the first row like Search.
    return findFrom(rowOfId(*side, selectedId(*side)) + 1);
}
