/*
 * Holds the competition screens' state: the page shown, the share order, and in-memory copies of
 * the CompShr and CompMem rows. Every command runs through run(), which marks the session busy and
 * turns a PellError into a reported message. Edits write to the tables, revalue, then reload
 * either one row or every row and emit the matching signal. Dialogs come from asker callbacks that
 * may be unset, in which case the command does nothing.
 */
#include "competition/CompetitionSession.h"

#include "ClubDatabase.h"
#include "ErrorLog.h"
#include "Messenger.h"
#include "Names.h"
#include "PellError.h"
#include "Table.h"
#include "TextConvert.h"
#include "competition/CompetitionRules.h"
#include "competition/CompetitionShares.h"
#include "competition/CompetitionState.h"

#include "Texts.h"

#include <QScopedValueRollback>
#include <limits>

namespace {

std::optional<double> optionalFloat(const Table& table, const QString& field)
{
    // A null field stays distinct from 0, so an unentered price reads as absent.
    return table.isNull(field) ? std::nullopt : std::optional<double>(table.asFloat(field));
}

CompShareRow shareRowFrom(const Table& shares)
{
    CompShareRow row;
    row.id = int(shares.asInt("CS_UNIQUE_ID"));
    row.name = shares.asString("CS_SHR_NAME");
    row.startPricePence = shares.asFloat("CS_PRICE_START");
    row.currentValue = optionalFloat(shares, QStringLiteral("CS_VALUE_CURRENT"));
    for (int month = 1; month <= 12; ++month)
        row.pricesPence[size_t(month - 1)] = optionalFloat(shares, usrCompMonthField("CS_PRICE_", month));
    row.scripApplied = shares.asBool("CS_SCRIP_APPLIED");
    return row;
}

CompEntryRow entryRowFrom(const Table& entries)
{
    CompEntryRow row;
    row.id = entries.asInt("CE_ID");
    row.competitorName = entries.asString("CE_MEM_NAME");
    for (int slot = 0; slot < kCompSharesPerEntry; ++slot)
        row.shares[size_t(slot)] = int(entries.asInt(QStringLiteral("CE_SHR%1_ID").arg(slot + 1)));
    return row;
}

}  // namespace

// The rows are read at once, so a view can draw right after construction; a failure there is
// reported, not thrown.
CompetitionSession::CompetitionSession(ClubDatabase& database, QObject* parent) : QObject(parent), m_database(database)
{
    run([this] { loadRows(); });
}

QString CompetitionSession::caption(CompPage page)
{
    switch (page) {
    case CompPage::Prices: return QStringLiteral("Enter Prices");
    case CompPage::Shares: return QStringLiteral("Shares and Starting Prices");
    case CompPage::Entries: return QStringLiteral("Entries");
    }
    return {};
}

int CompetitionSession::reportMonth() const
{
    return usrCompState().reportMonth;
}

void CompetitionSession::run(const std::function<void()>& command)
{
    // m_busy is restored on every exit, including a throw, so usrRefresh skips reloading only
    // while a command is running.
    const QScopedValueRollback<bool> busy(m_busy, true);
    try {
        command();
    } catch (const PellError& e) {
        usrReportUntrapped(e.message());
    }
}

void CompetitionSession::showPage(CompPage page)
{
    run([this, page] {
        // Opening the prices page picks a report month if none was chosen, resets the order to
        // share number and recalculates every share and entry before reloading.
        m_page = page;
        if (page == CompPage::Prices) {
            if (!usrCompState().reportMonthChosen)
                usrCompMonthUtil(m_database, CompMonthQuery::MonthAfterLastPrice);
            m_order = CompShareOrder::Number;
            revalue();
        }
        loadRows();
    });
}

void CompetitionSession::chooseMonth(int month)
{
    // Out-of-range months and the month already shown are ignored without any recalculation.
    if (month < 1 || month > 12 || month == usrCompState().reportMonth)
        return;
    run([this, month] {
        usrCompState().reportMonth = month;
        revalue();
        loadRows();
    });
}

