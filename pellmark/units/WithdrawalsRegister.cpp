#include "units/WithdrawalsRegister.h"

#include "ClubDatabase.h"
#include "ErrorLog.h"
#include "Filter.h"
#include "Format.h"
#include "Globals.h"
#include "Messenger.h"
#include "Names.h"
#include "PellError.h"
#include "Rounding.h"
#include "ProgramSettings.h"
#include "SideData.h"
#include "Table.h"
#include "TextConvert.h"
#include "Texts.h"
#include "units/MemberRecord.h"
#include "units/UnitValue.h"

#include <QDate>
#include <QScopedValueRollback>
#include <algorithm>
#include <cmath>

using pell::usrFormat;

namespace {

const QString kMembers = QStringLiteral("Members");

// Members who have not left, or have left but still hold units or are owed
// cash.
Filter listedMembers()
{
    return (Field("MEM_LEFT") != true) || (Field("MEM_TOT_UNITS_HELD") > 0) || (Field("MEM_CASH_DUE") > 0);
}

// A figure typed into the grid: thousands grouped as the grid shows them
// still count; anything but a finite number is refused.
std::optional<double> typedFigure(const QString& text)
{
    return usrTextToFloat(QString(text).remove(QLatin1Char(',')));
}

QString notAFigure(const QString& text)
{
    return usrQuote(text) + QStringLiteral(" is not a valid floating point value");
}

} // namespace

WithdrawalsRegister::WithdrawalsRegister(ClubDatabase& database, QObject* parent)
    : QObject(parent), m_database(database)
{
}

void WithdrawalsRegister::open()
{
    m_cashAmounts.clear();
    try {
        usrReadGlobals(m_database);
        m_salePence = clubGlobals().unitValue;
        resetForOpening();
        readRows();
    } catch (const PellError& e) {
        usrReportUntrapped(e.message());
    }
    Q_EMIT rowsReset();
    Q_EMIT changed();
}

double WithdrawalsRegister::sellRatePercent() const
{
    return clubGlobals().sellRate * 100;
}

QString WithdrawalsRegister::lastValuationText() const
{
    return clubGlobals().lastValuationText;
}

double WithdrawalsRegister::grossSaleValuePounds(int row) const
{
    return validRow(row) ? m_rows[row].unitsToSell * m_salePence / 100 : 0;
}

// Cash repaid is typed afresh each time the window opens; units to sell are
// kept from last time, so that a sale can be entered one day and allocated
// the next.
void WithdrawalsRegister::resetForOpening()
{
    TableTransaction transaction(m_database, {kMembers});
    {
        Table members(transaction, kMembers);
        members.setFilter(listedMembers());
        for (bool ok = members.first(); ok; ok = members.next()) {
            const bool repaidSet = !members.isNull("MEM_CASH_REPAID") && members.asFloat("MEM_CASH_REPAID") == 0;
            const bool unitsSet = !members.isNull("MEM_NUM_UNITS_TO_SELL");
            if (repaidSet && unitsSet)
                continue;
            members.edit();
            members.setValue("MEM_CASH_REPAID", 0.0);
            if (!unitsSet)
                members.setValue("MEM_NUM_UNITS_TO_SELL", 0.0);
            members.post();
        }
    }
    transaction.commit();
}

