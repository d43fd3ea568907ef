/*
 * Backs the Subscriptions window. open() takes the month from the tax date, resets every member's
 * pending amount to his default, and reads the listed members. Pending amounts are written to the
 * members table as soon as they are typed. allocate() runs a fixed sequence: month check,
 * unit-value check, re-allocation question, tax-year handling, month units, a fresh read of the
 * rows, computation, a single transaction for the members' figures, the history, and optionally
 * the ledger. m_busy is set during allocate so that a refresh cannot replace rows while it waits
 * on a message.
 */
#include "units/SubscriptionsRegister.h"

#include "ClubDatabase.h"
#include "Dates.h"
#include "ErrorLog.h"
#include "Filter.h"
#include "Format.h"
#include "Globals.h"
#include "Messenger.h"
#include "Names.h"
#include "PellError.h"
#include "ProgramSettings.h"
#include "Rounding.h"
#include "SideData.h"
#include "Table.h"
#include "TextConvert.h"
#include "Texts.h"
#include "clubtax/TaxState.h"
#include "clubtax/TaxUnits.h"
#include "clubtax/TaxYear.h"
#include "ledgers/LedgerRequests.h"
#include "units/UnitValue.h"

#include <QDate>
#include <cmath>
#include <optional>

using pell::usrFormat;

namespace {

const QString kMembers = QStringLiteral("Members");

// Members who have not left, or have left but still hold units.
Filter listedMembers()
{
    return (Field("MEM_LEFT") != true) || (Field("MEM_TOT_UNITS_HELD") > 0);
}

// A subscription amount as typed into the grid or the "Sub. Amount" box:
// thousands grouped as the grid shows them still count ("1,000"), and the
// amount is kept to the penny from here on, so that the members' figures,
// the history and the ledger all take the same pence. Nothing when the text
// is not a finite number.
std::optional<double> typedAmount(const QString& text)
{
    // Commas are removed before parsing, and the result is taken to the penny. For example,
    // "1,000.456" becomes 1000.46. Infinite or NaN values give nothing.
    const std::optional<double> pounds = usrTextToFloat(QString(text).remove(QLatin1Char(',')));
    if (!pounds || !std::isfinite(*pounds))
        return std::nullopt;
    return round2(*pounds);
}

// "April, 2005", as the window's "Last Allocation" shows a month.
QString monthAndYear(int month, int year)
{
    return usrMonthIdToName(month) + QStringLiteral(", ") + QString::number(year);
}

// Settles m_busy for the length of a command that may wait for the treasurer.
class BusyFlag {
public:
    explicit BusyFlag(bool& flag) : m_flag(flag) { m_flag = true; }
    ~BusyFlag() { m_flag = false; }

private:
    bool& m_flag;
};

} // namespace

SubscriptionsRegister::SubscriptionsRegister(ClubDatabase& database, QObject* parent)
    : QObject(parent), m_database(database)
{
}

void SubscriptionsRegister::open()
{
    // The month and year start at those of the tax date, and they are the ones allocated unless
    // the treasurer changes them.
    const QDate today = usrTaxToday();
    m_month = today.month();
    m_year = today.year();
    try {
        usrReadGlobals(m_database);
        m_unitValuePence = usrSubsAllocationUnitValue(clubGlobals().unitValue);
        // Every open overwrites each member's pending amount with his default. This is why
        // allocate asks before allocating a month a second time.
        resetPendingToDefaults();
        readRows();
    } catch (const PellError& e) {
        // Even after a failure, the signals still go out so the window shows whatever was read.
        usrReportUntrapped(e.message());
    }
    Q_EMIT rowsReset();
    Q_EMIT changed();
}

double SubscriptionsRegister::buyRatePercent() const
{
    // The rate is stored as a fraction and shown as a percent, so 0.015 is shown as 1.5.
    return clubGlobals().buyRate * 100;
}

QString SubscriptionsRegister::lastValuationText() const
{
    return clubGlobals().lastValuationText;
}

QString SubscriptionsRegister::lastAllocationText() const
{
    return usrTaxLastAllocationText();
}

