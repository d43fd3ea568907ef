/*
 * Holds the main window's working state and turns its commands into database changes. usrStartup
 * reads Globals and the settings file, picks the report year and applies it through
 * acmDateRangeApply. That applies in a fixed order: it clears every liability percentage, chooses
 * and applies an apportionment, reads the year's records and runs whichever recalculation
 * callbacks the pages have set. The commands that change the year all end in acmDateRangeApply:
 * leaving the Tax Year page, New Tax Year, Adjust Tax Period and Reset. The m_starting and
 * m_currentYearMode flags, each set for a scope by ScopedFlag, let chooseApportionment pick
 * without asking. Each change is announced through the changed callback.
 */
#include "TaxMainSession.h"

#include "ApportionmentProfiles.h"
#include "ClubDatabase.h"
#include "ErrorLog.h"
#include "GainsCalculation.h"
#include "Globals.h"
#include "IniFile.h"
#include "Messenger.h"
#include "PellError.h"
#include "ReportYear.h"
#include "SideData.h"
#include "Table.h"
#include "TableOps.h"
#include "TaxProgram.h"
#include "TaxState.h"
#include "TaxUnits.h"
#include "TaxUtility.h"
#include "Texts.h"

#include <QRegularExpression>

using namespace pelltax;

namespace {

// Used as the default when reading the apportionment key, so that a missing key is told apart from
// any saved name.
const QString kNotFound = QStringLiteral("NOT_FOUND");

bool samePeriod(const TaxPeriod& a, const TaxPeriod& b)
{
    return a.start == b.start && a.end == b.end;
}

// Sets a flag for the length of a scope.
class ScopedFlag {
public:
    // The destructor always writes false rather than the earlier value. So with two guards on one
    // flag, the flag is cleared as soon as the inner guard ends.
    explicit ScopedFlag(bool& flag) : m_flag(flag) { m_flag = true; }
    ~ScopedFlag() { m_flag = false; }
    ScopedFlag(const ScopedFlag&) = delete;
    ScopedFlag& operator=(const ScopedFlag&) = delete;

private:
    bool& m_flag;
};

}  // namespace

TaxMainSession::TaxMainSession(ClubDatabase& database)
    : m_database(database), m_savedApportionment(kUntitled), m_apportionment(kUntitled), m_caption(kCaption)
{
}

TaxPeriod TaxMainSession::clubPeriod() const
{
    const ClubGlobals& g = clubGlobals();
    // Without a period set, both dates stay default-constructed, that is null QDates.
    return g.taxPeriodSet ? TaxPeriod{g.taxYearStart, g.taxYearEnd} : TaxPeriod{};
}

bool TaxMainSession::clubPeriodSet() const
{
    return clubGlobals().taxPeriodSet;
}

QString TaxMainSession::taxPeriodText() const
{
    return usrTaxPeriodText();
}

QString TaxMainSession::lastAllocationText() const
{
    return usrTaxLastAllocationText();
}

void TaxMainSession::usrGlobalRead()
{
    try {
        usrReadGlobals(m_database);
    } catch (const PellError& e) {
        throw PellError(QStringLiteral("[usrGlobalRead] ") + e.message());
    }
}

void TaxMainSession::usrStartup()
{
    ScopedFlag starting(m_starting);
    usrGlobalRead();
    // A club with no period yet still needs a year in the boxes: the one a
    // new tax year would propose, so that leaving the page unchanged asks
    // nothing.
    m_reportYear = clubPeriodSet() ? clubPeriod() : taxProgramTexts().periodWithoutOne(usrTaxToday());
    // Taken after Globals has been read, so it records the period end as this run found it.
    m_periodEndAtStartup = clubGlobals().taxYearEnd;
    m_apportionment = kUntitled;
    m_restoreOnStartup = true;
    m_savedYear = {};
    m_savedApportionment = kUntitled;

    const IniFile ini = clubIniFile();
    try {
        m_preview = usrReadPreviewSection(ini, kSectionPreview);
        // Restoring is treated as on when the key is missing.
        m_restoreOnStartup = ini.readBool(kSectionGeneral, kKeyRestore, true);
        if (m_restoreOnStartup) {
            const std::optional<QDate> start = usrReadSavedDate(ini.readString(kSectionGeneral, kKeyYearStart));
            const std::optional<QDate> end = usrReadSavedDate(ini.readString(kSectionGeneral, kKeyYearEnd));
            const QString name = ini.readString(kSectionGeneral, kKeyApportionment, kNotFound);
            // All three values must be present: a start and an end that parse, and an
            // apportionment key. Otherwise the club period or the proposed year stays, and no
            // saved year is recorded.
            if (start && end && name != kNotFound) {
                m_reportYear = {*start, *end};
                m_savedYear = m_reportYear;
                m_savedApportionment = name;
            }
        }
    } catch (const PellError& e) {
        usrWriteToLog(QStringLiteral("Error reading preview settings: %1").arg(e.message()));
    }
    notify();
    // This runs while m_starting is still set, so chooseApportionment takes the saved or current
    // apportionment without asking.
    acmDateRangeApply(m_reportYear);
}

