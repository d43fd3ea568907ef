/*
 * Builds the club's table definitions once, on first use, and answers lookups on them. Small
 * helpers make single field definitions, per-table functions list each table's fields in stored
 * order, and buildSchema assembles every table with its key, named orders and id counter.
 * clubSchema keeps that result in a function-local static, so the pointers that findTableDef and
 * TableDef::index hand out stay valid for the rest of the program. All lookups of tables, fields
 * and orders compare names without regard to case. The table list and the file names are derived
 * from the same definitions.
 */
#include "Schema.h"

namespace {

using F = FieldType;

// Each helper makes a field of one type with size 0; only text takes a size, the largest number of
// characters the field holds.
FieldDef flt(const char* n) { return {QString::fromLatin1(n), F::Float, 0}; }
FieldDef int32(const char* n) { return {QString::fromLatin1(n), F::Int32, 0}; }
FieldDef autoinc(const char* n) { return {QString::fromLatin1(n), F::AutoInc, 0}; }
FieldDef text(const char* n, int size) { return {QString::fromLatin1(n), F::Text, size}; }
FieldDef date(const char* n) { return {QString::fromLatin1(n), F::Date, 0}; }
FieldDef boolean(const char* n) { return {QString::fromLatin1(n), F::Bool, 0}; }
FieldDef memo(const char* n) { return {QString::fromLatin1(n), F::Memo, 0}; }

// Globals and its work copy Wizglo both take their fields from here, so the two tables keep the
// same fields in the same order.
std::vector<FieldDef> globalsFields()
{
    return {flt("G_UNIT_VALUE"),         flt("G_TOTAL_UNITS_HELD"),    flt("G_NETT_ASSET_VALUE"),
            flt("G_GROSS_ASSET_VALUE"),  flt("G_PORTFOLIO_VALUE"),     flt("G_PORTFOLIO_COST"),
            flt("G_PORTFOLIO_PROFIT"),   date("G_LAST_VALUATION_DATE"), flt("G_BANK_CASH"),
            flt("G_BROKER_CASH"),        flt("G_OTHER_CASH"),          flt("G_TOTAL_CASH"),
            flt("G_SUBS_ADJUSTMENT"),    flt("G_BROKERAGE_TOTAL"),     flt("G_WITHDRAWALS_DUE"),
            flt("G_MID_PRICE_ADJ"),      flt("G_BUY_RATE"),            flt("G_SELL_RATE"),
            text("G_CLUB_NAME", 50),     text("G_CLUB_SECRETARY", 50), int32("G_ALLOC_MONTH_LAST"),
            int32("G_ALLOC_MONTH_END"),  int32("G_ALLOC_YEAR_LAST"),   int32("G_ALLOC_YEAR_END"),
            date("G_TAX_YEAR_START"),    date("G_TAX_YEAR_END")};
}

// Shared by Members and Wizmem. MEMBER_ID is a plain Int32 here; only the sole key set in
// buildSchema makes it the row id field.
std::vector<FieldDef> membersFields()
{
    return {int32("MEMBER_ID"),
            text("MEM_F_NAME", 20),
            text("MEM_L_NAME", 20),
            text("MEM_HOME_PHONE", 20),
            text("MEM_WORK_PHONE", 20),
            date("MEM_DATE_JOINED"),
            date("MEM_DATE_LEFT"),
            boolean("MEM_LEFT"),
            flt("MEM_SUB_PENDING"),
            flt("MEM_TOT_SUBS_TO_DATE"),
            flt("MEM_TOT_UNITS_HELD"),
            flt("MEM_TOT_UNITS_VALUE"),
            flt("MEM_PROFIT_TO_DATE"),
            flt("MEM_NUM_UNITS_TO_SELL"),
            memo("MEM_ADDRESS"),
            flt("MEM_CASH_DUE"),
            flt("MEM_CASH_REPAID"),
            flt("MEM_CASH_TOTAL_REPAID"),
            flt("MEM_TAX_UNITS"),
            flt("MEM_TAX_LIAB_PERCENT"),
            flt("MEM_TAX_LIAB_AMOUNT"),
            memo("MEM_NOTES"),
            flt("MEM_SUB_DEFAULT"),
            flt("MEM_TAX_LIAB_DIV"),
            flt("MEM_TAX_LIAB_CREDIT"),
            flt("MEM_TAX_LIAB_OTHER")};
}

// Shared by Shares and Wizshr, both keyed in buildSchema on SHR_ID alone.
std::vector<FieldDef> sharesFields()
{
    return {int32("SHR_ID"),           text("SHR_NAME", 40),         flt("SHR_AVERAGE_COST"),
            flt("SHR_TOT_COST"),       int32("SHR_TOT_NUM_HELD"),    flt("SHR_CURRENT_VALUE"),
            flt("SHR_TOT_CURRENT_VALUE"), flt("SHR_PROFIT_TO_DATE"), date("SHR_DATE_LAST_BOUGHT"),
            flt("SHR_MID_PRICE_ADJ"),  memo("SHR_NOTES")};
}

std::vector<FieldDef> compShrFields()
{
    std::vector<FieldDef> f = {int32("CS_UNIQUE_ID"), text("CS_SHR_NAME", 40), flt("CS_PRICE_START"),
                               flt("CS_VALUE_CURRENT")};
    // Appends twelve Float fields, each named prefix plus a number padded to two digits with zero:
    // "CS_PRICE_" gives CS_PRICE_01 up to CS_PRICE_12.
    auto twelve = [&f](const char* prefix) {
        for (int i = 1; i <= 12; ++i)
            f.push_back({QStringLiteral("%1%2").arg(QLatin1String(prefix)).arg(i, 2, 10, QLatin1Char('0')),
                         FieldType::Float, 0});
    };
    // The calls and pushes below run in stored order: the twelve prices, two holdings, the twelve
    // values, the current price, then the twelve holdings. Reordering them changes the table's
    // field order.
    twelve("CS_PRICE_");
    f.push_back(flt("CS_NUM_HELD_CURRENT"));
    f.push_back(flt("CS_SHR_START_NUM"));
    twelve("CS_VALUE_");
    f.push_back(flt("CS_PRICE_CURRENT"));
    twelve("CS_NUM_HELD_");
    for (const char* n : {"CS_VALUE_CHANGE", "CS_VALUE_CHANGE_PERCNT", "CS_VAL_CHANGE_YEAR",
                          "CS_VAL_CHANGE_YEAR_PERCNT"})
        f.push_back(flt(n));
    f.push_back(boolean("CS_SCRIP_APPLIED"));
    return f;
}

std::vector<FieldDef> compMemFields()
{
    // CE_ID is AutoInc, which makes it the row id field in rowIdField whatever the key.
    std::vector<FieldDef> f = {autoinc("CE_ID"), text("CE_MEM_NAME", 40)};
    // These numbers are not padded: i = 1 gives CE_SHR1_ID here and CE_SHR1_NAME, a Text of 40
    // characters, in the next loop.
    for (int i = 1; i <= 5; ++i)
        f.push_back({QStringLiteral("CE_SHR%1_ID").arg(i), FieldType::Int32, 0});
    for (int i = 1; i <= 5; ++i)
        f.push_back({QStringLiteral("CE_SHR%1_NAME").arg(i), FieldType::Text, 40});
    f.push_back(flt("CE_VALUE"));
    f.push_back(flt("CE_VALUE_CHANGE"));
    f.push_back(flt("CE_VALUE_LAST_MONTH"));
    return f;
}

// Each entry gives, in order, the table's name, its fields, its key, its named orders and the
// field set to the last id plus one on insert. An empty key leaves rowIdField only an AutoInc
// field to pick.
std::vector<TableDef> buildSchema()
{
    const QStringList noKey;
    std::vector<TableDef> s;
    s.push_back({QStringLiteral("Globals"), globalsFields(), noKey, {}, {}});
    s.push_back({QStringLiteral("Members"), membersFields(), {QStringLiteral("MEMBER_ID")},
                 {{QStringLiteral("IDX_MEM_L_NAME"), {QStringLiteral("MEM_L_NAME")}}}, {}});
    s.push_back({QStringLiteral("Shares"), sharesFields(), {QStringLiteral("SHR_ID")},
                 {{QStringLiteral("IDX_SHR_NAME"), {QStringLiteral("SHR_NAME")}}}, {}});
    // The key has three fields, so SHH_SHARE_ID is no sole key; rowIdField passes over it and
    // returns 2, the position of the AutoInc SHH_UNIQUE_ID.
    s.push_back({QStringLiteral("ShrHist"),
                 {int32("SHH_SHARE_ID"), date("SHH_TRANS_DATE"), autoinc("SHH_UNIQUE_ID"),
                  text("SHH_SHR_NAME", 40), int32("SHH_NUM_BOUGHT"), flt("SHH_SHARE_COST"),
                  flt("SHH_TOT_COST"), flt("SHH_PROFIT_AT_TIME"), int32("SHH_NUM_SOLD"),
                  flt("SHH_SALE_AMOUNT"), flt("SHH_SALE_SHARE_PRICE"), flt("SHH_SALE_TOT_COST"),
                  flt("SHH_SALE_AV_COST"), flt("SHH_DIVIDEND_AMOUNT"), text("SHH_TRANS_TYPE", 1),
                  memo("SHH_NOTES"), flt("SHH_DIV_TAX_CREDIT")},
                 {QStringLiteral("SHH_SHARE_ID"), QStringLiteral("SHH_TRANS_DATE"), QStringLiteral("SHH_UNIQUE_ID")},
                 {{QStringLiteral("IDX_SHH_DATE"), {QStringLiteral("SHH_TRANS_DATE")}}},
                 {}});
    // The work tables of the valuation copy their originals field for field.
    s.push_back({QStringLiteral("Wizglo"), globalsFields(), noKey, {}, {}});
    s.push_back({QStringLiteral("Wizmem"), membersFields(), {QStringLiteral("MEMBER_ID")},
                 {{QStringLiteral("IDX_MEM_L_NAME"), {QStringLiteral("MEM_L_NAME")}}}, {}});
    s.push_back({QStringLiteral("Wizshr"), sharesFields(), {QStringLiteral("SHR_ID")},
                 {{QStringLiteral("IDX_SHR_NAME"), {QStringLiteral("SHR_NAME")}}}, {}});
    // HkpAcct and HkpAdmin are the only tables here naming an idMaxPlusOne field, in each case
    // their sole Int32 key.
    s.push_back({QStringLiteral("HkpAcct"),
                 {int32("HKP_ID"), date("HKP_DATE"), text("HKP_TITLE", 40), text("HKP_TYPE", 2),
                  flt("HKP_INC_DIVIDEND"), flt("HKP_INC_SALE"), flt("HKP_INC_SUBSCRIPTION"),
                  flt("HKP_INC_OTHER"), flt("HKP_EXP_PURCHASE"), flt("HKP_EXP_REPAYMENT"),
                  flt("HKP_EXP_OTHER"), flt("HKP_AMOUNT"), flt("HKP_INC_INTEREST")},
                 {QStringLiteral("HKP_ID")},
                 {{QStringLiteral("HKP_DATE_ASC"), {QStringLiteral("HKP_DATE")}}},
                 QStringLiteral("HKP_ID")});
    s.push_back({QStringLiteral("HkpAdmin"),
                 {int32("HKAD_ID"), date("HKAD_DATE"), text("HKAD_TITLE", 40), text("HKAD_TYPE", 2),
                  flt("HKAD_INC_MEMBER"), flt("HKAD_INC_BANK"), flt("HKAD_INC_OTHER"),
                  flt("HKAD_EXP_POSTPHONE"), flt("HKAD_EXP_STATPRINT"), flt("HKAD_EXP_OTHER"),
                  flt("HKAD_AMOUNT")},
                 {QStringLiteral("HKAD_ID")},
                 {{QStringLiteral("HKAD_DATE_ASC"), {QStringLiteral("HKAD_DATE")}}},
                 QStringLiteral("HKAD_ID")});
    // The competition's value orders are league tables: the best entry and
    // the best share first, shares without a price this month at the foot.
    s.push_back({QStringLiteral("CompMem"), compMemFields(), {QStringLiteral("CE_ID")},
                 {{QStringLiteral("IDX_MEM_NAME"), {QStringLiteral("CE_MEM_NAME")}},
                  {QStringLiteral("IDX_VALUE"), {QStringLiteral("CE_VALUE")}, true}},
                 {}});
    // As in CompMem, the third member of the value order's IndexDef, set to true, makes it
    // descending; the name order stays ascending.
    s.push_back({QStringLiteral("CompShr"), compShrFields(), {QStringLiteral("CS_UNIQUE_ID")},
                 {{QStringLiteral("IDX_SHR_NAME"), {QStringLiteral("CS_SHR_NAME")}},
                  {QStringLiteral("IDX_VALUE_CURRENT"), {QStringLiteral("CS_VALUE_CURRENT")}, true}},
                 {}});
    // Rows are written in the order the tax utility shows them; their counter
    // is that order.
    s.push_back({QStringLiteral("gains"),
                 {date("GAINS_DATE_SOLD"), date("GAINS_DATE_BOUGHT"), int32("GAINS_NUM_SHARES"),
                  text("GAINS_SHARE_NAME", 40), text("GAINS_SHARE_DESC", 40), flt("GAINS_NETT"),
                  flt("GAINS_GAIN"), flt("GAINS_LOSS"), boolean("GAINS_PRINT"), int32("GAINS_ID"),
                  int32("GAINS_TRANS_ID")},
                 noKey,
                 {{QStringLiteral("IDX_DISPLAY_ORDER"), {QStringLiteral("GAINS_ID")}}},
                 {}});
    return s;
}

}  // namespace

