#include "GainsWriteUp.h"

#include "Format.h"
#include "GainsLedger.h"
#include "LocaleFormats.h"
#include "RetailPricesIndex.h"

namespace {

// The pool columns start after this many spaces, under the heading.
constexpr int kColumnsStart = 50;
const QString kColumnsIndent(kColumnsStart, u' ');

// Each pool's line: the number of shares in 7 characters, then its cost in
// 10, 20, 30 or 40, so that each pool's cost stands in its own column.
constexpr int kNumberWidth = 7;
int poolCostWidth(GainsEra era)
{
    return 10 * (int(era) + 1);
}

// Money in the write-up has two decimals, indexation factors three.
constexpr int kPence = 2;
constexpr int kFactorDecimals = 3;

// Room for the longest ordinary line (a pool line in the last column is 97
// characters) in the line being built, which is kept from line to line.
constexpr qsizetype kLineRoom = 128;

}  // namespace

QString usrWriteUpMonth(int month)
{
    static const QStringList names = {QStringLiteral("Jan"), QStringLiteral("Feb"), QStringLiteral("Mar"),
                                      QStringLiteral("Apr"), QStringLiteral("May"), QStringLiteral("Jun"),
                                      QStringLiteral("Jly"), QStringLiteral("Aug"), QStringLiteral("Sep"),
                                      QStringLiteral("Oct"), QStringLiteral("Nov"), QStringLiteral("Dec")};
    return month >= 1 && month <= 12 ? names[month - 1] : QString();
}

// The date separator is the user's, asked for once per write-up (and not at
// all when none is written: asking the locale costs more than a share's
// calculation).
GainsWriteUp::GainsWriteUp(std::vector<WriteUpLine>* lines)
    : m_lines(lines), m_dates(lines ? pell::dateSeparator() : QChar(u'/'))
{
    if (m_lines)
        m_line.reserve(kLineRoom);
}

// Lines are built in one buffer and each stored at its own length: a share
// can have thousands of lines, and most are far shorter than the longest.
QString& GainsWriteUp::newLine()
{
    m_line.truncate(0);
    return m_line;
}

QString& GainsWriteUp::datedLine(const QDate& date, QStringView text)
{
    QString& line = newLine();
    m_dates.append(line, date);
    line += text;
    return line;
}

void GainsWriteUp::addBuilt(bool bold, bool red)
{
    add(QString(m_line.constData(), m_line.size()), bold, red);
}

void GainsWriteUp::add(QString text, bool bold, bool red)
{
    m_lines->push_back(WriteUpLine{std::move(text), bold, red, false});
}

void GainsWriteUp::heading(size_t transactions)
{
    if (!m_lines)
        return;
    // A transaction takes a blank line, its own line and a pool line or two;
    // a sale three more for each block matched: about six on average.
    m_lines->reserve(m_lines->size() + 6 * transactions + 16);
    add(QString());  // the title, once the share's name is known
    add(kColumnsIndent + QStringLiteral(" Number     1982      104       Post     Post"), true);
    add(kColumnsIndent + QStringLiteral("   of     Holding   Holding     1998     2008"), true);
    add(kColumnsIndent + QStringLiteral(" Shares     Cost      Cost      Cost     Cost"), true);
}

void GainsWriteUp::closing(const QString& shareName)
{
    if (!m_lines)
        return;
    add(QString());
    add(QStringLiteral("Numbers in red indicate that a future purchase has been included in the totals. This happens "
                       "when the Bed and Breafasting rule has been applied."));
    add(QString());
    add(QStringLiteral("When calculating CGT for 2008-9 and subsequent tax years, indexation is omitted completely, so "
                       "the gains shown for previous years may not be accurate. Change the Report Tax Year in the "
                       "Pellmark Tax Utility to get valid calculations for these years."));
    WriteUpLine& title = m_lines->front();
    title.text += QStringLiteral("Capital Gains calculation for \"%1\"").arg(shareName);
    title.bold = true;
}

void GainsWriteUp::rebase(const QDate& day, double rebasePence)
{
    if (!m_lines)
        return;
    add(QString());
    add(pell::usrFormat(u"%s  Rebase to %gp / share", {usrShortDate(day), rebasePence}));
}

void GainsWriteUp::indexation(const QDate& from, const QDate& to, const IndexFactor& f)
{
    if (!m_lines)
        return;
    const int fromMonth = from.isValid() ? from.month() : 3;
    const int fromYear = from.isValid() ? from.year() : 1982;
    // "  Add indexation from %s %d to %s %d"
    QString& span = newLine();
    span += u"  Add indexation from ";
    span += usrWriteUpMonth(fromMonth);
    span += u' ';
    usrAppendWhole(span, fromYear);
    span += u" to ";
    span += usrWriteUpMonth(to.month());
    span += u' ';
    usrAppendWhole(span, to.year());
    addBuilt();
    // "    (%f - %f) / %f = %.3f"
    QString& sum = newLine();
    sum += u"    (";
    usrAppendFixed(sum, f.toIndex, kPence);
    sum += u" - ";
    usrAppendFixed(sum, f.fromIndex, kPence);
    sum += u") / ";
    usrAppendFixed(sum, f.fromIndex, kPence);
    sum += u" = ";
    usrAppendFixed(sum, f.factor, kFactorDecimals);
    addBuilt();
}