void WithdrawalsRegister::readRows()
{
    std::vector<WithdrawalMember> rows;
    Table members(m_database, kMembers);
    members.setFilter(listedMembers());
    members.setOrder(QStringLiteral("IDX_MEM_L_NAME"));
    for (bool ok = members.first(); ok; ok = members.next()) {
        WithdrawalMember m;
        m.id = int(members.asInt("MEMBER_ID"));
        m.firstName = members.asString("MEM_F_NAME");
        m.surname = members.asString("MEM_L_NAME");
        m.unitsHeld = members.asFloat("MEM_TOT_UNITS_HELD");
        m.unitsToSell = members.asFloat("MEM_NUM_UNITS_TO_SELL");
        m.cashDuePounds = members.asFloat("MEM_CASH_DUE");
        m.cashRepaidPounds = members.asFloat("MEM_CASH_REPAID");
        m.totalRepaidPounds = members.asFloat("MEM_CASH_TOTAL_REPAID");
        rows.push_back(m);
    }
    // A net cash amount stands only for the units worked out for it: if the
    // member's units to sell are no longer those (or he is no longer
    // listed), the amount is dropped so that the sale never pays a stale one.
    std::map<int, double> unitsBefore;
    for (const WithdrawalMember& m : m_rows)
        unitsBefore[m.id] = m.unitsToSell;
    std::map<int, double> unitsNow;
    for (const WithdrawalMember& m : rows)
        unitsNow[m.id] = m.unitsToSell;
    std::erase_if(m_cashAmounts, [&](const auto& amount) {
        const auto before = unitsBefore.find(amount.first);
        const auto now = unitsNow.find(amount.first);
        return before == unitsBefore.end() || now == unitsNow.end() || before->second != now->second;
    });
    m_rows = std::move(rows);
}

void WithdrawalsRegister::usrRefresh()
{
    if (m_busy)
        return;
    try {
        usrReadGlobals(m_database);
        readRows();
    } catch (const PellError& e) {
        usrWriteToLog(QStringLiteral("TfrmWithdrawals.usrRefresh ") + e.message());
        return;
    }
    Q_EMIT rowsReset();
    Q_EMIT changed();
}

void WithdrawalsRegister::writeMemberField(int id, const char* field, double value)
{
    Table members(m_database, kMembers);
    if (!members.findKey({id}))
        throw PellError(QStringLiteral("The member is no longer in the club's records."));
    members.edit();
    members.setValue(field, value);
    members.post();
}

// The check the grid has always made before a member is written: no member
// sells more units than he holds. Whatever the outcome, his units changed
// another way than through his net cash amount, which no longer stands.
bool WithdrawalsRegister::applyUnitsToSell(int row, double units)
{
    WithdrawalMember& member = m_rows[row];
    m_cashAmounts.erase(member.id);
    const QString name = usrFullName(member.firstName, member.surname);
    bool allowed = true;
    if (units < 0) {
        // Selling a negative number would buy units at the sale price,
        // outside the subscriptions and their brokerage.
        usrShowInfo(usrFormat(u"\"%s\" - Cannot sell a negative number of units.", {name}));
        allowed = false;
    } else if (units > member.unitsHeld) {
        usrShowInfo(usrFormat(u"\"%s\" - Cannot sell more units than the current holding.", {name}));
        allowed = false;
    }
    if (!allowed)
        units = 0;
    writeMemberField(member.id, "MEM_NUM_UNITS_TO_SELL", units);
    member.unitsToSell = units;
    Q_EMIT rowChanged(row);
    return allowed;
}

bool WithdrawalsRegister::setUnitsToSell(int row, double units)
{
    if (!validRow(row))
        return false;
    if (!std::isfinite(units)) {
        usrShowInfo(notAFigure(QString::number(units)));
        return false;
    }
    try {
        return applyUnitsToSell(row, units);
    } catch (const PellError& e) {
        usrShowError(e.message());
        usrWriteToLog(QStringLiteral("TfrmWithdrawals.setUnitsToSell ") + e.message());
        return false;
    }
}

bool WithdrawalsRegister::setCashRepaid(int row, double pounds)
{
    if (!validRow(row))
        return false;
    if (!std::isfinite(pounds)) {
        usrShowInfo(notAFigure(QString::number(pounds)));
        return false;
    }
    try {
        writeMemberField(m_rows[row].id, "MEM_CASH_REPAID", pounds);
    } catch (const PellError& e) {
        usrShowError(e.message());
        usrWriteToLog(QStringLiteral("TfrmWithdrawals.setCashRepaid ") + e.message());
        return false;
    }
    m_rows[row].cashRepaidPounds = pounds;
    Q_EMIT rowChanged(row);
    return true;
}