void SubscriptionsRegister::resetPendingToDefaults()
{
    Table members(m_database, kMembers);
    for (bool ok = members.first(); ok; ok = members.next()) {
        // A null default counts as 0. Rows already holding the right amount are not written. This
        // pass runs over every member, not only the listed ones.
        const double pending = members.isNull("MEM_SUB_DEFAULT") ? 0 : members.asFloat("MEM_SUB_DEFAULT");
        if (!members.isNull("MEM_SUB_PENDING") && members.asFloat("MEM_SUB_PENDING") == pending)
            continue;
        members.edit();
        members.setValue("MEM_SUB_PENDING", pending);
        members.post();
    }
}

void SubscriptionsRegister::readRows()
{
    std::vector<SubsRow> rows;
    Table members(m_database, kMembers);
    // Lists the members chosen by listedMembers, in surname order.
    members.setFilter(listedMembers());
    members.setOrder(QStringLiteral("IDX_MEM_L_NAME"));
    for (bool ok = members.first(); ok; ok = members.next()) {
        SubsRow row;
        SubsMember& m = row.member;
        m.id = int(members.asInt("MEMBER_ID"));
        m.firstName = members.asString("MEM_F_NAME");
        m.surname = members.asString("MEM_L_NAME");
        m.pendingPounds = members.asFloat("MEM_SUB_PENDING");
        m.unitsHeld = members.asFloat("MEM_TOT_UNITS_HELD");
        m.taxUnits = members.asFloat("MEM_TAX_UNITS");
        m.subsToDatePounds = members.asFloat("MEM_TOT_SUBS_TO_DATE");
        m.cashDuePounds = members.asFloat("MEM_CASH_DUE");
        m.cashRepaidPounds = members.asFloat("MEM_CASH_TOTAL_REPAID");
        // The value column comes from the stored figure and is used only for display.
        row.unitsValuePounds = members.asFloat("MEM_TOT_UNITS_VALUE");
        rows.push_back(row);
    }
    // The rows are built apart and then moved in, so a read that throws part-way leaves the
    // previous rows in place.
    m_rows = std::move(rows);
}

void SubscriptionsRegister::usrRefresh()
{
    if (m_busy)
        return;
    try {
        usrReadGlobals(m_database);
        readRows();
    } catch (const PellError& e) {
        usrWriteToLog(QStringLiteral("TfrmSubscr.usrRefresh ") + e.message());
        // After a read failure no signals go out, and the grid keeps its rows.
        return;
    }
    Q_EMIT rowsReset();
    Q_EMIT changed();
}

void SubscriptionsRegister::storePending(int row, double pounds)
{
    Table members(m_database, kMembers);
    // The row index must be valid, and callers check it. The member is found again by id in case
    // he has gone since the read.
    if (!members.findKey({m_rows[row].member.id}))
        throw PellError(QStringLiteral("The member is no longer in the club's records."));
    pounds = round2(pounds);
    members.edit();
    members.setValue("MEM_SUB_PENDING", pounds);
    members.post();
    // The in-memory row changes only after the table post succeeds, so a throw leaves the two
    // matching.
    m_rows[row].member.pendingPounds = pounds;
}

bool SubscriptionsRegister::setPending(int row, double pounds)
{
    if (row < 0 || row >= int(m_rows.size()))
        return false;
    // setPending can be called without typedAmount, so infinite and NaN values are refused here as
    // well.
    if (!std::isfinite(pounds)) {
        usrShowInfo(QStringLiteral("Invalid subscription amount: ") + usrQuote(QString::number(pounds)));
        return false;
    }
    try {
        storePending(row, pounds);
    } catch (const PellError& e) {
        // Shown to the treasurer and logged.
        usrShowError(e.message());
        usrWriteToLog(QStringLiteral("TfrmSubscr.setPending ") + e.message());
        return false;
    }
    return true;
}

void SubscriptionsRegister::postEditOnClose(int row, const QString& text)
{
    if (row < 0 || row >= int(m_rows.size()))
        return;
    const std::optional<double> pounds = typedAmount(text);
    try {
        // When the window closes, a bad amount or a failed store is only logged, so closing is
        // never held up by a message.
        if (!pounds)
            throw PellError(usrQuote(text) + QStringLiteral(" is not a valid floating point value"));
        storePending(row, *pounds);
    } catch (const PellError& e) {
        usrWriteToLog(QStringLiteral("TfrmSubscr.FormCloseQuery ") + e.message());
    }
}

