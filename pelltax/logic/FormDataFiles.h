#pragma once
// The two files the tax form printer reads: "tax_member.txt" (side 1 of the
// investment club certificate, one line of 52 fields per member) and
// "tax_CG.txt" (side 2, one line of 11 fields per gains row per member).
//
// Both are written here, in the tax utility's program folder, just before
// the printer library is called; both ends of the exchange are this suite's
// code, so the contract is simply:
//   - UTF-8 text without a byte-order mark, lines ended by CR LF, no header;
//   - fields separated by one tab, never quoted; a tab, CR or LF inside a
//     text (a name, an address line, a share type, the official's details)
//     is written as a space, so that no field ever shifts into the next box;
//   - amounts "#0.00" with "." as the decimal point, whatever the locale,
//     each rounded to 2 places (halves to even) first.
//
// The lines are built by pure functions of plain records, so every rule is
// tested without a table; the page that prints the forms gathers the records.

#include <QDate>
#include <QString>
#include <QStringList>

#include <array>
#include <optional>
#include <vector>

namespace pelltax {

inline const QString kMemberFormFile = QStringLiteral("tax_member.txt");
inline const QString kGainsFormFile = QStringLiteral("tax_CG.txt");

// One member of the run, as the print members view holds him.
struct FormMember {
    QString firstName;
    QString lastName;
    QString addressMemo;  // MEM_ADDRESS: lines separated by CR LF or LF
    QString taxOffice;    // the member's tax details (settings file)
    QString taxRef;
    QString employerRef;
    QString niNumber;
    double liabilityPercent = 0;  // unrounded; printed rounded to 2 places
    // The exact share the percentage stands for (tax units), when it is not
    // the percentage itself; and MEMBER_ID, which settles a tie for a penny.
    std::optional<double> shareWeight;
    qint64 memberId = 0;
    QDate dateJoined;             // null: the date field is left empty
};

// The club's totals for the year, already rounded by the apportionment.
struct FormClubIncome {
    double taxCreditUk = 0;
    double taxCreditOverseas = 0;
    double taxCreditInvestmentRate = 0;
    double taxCreditBasicRate = 0;
    double dividendsUk = 0;
    double dividendsOverseas = 0;
    double interestInvestmentRate = 0;
    double interestBasicRate = 0;
    double interestZeroRate = 0;
};

// The boxes of the Official page as they stand when printing starts.
struct FormOfficial {
    QString name;
    QString address1;
    QString address2;
    QString address3;
    QString postCode;
    QString office;
};

// What every line of a run shares, and who is in it.
struct FormRun {
    std::vector<FormMember> members;   // the print members view, in its order
    std::optional<int> selectedMember; // "Selected Member": index into members
    FormClubIncome club;
    FormOfficial official;
    QString clubName;
    QDate formDate;
    int reportYearEnd = 0;  // year in which the report tax year ends
};

// One row of the Gains table, in the table's display order.
struct FormGainsRow {
    QDate dateSold;
    QDate dateBought;
    QString shareName;
    QString shareType;  // GAINS_SHARE_DESC
    double nett = 0;    // pounds
    double gain = 0;
    double loss = 0;
    bool print = true;  // GAINS_PRINT
};

// Whether the run prints on the older side 1, which has rows for the
// investment-rate interest and its tax (years ending 2008 and before).
bool usrFormHasInvestmentRow(const FormRun& run);
// The warning to give before printing side 1 when a club figure has no row
// on the run's edition (investment-rate interest from 2009), or empty. The
// totals printed are those of the rows printed.
QString usrFormAmountsWithoutRow(const FormRun& run);

// "dd" + gap + "mm" + gap + "yyyy"; empty for a null date. The side 1 dates
// take nine spaces and the side 2 dates four, which put the day, month and
// year either side of the slashes printed on the older forms.
QString usrFormDateText(const QDate& date, int spaces);

// An amount as the files hold it: rounded to 2 places, "#0.00", ".".
QString usrFormAmount(double pounds);

// A text made safe for one field: tab, CR and LF become spaces.
QString usrFormField(const QString& text);

// The member's address memo as three address lines and a postcode.
std::array<QString, 4> usrSplitAddress(const QString& memo);

// The lines of "tax_member.txt" and "tax_CG.txt" for a run (no line ends).
// Every figure is shared out among all members of the run by the largest
// remainder (ShareOut.h), so each column's shares add up exactly to the
// club's figure, also when only the selected member is written.
QStringList usrMemberFormLines(const FormRun& run);
QStringList usrGainsFormLines(const FormRun& run, const std::vector<FormGainsRow>& gains);

// The outcome of writing the files: the library is called only when ok.
struct FormFilesResult {
    bool ok = false;
    QString message;  // the failure's text, empty when ok
};

// Side 1 (and the first step of side 2): removes both form files from
// folder, so that no certificate can ever show a previous run's member,
// year or figures, then writes "tax_member.txt". Side 2 then writes
// "tax_CG.txt". A failure is shown as "Error preparing form side N - " with
// the message and logged with the writer's name; the caller must then not
// call the library.
FormFilesResult acmTxtFileWriteSide1(const QString& folder, const FormRun& run);
FormFilesResult acmTxtFileWriteSide2(const QString& folder, const FormRun& run, const std::vector<FormGainsRow>& gains);

}  // namespace pelltax
