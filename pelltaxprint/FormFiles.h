#pragma once
// The two files the tax utility writes before each call: "tax_member.txt"
// (one line of 52 fields per member) and "tax_CG.txt" (11 fields per gains
// row). UTF-8, tab-separated, CR LF, amounts with "." (the tax utility's
// FormDataFiles.h is the writing end). A member line carries its gains rows
// as its detail: the lines of the gains file with the same member number,
// in file order.

#include <QString>
#include <QStringList>

#include <vector>

namespace taxprint {

// Positions of the fields the layouts read.
namespace member {
enum Field : int {
    Id = 0, Name = 1, Address1 = 2, Address2 = 3, Address3 = 4, PostCode = 5, TaxOffice = 6, TaxRef = 7,
    EmpRef = 8, Percent = 9, DateJoined = 10, Ni1 = 11,
    TaxCrUk = 20, TaxCrOs = 21, TaxCrInv = 22, TaxCrBasic = 23, TaxCrTotal = 24,
    DivUk = 25, DivOs = 26, IntInv = 27, IntBasic = 28, IntZero = 29, IncTotal = 30, Footer = 31,
    StaticTaxCrUk = 32, StaticTaxCrOs = 33, StaticTaxCrInv = 34, StaticTaxCrBasic = 35, StaticTaxCrTotal = 36,
    StaticDivUk = 37, StaticDivOs = 38, StaticIntInv = 39, StaticIntBasic = 40, StaticIntZero = 41,
    StaticIncTotal = 42, StaticName = 43, StaticAddress1 = 44, StaticAddress2 = 45, StaticAddress3 = 46,
    StaticPostCode = 47, StaticOffice = 48, StaticClub = 49, StaticDate = 50, StaticYear = 51,
    Count = 52
};
}  // namespace member

namespace gains {
enum Field : int {
    Id = 0, DateSold = 1, DateAcquired = 2, ShareName = 3, ShareDesc = 4,
    NettClub = 5, GainClub = 6, LossClub = 7, NettMember = 8, GainMember = 9, LossMember = 10,
    Count = 11
};
}  // namespace gains

inline const QString kNoEntries = QStringLiteral("NO_ENTRIES");

struct FormMemberLine {
    QStringList fields;                    // always member::Count entries
    std::vector<QStringList> gains;        // each gains::Count entries

    QString field(int position) const { return fields.value(position); }
    double amount(int position) const;     // checked when the file was read
};

// The largest form file read: a club's run is a few hundred kilobytes, and a
// file beyond this is no run of the tax utility's.
inline constexpr qint64 kLargestFormFile = 32 * 1024 * 1024;

struct FormData {
    std::vector<FormMemberLine> members;
};

// An amount field as a number ("." decimal point, whatever the locale); 0
// for an empty field. Only for fields already checked on reading.
double usrFormAmountValue(const QString& text);

// Reads the member file and, when gainsPath is not empty, the gains file.
// Nothing is printed from a file the tax utility cannot have written: a file
// that cannot be opened, one larger than kLargestFormFile, a line without
// exactly its fields (a truncated file ends in one), or an amount that is no
// plain number ("abc", "12,34", "1e400", "nan") raises PellError naming the
// file and the line, so the side is not printed at all rather than printed
// with zeros.
FormData usrReadFormFiles(const QString& memberPath, const QString& gainsPath = {});

// The same from the files' texts (tests, and the reader above); the names
// are those the messages give the files.
FormData usrParseFormFiles(const QByteArray& memberText, const QByteArray& gainsText = {},
                           const QString& memberName = QStringLiteral("tax_member.txt"),
                           const QString& gainsName = QStringLiteral("tax_CG.txt"));

}  // namespace taxprint
