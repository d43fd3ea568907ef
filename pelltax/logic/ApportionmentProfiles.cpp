/*
 * Backs the Apportionment page. ApportionmentSession reads Members through a view filter that
 * follows the main session's report year. It keeps each percentage both in MEM_TAX_LIAB_PERCENT
 * and in the main session's applied apportionment. It also saves, restores and deletes named
 * profiles as sections of the club settings file. A restore takes a snapshot first, so that a
 * cancelled or failed restore can put back the earlier percentages and name. The free functions
 * check profile names, list the saved profiles and recompute percentages from tax units for
 * "Current Tax Year".
 */
#include "ApportionmentProfiles.h"

#include "ClubDatabase.h"
#include "ErrorLog.h"
#include "Globals.h"
#include "IniFile.h"
#include "Messenger.h"
#include "PellError.h"
#include "ReportYear.h"
#include "Rounding.h"
#include "ShareOut.h"
#include "SideData.h"
#include "Table.h"
#include "TaxMainSession.h"
#include "TaxUnits.h"
#include "TaxUtility.h"
#include "TextConvert.h"
#include "Texts.h"

#include <QSet>

using namespace pelltax;
using pell::kLineBreak;

namespace {

const QString kProfilePrefix = QStringLiteral("TAX_APPORTIONMENT_");
const QString kMembers = QStringLiteral("Members");
constexpr int kLongestListedName = 255;

QString profileSection(const QString& name)
{
    return kProfilePrefix + name;
}

QString percentText(double percent)
{
    return QString::number(percent, 'f', 2);
}

PellError memberNotFound(qint64 memberId)
{
    return PellError(QStringLiteral("Cannot locate member (%1)").arg(memberId));
}

void reportFailure(const QString& warning, const QString& logPrefix, const PellError& e)
{
    // The warning shows the message on its own line, while the log line takes the caller's prefix
    // instead.
    usrShowWarning(warning + kLineBreak + e.message());
    usrWriteToLog(logPrefix + e.message());
}

// Sets every member's percentage: those named to their value, all others
// to 0, in one write of Members. Raises "Cannot locate member (id)" for a
// member the table does not hold.
void storePercentages(ClubDatabase& database, const std::vector<std::pair<qint64, double>>& percents)
{
    // Both passes run in one transaction that is committed only at the end, so a member that
    // cannot be found throws before the commit is reached.
    TableTransaction transaction(database, {kMembers});
    Table members(transaction, kMembers);
    for (bool ok = members.first(); ok; ok = members.next()) {
        // Rows already at 0 are skipped to spare writes; a null value is written as 0.
        if (!members.isNull("MEM_TAX_LIAB_PERCENT") && members.asFloat("MEM_TAX_LIAB_PERCENT") == 0)
            continue;
        members.edit();
        members.setValue("MEM_TAX_LIAB_PERCENT", 0.0);
        members.post();
    }
    for (const auto& [memberId, percent] : percents) {
        if (!members.findKey({memberId}))
            throw memberNotFound(memberId);
        members.edit();
        members.setValue("MEM_TAX_LIAB_PERCENT", percent);
        members.post();
    }
    transaction.commit();
}

}  // namespace

std::optional<std::vector<MemberTaxPercent>> usrUpdateYearTaxPercentages(ClubDatabase& database,
                                                                         const Filter& memberFilter)
{
    try {
        {
            // The read-only check sits in its own scope, so its table is released before the
            // transaction opens.
            Table members(database, kMembers);
            members.setFilter(memberFilter);
            if (!members.first())
                return std::vector<MemberTaxPercent>{};  // no member in the view: nothing to share out
        }
        TableTransaction transaction(database, {kMembers});
        std::vector<MemberTaxPercent> stored = usrStoreTaxPercentages(transaction, memberFilter);
        transaction.commit();
        return stored;
    } catch (const PellError& e) {
        reportFailure(QStringLiteral("Error updating member tax liabilities percentages - "),
                      QStringLiteral("usrUpdateTaxPercentages "), e);
        // std::nullopt tells the caller the failure was already shown and logged; an empty vector
        // instead means there was no member to share out.
        return std::nullopt;
    }
}

QString usrApportionmentNameProblem(const QString& name)
{
    const bool badCharacter = name.contains(QLatin1Char('[')) || name.contains(QLatin1Char(']'))
                              || name.contains(QLatin1Char('=')) || name.contains(QLatin1Char('\r'))
                              || name.contains(QLatin1Char('\n'));
    if (badCharacter)
        return QStringLiteral("An Apportionment name cannot contain \"[\", \"]\", \"=\" or a line break.");
    // Leading or trailing blanks are refused: " x" and "x " both differ from their trimmed form.
    if (name != name.trimmed())
        return QStringLiteral("An Apportionment name cannot begin or end with a space.");
    return {};
}