void GainsWriteUp::indexedPoolLine(GainsEra era, double cost, double factor, qint64 number, double newCost)
{
    if (!m_lines)
        return;
    // "    %f x %.3f = %f", padded to the pool columns, then the pool's figures.
    QString& line = newLine();
    line += u"    ";
    usrAppendFixed(line, cost, kPence);
    line += u" x ";
    usrAppendFixed(line, factor, kFactorDecimals);
    line += u" = ";
    usrAppendFixed(line, cost * factor, kPence);
    if (line.size() < kColumnsStart)
        line += QStringView(kColumnsIndent).first(kColumnsStart - line.size());
    usrAppendWhole(line, number, kNumberWidth);
    usrAppendFixed(line, newCost, kPence, poolCostWidth(era));
    addBuilt();
}

void GainsWriteUp::boldLine(const QString& text)
{
    if (m_lines)
        add(text, true);
}

void GainsWriteUp::split(const ShareTransaction& t)
{
    if (!m_lines)
        return;
    add(QString());
    if (t.number < 0) {
        QString& line = datedLine(t.date, u"  Consolidation  ");
        usrAppendWhole(line, -t.number);
        line += u" share reduction";
        addBuilt();
    } else {
        QString& line = datedLine(t.date, u"  Split  ");
        usrAppendWhole(line, t.number);
        line += u" new shares";
        addBuilt();
    }
}

void GainsWriteUp::purchase(const ShareTransaction& t)
{
    if (!m_lines)
        return;
    add(QString());
    QString& line = datedLine(t.date, u"  Purchase  ");
    usrAppendWhole(line, t.number);
    line += u" shares  \u00a3";
    usrAppendFixed(line, t.amount, kPence);
    addBuilt();
}

void GainsWriteUp::rightsIssue(const ShareTransaction& t)
{
    if (!m_lines)
        return;
    add(QString());
    QString& line = datedLine(t.date, u"  Rights Issue  ");
    usrAppendWhole(line, t.number);
    line += u" shares  \u00a3";
    usrAppendFixed(line, t.amount, kPence);
    addBuilt();
}

void GainsWriteUp::bonusIssue(const ShareTransaction& t)
{
    if (!m_lines)
        return;
    add(QString());
    QString& line = datedLine(t.date, u"  Bonus Issue  ");
    usrAppendWhole(line, t.number);
    line += u" shares";
    addBuilt();
}

void GainsWriteUp::sale(const ShareTransaction& t)
{
    if (!m_lines)
        return;
    add(QString());
    QString& line = datedLine(t.date, u"  Sale of ");
    usrAppendWhole(line, t.number);
    line += u" shares for \u00a3";
    usrAppendFixed(line, t.amount, kPence);
    addBuilt();
}

void GainsWriteUp::match(qint64 number, const QDate& bought, MatchedBy rule, double proceeds, double cost,
                         double gain)
{
    if (!m_lines)
        return;
    add(QString());
    // "  Gain re. %d shares, purchase date %s:"
    QString& heading = newLine();
    heading += u"  Gain re. ";
    usrAppendWhole(heading, number);
    heading += u" shares, purchase date ";
    m_dates.append(heading, bought);
    heading += u':';
    // The names the write-up gives elsewhere: the 30-day rule's own words,
    // and the pools' column headings.
    switch (rule) {
    case MatchedBy::SameDay:
        heading += u" (same day rule applied)";
        break;
    case MatchedBy::ThirtyDays:
        heading += u" (B&B rule applied)";
        break;
    case MatchedBy::Holding1982:
        heading += u" (1982 Holding)";
        break;
    case MatchedBy::Section104:
        heading += u" (104 Holding)";
        break;
    case MatchedBy::Post1998:
        heading += u" (Post 1998)";
        break;
    case MatchedBy::Post2008Pool:
        heading += u" (Post 2008 pool)";
        break;
    }
    addBuilt(true);
    // "    %f - %f = %f"
    QString& sum = newLine();
    sum += u"    ";
    usrAppendFixed(sum, proceeds, kPence);
    sum += u" - ";
    usrAppendFixed(sum, cost, kPence);
    sum += u" = ";
    usrAppendFixed(sum, gain, kPence);
    addBuilt(true);
}

void GainsWriteUp::poolLine(GainsEra era, const GainsPool& pool, bool red)
{
    if (!m_lines)
        return;
    QString& line = newLine();
    line += kColumnsIndent;
    usrAppendWhole(line, pool.number, kNumberWidth);
    usrAppendFixed(line, pool.cost, kPence, poolCostWidth(era));
    addBuilt(false, red);
}

void GainsWriteUp::poolLines(const GainsLedger& ledger, bool red)
{
    if (!m_lines)
        return;
    for (GainsEra era : {GainsEra::Holding1982, GainsEra::Section104, GainsEra::Post1998, GainsEra::Post2008}) {
        if (ledger.pool(era).number > 0)
            poolLine(era, ledger.pool(era), red);
    }
}
