/*
 * Runs one valuation through the work tables. open() copies the held assets, the current members
 * and the club record into Wizshr, Wizmem and Wizglo, and reads the ledger balances. The price and
 * cash setters then edit those copies, and usrCalcRevalue() recalculates every figure there in a
 * single transaction. usrCommitValues() copies the work rows back into Shares, Members and
 * Globals, then writes the history lines and runs the archive callback. The calls must come in
 * that order: m_opened gates revaluing, m_revalued gates saving, and m_saved and m_mayClose decide
 * whether closing asks anything.
 */
#include "Valuation.h"

#include "ClubDatabase.h"
#include "Dates.h"
#include "ErrorLog.h"
#include "Format.h"
#include "Globals.h"
#include "Messenger.h"
#include "Money.h"
#include "PellError.h"
#include "ProgramSettings.h"
#include "Rounding.h"
#include "SideData.h"
#include "Table.h"
#include "TableOps.h"
#include "ledgers/LedgerSummary.h"


namespace {

// Names of the club tables, each paired with the work table that holds its editable copy during
// the session.
const QString kShares = QStringLiteral("Shares");
const QString kMembers = QStringLiteral("Members");
const QString kGlobals = QStringLiteral("Globals");
const QString kWizShr = QStringLiteral("Wizshr");
const QString kWizMem = QStringLiteral("Wizmem");
const QString kWizGlo = QStringLiteral("Wizglo");

// Assets with more than zero held. The same filter is used to fill Wizshr, to list the prices and
// to zero them, so all three work on the same rows.
Filter heldAssets()
{
    return Field("SHR_TOT_NUM_HELD") > 0;
}

// The members the valuation covers: still members, or holding units, or
// owed cash.
Filter currentMembers()
{
    // A member who has left stays in while units or cash due remain above 0, so withdrawals still
    // owed count against the net assets.
    return (Field("MEM_LEFT") != true) || (Field("MEM_TOT_UNITS_HELD") > 0) || (Field("MEM_CASH_DUE") > 0);
}

// Only inserts, and only the rows that pass from's current filter. The target must already be
// empty, or the rows are doubled.
void copyAll(Table& from, Table& to)
{
    for (bool ok = from.first(); ok; ok = from.next()) {
        to.insert();
        usrCopyRecord(to, from);
        to.post();
    }
}

// Each amount is rounded to pence before the sum. For example, 10.004 + 5.004 + 0 gives 10.00 +
// 5.00 = 15.00, not 15.008, which would round to 15.01.
double enteredCash(Table& wizGlo)
{
    return round2(round2(wizGlo.asFloat("G_BANK_CASH")) + round2(wizGlo.asFloat("G_BROKER_CASH"))
                  + round2(wizGlo.asFloat("G_OTHER_CASH")));
}

}  // namespace

// The previous valuation is captured once, here, so the report start date still refers to it even
// after a save refreshes the globals.
ValuationSession::ValuationSession(ClubDatabase& database) : m_database(database)
{
    m_lastValued = clubGlobals().valued;
    m_lastValuationDate = clubGlobals().lastValuationDate;
}

void ValuationSession::usrPopulateTables()
{
    BusyCursor busy;
    TableTransaction tx(m_database, {kWizShr, kWizMem, kWizGlo}, {kShares, kMembers, kGlobals});
    // The work tables are emptied first because copyAll only appends, so a previous session's rows
    // cannot linger.
    for (const QString& work : {kWizShr, kWizMem, kWizGlo})
        Table(tx, work).emptyTable();
    Table shares(tx, kShares);
    // Tested before the held filter is applied. A club whose assets are all at zero held is not
    // "no assets", even though Wizshr stays empty.
    m_noAssets = shares.isEmpty();
    shares.setFilter(heldAssets());
    Table wizShr(tx, kWizShr);
    copyAll(shares, wizShr);

    Table members(tx, kMembers);
    members.setFilter(currentMembers());
    Table wizMem(tx, kWizMem);
    copyAll(members, wizMem);

    Table globals(tx, kGlobals);
    Table wizGlo(tx, kWizGlo);
    // Only the first Globals record is copied. With none, Wizglo stays empty: the cash amounts
    // then read as zero, cash edits are ignored, and the revaluation fails.
    if (globals.first()) {
        wizGlo.insert();
        usrCopyRecord(wizGlo, globals);
        wizGlo.post();
    }
    tx.commit();
}

