/*
 * Builds the small clubs of the valuation tests by writing members, shares and a Globals row
 * directly through Table, posting the two ledgers' opening balances and then reading the globals
 * back; addHistory adds share-history rows one by one. The other half reads laid-out reports:
 * textsOf collects a page's text items, find takes the first with a given text, and sameLine
 * groups texts level with it, which textRightOf and lineOf build on. buildClub inserts a Globals
 * row rather than editing one.
 */
#include "ValuationFixtures.h"

#include "ledgers/LedgerPostings.h"

#include "ClubDatabase.h"
#include "Globals.h"
#include "Table.h"
#include "ledgers/LedgerPostings.h"

#include <algorithm>
#include <cmath>

using namespace pell::report;

namespace valuation_test {

Club roundFiguresClub()
{
    Club club;
    // Each member is id, first name, surname, units, subs: Archer holds 1,000 units and has paid
    // 900.00.
    club.members = {{1, QStringLiteral("Ann"), QStringLiteral("Archer"), 1000, 900},
                    {2, QStringLiteral("Bob"), QStringLiteral("Baker"), 700, 0}};
    // Each asset is id, name, number held, cost, price in pence: Acme 1,000 held, cost 800.00, at
    // 100p.
    club.assets = {{1, QStringLiteral("Acme"), 1000, 800, 100}, {2, QStringLiteral("Bonus Co"), 200, 0, 50}};
    club.bank = 840;
    club.broker = 100;
    club.dealingLedger = 1000;
    club.adminLedger = 234.56;
    return club;
}

void buildClub(ClubDatabase& db, const Club& club)
{
    Table members(db, QStringLiteral("Members"));
    for (const Member& m : club.members) {
        members.insert();
        members.setValue("MEMBER_ID", m.id);
        members.setValue("MEM_F_NAME", m.firstName);
        members.setValue("MEM_L_NAME", m.surname);
        members.setValue("MEM_TOT_UNITS_HELD", m.units);
        members.setValue("MEM_TOT_SUBS_TO_DATE", m.subs);
        members.setValue("MEM_LEFT", false);
        members.post();
    }
    Table shares(db, QStringLiteral("Shares"));
    for (const Asset& a : club.assets) {
        shares.insert();
        shares.setValue("SHR_ID", a.id);
        shares.setValue("SHR_NAME", a.name);
        shares.setValue("SHR_TOT_NUM_HELD", a.held);
        shares.setValue("SHR_TOT_COST", a.cost);
        // Average cost per share in pence: Acme 800 * 100 / 1000 = 80; an asset with none held
        // gets 0 instead of a division by zero.
        shares.setValue("SHR_AVERAGE_COST", a.held ? a.cost * 100 / double(a.held) : 0.0);
        shares.setValue("SHR_CURRENT_VALUE", a.price);
        shares.post();
    }
    Table globals(db, QStringLiteral("Globals"));
    globals.insert();
    globals.setValue("G_UNIT_VALUE", 100.0);
    globals.setValue("G_BANK_CASH", club.bank);
    globals.setValue("G_BROKER_CASH", club.broker);
    globals.setValue("G_OTHER_CASH", club.other);
    globals.setValue("G_CLUB_NAME", club.name);
    globals.post();
    // Opening balances, posted as the treasurer's start balances are.
    const QDate opened(2000, 1, 1);
    // A zero opening balance posts no ledger entry, so a club left at 0 has an empty ledger.
    if (club.dealingLedger != 0)
        usrAccountingLedgerEntry(db, LedgerEntryKind::DealingStartBalance, LedgerEntryKind::DealingStartBalance,
                                 QStringLiteral("Start balance"), opened, opened, {}, club.dealingLedger, 0, false, false);
    if (club.adminLedger != 0)
        usrAccountingLedgerEntry(db, LedgerEntryKind::AdminStartBalance, LedgerEntryKind::AdminStartBalance,
                                 QStringLiteral("Start balance"), opened, opened, {}, club.adminLedger, 0, false, false);
    // Runs after every table and ledger entry is written, so it reads this club's rows.
    usrReadGlobals(db);
}

void addHistory(ClubDatabase& db, const QString& type, const QString& name, const QDate& date, double amount)
{
    Table history(db, QStringLiteral("ShrHist"));
    history.insert();
    // Every history row is filed under share id 1, whatever name is given.
    history.setValue("SHH_SHARE_ID", 1);
    history.setValue("SHH_SHR_NAME", name);
    history.setValue("SHH_TRANS_DATE", date);
    history.setValue("SHH_TRANS_TYPE", type);
    // Types are matched ignoring case, so "S" and "s" make a sale and "D" and "d" a dividend; any
    // other type is a purchase of 100 shares costing amount. A sale of 300 records cost 150 and
    // profit 150.
    if (type.compare(QLatin1String("S"), Qt::CaseInsensitive) == 0) {
        history.setValue("SHH_NUM_SOLD", 100);
        history.setValue("SHH_SALE_AMOUNT", amount);
        history.setValue("SHH_SALE_TOT_COST", amount / 2);
        history.setValue("SHH_PROFIT_AT_TIME", amount / 2);
    } else if (type.compare(QLatin1String("D"), Qt::CaseInsensitive) == 0) {
        history.setValue("SHH_DIVIDEND_AMOUNT", amount);
    } else {
        history.setValue("SHH_NUM_BOUGHT", 100);
        history.setValue("SHH_TOT_COST", amount);
    }
    history.post();
}

QStringList documentTexts(const ReportDocument& document)
{
    QStringList texts;
    // Pages in order, each page's texts in item order.
    for (const ReportPage& page : document.pages)
        texts += pageTexts(page);
    return texts;
}

namespace {

std::vector<const TextItem*> textsOf(const ReportPage& page)
{
    std::vector<const TextItem*> texts;
    for (const ReportItem& item : page.items)
        if (const auto* text = std::get_if<TextItem>(&item))
            texts.push_back(text);
    return texts;
}

const TextItem* find(const std::vector<const TextItem*>& texts, const QString& text)
{
    const auto it = std::find_if(texts.begin(), texts.end(), [&text](const TextItem* t) { return t->text == text; });
    // The first match in item order, or nullptr.
    return it == texts.end() ? nullptr : *it;
}

bool sameLine(const TextItem* a, const TextItem* b)
{
    // Texts count as one line when their tops lie within 0.01 of each other.
    return std::fabs(a->box.y - b->box.y) < 0.01;
}

}  // namespace

QString textRightOf(const ReportPage& page, const QString& label)
{
    const std::vector<const TextItem*> texts = textsOf(page);
    const TextItem* anchor = find(texts, label);
    const TextItem* best = nullptr;
    for (const TextItem* t : texts)
        if (anchor && sameLine(t, anchor) && t->box.x > anchor->box.x && (!best || t->box.x < best->box.x))
            best = t;
    return best ? best->text : QStringLiteral("<none>");
}

QStringList lineOf(const ReportPage& page, const QString& first)
{
    std::vector<const TextItem*> texts = textsOf(page);
    const TextItem* anchor = find(texts, first);
    // A missing first text gives an empty list.
    if (!anchor)
        return {};
    std::vector<const TextItem*> line;
    std::copy_if(texts.begin(), texts.end(), std::back_inserter(line),
                 [anchor](const TextItem* t) { return sameLine(t, anchor); });
    std::sort(line.begin(), line.end(), [](const TextItem* a, const TextItem* b) { return a->box.x < b->box.x; });
    QStringList result;
    for (const TextItem* t : line)
        result << t->text;
    return result;
}

}  // namespace valuation_test
