#include "FormDataFiles.h"

#include "ErrorLog.h"
#include "Messenger.h"
#include "PellError.h"
#include "Rounding.h"
#include "TaxUtility.h"
#include "Texts.h"
#include "WholeFile.h"

#include <QDir>
#include <QFile>

namespace pelltax {

namespace {

const QChar kTab = QLatin1Char('\t');

bool isLetter(QChar c)
{
    return (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) || (c >= QLatin1Char('a') && c <= QLatin1Char('z'));
}

bool isDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

// The second half of a postcode: a digit and two letters ("2CD").
bool isInwardCode(const QString& code)
{
    return code.size() == 3 && isDigit(code[0]) && isLetter(code[1]) && isLetter(code[2]);
}

// The first half: two to four characters, a letter first ("AB1", "W1A").
bool isOutwardCode(const QString& code)
{
    return code.size() >= 2 && code.size() <= 4 && isLetter(code[0]);
}

// Takes the postcode off the end of the last line when it ends in one.
QString takePostcode(QStringList& lines)
{
    if (lines.isEmpty())
        return {};
    const QString last = lines.last().trimmed();
    lines.last() = last;
    const qsizetype inwardSpace = last.lastIndexOf(QLatin1Char(' '));
    if (inwardSpace < 0)
        return {};
    QString inward = last.mid(inwardSpace + 1);
    if (inward.endsWith(QLatin1Char('.')))
        inward.chop(1);
    if (!isInwardCode(inward))
        return {};
    const QString front = last.left(inwardSpace).trimmed();
    const qsizetype outwardSpace = front.lastIndexOf(QLatin1Char(' '));
    const QString outward = outwardSpace < 0 ? front : front.mid(outwardSpace + 1);
    const QString remainder = outwardSpace < 0 ? QString() : front.left(outwardSpace).trimmed();
    if (!isOutwardCode(outward))
        return {};
    if (remainder.isEmpty())
        lines.removeLast();
    else
        lines.last() = remainder;
    return outward + QLatin1Char(' ') + inward;
}

// A member's share of a club amount: the percentage to 2 places, then the
// share to 2 places. The unrounded share is what the totals add up.
double shareOf(double clubAmount, double roundedPercent)
{
    return clubAmount * roundedPercent / 100;
}

QString memberNumber(int position)
{
    return QStringLiteral("%1").arg(position, 2, 10, QLatin1Char('0'));
}

QString memberName(const FormMember& member)
{
    return usrFormField(member.firstName + QLatin1Char(' ') + member.lastName);
}

// Fields 32-51: the same on every line of a run.
QStringList clubFields(const FormRun& run)
{
    const FormClubIncome& c = run.club;
    const FormOfficial& o = run.official;
    return {
        usrFormAmount(c.taxCreditUk),
        usrFormAmount(c.taxCreditOverseas),
        usrFormAmount(c.taxCreditInvestmentRate),
        usrFormAmount(c.taxCreditBasicRate),
        usrFormAmount(c.taxCreditUk + c.taxCreditOverseas + c.taxCreditInvestmentRate + c.taxCreditBasicRate),
        usrFormAmount(c.dividendsUk),
        usrFormAmount(c.dividendsOverseas),
        usrFormAmount(c.interestInvestmentRate),
        usrFormAmount(c.interestBasicRate),
        usrFormAmount(c.interestZeroRate),
        usrFormAmount(c.dividendsUk + c.dividendsOverseas + c.interestInvestmentRate + c.interestBasicRate +
                      c.interestZeroRate),
        usrFormField(o.name),
        usrFormField(o.address1),
        usrFormField(o.address2),
        usrFormField(o.address3),
        usrFormField(o.postCode),
        usrFormField(o.office),
        usrFormField(run.clubName),
        usrFormDateText(run.formDate, 9),
        QStringLiteral("%1").arg(run.reportYearEnd, 4, 10, QLatin1Char('0')),
    };
}

// Fields 0-31 of one member.
QStringList memberFields(const FormRun& run, const FormMember& member, int position)
{
    const double p = round2(member.liabilityPercent);
    const FormClubIncome& c = run.club;
    const double crUk = shareOf(c.taxCreditUk, p);
    const double crOs = shareOf(c.taxCreditOverseas, p);
    const double crInv = shareOf(c.taxCreditInvestmentRate, p);
    const double crBasic = shareOf(c.taxCreditBasicRate, p);
    const double divUk = shareOf(c.dividendsUk, p);
    const double divOs = shareOf(c.dividendsOverseas, p);
    const double intInv = shareOf(c.interestInvestmentRate, p);
    const double intBasic = shareOf(c.interestBasicRate, p);
    const double intZero = shareOf(c.interestZeroRate, p);
    const std::array<QString, 4> address = usrSplitAddress(member.addressMemo);

    QStringList fields{memberNumber(position), memberName(member)};
    for (const QString& part : address)
        fields << part;
    fields << usrFormField(member.taxOffice) << usrFormField(member.taxRef) << usrFormField(member.employerRef)
           << QString::number(p, 'f', 2) << usrFormDateText(member.dateJoined, 9);
    // One National Insurance character per box, padded to nine with spaces.
    const QString ni = usrFormField(member.niNumber).left(9).leftJustified(9, QLatin1Char(' '));
    for (QChar ch : ni)
        fields << QString(ch);
    fields << usrFormAmount(crUk) << usrFormAmount(crOs) << usrFormAmount(crInv) << usrFormAmount(crBasic)
           << usrFormAmount(crUk + crOs + crInv + crBasic) << usrFormAmount(divUk) << usrFormAmount(divOs)
           << usrFormAmount(intInv) << usrFormAmount(intBasic) << usrFormAmount(intZero)
           << usrFormAmount(divUk + divOs + intInv + intBasic + intZero)
           << QStringLiteral("Pellmark Tax, ver. %1, %2, %3")
                  .arg(kVersion, usrFormField(run.clubName), memberName(member));
    return fields;
}

// The members of the run with their numbers: the selected one alone as 01,
// or all of them 01, 02, ... in the view's order.
std::vector<std::pair<int, const FormMember*>> runMembers(const FormRun& run)
{
    std::vector<std::pair<int, const FormMember*>> result;
    if (run.selectedMember) {
        const int index = *run.selectedMember;
        if (index < 0 || index >= int(run.members.size()))
            throw PellError(QStringLiteral("No member is selected"));
        result.emplace_back(1, &run.members[std::size_t(index)]);
        return result;
    }
    for (std::size_t i = 0; i < run.members.size(); ++i)
        result.emplace_back(int(i) + 1, &run.members[i]);
    return result;
}

QByteArray fileContents(const QStringList& lines)
{
    QByteArray bytes;
    for (const QString& line : lines)
        bytes += line.toUtf8() + "\r\n";
    return bytes;
}

void removeOldFile(const QString& path)
{
    QFile file(path);
    if (file.exists() && !file.remove())
        throw PellError(QStringLiteral("Cannot remove \"%1\": %2").arg(QDir::toNativeSeparators(path),
                                                                      file.errorString()));
}

FormFilesResult reportFailure(const QString& message, int side)
{
    const QString writer = side == 1 ? QStringLiteral("acmTxtFileWriteSide1: ")
                                     : QStringLiteral("acmTxtFileWriteSide2 ");
    usrShowWarning(QStringLiteral("Error preparing form side %1 - ").arg(side) + pell::kLineBreak + message);
    usrWriteToLog(writer + message);
    return {false, message};
}

}  // namespace

QString usrFormDateText(const QDate& date, int spaces)
{
    if (!date.isValid())
        return {};
    const QString gap(spaces, QLatin1Char(' '));
    return date.toString(QStringLiteral("dd")) + gap + date.toString(QStringLiteral("MM")) + gap +
           date.toString(QStringLiteral("yyyy"));
}

QString usrFormAmount(double pounds)
{
    const double rounded = round2(pounds);
    // No "-0.00": a share that rounds to nothing is nothing.
    return QString::number(rounded == 0 ? 0.0 : rounded, 'f', 2);
}

QString usrFormField(const QString& text)
{
    QString field = text;
    for (QChar& ch : field) {
        if (ch == QLatin1Char('\t') || ch == QLatin1Char('\r') || ch == QLatin1Char('\n'))
            ch = QLatin1Char(' ');
    }
    return field;
}

std::array<QString, 4> usrSplitAddress(const QString& memo)
{
    QStringList lines;
    for (QString line : memo.split(QLatin1Char('\n'))) {
        line.remove(QLatin1Char('\r'));
        line = usrFormField(line);
        if (!line.trimmed().isEmpty())
            lines << line;
    }
    if (!lines.isEmpty()) {
        const QString last = lines.last();
        const qsizetype comma = last.lastIndexOf(QLatin1Char(','));
        if (comma >= 0) {
            lines.last() = last.left(comma).trimmed();
            lines << last.mid(comma + 1).trimmed();
        }
    }
    const QString postcode = takePostcode(lines);
    while (lines.size() > 3) {
        lines[1] = lines[1] + QStringLiteral(", ") + lines[2];
        lines.removeAt(2);
    }
    while (lines.size() < 3)
        lines << QString();
    return {lines[0], lines[1], lines[2], postcode};
}

QStringList usrMemberFormLines(const FormRun& run)
{
    QStringList lines;
    try {
        const QString club = clubFields(run).join(kTab);
        for (const auto& [position, member] : runMembers(run))
            lines << memberFields(run, *member, position).join(kTab) + kTab + club;
    } catch (const PellError& e) {
        throw PellError(QStringLiteral("[acmGetMemberFieldsSide1] - %1").arg(e.message()));
    }
    return lines;
}

QStringList usrGainsFormLines(const FormRun& run, const std::vector<FormGainsRow>& gains)
{
    QStringList lines;
    for (const auto& [position, member] : runMembers(run)) {
        const QString number = memberNumber(position);
        if (gains.empty()) {
            // The printer shows an empty schedule for this member.
            lines << QStringList{number, {}, {}, QStringLiteral("NO_ENTRIES"), {}, {}, {}, {}, {}, {}, {}}.join(kTab);
            continue;
        }
        const double p = round2(member->liabilityPercent);
        for (const FormGainsRow& row : gains) {
            if (!row.print)
                continue;
            const double nett = round2(row.nett);
            const double gain = round2(row.gain);
            const double loss = round2(row.loss);
            lines << QStringList{number,
                                 usrFormDateText(row.dateSold, 4),
                                 usrFormDateText(row.dateBought, 4),
                                 usrFormField(row.shareName),
                                 usrFormField(row.shareType),
                                 usrFormAmount(nett),
                                 usrFormAmount(gain),
                                 usrFormAmount(loss),
                                 usrFormAmount(nett * p / 100),
                                 usrFormAmount(gain * p / 100),
                                 usrFormAmount(loss * p / 100)}
                         .join(kTab);
        }
    }
    return lines;
}

FormFilesResult acmTxtFileWriteSide1(const QString& folder, const FormRun& run)
{
    const QDir dir(folder);
    try {
        removeOldFile(dir.filePath(kMemberFormFile));
        removeOldFile(dir.filePath(kGainsFormFile));
        pell::writeWholeFile(dir.filePath(kMemberFormFile), fileContents(usrMemberFormLines(run)));
    } catch (const PellError& e) {
        return reportFailure(e.message(), 1);
    }
    return {true, {}};
}

FormFilesResult acmTxtFileWriteSide2(const QString& folder, const FormRun& run, const std::vector<FormGainsRow>& gains)
{
    const QDir dir(folder);
    try {
        removeOldFile(dir.filePath(kGainsFormFile));
        pell::writeWholeFile(dir.filePath(kGainsFormFile), fileContents(usrGainsFormLines(run, gains)));
    } catch (const PellError& e) {
        return reportFailure(e.message(), 2);
    }
    return {true, {}};
}

}  // namespace pelltax