bool WithdrawalsRegister::setUnitsToSellText(int row, const QString& text)
{
    const std::optional<double> units = typedFigure(text);
    if (!units) {
        usrShowInfo(notAFigure(text));
        return false;
    }
    return setUnitsToSell(row, *units);
}

bool WithdrawalsRegister::setCashRepaidText(int row, const QString& text)
{
    const std::optional<double> pounds = typedFigure(text);
    if (!pounds) {
        usrShowInfo(notAFigure(text));
        return false;
    }
    return setCashRepaid(row, *pounds);
}

bool WithdrawalsRegister::usrUnitValueSet(double pence)
{
    if (!std::isfinite(pence)) {
        usrShowInfo(QStringLiteral("Invalid unit value."));
        return false;
    }
    if (pence != m_salePence)
        m_cashAmounts.clear();
    m_salePence = pence;
    Q_EMIT rowsReset();
    Q_EMIT changed();
    return true;
}

bool WithdrawalsRegister::sellAllUnits(int row)
{
    if (!validRow(row))
        return false;
    try {
        return applyUnitsToSell(row, m_rows[row].unitsHeld);
    } catch (const PellError& e) {
        const QString text = usrFormat(u"Error selling all units: %s", {e.message()});
        usrShowError(text);
        usrWriteToLog(QStringLiteral("TfrmWithdrawals.mnuSellAllClick ") + text);
        return false;
    }
}

bool WithdrawalsRegister::copyNetCashDue(int row)
{
    if (!validRow(row))
        return false;
    WithdrawalMember& member = m_rows[row];
    try {
        writeMemberField(member.id, "MEM_CASH_REPAID", member.cashDuePounds);
    } catch (const PellError& e) {
        const QString text = usrFormat(u"Error reapying all cash: %s", {e.message()});
        usrShowError(text);
        usrWriteToLog(QStringLiteral("TfrmWithdrawals.mnuCopyCashClick ") + text);
        return false;
    }
    member.cashRepaidPounds = member.cashDuePounds;
    Q_EMIT rowChanged(row);
    return true;
}

// Units cannot be priced at a unit value of 0 or below, or one that is not a
// number: the solver would never reach its amount and the sale would give
// the member nothing, or an undefined sum, for his units.
bool WithdrawalsRegister::refuseUnusableUnitValue() const
{
    if (usrUnitValueUsable(m_salePence))
        return false;
    usrShowInfo(usrFormat(u"Cannot sell units at a unit value of %f pence.", {m_salePence}));
    return true;
}

bool WithdrawalsRegister::enterCashAmount(int row)
{
    if (!validRow(row) || refuseUnusableUnitValue())
        return false;
    QScopedValueRollback<bool> busy(m_busy, true);
    const double sellRate = clubGlobals().sellRate;
    try {
        const WithdrawalMember& member = m_rows[row];
        const double unitsHeld = member.unitsHeld;
        QString text = QStringLiteral("0.00");
        if (!m_cashAmountPrompt || !m_cashAmountPrompt(text))
            return false;
        const std::optional<double> typed = usrTextToFloat(text);
        if (!typed)
            throw PellError(notAFigure(text));
        const double cashPounds = round2(*typed);
        const std::optional<double> units = usrUnitsForNetCash(cashPounds, unitsHeld, m_salePence, sellRate);
        if (!units) {
            usrShowWarning(QStringLiteral("Insufficient units held to raise cash amount."));
            return false;
        }
        if (!applyUnitsToSell(row, *units))
            return false;
        m_cashAmounts[m_rows[row].id] = cashPounds;
        return true;
    } catch (const PellError& e) {
        const QString text = usrFormat(u"Error calculating units to sell: %s", {e.message()});
        usrShowError(text);
        usrWriteToLog(QStringLiteral("TfrmWithdrawals.mnuEnterCashClick ") + text);
        return false;
    }
}