bool SubscriptionsRegister::setPendingText(int row, const QString& text)
{
    const std::optional<double> pounds = typedAmount(text);
    if (!pounds) {
        usrShowInfo(QStringLiteral("Invalid subscription amount: ") + usrQuote(text));
        return false;
    }
    return setPending(row, *pounds);
}

bool SubscriptionsRegister::applyDefaultAmount(const QString& text)
{
    const std::optional<double> pounds = typedAmount(text);
    if (!pounds) {
        const QString information = QStringLiteral("Invalid subscription amount: ") + usrQuote(text);
        usrShowInfo(information);
        usrWriteToLog(QStringLiteral("TfrmSubscr.btnDefaultSubApplyClick ") + information
                      + usrQuote(text) + QStringLiteral(" is not a valid floating point value"));
        return false;
    }
    // Stored row by row in list order. The first failure stops the loop, and rows before it keep
    // the new amount. The grid is reset either way to show what was stored.
    for (int row = 0; row < int(m_rows.size()); ++row)
        if (!setPending(row, *pounds))
            break;
    Q_EMIT rowsReset();
    return true;
}

bool SubscriptionsRegister::usrUnitValueSet(double pence)
{
    if (!std::isfinite(pence)) {
        usrShowInfo(QStringLiteral("Invalid unit value."));
        return false;
    }
    // Taken to the penny, like the stored value read on open.
    m_unitValuePence = usrSubsAllocationUnitValue(pence);
    Q_EMIT changed();
    return true;
}

bool SubscriptionsRegister::usrAllowAllocation(int month, int year) const
{
    const QDate today = usrTaxToday();
    // For example, if today is 15 April 2005, the limit is 1 May 2005: May is allowed and June is
    // refused. An impossible month such as 13 makes an invalid date and is refused.
    const QDate nextMonth = QDate(today.year(), today.month(), 1).addMonths(1);
    const QDate chosen(year, month, 1);
    if (chosen.isValid() && chosen <= nextMonth)
        return true;
    usrShowInfo(QStringLiteral("Cannot enter subs more than 1 month ahead."));
    return false;
}

bool SubscriptionsRegister::usrReadMonthAndYear(int month, int year)
{
    const bool allowed = usrAllowAllocation(month, year);
    if (allowed) {
        m_month = month;
        m_year = year;
    }
    // changed() is emitted even after a refusal, so the window shows the month that is still in
    // effect.
    Q_EMIT changed();
    return allowed;
}