// Linear search in stored order, so the position returned is the field's place in the stored
// record; the first name that matches wins.
int TableDef::fieldIndex(QStringView fieldName) const
{
    for (size_t i = 0; i < fields.size(); ++i)
        if (fields[i].name.compare(fieldName, Qt::CaseInsensitive) == 0)
            return static_cast<int>(i);
    return -1;
}

// Scans in stored order and returns the first field that is AutoInc, or an Int32 named as the
// table's only key field. Members gives 0 (MEMBER_ID); Globals and gains, with no key and no
// AutoInc field, give -1.
int TableDef::rowIdField() const
{
    for (size_t i = 0; i < fields.size(); ++i) {
        const FieldDef& f = fields[i];
        const bool soleKey = key.size() == 1 && key.front().compare(f.name, Qt::CaseInsensitive) == 0;
        if (f.type == FieldType::AutoInc || (f.type == FieldType::Int32 && soleKey))
            return static_cast<int>(i);
    }
    return -1;
}

// The pointer refers into this definition's indexes and lives as long as it does; nullptr when no
// order has that name.
const IndexDef* TableDef::index(QStringView indexName) const
{
    for (const IndexDef& i : indexes)
        if (i.name.compare(indexName, Qt::CaseInsensitive) == 0)
            return &i;
    return nullptr;
}

// Built on the first call; the static's initialisation runs once even when threads call at the
// same time, and every later call returns the same vector.
const std::vector<TableDef>& clubSchema()
{
    static const std::vector<TableDef> schema = buildSchema();
    return schema;
}

// Only one trailing ".db", in any case, is removed: "members.DB" becomes "members", which then
// matches "Members".
const TableDef* findTableDef(QStringView name)
{
    if (name.endsWith(QLatin1String(".db"), Qt::CaseInsensitive))
        name.chop(3);
    for (const TableDef& t : clubSchema())
        if (t.name.compare(name, Qt::CaseInsensitive) == 0)
            return &t;
    return nullptr;
}

const QStringList& usrTableList()
{
    static const QStringList list = [] {
        QStringList names;
        for (const TableDef& t : clubSchema())
            names << t.name;
        return names;
    }();
    return list;
}

// Appends ".db" to the name as given, without checking it against the schema: "Members" gives
// "Members.db".
QString usrTableFileName(const QString& name)
{
    return name + QStringLiteral(".db");
}