void TaxMainSession::usrWriteTaxYearSettings()
{
    try {
        IniFile ini = clubIniFile();
        // The flag is written even when it is off, so the next start skips restoring. The year and
        // apportionment keys are then left as they were.
        ini.writeBool(kSectionGeneral, kKeyRestore, m_restoreOnStartup);
        if (m_restoreOnStartup) {
            ini.writeString(kSectionGeneral, kKeyYearStart, usrSavedDateText(m_reportYear.start));
            ini.writeString(kSectionGeneral, kKeyYearEnd, usrSavedDateText(m_reportYear.end));
            ini.writeString(kSectionGeneral, kKeyApportionment, m_apportionment);
        }
    } catch (const PellError& e) {
        usrWriteToLog(QStringLiteral("Error writing tax year settings: %1").arg(e.message()));
    }
}

void TaxMainSession::acmDateRangeApply(const TaxPeriod& year)
{
    try {
        // The year is set first, so chooseApportionment and the records read use it. If a later
        // step throws, it stays set.
        m_reportYear = year;
        usrWriteToLog(QStringLiteral("Report tax year set to \"%1 - %2\"")
                          .arg(usrShortDate(year.start), usrShortDate(year.end)));
        m_caption = kCaption + QStringLiteral(" - ") + usrReportClubName(m_database).trimmed();

        // Every new year starts from no apportionment at all; the one chosen
        // below is then put back in full.
        clearLiabilityPercentages();
        // Clearing sets m_apportionment to untitled. applyApportionment replaces that with the
        // chosen name, except when its update or restore fails.
        applyApportionment(chooseApportionment());

        m_investmentRate = usrInvestmentRateEnabled(year.end);
        m_records = usrReadYearRecords(m_database, year);
        // Any callback a page has not set is skipped.
        for (const auto& recalculate : {recalculateDividends, recalculateInterest, recalculateGains}) {
            if (recalculate)
                recalculate();
        }
        notify();
    } catch (const PellError& e) {
        // The window is still told about a failure, since the year and the percentages may already
        // have changed.
        notify();
        throw PellError(QStringLiteral("[acmDateRangeApply] ") + e.message());
    }
}

QString TaxMainSession::chooseApportionment() const
{
    // The checks run in order: current-year mode first, then the saved year, then the club period.
    // Take a report year equal to both the saved year and the club period, with a saved name: only
    // the saved apportionment is offered, and refusing it gives untitled.
    if (m_currentYearMode)
        return kCurrentTaxYear;
    if (samePeriod(m_reportYear, m_savedYear) && m_savedApportionment != kUntitled) {
        if (m_starting)
            return m_savedApportionment;
        return usrConfirm(QStringLiteral("Report tax year = saved tax year.") + pell::kLineBreak + pell::kLineBreak
                          + QStringLiteral("Restore saved apportionment?"))
                   ? m_savedApportionment
                   : kUntitled;
    }
    if (clubPeriodSet() && samePeriod(m_reportYear, clubPeriod())) {
        if (m_starting)
            return kCurrentTaxYear;
        return usrConfirm(QStringLiteral("Report tax year = Current tax year.") + pell::kLineBreak + pell::kLineBreak
                          + QStringLiteral("Restore current apportionment?"))
                   ? kCurrentTaxYear
                   : kUntitled;
    }
    return kUntitled;
}

