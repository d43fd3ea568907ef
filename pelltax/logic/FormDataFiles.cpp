/*
 * Builds the tab-separated lines of the two form files from a FormRun, then writes them. On side
 * 1, each member's 32 fields (number, name, address, tax details, National Insurance characters
 * and his shares of the club's figures) are followed by the run's 20 club fields. Side 2 writes
 * one line per printable gains row for each member. Every figure is shared out over all members of
 * the run before the members to be written are picked, so a member written alone gets the same
 * pennies as in a full run. Side 1 clears both files before writing its own, and side 2 then
 * replaces only the gains file.
 */
#include "FormDataFiles.h"

#include "ErrorLog.h"
#include "Messenger.h"
#include "PellError.h"
#include "Rounding.h"
#include "ShareOut.h"
#include "TaxUtility.h"
#include "Texts.h"
#include "WholeFile.h"

#include <QDir>
#include <QFile>

namespace pelltax {

namespace {

const QChar kTab = QLatin1Char('\t');

// Only ASCII letters count, so an accented letter fails the postcode test.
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
    // An empty address gives no postcode and leaves the list as it is.
    if (lines.isEmpty())
        return {};
    const QString last = lines.last().trimmed();
    // The trimmed last line is written back even when no postcode is found.
    lines.last() = last;
    // Example: "Town AB1 2CD." gives the inward code "2CD" once the full stop is chopped, the
    // outward code "AB1" and the remainder "Town". The last line becomes "Town" and "AB1 2CD" is
    // returned.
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
    // With no space before it, the whole front is the outward code and nothing remains, so the
    // last line is removed below.
    const QString outward = outwardSpace < 0 ? front : front.mid(outwardSpace + 1);
    const QString remainder = outwardSpace < 0 ? QString() : front.left(outwardSpace).trimmed();
    // If either half fails its test, the lines are left as they were apart from the trim, and no
    // postcode is returned.
    if (!isOutwardCode(outward))
        return {};
    if (remainder.isEmpty())
        lines.removeLast();
    else
        lines.last() = remainder;
    return outward + QLatin1Char(' ') + inward;
}

// Gives one ApportionedShare per member in run order: the percentage rounded to 2 places, and as
// the weight the exact shareWeight when known, else that same rounded percentage.
std::vector<ApportionedShare> runShares(const FormRun& run)
{
    std::vector<ApportionedShare> shares;
    for (const FormMember& m : run.members) {
        const double p = round2(m.liabilityPercent);
        shares.push_back({m.memberId, p, m.shareWeight.value_or(p)});
    }
    return shares;
}

// Every member's share of each side 1 figure, in the run's order.
struct Side1Shares {
    std::vector<double> crUk, crOs, crInv, crBasic, divUk, divOs, intInv, intBasic, intZero;
};

Side1Shares side1Shares(const FormRun& run)
{
    // Each column is shared over every member of the run, so element i of each vector belongs to
    // run.members[i], whichever members are later written.
    const std::vector<ApportionedShare> shares = runShares(run);
    const FormClubIncome& c = run.club;
    const auto column = [&](double figure) { return usrApportionPounds(figure, shares); };
    return {column(c.taxCreditUk),      column(c.taxCreditOverseas), column(c.taxCreditInvestmentRate),
            column(c.taxCreditBasicRate), column(c.dividendsUk),     column(c.dividendsOverseas),
            column(c.interestInvestmentRate), column(c.interestBasicRate), column(c.interestZeroRate)};
}

// An address written on one or two long lines is spread over the form's
// three lines at its commas, so that it prints at a readable size: the
// longest line that holds a comma and is too long for a box is split at the
// comma nearest its middle, while a line is free.
void spreadAtCommas(QStringList& lines)
{
    constexpr int kLongestComfortableLine = 35;  // characters at 10 points in a 75 mm box
    // Stops at three lines, or when no line is both over the limit and holds a comma, so an
    // address without commas is never split.
    while (lines.size() < 3) {
        int longest = -1;
        for (int i = 0; i < lines.size(); ++i) {
            if (lines[i].size() > kLongestComfortableLine && lines[i].contains(QLatin1Char(','))
                && (longest < 0 || lines[i].size() > lines[longest].size()))
                longest = i;
        }
        if (longest < 0)
            return;
        const QString line = lines[longest];
        qsizetype best = -1;
        // Example: a 40-character line with commas at 10 and 25 has its middle at 20. The comma at
        // 25 is 5 away against 10, so the line splits there. On a tie the first comma is kept,
        // because the test is strict.
        for (qsizetype at = line.indexOf(QLatin1Char(',')); at >= 0; at = line.indexOf(QLatin1Char(','), at + 1)) {
            if (best < 0 || qAbs(at - line.size() / 2) < qAbs(best - line.size() / 2))
                best = at;
        }
        // The comma itself is dropped, and the second half is inserted straight after the first,
        // so the address keeps its order.
        lines[longest] = line.left(best).trimmed();
        lines.insert(longest + 1, line.mid(best + 1).trimmed());
    }
}

// Two digits with a leading zero: position 1 gives "01", and 100 or more prints in full.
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
    // A printed total is the sum of the rows printed above it: the 2009
    // edition has no investment-rate row, so its total leaves that out.
    const double inv = usrFormHasInvestmentRow(run) ? 1 : 0;
    // The order is the box order: nine figures and their two totals, the official's six fields,
    // the club name, the form date and the four-digit year, making fields 32 to 51 after the
    // member's 32.
    return {
        usrFormAmount(c.taxCreditUk),
        usrFormAmount(c.taxCreditOverseas),
        usrFormAmount(c.taxCreditInvestmentRate),
        usrFormAmount(c.taxCreditBasicRate),
        usrFormAmount(c.taxCreditUk + c.taxCreditOverseas + inv * c.taxCreditInvestmentRate + c.taxCreditBasicRate),
        usrFormAmount(c.dividendsUk),
        usrFormAmount(c.dividendsOverseas),
        usrFormAmount(c.interestInvestmentRate),
        usrFormAmount(c.interestBasicRate),
        usrFormAmount(c.interestZeroRate),
        usrFormAmount(c.dividendsUk + c.dividendsOverseas + inv * c.interestInvestmentRate + c.interestBasicRate +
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
QStringList memberFields(const FormRun& run, const Side1Shares& shares, std::size_t index, int position)
{
    const FormMember& member = run.members[index];
    // The printed percentage uses the same 2-place rounding that runShares gives the
    // apportionment.
    const double p = round2(member.liabilityPercent);
    const double crUk = shares.crUk[index];
    const double crOs = shares.crOs[index];
    const double crInv = shares.crInv[index];
    const double crBasic = shares.crBasic[index];
    const double divUk = shares.divUk[index];
    const double divOs = shares.divOs[index];
    const double intInv = shares.intInv[index];
    const double intBasic = shares.intBasic[index];
    const double intZero = shares.intZero[index];
    // The fourth element is the postcode, so the four parts fill the three address boxes and the
    // postcode box in order.
    const std::array<QString, 4> address = usrSplitAddress(member.addressMemo);

    QStringList fields{memberNumber(position), memberName(member)};
    for (const QString& part : address)
        fields << part;
    // The percentage is formatted by QString::number with 'f', which ignores the locale, as
    // usrFormAmount does.
    fields << usrFormField(member.taxOffice) << usrFormField(member.taxRef) << usrFormField(member.employerRef)
           << QString::number(p, 'f', 2) << usrFormDateText(member.dateJoined, 9);
    // One National Insurance character per box, padded to nine with spaces.
    const QString ni = usrFormField(member.niNumber).left(9).leftJustified(9, QLatin1Char(' '));
    // Each character becomes its own field, so a number longer than nine characters is cut to its
    // first nine.
    for (QChar ch : ni)
        fields << QString(ch);
    // On the newer edition, the member's totals leave out his investment-rate shares, the same way
    // clubFields does for the club's totals.
    const double inv = usrFormHasInvestmentRow(run) ? 1 : 0;
    fields << usrFormAmount(crUk) << usrFormAmount(crOs) << usrFormAmount(crInv) << usrFormAmount(crBasic)
           << usrFormAmount(crUk + crOs + inv * crInv + crBasic) << usrFormAmount(divUk) << usrFormAmount(divOs)
           << usrFormAmount(intInv) << usrFormAmount(intBasic) << usrFormAmount(intZero)
           << usrFormAmount(divUk + divOs + inv * intInv + intBasic + intZero)
           << QStringLiteral("Pellmark Tax, ver. %1, %2, %3")
                  .arg(kVersion, usrFormField(run.clubName), memberName(member));
    return fields;
}

// The members of the run with their numbers: the selected one alone as 01,
// or all of them 01, 02, ... in the view's order.
std::vector<std::pair<int, std::size_t>> runMembers(const FormRun& run)
{
    std::vector<std::pair<int, std::size_t>> result;
    if (run.selectedMember) {
        const int index = *run.selectedMember;
        // A selected index outside members is raised as no selection, rather than read past the
        // vector.
        if (index < 0 || index >= int(run.members.size()))
            throw PellError(QStringLiteral("No member is selected"));
        result.emplace_back(1, std::size_t(index));
        return result;
    }
    for (std::size_t i = 0; i < run.members.size(); ++i)
        result.emplace_back(int(i) + 1, i);
    return result;
}

QByteArray fileContents(const QStringList& lines)
{
    // Every line ends in CR LF, the last one included. An empty list gives an empty file.
    QByteArray bytes;
    for (const QString& line : lines)
        bytes += line.toUtf8() + "\r\n";
    return bytes;
}

void removeOldFile(const QString& path)
{
    QFile file(path);
    // A missing file is not an error. One that exists but cannot be removed raises, which stops
    // the write before any new file is started.
    if (file.exists() && !file.remove())
        throw PellError(QStringLiteral("Cannot remove \"%1\": %2").arg(QDir::toNativeSeparators(path),
                                                                      file.errorString()));
}

FormFilesResult reportFailure(const QString& message, int side)
{
    // The writer's name goes only to the log. The warning shows the side number, with the message
    // on a new line.
    const QString writer = side == 1 ? QStringLiteral("acmTxtFileWriteSide1: ")
                                     : QStringLiteral("acmTxtFileWriteSide2 ");
    usrShowWarning(QStringLiteral("Error preparing form side %1 - ").arg(side) + pell::kLineBreak + message);
    usrWriteToLog(writer + message);
    // A result with ok false carries the message, and the caller then does not call the library.
    return {false, message};
}

}  // namespace

// Example: 2008 formats as "2008" and passes, while 2009 fails. The four-digit padding makes a
// year such as 999 compare as "0999".
bool usrFormHasInvestmentRow(const FormRun& run)
{
    // The library chooses the edition by the year as text, as the forms
    // always were chosen: "2008" and below is the older one.
    return QStringLiteral("%1").arg(run.reportYearEnd, 4, 10, QLatin1Char('0')) <= QStringLiteral("2008");
}

QString usrFormAmountsWithoutRow(const FormRun& run)
{
    const FormClubIncome& c = run.club;
    // There is nothing to warn about on the older edition, which has the row, or when both
    // investment-rate figures round to zero.
    if (usrFormHasInvestmentRow(run) || (round2(c.interestInvestmentRate) == 0 && round2(c.taxCreditInvestmentRate) == 0))
        return {};
    // One arg call fills %1 and %2 with the two amounts. A second call gives the year, which fills
    // %3.
    return QStringLiteral("The club's investment-rate interest (%1, tax %2) has no row on the %3 form: it is not "
                          "printed on side 1 and not in its totals.")
        .arg(usrFormAmount(c.interestInvestmentRate), usrFormAmount(c.taxCreditInvestmentRate))
        .arg(run.reportYearEnd);
}

QString usrFormDateText(const QDate& date, int spaces)
{
    // An invalid date gives an empty field, rather than the two gaps with no digits.
    if (!date.isValid())
        return {};
    // Example: 5 April 2009 with four spaces gives "05    04    2009".
    const QString gap(spaces, QLatin1Char(' '));
    return date.toString(QStringLiteral("dd")) + gap + date.toString(QStringLiteral("MM")) + gap +
           date.toString(QStringLiteral("yyyy"));
}

QString usrFormAmount(double pounds)
{
    // The 'f' format with 2 places always writes "." as the decimal point, whatever the locale.
    const double rounded = round2(pounds);
    // No "-0.00": a share that rounds to nothing is nothing.
    return QString::number(rounded == 0 ? 0.0 : rounded, 'f', 2);
}

QString usrFormField(const QString& text)
{
    QString field = text;
    // Only tab, CR and LF are replaced, one for one, so the text keeps its length and every other
    // character passes unchanged.
    for (QChar& ch : field) {
        if (ch == QLatin1Char('\t') || ch == QLatin1Char('\r') || ch == QLatin1Char('\n'))
            ch = QLatin1Char(' ');
    }
    return field;
}

std::array<QString, 4> usrSplitAddress(const QString& memo)
{
    QStringList lines;
    // Splitting at LF and removing CR handles memos with either line end. Lines that are blank
    // after the replacement are left out.
    for (QString line : memo.split(QLatin1Char('\n'))) {
        line.remove(QLatin1Char('\r'));
        line = usrFormField(line);
        if (!line.trimmed().isEmpty())
            lines << line;
    }
    // The last line is split at its last comma, so "Town, AB1 2CD" becomes "Town" and "AB1 2CD",
    // and takePostcode can then take the whole postcode line.
    if (!lines.isEmpty()) {
        const QString last = lines.last();
        const qsizetype comma = last.lastIndexOf(QLatin1Char(','));
        if (comma >= 0) {
            lines.last() = last.left(comma).trimmed();
            lines << last.mid(comma + 1).trimmed();
        }
    }
    // The postcode is taken before spreading, so it is never split at a comma or merged into an
    // address line.
    const QString postcode = takePostcode(lines);
    spreadAtCommas(lines);
    // Extra lines are folded into the second one: lines a, b, c, d, e end as a, "b, c, d", e, so
    // the first and last lines stay whole.
    while (lines.size() > 3) {
        lines[1] = lines[1] + QStringLiteral(", ") + lines[2];
        lines.removeAt(2);
    }
    // Fewer than three lines are padded with empty ones, so all four array entries always exist.
    while (lines.size() < 3)
        lines << QString();
    return {lines[0], lines[1], lines[2], postcode};
}

QStringList usrMemberFormLines(const FormRun& run)
{
    QStringList lines;
    try {
        // The club fields are joined once, and the same text is appended after every member's 32
        // fields.
        const QString club = clubFields(run).join(kTab);
        const Side1Shares shares = side1Shares(run);
        for (const auto& [position, index] : runMembers(run))
            lines << memberFields(run, shares, index, position).join(kTab) + kTab + club;
    } catch (const PellError& e) {
        // A PellError from the shares, the selection or any member is raised again with the side 1
        // prefix. Other exceptions pass through unchanged.
        throw PellError(QStringLiteral("[acmGetMemberFieldsSide1] - %1").arg(e.message()));
    }
    return lines;
}

QStringList usrGainsFormLines(const FormRun& run, const std::vector<FormGainsRow>& gains)
{
    // Each row's three figures shared out among all members of the run once.
    const std::vector<ApportionedShare> shares = runShares(run);
    struct RowShares {
        std::vector<double> nett, gain, loss;
    };
    std::vector<RowShares> rowShares;
    // Only printed rows are shared out, so rowShares[k] belongs to the k-th printed row, and the
    // printed counter below walks them in the same order.
    for (const FormGainsRow& row : gains) {
        if (row.print)
            rowShares.push_back({usrApportionPounds(row.nett, shares), usrApportionPounds(row.gain, shares),
                                 usrApportionPounds(row.loss, shares)});
    }
    QStringList lines;
    for (const auto& [position, index] : runMembers(run)) {
        const QString number = memberNumber(position);
        // An empty table gives each member one placeholder line, with NO_ENTRIES in the share-name
        // field. A table with rows but none to print gives the member no line.
        if (gains.empty()) {
            // The printer shows an empty schedule for this member.
            lines << QStringList{number, {}, {}, QStringLiteral("NO_ENTRIES"), {}, {}, {}, {}, {}, {}, {}}.join(kTab);
            continue;
        }
        std::size_t printed = 0;
        for (const FormGainsRow& row : gains) {
            if (!row.print)
                continue;
            const RowShares& member = rowShares[printed++];
            // The 11 fields are the number, the dates sold and bought with four-space gaps, the
            // share name and type, the club's nett, gain and loss, then the member's shares of
            // those three.
            lines << QStringList{number,
                                 usrFormDateText(row.dateSold, 4),
                                 usrFormDateText(row.dateBought, 4),
                                 usrFormField(row.shareName),
                                 usrFormField(row.shareType),
                                 usrFormAmount(row.nett),
                                 usrFormAmount(row.gain),
                                 usrFormAmount(row.loss),
                                 usrFormAmount(member.nett[index]),
                                 usrFormAmount(member.gain[index]),
                                 usrFormAmount(member.loss[index])}
                         .join(kTab);
        }
    }
    return lines;
}

FormFilesResult acmTxtFileWriteSide1(const QString& folder, const FormRun& run)
{
    const QDir dir(folder);
    try {
        // Both files are removed first, so if building or writing the member lines fails, no file
        // from an earlier run remains for the library.
        removeOldFile(dir.filePath(kMemberFormFile));
        removeOldFile(dir.filePath(kGainsFormFile));
        pell::writeWholeFile(dir.filePath(kMemberFormFile), fileContents(usrMemberFormLines(run)));
    } catch (const PellError& e) {
        // A PellError from any of the three steps is reported once and becomes a failed result.
        return reportFailure(e.message(), 1);
    }
    return {true, {}};
}

FormFilesResult acmTxtFileWriteSide2(const QString& folder, const FormRun& run, const std::vector<FormGainsRow>& gains)
{
    const QDir dir(folder);
    try {
        // Only the gains file is removed here; the member file that side 1 wrote stays in place.
        removeOldFile(dir.filePath(kGainsFormFile));
        pell::writeWholeFile(dir.filePath(kGainsFormFile), fileContents(usrGainsFormLines(run, gains)));
    } catch (const PellError& e) {
        return reportFailure(e.message(), 2);
    }
    return {true, {}};
}

}  // namespace pelltax