QStringList usrApportionmentProfileNames()
{
    QStringList sections = clubIniFile().readSections();
    // Every profile section shares the prefix, so sorting the full section names sorts the profile
    // names.
    sections.sort();
    QStringList names;
    for (const QString& section : std::as_const(sections)) {
        if (section.startsWith(kProfilePrefix))
            names.append(section.mid(kProfilePrefix.size()).left(kLongestListedName));
    }
    return names;
}

ApportionmentSession::ApportionmentSession(ClubDatabase& database, TaxMainSession& main)
    : m_database(database), m_main(main)
{
}

bool ApportionmentSession::yearFilterOn() const
{
    // The filter is off only while the report year is the one for which all members were asked.
    // Any other report year turns it back on without clearing m_allMembersFor.
    return !(m_allMembersFor && m_allMembersFor->start == m_main.reportYear().start
             && m_allMembersFor->end == m_main.reportYear().end);
}

Filter ApportionmentSession::viewFilter() const
{
    return yearFilterOn() ? usrMemberYearFilter(m_main.reportYear()) : Filter();
}

void ApportionmentSession::setAllMembers()
{
    m_allMembersFor = m_main.reportYear();
}

void ApportionmentSession::setName(const QString& name)
{
    m_main.setApportionment(name);
}

std::vector<ApportionmentRow> ApportionmentSession::rows() const
{
    std::vector<ApportionmentRow> rows;
    Table members(m_database, kMembers);
    members.setFilter(viewFilter());
    members.setOrder(QStringLiteral("IDX_MEM_L_NAME"));
    for (bool ok = members.first(); ok; ok = members.next()) {
        const qint64 memberId = members.asInt("MEMBER_ID");
        // The percentage shown comes from the applied copy, so a member it lacks shows 0.
        rows.push_back({memberId, members.asString("MEM_L_NAME"), members.asString("MEM_F_NAME"),
                        m_main.applied().percentOf(memberId)});
    }
    return rows;
}

double ApportionmentSession::total() const
{
    double sum = 0;
    // Each row is rounded before adding, and the sum is rounded again: three rows of 33.333 give
    // 33.33 each and a total of 99.99. Only the view's members count.
    for (const ApportionmentRow& row : rows())
        sum += round2(row.percent);
    return round2(sum);
}

bool ApportionmentSession::totalIsOff() const
{
    // Unlike total(), this counts every member in the applied copy, in hundredths. A total of 0
    // means nothing is set and is not shown as off.
    const qint64 total = usrPercentTotalHundredths(m_main.applied().shares());
    return total != 0 && total != 10000;
}

QString ApportionmentSession::acmRefreshLiabilityTotal()
{
    try {
        // On failure m_totalText keeps the last good total, which is what gets returned.
        m_totalText = percentText(total()) + QLatin1Char(' ');
    } catch (const PellError& e) {
        reportFailure(QStringLiteral("Error calculating total percentage liability"),
                      QStringLiteral("acmRefreshLiabilityTotal "), e);
    }
    return m_totalText;
}

bool ApportionmentSession::edtMemberPercentExit(qint64 memberId, double percent)
{
    try {
        {
            // The table sits in its own scope, so it is released before total() reads the members
            // again.
            Table members(m_database, kMembers);
            if (!members.findKey({memberId}))
                throw memberNotFound(memberId);
            members.edit();
            members.setValue("MEM_TAX_LIAB_PERCENT", percent);
            members.post();
        }
        m_main.applied().setPercent(memberId, percent);
        const QString before = m_totalText;
        m_totalText = percentText(total()) + QLatin1Char(' ');
        // Only a change in the displayed total renames the apportionment. Typing a member's
        // existing value keeps the name, and so does moving 1.00 from one member to another.
        if (m_totalText != before)
            setName(kUntitled);
        return true;
    } catch (const PellError& e) {
        usrShowError(QStringLiteral("Error setting member liability") + kLineBreak + e.message());
        usrWriteToLog(QStringLiteral("edtMemberPercentExit: ") + e.message());
        return false;
    }
}