bool ValuationSession::readBalances()
{
    double dealing = 0;
    double admin = 0;
    m_balancesRead = appGetAccountBalances(m_database, dealing, admin);
    // On failure all three figures become 0. The ledger cash option would then value with no cash,
    // which usrCalcRevalue refuses to do.
    if (!m_balancesRead) {
        dealing = 0;
        admin = 0;
        usrShowError(QStringLiteral("Error getting account balances"));
    }
    m_dealingBalance = dealing;
    m_adminBalance = admin;
    m_ledgerTotal = round2(m_dealingBalance + m_adminBalance);
    return m_balancesRead;
}

bool ValuationSession::open()
{
    // Flags are reset before anything else, so a failed reopen cannot revalue or save figures left
    // from an earlier open.
    m_opened = false;
    m_saved = false;
    m_mayClose = false;
    m_revalued = false;
    try {
        usrPopulateTables();
        readBalances();
        m_useLedgerCash = iniReadBool(QStringLiteral("GENERAL"), QStringLiteral("UseLedgerCash"), false);
        m_opened = true;
        return true;
    } catch (const PellError& e) {
        const QString text = QStringLiteral("Failed to initialise revaluation : ") + e.message();
        usrShowInfo(text);
        usrWriteToLog(QStringLiteral("TfrmWizard.FormCreate ") + text);
        return false;
    }
}

double ValuationSession::enteredCashTotal()
{
    // Read afresh from Wizglo each time, so the total reflects the latest cash edits.
    Table wizGlo(m_database, kWizGlo);
    return wizGlo.first() ? enteredCash(wizGlo) : 0.0;
}

double ValuationSession::cashBalance()
{
    return m_useLedgerCash ? m_ledgerTotal : enteredCashTotal();
}

std::vector<ValuationPrice> ValuationSession::prices()
{
    std::vector<ValuationPrice> rows;
    Table wizShr(m_database, kWizShr);
    // The same held filter as the fill, in name order, so the page lists exactly the rows the
    // reset and the revaluation touch.
    wizShr.setOrder(QStringLiteral("IDX_SHR_NAME"));
    wizShr.setFilter(heldAssets());
    for (bool ok = wizShr.first(); ok; ok = wizShr.next())
        rows.push_back({int(wizShr.asInt("SHR_ID")), wizShr.asString("SHR_NAME"), wizShr.asFloat("SHR_CURRENT_VALUE")});
    return rows;
}

void ValuationSession::setPrice(int shareId, double price)
{
    Table wizShr(m_database, kWizShr);
    // The price is in pence, and it is only stored in the work row until a save.
    if (!wizShr.findKey({shareId}))
        throw PellError(QStringLiteral("Failed to locate share id %1").arg(shareId));
    wizShr.edit();
    wizShr.setValue("SHR_CURRENT_VALUE", price);
    wizShr.post();
}

ValuationCash ValuationSession::cashAmounts()
{
    Table wizGlo(m_database, kWizGlo);
    if (!wizGlo.first())
        return {};
    return {wizGlo.asFloat("G_BANK_CASH"), wizGlo.asFloat("G_BROKER_CASH"), wizGlo.asFloat("G_OTHER_CASH")};
}

void ValuationSession::setCashAmounts(const ValuationCash& cash)
{
    Table wizGlo(m_database, kWizGlo);
    // Without a Wizglo record the amounts are silently dropped.
    if (!wizGlo.first())
        return;
    wizGlo.edit();
    wizGlo.setValue("G_BANK_CASH", cash.bank);
    wizGlo.setValue("G_BROKER_CASH", cash.broker);
    wizGlo.setValue("G_OTHER_CASH", cash.other);
    wizGlo.post();
}

void ValuationSession::resetPricesToZero()
{
    // A single transaction, so either every price becomes zero or none does.
    TableTransaction tx(m_database, {kWizShr});
    Table wizShr(tx, kWizShr);
    wizShr.setFilter(heldAssets());
    for (bool ok = wizShr.first(); ok; ok = wizShr.next()) {
        wizShr.edit();
        wizShr.setValue("SHR_CURRENT_VALUE", 0.0);
        wizShr.post();
    }
    tx.commit();
}

