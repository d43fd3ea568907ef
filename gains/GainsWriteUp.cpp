#include "GainsWriteUp.h"

#include "Format.h"
#include "GainsLedger.h"
#include "RetailPricesIndex.h"

namespace {

// The pool columns start after this many spaces, under the heading.
constexpr int kColumnsStart = 50;
const QString kColumnsIndent(kColumnsStart, u' ');

// Each pool's cost stands in its own column: 10, 20, 30 or 40 characters
// after the number.
const QString kPoolPicture[4] = {QStringLiteral("%s%7d%10f"), QStringLiteral("%s%7d%20f"),
                                 QStringLiteral("%s%7d%30f"), QStringLiteral("%s%7d%40f")};

}  // namespace

QString usrWriteUpMonth(int month)
{
    static const QStringList names = {QStringLiteral("Jan"), QStringLiteral("Feb"), QStringLiteral("Mar"),
                                      QStringLiteral("Apr"), QStringLiteral("May"), QStringLiteral("Jun"),
                                      QStringLiteral("Jly"), QStringLiteral("Aug"), QStringLiteral("Sep"),
                                      QStringLiteral("Oct"), QStringLiteral("Nov"), QStringLiteral("Dec")};
    return month >= 1 && month <= 12 ? names[month - 1] : QString();
}

void GainsWriteUp::add(const QString& text, bool bold, bool red)
{
    m_lines->push_back(WriteUpLine{text, bold, red, false});
}

void GainsWriteUp::heading()
{
    if (!m_lines)
        return;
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
    add(pell::usrFormat(u"  Add indexation from %s %d to %s %d",
                        {usrWriteUpMonth(fromMonth), fromYear, usrWriteUpMonth(to.month()), to.year()}));
    add(pell::usrFormat(u"    (%f - %f) / %f = %.3f", {f.toIndex, f.fromIndex, f.fromIndex, f.factor}));
}

void GainsWriteUp::indexedPoolLine(GainsEra era, double cost, double factor, qint64 number, double newCost)
{
    if (!m_lines)
        return;
    const QString sum = pell::usrFormat(u"    %f x %.3f = %f", {cost, factor, cost * factor});
    add(pell::usrFormat(kPoolPicture[size_t(era)], {sum.leftJustified(kColumnsStart), number, newCost}));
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
    if (t.number < 0)
        add(pell::usrFormat(u"%s  Consolidation  %d share reduction", {usrShortDate(t.date), -t.number}));
    else
        add(pell::usrFormat(u"%s  Split  %d new shares", {usrShortDate(t.date), t.number}));
}

void GainsWriteUp::purchase(const ShareTransaction& t)
{
    if (!m_lines)
        return;
    add(QString());
    add(pell::usrFormat(u"%s  Purchase  %d shares  \u00a3%f", {usrShortDate(t.date), t.number, t.amount}));
}

void GainsWriteUp::rightsIssue(const ShareTransaction& t)
{
    if (!m_lines)
        return;
    add(QString());
    add(pell::usrFormat(u"%s  Rights Issue  %d shares  \u00a3%f", {usrShortDate(t.date), t.number, t.amount}));
}

void GainsWriteUp::bonusIssue(const ShareTransaction& t)
{
    if (!m_lines)
        return;
    add(QString());
    add(pell::usrFormat(u"%s  Bonus Issue  %d shares", {usrShortDate(t.date), t.number}));
}

void GainsWriteUp::sale(const ShareTransaction& t)
{
    if (!m_lines)
        return;
    add(QString());
    add(pell::usrFormat(u"%s  Sale of %d shares for \u00a3%f", {usrShortDate(t.date), t.number, t.amount}));
}

void GainsWriteUp::match(qint64 number, const QDate& bought, bool bedAndBreakfast, double proceeds, double cost,
                         double gain)
{
    if (!m_lines)
        return;
    add(QString());
    QString heading = pell::usrFormat(u"  Gain re. %d shares, purchase date %s:", {number, usrShortDate(bought)});
    if (bedAndBreakfast)
        heading += QStringLiteral(" (B&B rule applied)");
    add(heading, true);
    add(pell::usrFormat(u"    %f - %f = %f", {proceeds, cost, gain}), true);
}

void GainsWriteUp::poolLine(GainsEra era, const GainsPool& pool, bool red)
{
    if (!m_lines)
        return;
    add(pell::usrFormat(kPoolPicture[size_t(era)], {kColumnsIndent, pool.number, pool.cost}), false, red);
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