bool ApportionmentSession::usrUpdateTaxPercentages()
{
    const std::optional<std::vector<MemberTaxPercent>> stored = usrUpdateYearTaxPercentages(m_database, viewFilter());
    // The applied copy is replaced only when percentages were stored; a failure or an empty view
    // leaves it as it was. The result is false only on failure.
    if (stored && !stored->empty())
        m_main.applied().setFromTaxUnits(*stored);
    acmRefreshLiabilityTotal();
    return stored.has_value();
}

bool ApportionmentSession::acmApportionmentClear()
{
    try {
        // An empty list sets every member in Members to 0, not only those in the view.
        storePercentages(m_database, {});
        m_main.applied().clear();
        setName(kUntitled);
        acmRefreshLiabilityTotal();
        return true;
    } catch (const PellError& e) {
        reportFailure(QStringLiteral("Error clearing apportionment"), QStringLiteral("acmApportionmentClear "), e);
        return false;
    }
}

bool ApportionmentSession::aceApportionmentSave(const QString& typedName, bool* focusNameBox)
{
    if (focusNameBox)
        *focusNameBox = false;
    const QString refusal = typedName.isEmpty() ? QStringLiteral("Please enter a name for the Apportionment.")
                                                : usrApportionmentNameProblem(typedName);
    if (!refusal.isEmpty()) {
        usrShowError(refusal);
        if (focusNameBox)
            *focusNameBox = true;
        return false;
    }
    if (!usrConfirmRequest(QStringLiteral("Save Apportionment \"%1\"?").arg(typedName)))
        return false;
    return save(typedName, false);
}

bool ApportionmentSession::aceApportionmentSaveAuto(const QString& name)
{
    return save(name, true);
}

bool ApportionmentSession::save(const QString& name, bool automatic)
{
    try {
        const QString problem = usrApportionmentNameProblem(name);
        // The name is checked again here because the automatic save arrives without the button's
        // checks.
        if (name.isEmpty() || !problem.isEmpty())
            throw PellError(problem.isEmpty() ? QStringLiteral("No name given") : problem);
        const QString section = profileSection(name);
        if (clubIniFile().sectionExists(section)) {
            // The year-end save never replaces a profile: one saved under
            // that name may have been adjusted by hand.
            if (automatic)
                return false;
            if (!usrConfirm(QStringLiteral("Apportionment \"%1\" already exists.  Overwrite?").arg(name)))
                return false;
        }
        // The year-end save recomputes from tax units only while the club's year end is still the
        // one at startup.
        if (automatic && clubGlobals().taxYearEnd == m_main.periodEndAtStartup())
            usrUpdateTaxPercentages();
        QList<QPair<QString, QString>> keys;
        for (const ApportionmentRow& row : rows()) {
            // Only the view's members are saved, each rounded to two places; a percentage at or
            // below 0 after rounding is left out of the section.
            const double percent = round2(row.percent);
            if (percent > 0)
                keys.append({QStringLiteral("MEMBER_%1").arg(row.memberId), percentText(percent)});
        }
        clubIniFile().replaceSection(section, keys);
        setName(name);
        refreshProfileList();
        return true;
    } catch (const PellError& e) {
        reportFailure(QStringLiteral("Error saving apportionment"), QStringLiteral("aceApportionmentSave "), e);
        return false;
    }
}

void ApportionmentSession::refreshProfileList()
{
    try {
        m_profiles = usrApportionmentProfileNames();
    } catch (const PellError& e) {
        usrWriteToLog(QStringLiteral("usrRefreshProfileList ") + e.message());
    }
}

bool ApportionmentSession::acmApportionmentSaveLast()
{
    try {
        Snapshot snapshot;
        Table members(m_database, kMembers);
        // The snapshot covers every row of Members, not only the view, so restoring it also sets
        // members outside the view. Each percentage is taken from the applied copy as text with
        // two places.
        for (bool ok = members.first(); ok; ok = members.next())
            snapshot.percents.emplace_back(members.asInt("MEMBER_ID"),
                                           percentText(m_main.applied().percentOf(members.asInt("MEMBER_ID"))));
        snapshot.name = m_main.apportionment();
        m_snapshot = std::move(snapshot);
        return true;
    } catch (const PellError& e) {
        // After a failure the snapshot is empty and "Untitled", so a later restore-last would set
        // every member to 0.
        m_snapshot = {{}, kUntitled};
        reportFailure(QStringLiteral("Error saving temp apportionment"), QStringLiteral("acmApportionmentSaveLast: "), e);
        return false;
    }
}