bool WithdrawalsRegister::usrAllocateWithdrawals()
{
    if (refuseUnusableUnitValue())
        return false;
    QScopedValueRollback<bool> busy(m_busy, true);
    const QString timeStamp = appHistoryTimeStamp();
    WithdrawalAllocation allocation;
    try {
        usrReadGlobals(m_database);
        readRows();
        if (refuseUnsellableRows()) {
            // The rows were read again: the window shows the holdings the
            // refusal speaks of.
            Q_EMIT rowsReset();
            Q_EMIT changed();
            return false;
        }
        allocation = usrComputeWithdrawalAllocation(m_rows, m_salePence, clubGlobals().sellRate,
                                                    clubGlobals().unitValue, m_cashAmounts);
        writeAllocation(allocation);
    } catch (const PellError& e) {
        usrShowError(QStringLiteral("Error allocating withdrawals - ") + pell::kLineBreak + e.message());
        usrWriteToLog(QStringLiteral("TfrmWithdrawals.usrAllocateWithdrawals ") + e.message());
        m_busy = false;  // so that the refresh reads what is stored
        usrRefresh();
        return false;
    }
    appSaveWithdrawalsAllocation(timeStamp, allocation.history);
    m_cashAmounts.clear();
    readRows();
    Q_EMIT rowsReset();

    const QStringList summary{
        usrFormat(u"Net withdrawals allocated : %f", {allocation.netTotalPounds}),
        usrFormat(u"Total units sold          : %f", {allocation.unitsSold}),
        usrFormat(u"Total brokerage deducted  : %f", {allocation.brokeragePounds}),
    };
    const bool updateLedgers = usrShowText(TextWindowKind::WithdrawalSummary, summary,
                                           QStringLiteral("Withdrawal Allocation Summary"));
    // The sale's only ledger entries move the brokerage to the admin ledger:
    // with the brokerage kept in the dealing ledger, or none taken, there is
    // nothing to post.
    if (updateLedgers && programSettings().brokerageToAdmin && clubGlobals().sellRate != 0)
        usrPostLedgerRequests(m_database, usrWithdrawalSaleLedgerEntries(allocation.ledger), QDate::currentDate());
    offerToMarkLeft(allocation);
    Q_EMIT changed();
    return true;
}

// Units to sell are kept from one session to the next, and the holding may
// have changed since they were typed (a negative subscription, the other
// program, a repair): every seller is checked again against what he holds
// now, and one who fails stops the whole sale, so that no member is left
// with fewer than no units and cash for units he never had.
bool WithdrawalsRegister::refuseUnsellableRows() const
{
    QStringList failing;
    for (const WithdrawalMember& m : m_rows)
        if (m.unitsToSell < 0 || m.unitsToSell > m.unitsHeld)
            failing << usrFormat(u"\"%s\" - %f units to sell, %f held",
                                 {usrFullName(m.firstName, m.surname), m.unitsToSell, m.unitsHeld});
    if (failing.isEmpty())
        return false;
    usrShowInfo(QStringLiteral("Sale not allocated: units to sell must be between 0 and the current holding.")
                + pell::kLineBreak + failing.join(pell::kLineBreak));
    return true;
}

// A member who has sold all his units has usually left the club: he is
// offered to be marked so, from today, as the members window would mark him.
// Enter answers No, since nothing was asked for.
void WithdrawalsRegister::offerToMarkLeft(const WithdrawalAllocation& allocation)
{
    std::vector<int> leaving;
    for (const WithdrawalSaleResult& sold : allocation.sold) {
        if (sold.unitsHeld != 0)
            continue;
        const auto row = std::find_if(m_rows.begin(), m_rows.end(),
                                      [&sold](const WithdrawalMember& m) { return m.id == sold.id; });
        const QString name = row == m_rows.end() ? QString::number(sold.id)
                                                 : usrMemberMessageName(row->firstName, row->surname);
        if (usrConfirm(QStringLiteral("%1 has sold all his units.  Mark him as having left the club ?")
                           .arg(usrQuote(name))))
            leaving.push_back(sold.id);
    }
    if (leaving.empty())
        return;
    try {
        TableTransaction transaction(m_database, {kMembers});
        {
            Table members(transaction, kMembers);
            for (const int id : leaving) {
                if (!members.findKey({id}))
                    throw PellError(usrFormat(u"Member %d is no longer in the club's records.", {id}));
                // Units bought back in the meantime keep him in the club.
                if (members.asFloat("MEM_TOT_UNITS_HELD") != 0)
                    continue;
                members.edit();
                members.setValue("MEM_LEFT", true);
                members.setValue("MEM_DATE_LEFT", QDate::currentDate());
                members.post();
            }
        }
        transaction.commit();
    } catch (const PellError& e) {
        usrShowError(QStringLiteral("Error marking members as left - ") + pell::kLineBreak + e.message());
        usrWriteToLog(QStringLiteral("TfrmWithdrawals.offerToMarkLeft ") + e.message());
    }
    readRows();
    Q_EMIT rowsReset();
}

