#pragma once
// The Apportionment page's work: the members' liability percentages over the
// report year's members (or all members, once the treasurer has asked to see
// them), their total, and the profiles saved by name in the settings file
// (section "TAX_APPORTIONMENT_" + name, key "MEMBER_" + id, value "0.00",
// members at 0 left out). A restore first takes a snapshot of the
// percentages and the apportionment's name, so that a restore that fails or
// is cancelled part-way puts back exactly what was there before.
//
// The current apportionment's name is the main session's; every change of
// the percentages here names it as the club's rules say.

#include "Dates.h"
#include "Filter.h"
#include "TaxUnits.h"

#include <QString>
#include <QStringList>
#include <optional>
#include <utility>
#include <vector>

class ClubDatabase;
class TaxMainSession;

// Recomputes the percentages of the members the filter picks from their tax
// units ("Current Tax Year"); nothing when it picks none. A failure is shown
// and logged as the tax utility's "usrUpdateTaxPercentages "; otherwise the
// percentages stored (none when there was nothing to do).
std::optional<std::vector<MemberTaxPercent>> usrUpdateYearTaxPercentages(ClubDatabase& database,
                                                                         const Filter& members);

// The reason a profile name cannot be a section name of the settings file,
// or empty when it can. "[", "]" and a line break would break the file's
// lines, "=" is refused by the store, and blanks around a name are dropped
// by it, so that "x " would silently become "x".
QString usrApportionmentNameProblem(const QString& name);

// The profile names found in the settings file, sorted.
QStringList usrApportionmentProfileNames();

struct ApportionmentRow {
    qint64 memberId = 0;
    QString surname;
    QString firstName;
    double percent = 0;
};

class ApportionmentSession {
public:
    ApportionmentSession(ClubDatabase& database, TaxMainSession& main);

    // The view: the report year's members, unless switched to all.
    bool yearFilterOn() const;
    Filter viewFilter() const;
    // The view's members in surname order. Raises PellError.
    std::vector<ApportionmentRow> rows() const;

    // "0.00 " total of the view's percentages, each rounded to 2 places.
    // Shown and logged on failure; the last total is kept.
    QString acmRefreshLiabilityTotal();
    const QString& totalText() const { return m_totalText; }
    // The percentages are set but do not total 100.00 (shown in red).
    bool totalIsOff() const;

    // Leaving the "Tax Liability" box: stores the member's percentage and
    // recomputes the total; a changed total makes the apportionment
    // "Untitled".
    bool edtMemberPercentExit(qint64 memberId, double percent);
    // "Current Tax Year": from the tax units over the view as it is now.
    bool usrUpdateTaxPercentages();
    // Every member's percentage to 0, whatever the view; "Untitled".
    bool acmApportionmentClear();

    // "Save" with the name box's text, asking as the button does.
    // Returns true when saved; focusNameBox tells the window to put the
    // focus back in the name box (empty or refused name).
    bool aceApportionmentSave(const QString& typedName, bool* focusNameBox = nullptr);
    // The year-end automatic save: never replaces a saved profile, and
    // recomputes the percentages first while the club period is still the
    // one the program started with.
    bool aceApportionmentSaveAuto(const QString& name);

    // "Restore" (ask) and the report year logic (no question).
    bool acmApportionmentRestore(const QString& name, bool ask);
    // "Delete" of the selected profile; empty: nothing selected.
    bool acmApportionmentDelete(const QString& name);
    // "Reset": back to the club tax period and its own percentages.
    bool aceReset();

    const QStringList& profileNames() const { return m_profiles; }
    void refreshProfileList();

    // The snapshot a restore takes: member id to "0.00" and the name.
    struct Snapshot {
        std::vector<std::pair<qint64, QString>> percents;
        QString name;
    };
    bool acmApportionmentSaveLast();
    bool acmApportionmentRestoreLast();
    const Snapshot& snapshot() const { return m_snapshot; }

private:
    bool save(const QString& name, bool automatic);
    void setAllMembers();
    double total() const;
    void setName(const QString& name);

    ClubDatabase& m_database;
    TaxMainSession& m_main;
    QString m_totalText = QStringLiteral("0.00 ");
    QStringList m_profiles;
    Snapshot m_snapshot;
    // The year for which the treasurer asked to see every member; the
    // filter comes back with any other report year.
    std::optional<TaxPeriod> m_allMembersFor;
};