void CompetitionSession::setOrder(CompShareOrder order)
{
    if (order == m_order)
        return;
    run([this, order] {
        m_order = order;
        loadRows();
    });
}

void CompetitionSession::revalue()
{
    usrCompRecalculateAll(m_database);
}

void CompetitionSession::usrRefresh()
{
    if (m_busy)
        return;
    run([this] { loadRows(); });
}

void CompetitionSession::loadRows()
{
    m_shares.clear();
    {
        Table shares(m_database, QStringLiteral("CompShr"));
        if (m_order == CompShareOrder::Name)
            shares.setOrder(QStringLiteral("IDX_SHR_NAME"));
        else if (m_order == CompShareOrder::Value)
            shares.setOrder(QStringLiteral("IDX_VALUE_CURRENT"));
        for (bool ok = shares.first(); ok; ok = shares.next())
            m_shares.push_back(shareRowFrom(shares));
    }
    m_entries.clear();
    {
        Table entries(m_database, QStringLiteral("CompMem"));
        entries.setOrder(QStringLiteral("IDX_MEM_NAME"));
        for (bool ok = entries.first(); ok; ok = entries.next())
            m_entries.push_back(entryRowFrom(entries));
    }
    Q_EMIT rowsReset();
    Q_EMIT changed();
}

void CompetitionSession::reloadShareRow(int row)
{
    // Only this row is re-read. If the share is no longer found, the old copy stays, but the
    // row-changed signal is still sent.
    Table shares(m_database, QStringLiteral("CompShr"));
    if (shares.findKey({m_shares[size_t(row)].id}))
        m_shares[size_t(row)] = shareRowFrom(shares);
    Q_EMIT shareRowChanged(row);
}

void CompetitionSession::reloadEntryRow(int row)
{
    Table entries(m_database, QStringLiteral("CompMem"));
    if (entries.findKey({m_entries[size_t(row)].id}))
        m_entries[size_t(row)] = entryRowFrom(entries);
    Q_EMIT entryRowChanged(row);
}

const CompShareRow* CompetitionSession::shareAt(int row) const
{
    return row >= 0 && row < int(m_shares.size()) ? &m_shares[size_t(row)] : nullptr;
}

bool CompetitionSession::setPriceText(int row, int month, const QString& text)
{
    const CompShareRow* share = shareAt(row);
    // Only the report month's column can be edited; other months and bad rows are refused.
    if (!share || month != usrCompState().reportMonth)
        return false;
    std::optional<double> price;
    if (!text.trimmed().isEmpty()) {
        // The grid shows prices with thousands grouped; typed back they count.
        price = usrTextToFloat(QString(text).remove(QLatin1Char(',')));
        if (!price) {
            usrShowInfo(QStringLiteral("Invalid price: ") + usrQuote(text));
            return false;
        }
    }
    // The id is copied before run, because reloading inside the command replaces the row the
    // pointer refers to.
    const int shareId = share->id;
    bool stored = false;
    run([&] {
        {
            Table shares(m_database, QStringLiteral("CompShr"));
            if (!shares.findKey({shareId}))
                return;
            shares.edit();
            const QString field = usrCompMonthField("CS_PRICE_", month);
            shares.setValue(field, price ? QVariant(*price) : QVariant());
            shares.post();
        }
        // stored becomes true once the price is posted, even if the revaluation that follows
        // fails.
        stored = true;
        usrCompCalcShares(m_database, shareId);
        reloadShareRow(row);
    });
    return stored;
}