void ValuationSession::resetCashToZero()
{
    Table wizGlo(m_database, kWizGlo);
    if (!wizGlo.first())
        return;
    wizGlo.edit();
    for (const char* field : {"G_BANK_CASH", "G_BROKER_CASH", "G_OTHER_CASH"})
        wizGlo.setValue(field, 0.0);
    wizGlo.post();
}

bool ValuationSession::usrCalcRevalue()
{
    m_revalued = false;
    // A session that never opened may hold another valuation's work rows, so it is never revalued.
    if (!m_opened)
        return false;
    usrWriteToLog(QStringLiteral("Asset revaluation started."));
    try {
        // A cash figure of 0.00 standing in for ledgers that could not be
        // read would fix a wrong unit value.
        if (m_useLedgerCash && !m_balancesRead && !readBalances())
            throw PellError(QStringLiteral("The ledger balances could not be read"));
        ValuationFigures f;
        const double adjustment = clubGlobals().midPriceAdjustment;
        // All the recalculation in the work tables commits at once: a failure
        // part-way leaves them as the treasurer entered them.
        TableTransaction tx(m_database, {kWizShr, kWizMem, kWizGlo});

        Table wizShr(tx, kWizShr);
        for (bool ok = wizShr.first(); ok; ok = wizShr.next()) {
            // Price in pence times the number held, in pounds. For example, 250 pence × 400 =
            // 100000 pence = £1000.00; an adjustment of 0.01 then takes off £10.00, leaving
            // £990.00.
            double value =
                round2(pell::poundsFromPence(wizShr.asFloat("SHR_CURRENT_VALUE") * wizShr.asInt("SHR_TOT_NUM_HELD")));
            if (adjustment != 0)
                value = round2(value - adjustment * value);
            const double cost = wizShr.asFloat("SHR_TOT_COST");
            const double profit = round2(value - cost);
            // The terms are already rounded to pence; the totals are rounded again after the loop.
            f.portfolioValue += value;
            f.portfolioCost += cost;
            f.portfolioProfit += profit;
            wizShr.edit();
            wizShr.setValue("SHR_TOT_CURRENT_VALUE", value);
            wizShr.setValue("SHR_PROFIT_TO_DATE", profit);
            wizShr.post();
        }
        f.portfolioValue = round2(f.portfolioValue);
        f.portfolioCost = round2(f.portfolioCost);
        f.portfolioProfit = round2(f.portfolioProfit);

        Table wizMem(tx, kWizMem);
        for (bool ok = wizMem.first(); ok; ok = wizMem.next()) {
            // The sums cover every Wizmem row, meaning exactly the members kept by currentMembers.
            f.withdrawalsDue += wizMem.asFloat("MEM_CASH_DUE");
            f.unitsInIssue += wizMem.asFloat("MEM_TOT_UNITS_HELD");
        }
        f.withdrawalsDue = round2(f.withdrawalsDue);
        f.unitsInIssue = round2(f.unitsInIssue);

        Table wizGlo(tx, kWizGlo);
        if (!wizGlo.first())
            throw PellError(QStringLiteral("No club record to value"));
        f.enteredCash = enteredCash(wizGlo);
        // f.cash is what values the club, but G_TOTAL_CASH stores the entered cash even under the
        // ledger option.
        f.cash = m_useLedgerCash ? m_ledgerTotal : f.enteredCash;
        f.gross = f.portfolioValue + f.cash;
        f.net = f.gross - f.withdrawalsDue;
        // With no units in issue the club starts again at 100 pence a unit.
        f.unitValue = round4(f.unitsInIssue != 0 ? pell::penceFromPounds(f.net) / f.unitsInIssue : 100.0);

        for (bool ok = wizMem.first(); ok; ok = wizMem.next()) {
            // For example, 250 units × 140 pence = £350.00. Profit adds the cash still due and the
            // cash already repaid, then takes off all subscriptions paid.
            const double value = round2(pell::poundsFromPence(wizMem.asFloat("MEM_TOT_UNITS_HELD") * f.unitValue));
            const double profit = round2(value + wizMem.asFloat("MEM_CASH_DUE") + wizMem.asFloat("MEM_CASH_TOTAL_REPAID")
                                         - wizMem.asFloat("MEM_TOT_SUBS_TO_DATE"));
            wizMem.edit();
            wizMem.setValue("MEM_TOT_UNITS_VALUE", value);
            wizMem.setValue("MEM_PROFIT_TO_DATE", profit);
            wizMem.post();
        }

        // With no earlier valuation, one dated on the 17th of a month reports from the 1st of that
        // month.
        m_reportFrom = m_lastValued && m_lastValuationDate.isValid()
                           ? m_lastValuationDate
                           : QDate(m_valuationDate.year(), m_valuationDate.month(), 1);
        f.gross = round2(f.gross);
        f.net = round2(f.net);

        wizGlo.edit();
        wizGlo.setValue("G_LAST_VALUATION_DATE", m_valuationDate);
        wizGlo.setValue("G_UNIT_VALUE", f.unitValue);
        wizGlo.setValue("G_TOTAL_UNITS_HELD", f.unitsInIssue);
        wizGlo.setValue("G_GROSS_ASSET_VALUE", f.gross);
        wizGlo.setValue("G_NETT_ASSET_VALUE", f.net);
        wizGlo.setValue("G_PORTFOLIO_VALUE", f.portfolioValue);
        wizGlo.setValue("G_PORTFOLIO_COST", f.portfolioCost);
        wizGlo.setValue("G_PORTFOLIO_PROFIT", f.portfolioProfit);
        wizGlo.setValue("G_TOTAL_CASH", f.enteredCash);
        wizGlo.setValue("G_WITHDRAWALS_DUE", f.withdrawalsDue);
        // Both totals are reset to 0 with each valuation.
        wizGlo.setValue("G_BROKERAGE_TOTAL", 0.0);
        wizGlo.setValue("G_SUBS_ADJUSTMENT", 0.0);
        wizGlo.post();
        tx.commit();

        // Figures are kept only after the commit. On failure m_figures keeps the earlier set and
        // m_revalued stays false, so nothing can be saved.
        m_figures = f;
        m_revalued = true;
        return true;
    } catch (const PellError& e) {
        const QString text = QStringLiteral("Asset revaluation failed : ") + e.message();
        usrShowInfo(text);
        usrWriteToLog(QStringLiteral("TfrmWizard.usrCalcRevalue ") + text);
        return false;
    }
}