bool ApportionmentSession::acmApportionmentRestoreLast()
{
    try {
        std::vector<std::pair<qint64, double>> percents;
        // Text that does not parse gives 0, and storePercentages sets every member missing from
        // the snapshot to 0.
        for (const auto& [memberId, text] : m_snapshot.percents)
            percents.emplace_back(memberId, usrTextToFloat(text).value_or(0));
        storePercentages(m_database, percents);
        m_main.applied().setPercentages(percents);
        setName(m_snapshot.name);
        acmRefreshLiabilityTotal();
        return true;
    } catch (const PellError& e) {
        reportFailure(QStringLiteral("Error restoring last apportionment"),
                      QStringLiteral("acmApportionmentRestoreLast - "), e);
        return false;
    }
}

bool ApportionmentSession::acmApportionmentRestore(const QString& name, bool ask)
{
    // The snapshot is taken before any check, even for an empty name, so a restore-last goes back
    // to this moment.
    acmApportionmentSaveLast();
    if (name.isEmpty()) {
        usrShowWarning(QStringLiteral("No Apportionment has been selected."));
        return false;
    }
    if (ask && !usrConfirm(QStringLiteral("Restore Apportionment \"%1\"?").arg(name)))
        return false;
    try {
        // The profile and the view are read in full before anything is
        // written or asked, so no read is open while the treasurer decides.
        const QString section = profileSection(name);
        const IniFile ini = clubIniFile();
        std::vector<std::pair<qint64, double>> percents;
        for (const QString& key : ini.readSection(section)) {
            const double percent = ini.readFloat(section, key, 0);
            // Keys are "MEMBER_" plus the id, so mid(7) strips the prefix; values of 0 are
            // skipped.
            if (percent != 0)
                percents.emplace_back(key.mid(7).toLongLong(), percent);
        }
        QSet<qint64> inView;
        for (const ApportionmentRow& row : rows())
            inView.insert(row.memberId);
        // Only the first member outside the view is handled. With the filter already off, he is
        // missing from Members and the restore fails. Otherwise the treasurer either refuses, and
        // the snapshot is put back, or accepts, and the view switches to all members and the
        // restore starts again without asking. That retry finds yearFilterOn false, so any member
        // still missing throws.
        for (const auto& [memberId, percent] : percents) {
            if (inView.contains(memberId))
                continue;
            if (!yearFilterOn())
                throw memberNotFound(memberId);
            if (!usrConfirm(QStringLiteral("One or more members in this Apportionment did not belong to the club in "
                                           "this tax year.")
                            + kLineBreak + kLineBreak + QStringLiteral("Change display to show all members?"))) {
                acmApportionmentRestoreLast();
                return false;
            }
            usrWriteToLog(QStringLiteral("Cannot locate member (%1)").arg(memberId) + QStringLiteral(". Clearing filters"));
            setAllMembers();
            return acmApportionmentRestore(name, false);
        }
        // The table is written first, then the applied copy, so a write that throws leaves the
        // applied copy untouched.
        storePercentages(m_database, percents);
        m_main.applied().setPercentages(percents);
        acmRefreshLiabilityTotal();
        setName(name);
        return true;
    } catch (const PellError& e) {
        reportFailure(QStringLiteral("Error restoring apportionment"), QStringLiteral("acmApportionmentRestore: "), e);
        // What was there before comes back, not an apportionment of zeros.
        acmApportionmentRestoreLast();
        return false;
    }
}

bool ApportionmentSession::acmApportionmentDelete(const QString& name)
{
    if (name.isEmpty()) {
        usrShowWarning(QStringLiteral("No Apportionment has been selected."));
        return false;
    }
    if (!usrConfirm(QStringLiteral("Delete Apportionment \"%1\"?").arg(name)))
        return false;
    try {
        clubIniFile().eraseSection(profileSection(name));
        refreshProfileList();
        // Deleting the profile that is currently named keeps the percentages but renames them
        // "Untitled".
        if (m_main.apportionment() == name)
            setName(kUntitled);
        return true;
    } catch (const PellError& e) {
        reportFailure(QStringLiteral("Error deleting apportionment"), QStringLiteral("acmApportionmentDelete - "), e);
        return false;
    }
}

bool ApportionmentSession::aceReset()
{
    if (!usrConfirm(QStringLiteral("Reset Apportionment and Report Tax Year To Current Tax Year?")))
        return false;
    try {
        // Dropping the all-members choice turns the year filter back on before the main session
        // applies the current tax year.
        m_allMembersFor.reset();
        m_main.usrApplyCurrentTaxYear();
        acmRefreshLiabilityTotal();
        return true;
    } catch (const PellError& e) {
        usrReportUntrapped(e.message());
        return false;
    }
}