bool CompetitionSession::setEntryShareText(int row, int slot, const QString& text)
{
    if (row < 0 || row >= int(m_entries.size()) || slot < 0 || slot >= kCompSharesPerEntry)
        return false;
    // A copy: the session's row changes only when it is re-read from the table after storing.
    CompEntryRow entry = m_entries[size_t(row)];
    int shareId = 0;
    if (!text.trimmed().isEmpty()) {
        const std::optional<qint64> typed = usrTextToInteger(text);
        // Zero, negatives, text that is not a number and values beyond int all become -1. After
        // the message the slot is treated as emptied (0).
        shareId = typed && *typed > 0 && *typed <= std::numeric_limits<int>::max() ? int(*typed) : -1;
        if (shareId < 0) {
            usrShowInfo(QStringLiteral("%1 is not a valid share.").arg(usrQuote(text.trimmed())));
            shareId = 0;
        }
    }
    entry.shares[size_t(slot)] = shareId;
    bool accepted = false;
    run([&] {
        accepted = usrCompCheckEntryShare(m_database, entry.shares, slot);
        // A number refused leaves the slot empty again.
        usrCompSetEntryShare(m_database, entry.id, slot, accepted ? shareId : 0);
        reloadEntryRow(row);
    });
    return accepted;
}

void CompetitionSession::addShare()
{
    run([this] {
        if (usrCompShareCount(m_database) >= kCompMaxShares) {
            usrShowInfo(QStringLiteral("You cannot enter more than 30 competition shares."));
            return;
        }
        QString name;
        double price = 0;
        // The asker fills name and price; a false return or no asker cancels without adding.
        if (!m_shareAsker || !m_shareAsker(false, name, price))
            return;
        usrCompNewShare(m_database, name, price);
        loadRows();
    });
}

void CompetitionSession::editShare(int row)
{
    const CompShareRow* share = shareAt(row);
    if (!share)
        return;
    const int shareId = share->id;
    QString name = share->name;
    double price = share->startPricePence;
    // name and price start as the share's current values, so the asker edits them in place.
    run([&] {
        if (!m_shareAsker || !m_shareAsker(true, name, price))
            return;
        usrCompAmendShare(m_database, shareId, name, price);
        loadRows();
    });
}

void CompetitionSession::deleteShare(int row)
{
    const CompShareRow* share = shareAt(row);
    if (!share)
        return;
    const int shareId = share->id;
    run([&] {
        usrCompDeleteShare(m_database, shareId);
        loadRows();
    });
}

void CompetitionSession::scrip(int row)
{
    const CompShareRow* share = shareAt(row);
    if (!share)
        return;
    const int shareId = share->id;
    const QString name = share->name;
    run([&] {
        int newShares = 0;
        int oldShares = 0;
        if (!m_scripAsker || !m_scripAsker(name, newShares, oldShares))
            return;
        // The question names both sides of the ratio; usrCompScrip runs only after Yes.
        const QString question = QStringLiteral("Receive %1 new %2 share(s)%3in place of every %4 old share(s) ?")
                                     .arg(QString::number(newShares), usrQuote(name), pell::kLineBreak,
                                          QString::number(oldShares));
        if (!usrConfirm(question))
            return;
        usrCompScrip(m_database, shareId, newShares, oldShares);
        loadRows();
    });
}

void CompetitionSession::printResults()
{
    run([this] {
        if (m_resultsReporter)
            m_resultsReporter();
        // The rows are reloaded even when no reporter is set.
        loadRows();
    });
}

int CompetitionSession::addEntry()
{
    int newRow = -1;
    run([&] {
        QString name;
        if (!m_competitorAsker || !m_competitorAsker(name))
            return;
        const qint64 id = usrCompAddEntry(m_database, name);
        loadRows();
        // Entries are sorted by name, so the new entry's row is found by its id. It stays -1 when
        // cancelled or when adding failed.
        for (size_t r = 0; r < m_entries.size(); ++r)
            if (m_entries[r].id == id)
                newRow = int(r);
    });
    return newRow;
}

void CompetitionSession::deleteEntry(int row)
{
    if (row < 0 || row >= int(m_entries.size()))
        return;
    const qint64 id = m_entries[size_t(row)].id;
    run([&] {
        usrCompDeleteEntry(m_database, id);
        loadRows();
    });
}