void TaxMainSession::clearLiabilityPercentages()
{
    // In one transaction, every member whose percentage is null or non-zero is set to 0; rows
    // already at 0 are not edited.
    TableTransaction transaction(m_database, {QStringLiteral("Members")});
    Table members(transaction, QStringLiteral("Members"));
    for (bool ok = members.first(); ok; ok = members.next()) {
        if (!members.isNull("MEM_TAX_LIAB_PERCENT") && members.asFloat("MEM_TAX_LIAB_PERCENT") == 0)
            continue;
        members.edit();
        members.setValue("MEM_TAX_LIAB_PERCENT", 0.0);
        members.post();
    }
    transaction.commit();
    m_applied.clear();
    m_apportionment = kUntitled;
}

// Puts a saved profile's percentages back, member by member; members the
// profile does not name keep the 0 they were cleared to.
void TaxMainSession::applyApportionment(const QString& name)
{
    if (name == kCurrentTaxYear) {
        // Only the members of the report year share it out.
        const auto stored = usrUpdateYearTaxPercentages(m_database, usrMemberYearFilter(m_reportYear));
        // Returning here skips the assignment at the end, so m_apportionment stays untitled as
        // clearLiabilityPercentages left it.
        if (!stored)
            return;  // shown and logged; the year stays unapportioned
        m_applied.setFromTaxUnits(*stored);
    } else if (name != kUntitled && restoreApportionment) {
        if (!restoreApportionment(name))
            return;  // shown and logged; what was there before is back
    } else if (name != kUntitled) {
        // The profile lives in the section "TAX_APPORTIONMENT_<name>" under the keys
        // "MEMBER_<id>". For example, MEMBER_12=25.5 sets member 12 to 25.5, while a missing key
        // reads as 0 and that member is skipped.
        const QString section = QStringLiteral("TAX_APPORTIONMENT_") + name;
        const IniFile ini = clubIniFile();
        TableTransaction transaction(m_database, {QStringLiteral("Members")});
        Table members(transaction, QStringLiteral("Members"));
        std::vector<std::pair<qint64, double>> percents;
        for (bool ok = members.first(); ok; ok = members.next()) {
            const QString key = QStringLiteral("MEMBER_%1").arg(members.asInt("MEMBER_ID"));
            const double percent = ini.readFloat(section, key, 0.0);
            if (percent == 0)
                continue;
            members.edit();
            members.setValue("MEM_TAX_LIAB_PERCENT", percent);
            members.post();
            percents.emplace_back(members.asInt("MEMBER_ID"), percent);
        }
        transaction.commit();
        // Only members given a non-zero percentage are passed to m_applied.
        m_applied.setPercentages(percents);
    }
    m_apportionment = name;
}

bool TaxMainSession::usrLeaveTaxYearPage(const TaxPeriod& boxes)
{
    // With unchanged boxes nothing is applied; the window is only refreshed.
    if (samePeriod(boxes, m_reportYear)) {
        notify();
        return true;
    }
    const QString question = usrReportYearLeaveQuestion(boxes, clubPeriod());
    // Empty question text means the change needs no confirmation.
    if (!question.isEmpty() && !usrConfirm(question)) {
        notify();  // the window puts the report tax year back into the boxes
        return false;
    }
    // A PellError from applying the year reaches the caller.
    acmDateRangeApply(boxes);
    return true;
}

bool TaxMainSession::usrTaxStartNewYear(const TaxPeriodAsker& ask)
{
    // The global service of the same name does the database work; the rest of this function runs
    // only after it succeeds.
    if (!::usrTaxStartNewYear(m_database, false, ask, saveApportionmentAtYearEnd))
        return false;
    // The service has reset the members and recomputed their percentages:
    // the active apportionment is now the new year's own.
    m_apportionment = kCurrentTaxYear;
    // In current-year mode chooseApportionment returns the current tax year without asking, so the
    // apply recomputes the percentages from the tax units.
    ScopedFlag currentYear(m_currentYearMode);
    try {
        acmDateRangeApply(clubPeriod());
    } catch (const PellError& e) {
        usrShowWarning(QStringLiteral("Error setting new tax year - ") + e.message());
        usrWriteToLog(QStringLiteral("usrTaxStartNewYear ") + e.message());
    }
    return true;
}