// The sellers' figures are written together: a failure part-way leaves
// every member as he was.
void WithdrawalsRegister::writeAllocation(const WithdrawalAllocation& allocation)
{
    TableTransaction transaction(m_database, {kMembers});
    {
        Table members(transaction, kMembers);
        for (const WithdrawalSaleResult& m : allocation.sold) {
            if (!members.findKey({m.id}))
                throw PellError(usrFormat(u"Member %d is no longer in the club's records.", {m.id}));
            members.edit();
            members.setValue("MEM_CASH_DUE", m.cashDuePounds);
            members.setValue("MEM_TOT_UNITS_HELD", m.unitsHeld);
            members.setValue("MEM_TOT_UNITS_VALUE", m.unitsValuePounds);
            members.setValue("MEM_NUM_UNITS_TO_SELL", 0.0);
            members.post();
        }
    }
    transaction.commit();
}

bool WithdrawalsRegister::usrRepayWithdrawals()
{
    QScopedValueRollback<bool> busy(m_busy, true);
    const QString key = appRepaymentKey();
    WithdrawalRepayment repayment;
    try {
        readRows();
        repayment = usrComputeWithdrawalRepayment(m_rows);
        writeRepayment(repayment);
    } catch (const PellError& e) {
        usrShowError(QStringLiteral("Error repaying cash - ") + pell::kLineBreak + e.message());
        usrWriteToLog(QStringLiteral("TfrmWithdrawals.usrRepayWithdrawals ") + e.message());
        m_busy = false;  // so that the refresh reads what is stored
        usrRefresh();
        return false;
    }
    appSaveWithdrawalRepayment(key, repayment.history);
    readRows();
    Q_EMIT rowsReset();

    const QStringList summary{usrFormat(u"Total amount repaid : %f", {repayment.totalPounds})};
    if (usrShowText(TextWindowKind::SubsOrRepaymentSummary, summary, QStringLiteral("Repayment Summary")))
        usrPostLedgerRequests(m_database, usrWithdrawalRepaymentLedgerEntries(repayment.ledger),
                              QDate::currentDate());
    Q_EMIT changed();
    return true;
}

void WithdrawalsRegister::writeRepayment(const WithdrawalRepayment& repayment)
{
    TableTransaction transaction(m_database, {kMembers});
    {
        Table members(transaction, kMembers);
        for (const WithdrawalRepaymentResult& m : repayment.repaid) {
            if (!members.findKey({m.id}))
                throw PellError(usrFormat(u"Member %d is no longer in the club's records.", {m.id}));
            members.edit();
            members.setValue("MEM_CASH_DUE", m.cashDuePounds);
            members.setValue("MEM_CASH_TOTAL_REPAID", m.totalRepaidPounds);
            members.setValue("MEM_CASH_REPAID", 0.0);
            members.post();
        }
    }
    transaction.commit();
}

bool WithdrawalsRegister::closeQuery()
{
    const bool outstanding = std::any_of(m_rows.begin(), m_rows.end(),
                                         [](const WithdrawalMember& m) { return m.cashRepaidPounds != 0; });
    if (!outstanding)
        return true;
    QScopedValueRollback<bool> busy(m_busy, true);
    return usrConfirm(QStringLiteral("There is outstanding cash to be repaid.  Exit anyway?"));
}