ValuationSummaryTexts ValuationSession::usrCalcSummary() const
{
    const ValuationFigures& f = m_figures;
    // Gross assets here are investments plus cash, before withdrawals due. The unit value is shown
    // to four places, the rest to two.
    return {pell::usrSummaryNumber(f.unitsInIssue, 2, true),
            pell::usrSummaryNumber(f.unitValue, 4, false),
            usrShortDate(m_valuationDate),
            pell::usrSummaryNumber(f.cash, 2, true),
            pell::usrSummaryNumber(f.portfolioValue, 2, true),
            pell::usrSummaryNumber(f.portfolioValue + f.cash, 2, true)};
}

bool ValuationSession::usrCommitValues()
{
    if (!m_revalued)
        return false;
    BusyCursor busy;
    // The copies into Shares, Members and Globals are one transaction: the
    // club's tables never hold half a valuation.
    enum class Stage { Shares, Members, Globals } stage = Stage::Shares;
    QString assetStamp;
    QString memberStamp;
    QString assetHistory;
    QString memberHistory;
    try {
        TableTransaction tx(m_database, {kShares, kMembers, kGlobals}, {kWizShr, kWizMem, kWizGlo});

        assetStamp = appHistoryTimeStamp();
        // The asset history opens with entry 0 carrying the unit value, followed by one id/price
        // entry per asset.
        assetHistory = pell::usrFormat(u"0/%.4f;", {m_figures.unitValue});
        Table shares(tx, kShares);
        Table wizShr(tx, kWizShr);
        for (bool ok = wizShr.first(); ok; ok = wizShr.next()) {
            const qint64 id = wizShr.asInt("SHR_ID");
            // Every work row must still exist in the club table. One missing row aborts the whole
            // transaction.
            if (!shares.findKey({id}))
                throw PellError(QStringLiteral("Failed to locate share id %1").arg(id));
            shares.edit();
            usrCopyRecord(shares, wizShr);
            shares.post();
            assetHistory += pell::usrFormat(u"%d/%f;", {id, wizShr.asFloat("SHR_CURRENT_VALUE")});
        }

        stage = Stage::Members;
        memberStamp = appHistoryTimeStamp();
        Table members(tx, kMembers);
        Table wizMem(tx, kWizMem);
        for (bool ok = wizMem.first(); ok; ok = wizMem.next()) {
            const qint64 id = wizMem.asInt("MEMBER_ID");
            if (!members.findKey({id}))
                throw PellError(QStringLiteral("Failed to locate member id %1").arg(id));
            members.edit();
            usrCopyRecord(members, wizMem);
            members.post();
            // One entry per member: id, subscriptions, cash due plus repaid, units held and their
            // value.
            memberHistory += pell::usrFormat(
                u"%d/%f/%f/%f/%f;",
                {id, wizMem.asFloat("MEM_TOT_SUBS_TO_DATE"),
                 wizMem.asFloat("MEM_CASH_DUE") + wizMem.asFloat("MEM_CASH_TOTAL_REPAID"),
                 wizMem.asFloat("MEM_TOT_UNITS_HELD"), wizMem.asFloat("MEM_TOT_UNITS_VALUE")});
        }

        stage = Stage::Globals;
        Table globals(tx, kGlobals);
        Table wizGlo(tx, kWizGlo);
        if (!wizGlo.first())
            throw PellError(QStringLiteral("No club record to save"));
        // Globals is edited in place, or created when the table is empty.
        if (globals.first())
            globals.edit();
        else
            globals.insert();
        usrCopyRecord(globals, wizGlo);
        globals.post();
        tx.commit();
    } catch (const PellError& e) {
        // The transaction is left uncommitted, and the stage only chooses the message and the log
        // tag.
        switch (stage) {
        case Stage::Shares:
            usrShowWarning(QStringLiteral("Failed to save Asset data : ") + e.message());
            usrWriteToLog(QStringLiteral("TfrmWizard.usrCommitShares ") + e.message());
            break;
        case Stage::Members:
            usrShowInfo(QStringLiteral("Failed to commit Members data : ") + e.message());
            usrWriteToLog(QStringLiteral("TfrmWizard.usrCommitMembers ") + e.message());
            break;
        case Stage::Globals: {
            const QString text = QStringLiteral("Failed to save valuation data : ") + e.message();
            usrShowWarning(text);
            usrWriteToLog(QStringLiteral("TfrmWizard.usrCommitValues ") + text);
            break;
        }
        }
        return false;
    }

    // Only a committed valuation leaves its history and its report.
    try {
        // The tables are already saved, so a failure to write the asset history is only logged.
        appSaveAssetValues(assetStamp, assetHistory);
    } catch (const PellError& e) {
        usrWriteToLog(QStringLiteral("TfrmWizard.usrCommitShares ") + e.message());
    }
    appSaveMemberInfo(memberStamp, memberHistory);
    m_assetHistory = assetHistory;
    m_memberHistory = memberHistory;
    // The cash option is remembered only once a valuation has been saved.
    iniWriteString(QStringLiteral("GENERAL"), QStringLiteral("UseLedgerCash"),
                   m_useLedgerCash ? QStringLiteral("1") : QStringLiteral("0"));
    try {
        // Refreshes the in-memory globals from the tables just written; a failure there is logged
        // and the save still counts.
        usrReadGlobals(m_database);
    } catch (const PellError& e) {
        usrWriteToLog(QStringLiteral("TfrmWizard.usrCommitValues ") + e.message());
    }
    m_saved = true;
    m_mayClose = true;
    // The callback is optional and its result is ignored, so a report that fails to archive does
    // not undo the save.
    if (archiveReport)
        archiveReport();
    usrWriteToLog(QStringLiteral("Asset revaluation saved. UV = ")
                  + pell::usrFormatFloat(u"#,##0.0000", m_figures.unitValue));
    return true;
}

bool ValuationSession::usrMayClose(bool onConfirmPage)
{
    // Nothing is asked once saved, or when the session never opened.
    if (m_mayClose || !m_opened)
        return true;
    if (!onConfirmPage || !m_revalued)
        return usrConfirm(QStringLiteral("Cancel valuation?"));
    switch (messenger().confirmOrCancel(QStringLiteral("Valuation not saved.  Save now ?"))) {
    case Messenger::Answer::Yes:
        // A failed save returns false, keeping the wizard open with the figures.
        return usrCommitValues();
    case Messenger::Answer::No:
        return true;
    case Messenger::Answer::Cancel:
        break;
    }
    return false;
}