bool TaxMainSession::usrTaxAdjustPeriod(const TaxPeriodAsker& ask)
{
    if (!::usrTaxAdjustPeriod(m_database, ask))
        return false;
    ScopedFlag currentYear(m_currentYearMode);
    try {
        acmDateRangeApply(clubPeriod());
    } catch (const PellError& e) {
        // As above, a failure to apply is reported and the function still returns true.
        usrReportUntrapped(e.message());
    }
    return true;
}

void TaxMainSession::usrApplyCurrentTaxYear()
{
    ScopedFlag currentYear(m_currentYearMode);
    // Unlike the two commands above, an error here reaches the caller.
    acmDateRangeApply(clubPeriod());
}

bool TaxMainSession::usrRereadYearRecords()
{
    YearRecords now = usrReadYearRecords(m_database, m_reportYear);
    // The share transactions are compared before being overwritten on the next line.
    const bool sameShares = now.shareTransactions == m_records.shareTransactions;
    // The gains were worked out from the share transactions held: their
    // digest stays until the year is applied again, so printing still asks.
    now.shareTransactions = m_records.shareTransactions;
    m_records = std::move(now);
    for (const auto& recalculate : {recalculateDividends, recalculateInterest}) {
        if (recalculate)
            recalculate();
    }
    // False means the gains were worked out from share transactions that have since changed.
    return sameShares;
}

void TaxMainSession::usrRereadClassification()
{
    ::usrRereadClassification(m_records);
}

ClubTaxTotals TaxMainSession::usrYearFigures() const
{
    ClubTaxTotals club;
    club.capitalGain = acmRefreshCGTotal(m_database);
    club.dividends = usrHeldDividendTotals(m_records);
    club.interest = usrHeldInterestTotals(m_records);
    return club;
}

bool TaxMainSession::usrConfirmYearRecords()
{
    // Empty change text means the tables still match the held records.
    const QString changed = usrYearRecordsChange(m_records, usrReadYearRecords(m_database, m_reportYear));
    if (changed.isEmpty())
        return true;
    const QString question =
        QStringLiteral("The club's records for the report tax year have changed since it was applied (%1).")
            .arg(changed)
        + pell::kLineBreak + pell::kLineBreak
        + QStringLiteral("Apply the report tax year again, so that the pages show the records as they are now?")
        + pell::kLineBreak + QStringLiteral("(No prints the figures the pages show.)");
    if (!usrConfirm(question))
        return true;
    // The figures only: the apportionment the treasurer has set stays.
    usrWriteToLog(QStringLiteral("Report tax year records read again (%1)").arg(changed));
    // The records are read again here; the percentages and m_apportionment are not touched.
    m_records = usrReadYearRecords(m_database, m_reportYear);
    for (const auto& recalculate : {recalculateDividends, recalculateInterest, recalculateGains}) {
        if (recalculate)
            recalculate();
    }
    notify();
    // False tells the caller not to print yet, so the pages can be checked first.
    return false;
}

void TaxMainSession::setApportionment(const QString& name)
{
    m_apportionment = name;
    notify();
}

QString TaxMainSession::usrReportYearLabel(const TaxPeriod& boxes) const
{
    return QStringLiteral("%1 - %2").arg(usrShortDate(boxes.start), usrShortDate(boxes.end));
}

QString TaxMainSession::usrApportionmentLabel(const TaxPeriod& boxes) const
{
    // The saved year is matched first. So boxes equal to both the saved year and the club period
    // give the saved name, even when that name is untitled.
    if (samePeriod(boxes, m_savedYear))
        return m_savedApportionment;
    const TaxPeriod club = clubPeriod();
    // With no club period set, clubPeriod has null dates, so only boxes with null dates get the
    // current tax year.
    if (boxes.end != club.end || boxes.start != club.start)
        return kUntitled;
    return kCurrentTaxYear;
}

void TaxMainSession::notify() const
{
    // With no callback set, nothing happens.
    if (changed)
        changed();
}