bool SubscriptionsRegister::allocate()
{
    BusyFlag busy(m_busy);
    if (!usrAllowAllocation(m_month, m_year))
        return false;
    // The allocation divides by the unit value: with none usable a member
    // would be given infinite or undefined units.
    if (!usrUnitValueUsable(m_unitValuePence)) {
        usrShowInfo(QStringLiteral("Cannot allocate subscriptions at a unit value of ")
                    + usrFormat(u"%f", {m_unitValuePence}) + QStringLiteral(" pence."));
        return false;
    }
    try {
        // The globals are read again so the last-allocation check below sees what is stored now.
        usrReadGlobals(m_database);
    } catch (const PellError& e) {
        usrReportUntrapped(e.message());
        return false;
    }
    // The window fills in every member's regular amount each time it opens,
    // so a month already allocated would be allocated again at a click:
    // units issued twice and a member who has left charged again.
    const ClubGlobals& g = clubGlobals();
    // For example, if April 2005 was the last allocation, any 2004 month or any month up to April
    // 2005 counts as allocated before, while May 2005 does not.
    const bool allocatedBefore = !g.noAllocation
                                 && (m_year < g.lastAllocationYear
                                     || (m_year == g.lastAllocationYear && m_month <= g.lastAllocationMonth));
    if (allocatedBefore
        && !usrConfirm(usrFormat(u"%s was already allocated. Allocate again?", {monthAndYear(m_month, m_year)})))
        return false;
    try {
        // A month past the tax year may start a new one. A false result means that start failed.
        if (!usrTaxAllocationBeyondPeriod(m_database, m_month, m_year)) {
            // What failed has been shown; the treasurer must also know that
            // his subscriptions are not in.
            usrShowWarning(usrFormat(u"Subscriptions for %s were not allocated: the month lies beyond the tax "
                                     u"year, and the new tax year could not be started (see the message before). "
                                     u"Put that right and allocate again.",
                                     {monthAndYear(m_month, m_year)}));
            return false;
        }
        usrTaxUpdateMemberMonthUnits(m_database, m_month, m_year);
        usrReadGlobals(m_database);
        // The tax steps can change the members' stored figures, so the computation uses a fresh
        // read.
        readRows();
    } catch (const PellError&) {
        // Shown and logged by the tax service.
        return false;
    }

    std::vector<SubsMember> listed;
    listed.reserve(m_rows.size());
    for (const SubsRow& row : m_rows)
        listed.push_back(row.member);
    const SubsAllocation allocation =
        usrComputeSubsAllocation(listed, m_unitValuePence, clubGlobals().buyRate, clubGlobals().unitValue);
    const QString timeStamp = appHistoryTimeStamp();
    try {
        writeAllocation(allocation);
    } catch (const PellError& e) {
        usrShowError(QStringLiteral("Error allocating subscriptions - ") + pell::kLineBreak + e.message());
        usrWriteToLog(QStringLiteral("TfrmSubscr.usrAllocateSubs ") + e.message());
        usrRefresh();
        return false;
    }
    // The history is saved only after the members' figures have been committed.
    appSaveSubs(timeStamp, allocation.history);
    // A fresh read shows the new holdings and the pending amounts cleared to 0.
    readRows();
    Q_EMIT rowsReset();

    const QStringList summary{
        usrFormat(u"Total subs paid in : %f", {allocation.totalPaidPounds}),
        usrFormat(u"Total units issued : %f", {allocation.totalUnitsIssued}),
        usrFormat(u"Total brokerage    : %f", {allocation.totalBrokeragePounds}),
    };
    // Ledger entries are posted only when usrShowText returns true.
    if (usrShowText(TextWindowKind::SubsOrRepaymentSummary, summary, QStringLiteral("Subs Allocation Summary")))
        postLedgerEntries(allocation);
    Q_EMIT changed();
    return true;
}

// The members' figures and the tax percentages that follow from them are
// written together: a failure part-way leaves every member as he was.
void SubscriptionsRegister::writeAllocation(const SubsAllocation& allocation)
{
    // The inner scope closes the members table before the tax percentages are stored and the
    // transaction commits.
    TableTransaction transaction(m_database, {kMembers});
    {
        Table members(transaction, kMembers);
        for (const SubsMemberResult& m : allocation.allocated) {
            if (!members.findKey({m.id}))
                throw PellError(usrFormat(u"Member %d is no longer in the club's records.", {m.id}));
            members.edit();
            members.setValue("MEM_TOT_UNITS_HELD", m.unitsHeld);
            members.setValue("MEM_TAX_UNITS", m.taxUnits);
            members.setValue("MEM_TOT_SUBS_TO_DATE", m.subsToDatePounds);
            members.setValue("MEM_TOT_UNITS_VALUE", m.unitsValuePounds);
            members.setValue("MEM_PROFIT_TO_DATE", m.profitPounds);
            // Pending is cleared to 0 so the same amounts cannot be allocated again from this row.
            members.setValue("MEM_SUB_PENDING", 0.0);
            members.post();
        }
    }
    usrStoreTaxPercentages(transaction);
    transaction.commit();
}

void SubscriptionsRegister::postLedgerEntries(const SubsAllocation& allocation)
{
    const ProgramSettings& settings = programSettings();
    // Entries are dated with today's date. The allocation month appears only in their titles.
    usrPostLedgerRequests(m_database,
                          usrSubsLedgerEntries(allocation, m_month, m_year, settings.aggregateSubs,
                                               settings.brokerageToAdmin),
                          QDate::currentDate());
}
