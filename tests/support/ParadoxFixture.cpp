/*
 * Writes Paradox tables with pxlib for tests that read the old program's files. writeParadoxTable
 * turns field definitions and rows into a .DB file, encoding text in the table's code page. It
 * adds a .MB blob file when any field is a memo, and it patches the autoincrement counter into the
 * header once pxlib has closed the file. The second half builds the old tables' shapes from the
 * schema's definitions, fills them with a few named records and writes them through
 * writeSmallOldClub. Failures throw std::runtime_error, carrying pxlib's last message where there
 * is one.
 */
#include "ParadoxFixture.h"

#include "Schema.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringEncoder>

// pxlib's header declares C functions without saying so.
extern "C" {
#include <paradox.h>
}

#include <cstring>
#include <map>
#include <stdexcept>

namespace {

// Paradox counts days from 1 January of year 1 (day 1); the Julian day of
// that date is 1721426.
constexpr qint64 kJulianDayBeforeParadoxDayOne = 1721425;

// Where the table header keeps the autoincrement counter: pxlib reads it but
// its writer leaves it at 0, so it is put in after the file is closed.
constexpr qint64 kAutoIncOffset = 0x49;

// Collects pxlib's error messages: its address goes to PX_new3 as the callback's data, and fail
// appends whatever was last recorded.
struct WriterErrors {
    QString last;
};

// Each call replaces the previous message, so only the most recent one survives.
void recordError(pxdoc_t*, int, const char* message, void* data)
{
    static_cast<WriterErrors*>(data)->last = QString::fromLocal8Bit(message);
}

// Reports the failed step with pxlib's last message; when pxlib reported nothing, the text after
// the colon is empty.
[[noreturn]] void fail(const QString& what, const WriterErrors& errors)
{
    throw std::runtime_error(QStringLiteral("Paradox fixture: %1: %2").arg(what, errors.last).toStdString());
}

QByteArray codePageName(int codePage)
{
    // Code pages 1250 to 1258 get Windows names, such as "windows-1252"; any other number becomes
    // an IBM name, so 850 gives "IBM850".
    if (codePage >= 1250 && codePage <= 1258)
        return "windows-" + QByteArray::number(codePage);
    return "IBM" + QByteArray::number(codePage);
}

QByteArray encoded(const QString& text, int codePage)
{
    // A name Qt has no encoder for is refused here, before any text is written.
    QStringEncoder encoder(codePageName(codePage).constData());
    if (!encoder.isValid())
        throw std::runtime_error("Paradox fixture: no encoder for code page " + std::to_string(codePage));
    QByteArray bytes = encoder.encode(text);
    // Any character the code page cannot hold is an error, so the fixture never stores a
    // substitute byte in place of text a test expects to read back.
    if (encoder.hasError())
        throw std::runtime_error("Paradox fixture: text not in the code page: " + text.toStdString());
    return bytes;
}

// Gives each field's width in bytes within a record; writeParadoxTable lays fields end to end by
// these widths, so a wrong width shifts every later field.
int fieldLength(const ParadoxFieldDef& field)
{
    switch (field.type) {
    case ParadoxFieldType::Alpha:
        return field.size;
    case ParadoxFieldType::Date:
    case ParadoxFieldType::Long:
    case ParadoxFieldType::AutoInc:
        return 4;
    case ParadoxFieldType::Short:
        return 2;
    case ParadoxFieldType::Currency:
    case ParadoxFieldType::Number:
        return 8;
    case ParadoxFieldType::Logical:
        return 1;
    // A memo of size 0 takes 20 bytes in the record; one of size 40 takes 50.
    case ParadoxFieldType::Memo:
    case ParadoxFieldType::FmtMemo:
        return (field.size > 0 ? field.size : 10) + 10;  // the leading part, then the blob pointer
    default:
        break;
    }
    // Reached for any type not listed, so no table with such a field is created.
    throw std::runtime_error("Paradox fixture: a type the old program never used, in field " + field.name.toStdString());
}

// Decides whether writeParadoxTable must create a blob file beside the table.
bool hasMemo(const ParadoxTableContents& table)
{
    for (const ParadoxFieldDef& f : table.fields)
        if (f.type == ParadoxFieldType::Memo || f.type == ParadoxFieldType::FmtMemo)
            return true;
    return false;
}

// Writes one non-null value into the record buffer at its field's offset, in pxlib's form for the
// field's type; length is the width from fieldLength.
void putValue(pxdoc_t* px, char* at, const ParadoxFieldDef& field, int length, const QVariant& value,
              int codePage, const WriterErrors& errors)
{
    switch (field.type) {
    case ParadoxFieldType::Alpha: {
        QByteArray bytes = encoded(value.toString(), codePage);
        // The limit counts encoded bytes, not characters.
        if (bytes.size() > length)
            throw std::runtime_error("Paradox fixture: text longer than field " + field.name.toStdString());
        PX_put_data_alpha(px, at, length, bytes.data());
        break;
    }
    case ParadoxFieldType::Date: {
        // A QDate is written as its day number; a plain number is written as
        // it stands, so that a test can store a day no calendar has.
        const qint64 day = value.typeId() == QMetaType::QDate
                               ? value.toDate().toJulianDay() - kJulianDayBeforeParadoxDayOne
                               : value.toLongLong();
        // For example, 2 January of year 1 has Julian day 1721427 and is stored as 2.
        PX_put_data_long(px, at, length, static_cast<int>(day));
        break;
    }
    case ParadoxFieldType::Short:
        PX_put_data_short(px, at, length, static_cast<short>(value.toInt()));
        break;
    case ParadoxFieldType::Long:
    case ParadoxFieldType::AutoInc:
        PX_put_data_long(px, at, length, value.toInt());
        break;
    case ParadoxFieldType::Currency:
    case ParadoxFieldType::Number:
        PX_put_data_double(px, at, length, value.toDouble());
        break;
    case ParadoxFieldType::Logical:
        // Any value QVariant converts to true is stored as 1, anything else as 0.
        PX_put_data_byte(px, at, length, value.toBool() ? 1 : 0);
        break;
    case ParadoxFieldType::Memo:
    case ParadoxFieldType::FmtMemo: {
        QByteArray bytes = encoded(value.toString(), codePage);
        // Memo text is encoded like alpha text; if pxlib cannot store it, its message is reported.
        if (PX_put_data_blob(px, at, length, bytes.data(), static_cast<int>(bytes.size())) < 0)
            fail(QStringLiteral("memo of ") + field.name, errors);
        break;
    }
    default:  // refused by fieldLength before any value is written
        break;
    }
}

// Patches the header once pxlib is finished with the file; the counter goes in as four
// little-endian bytes, so 9 becomes 09 00 00 00.
void writeAutoIncCounter(const QString& path, qint64 counter)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadWrite) || !file.seek(kAutoIncOffset))
        throw std::runtime_error("Paradox fixture: cannot reopen " + path.toStdString());
    // Only the low 32 bits of the counter are kept.
    const quint32 value = static_cast<quint32>(counter);
    const char bytes[4] = {char(value & 0xff), char((value >> 8) & 0xff), char((value >> 16) & 0xff),
                           char((value >> 24) & 0xff)};
    file.write(bytes, 4);
}

}  // namespace

// Replaces any file at folder/fileName with a new non-indexed table; each row holds one value per
// field, in field order, with a null QVariant for a blank field.
void writeParadoxTable(const QString& folder, const ParadoxTableContents& table)
{
    const QString path = QDir(folder).filePath(table.fileName);
    QFile::remove(path);
    WriterErrors errors;
    // The errors object on this stack frame outlives px, so the callback's data pointer stays
    // valid for every pxlib call below.
    pxdoc_t* px = PX_new3(recordError, nullptr, nullptr, nullptr, &errors);
    if (!px)
        throw std::runtime_error("Paradox fixture: PX_new3 failed");

    // pxlib owns the field array and its names from here on and frees them.
    const int fieldCount = static_cast<int>(table.fields.size());
    // The array comes from pxlib's own allocator, so that it matches the free pxlib later does on
    // it.
    auto* fields = static_cast<pxfield_t*>(px->malloc(px, sizeof(pxfield_t) * fieldCount, "fixture fields"));
    std::vector<int> lengths;
    for (int i = 0; i < fieldCount; ++i) {
        const ParadoxFieldDef& field = table.fields[i];
        // Names are passed as Latin-1; PX_strdup gives pxlib a copy it can free.
        fields[i].px_fname = PX_strdup(px, field.name.toLatin1().constData());
        fields[i].px_ftype = static_cast<char>(field.type);
        fields[i].px_flen = fieldLength(field);
        fields[i].px_fdc = 0;
        // The widths are kept to find each field's offset in a record.
        lengths.push_back(fields[i].px_flen);
    }
    // On failure the handle is deleted before fail throws.
    if (PX_create_file(px, fields, fieldCount, QFile::encodeName(path).constData(), pxfFileTypNonIndexDB) < 0) {
        PX_delete(px);
        fail(QStringLiteral("cannot create ") + path, errors);
    }
    // The header's code page is the one putValue encodes row text in, so a reader decodes the same
    // characters.
    px->px_head->px_doscodepage = table.codePage;
    if (!table.password.isEmpty())
        PX_set_parameter(px, "password", table.password.toLatin1().constData());
    if (hasMemo(table)) {
        // PX_set_blob_file would open the new file for reading; the blob
        // file is created directly instead.
        const QFileInfo info(path);
        // The blob file's suffix follows the case of the table's: ShrHist.DB gets ShrHist.MB, and
        // a table named x.db would get x.mb.
        const QString suffix = info.suffix() == info.suffix().toUpper() ? QStringLiteral(".MB") : QStringLiteral(".mb");
        const QString blobPath = info.dir().filePath(info.completeBaseName() + suffix);
        // An earlier blob file is removed first, as the table was.
        QFile::remove(blobPath);
        pxblob_t* blob = PX_new_blob(px);
        if (!blob || PX_create_blob_file(blob, QFile::encodeName(blobPath).constData()) < 0) {
            PX_close(px);
            PX_delete(px);
            fail(QStringLiteral("cannot create ") + blobPath, errors);
        }
        // The blob file is attached to px before any record is written.
        px->px_blob = blob;
    }

    // The largest value put in any AutoInc field, used when the table sets no counter of its own.
    qint64 largestAutoInc = 0;
    // One buffer reused for every record, cleared before each row so that null fields stay zero
    // bytes.
    QByteArray record(PX_get_recordsize(px), '\0');
    for (const QVariantList& row : table.rows) {
        // A row with a different number of values stops the whole write with an error.
        if (row.size() != fieldCount)
            throw std::runtime_error("Paradox fixture: a row of " + table.fileName.toStdString()
                                     + " does not have one value per field");
        record.fill('\0');
        int offset = 0;
        for (int i = 0; i < fieldCount; ++i) {
            // A null value leaves its field's bytes at zero, and only non-null AutoInc values
            // count towards the counter.
            if (!row[i].isNull()) {
                putValue(px, record.data() + offset, table.fields[i], lengths[i], row[i], table.codePage, errors);
                if (table.fields[i].type == ParadoxFieldType::AutoInc)
                    largestAutoInc = std::max<qint64>(largestAutoInc, row[i].toLongLong());
            }
            // The offset advances for blank fields too, so each field sits at the same place in
            // every record.
            offset += lengths[i];
        }
        if (PX_put_record(px, record.data()) < 0) {
            PX_close(px);
            PX_delete(px);
            fail(QStringLiteral("cannot write a record of ") + path, errors);
        }
    }
    // The table is closed before the counter is patched into its header.
    PX_close(px);
    PX_delete(px);
    // A counter set on the table wins unless negative; otherwise the largest AutoInc value is
    // used. ShrHist's ids reach 8, but its counter is set to 9.
    const qint64 counter = table.autoIncCounter >= 0 ? table.autoIncCounter : largestAutoInc;
    // A counter of zero, as for a table with no AutoInc values and none set, leaves the header as
    // pxlib wrote it.
    if (counter > 0)
        writeAutoIncCounter(path, counter);
}

namespace {

// The old program's tables had the fields of ours, in Paradox's types.
ParadoxFieldType oldType(const FieldDef& field)
{
    // Maps each schema type to the Paradox type the old program stored it as; shapedTable supplies
    // Alpha's size.
    switch (field.type) {
    case FieldType::Float:
        return ParadoxFieldType::Number;
    case FieldType::Int32:
        return ParadoxFieldType::Long;
    case FieldType::AutoInc:
        return ParadoxFieldType::AutoInc;
    case FieldType::Text:
        return ParadoxFieldType::Alpha;
    case FieldType::Date:
        return ParadoxFieldType::Date;
    case FieldType::Bool:
        return ParadoxFieldType::Logical;
    case FieldType::Memo:
        return ParadoxFieldType::Memo;
    }
    // Reached only for a value outside the cases listed.
    return ParadoxFieldType::Number;
}

// One old table: the schema's fields (less those left out, with some types
// changed), then any extra fields the old program had.
struct OldTableShape {
    // Looked up with findTableDef; a name it does not know makes shapedTable throw.
    QString tableName;
    QString fileName;
    std::map<QString, ParadoxFieldType> types;  // field name -> type other than the plain one
    // Schema fields the old table did not have; they are absent from the file.
    QStringList leftOut;
    // Fields appended after the schema's, in the order given.
    std::vector<ParadoxFieldDef> extra;
};

// Builds an empty table in the schema's field order, applying leftOut and types, then appends
// extra; rows are added afterwards with addRow.
ParadoxTableContents shapedTable(const OldTableShape& shape)
{
    const TableDef* def = findTableDef(shape.tableName);
    if (!def)
        throw std::runtime_error("Paradox fixture: no table " + shape.tableName.toStdString());
    ParadoxTableContents table;
    table.fileName = shape.fileName;
    for (const FieldDef& field : def->fields) {
        if (shape.leftOut.contains(field.name))
            continue;
        const auto changed = shape.types.find(field.name);
        const ParadoxFieldType type = changed != shape.types.end() ? changed->second : oldType(field);
        // Only Alpha fields keep the schema's size; the others get 0, and fieldLength sets their
        // width, so a memo then takes 20 bytes.
        table.fields.push_back({field.name, type, type == ParadoxFieldType::Alpha ? field.size : 0});
    }
    for (const ParadoxFieldDef& field : shape.extra)
        table.fields.push_back(field);
    return table;
}

// A record given by field name; the fields not named are blank.
void addRow(ParadoxTableContents& table, const std::map<QString, QVariant>& values)
{
    // Values are laid out in the table's field order, whatever order the map holds them in.
    QVariantList row;
    for (const ParadoxFieldDef& field : table.fields) {
        const auto value = values.find(field.name);
        row << (value != values.end() ? value->second : QVariant());
    }
    // A name that matches no field is an error, so a misspelt name cannot quietly leave a field
    // blank.
    for (const auto& [name, value] : values) {
        bool known = false;
        for (const ParadoxFieldDef& field : table.fields)
            known = known || field.name == name;
        if (!known)
            throw std::runtime_error("Paradox fixture: " + table.fileName.toStdString() + " has no field "
                                     + name.toStdString());
    }
    // The row is added only after every name has been checked.
    table.rows.push_back(row);
}

// Shorthand for the dates in the records below.
QDate d(int year, int month, int day)
{
    return QDate(year, month, day);
}

void writeGlobals(const QString& folder)
{
    // The two allocation month fields were Short in the old table, not the schema's plain type.
    ParadoxTableContents t = shapedTable({QStringLiteral("Globals"), QStringLiteral("Globals.DB"),
                                      {{QStringLiteral("G_ALLOC_MONTH_LAST"), ParadoxFieldType::Short},
                                       {QStringLiteral("G_ALLOC_MONTH_END"), ParadoxFieldType::Short}},
                                      {}, {}});
    // The accented club name must be representable in the table's code page, or encoded throws.
    addRow(t, {{"G_UNIT_VALUE", 112.5},
               {"G_TOTAL_UNITS_HELD", 3000.0},
               {"G_LAST_VALUATION_DATE", d(2006, 1, 31)},
               {"G_BANK_CASH", 1234.56},
               {"G_CLUB_NAME", QStringLiteral("Société Investment Club")},
               {"G_CLUB_SECRETARY", QStringLiteral("Ann Hughes")},
               {"G_ALLOC_MONTH_LAST", 3},
               {"G_ALLOC_MONTH_END", 4},
               {"G_ALLOC_YEAR_LAST", 2006},
               {"G_ALLOC_YEAR_END", 2006},
               {"G_TAX_YEAR_START", d(2005, 4, 6)},
               {"G_TAX_YEAR_END", d(2006, 4, 5)}});
    writeParadoxTable(folder, t);
}

void writeMembers(const QString& folder)
{
    ParadoxTableContents t = shapedTable({QStringLiteral("Members"), QStringLiteral("Members.DB"), {}, {}, {}});
    // Fields not named in a record stay blank; only member 5, who has left, has a leaving date.
    addRow(t, {{"MEMBER_ID", 1},
               {"MEM_F_NAME", QStringLiteral("Ann")},
               {"MEM_L_NAME", QStringLiteral("Hughes")},
               {"MEM_DATE_JOINED", d(1998, 5, 1)},
               {"MEM_LEFT", false},
               {"MEM_TOT_UNITS_HELD", 1500.0},
               {"MEM_SUB_DEFAULT", 25.0},
               {"MEM_NOTES", QStringLiteral("Treasurer")}});
    // The address keeps its CR LF line breaks as stored.
    addRow(t, {{"MEMBER_ID", 2},
               {"MEM_F_NAME", QStringLiteral("René")},
               {"MEM_L_NAME", QStringLiteral("Lefèvre")},
               {"MEM_DATE_JOINED", d(1999, 9, 14)},
               {"MEM_LEFT", false},
               {"MEM_TOT_UNITS_HELD", 1000.0},
               {"MEM_SUB_DEFAULT", 30.0},
               {"MEM_ADDRESS", QStringLiteral("12 Rue de l'Église\r\nBishop's Stortford\r\nHerts CM23 2AB")}});
    addRow(t, {{"MEMBER_ID", 5},
               {"MEM_F_NAME", QStringLiteral("Tom")},
               {"MEM_L_NAME", QStringLiteral("Price")},
               {"MEM_DATE_JOINED", d(2000, 1, 10)},
               {"MEM_DATE_LEFT", d(2005, 12, 31)},
               {"MEM_LEFT", true},
               {"MEM_TOT_UNITS_HELD", 500.0},
               {"MEM_CASH_DUE", 512.34}});
    writeParadoxTable(folder, t);
}

void writeShares(const QString& folder)
{
    // The old Shares table had no mid-price adjustment; it arrives empty.
    ParadoxTableContents t = shapedTable(
        {QStringLiteral("Shares"), QStringLiteral("SHARES.DB"), {}, {QStringLiteral("SHR_MID_PRICE_ADJ")}, {}});
    // Share ids 1 and 3 are the ones the history and competition records refer to.
    addRow(t, {{"SHR_ID", 1},
               {"SHR_NAME", QStringLiteral("Crédit Foncier £ Bond")},
               {"SHR_AVERAGE_COST", 245.5},
               {"SHR_TOT_COST", 2455.0},
               {"SHR_TOT_NUM_HELD", 1000},
               {"SHR_DATE_LAST_BOUGHT", d(2005, 6, 1)},
               {"SHR_NOTES", QStringLiteral("Bought on the broker's advice; review in the spring.")}});
    addRow(t, {{"SHR_ID", 3},
               {"SHR_NAME", QStringLiteral("Marks & Spencer")},
               {"SHR_AVERAGE_COST", 380.0},
               {"SHR_TOT_COST", 1900.0},
               {"SHR_TOT_NUM_HELD", 500},
               {"SHR_DATE_LAST_BOUGHT", d(2005, 3, 15)}});
    writeParadoxTable(folder, t);
}

void writeShrHist(const QString& folder)
{
    // SHH_NOTES is stored as a formatted memo, so this table gets a blob file, ShrHist.MB.
    ParadoxTableContents t = shapedTable({QStringLiteral("ShrHist"), QStringLiteral("ShrHist.DB"),
                                      {{QStringLiteral("SHH_NOTES"), ParadoxFieldType::FmtMemo}}, {}, {}});
    const QString credit = QStringLiteral("Crédit Foncier £ Bond");
    const QString marks = QStringLiteral("Marks & Spencer");
    // Each record fills only the amount fields its transaction type uses.
    addRow(t, {{"SHH_SHARE_ID", 1}, {"SHH_TRANS_DATE", d(2005, 3, 1)}, {"SHH_UNIQUE_ID", 1},
               {"SHH_SHR_NAME", credit}, {"SHH_NUM_BOUGHT", 1200}, {"SHH_SHARE_COST", 245.5},
               {"SHH_TOT_COST", 2946.0}, {"SHH_TRANS_TYPE", QStringLiteral("P")}});
    addRow(t, {{"SHH_SHARE_ID", 1}, {"SHH_TRANS_DATE", d(2005, 5, 20)}, {"SHH_UNIQUE_ID", 2},
               {"SHH_SHR_NAME", credit}, {"SHH_NUM_SOLD", 200}, {"SHH_SALE_AMOUNT", 520.0},
               {"SHH_SALE_SHARE_PRICE", 260.0}, {"SHH_SALE_AV_COST", 245.5}, {"SHH_TRANS_TYPE", QStringLiteral("S")},
               {"SHH_NOTES", QStringLiteral("Sold to meet a withdrawal; the broker charged £12.50.")}});
    addRow(t, {{"SHH_SHARE_ID", 1}, {"SHH_TRANS_DATE", d(2005, 9, 30)}, {"SHH_UNIQUE_ID", 3},
               {"SHH_SHR_NAME", credit}, {"SHH_DIVIDEND_AMOUNT", 45.25}, {"SHH_DIV_TAX_CREDIT", 5.03},
               {"SHH_TRANS_TYPE", QStringLiteral("D")}});
    addRow(t, {{"SHH_SHARE_ID", 3}, {"SHH_TRANS_DATE", d(2005, 3, 15)}, {"SHH_UNIQUE_ID", 4},
               {"SHH_SHR_NAME", marks}, {"SHH_NUM_BOUGHT", 250}, {"SHH_SHARE_COST", 380.0},
               {"SHH_TOT_COST", 950.0}, {"SHH_TRANS_TYPE", QStringLiteral("P")}});
    addRow(t, {{"SHH_SHARE_ID", 3}, {"SHH_TRANS_DATE", d(2005, 7, 1)}, {"SHH_UNIQUE_ID", 6},
               {"SHH_SHR_NAME", marks}, {"SHH_NUM_BOUGHT", 250}, {"SHH_TRANS_TYPE", QStringLiteral("C")}});
    addRow(t, {{"SHH_SHARE_ID", 3}, {"SHH_TRANS_DATE", d(2005, 8, 1)}, {"SHH_UNIQUE_ID", 7},
               {"SHH_SHR_NAME", marks}, {"SHH_TOT_COST", -50.0}, {"SHH_TRANS_TYPE", QStringLiteral("R")}});
    addRow(t, {{"SHH_SHARE_ID", 1}, {"SHH_TRANS_DATE", d(2005, 11, 1)}, {"SHH_UNIQUE_ID", 8},
               {"SHH_SHR_NAME", credit}, {"SHH_NUM_BOUGHT", 0}, {"SHH_TRANS_TYPE", QStringLiteral("B")}});
    // Id 5 was deleted in the old program and 9 handed out then deleted: the
    // counter stands at 9 and the next id must be 10.
    t.autoIncCounter = 9;
    writeParadoxTable(folder, t);
}

void writeLedgers(const QString& folder)
{
    // Every money field of the accounts ledger is stored as Currency instead of the plain Number.
    std::map<QString, ParadoxFieldType> money;
    for (const char* f : {"HKP_INC_DIVIDEND", "HKP_INC_SALE", "HKP_INC_SUBSCRIPTION", "HKP_INC_OTHER",
                          "HKP_EXP_PURCHASE", "HKP_EXP_REPAYMENT", "HKP_EXP_OTHER", "HKP_AMOUNT",
                          "HKP_INC_INTEREST"})
        money[QLatin1String(f)] = ParadoxFieldType::Currency;
    // HKP_AMOUNT repeats the one income or expense figure of each record.
    ParadoxTableContents acct = shapedTable({QStringLiteral("HkpAcct"), QStringLiteral("HkpAcct.DB"), money, {}, {}});
    addRow(acct, {{"HKP_ID", 1}, {"HKP_DATE", d(2005, 1, 1)}, {"HKP_TITLE", QStringLiteral("Start balance")},
                  {"HKP_TYPE", QStringLiteral("SB")}, {"HKP_INC_OTHER", 500.0}, {"HKP_AMOUNT", 500.0}});
    addRow(acct, {{"HKP_ID", 2}, {"HKP_DATE", d(2005, 3, 1)}, {"HKP_TITLE", QStringLiteral("Crédit Foncier £ Bond")},
                  {"HKP_TYPE", QStringLiteral("EP")}, {"HKP_EXP_PURCHASE", 2946.0}, {"HKP_AMOUNT", 2946.0}});
    addRow(acct, {{"HKP_ID", 3}, {"HKP_DATE", d(2005, 5, 20)}, {"HKP_TITLE", QStringLiteral("Crédit Foncier £ Bond")},
                  {"HKP_TYPE", QStringLiteral("IS")}, {"HKP_INC_SALE", 520.0}, {"HKP_AMOUNT", 520.0}});
    addRow(acct, {{"HKP_ID", 4}, {"HKP_DATE", d(2005, 9, 30)}, {"HKP_TITLE", QStringLiteral("Dividend £45.25")},
                  {"HKP_TYPE", QStringLiteral("ID")}, {"HKP_INC_DIVIDEND", 45.25}, {"HKP_AMOUNT", 45.25}});
    writeParadoxTable(folder, acct);

    // The old admin ledger kept a cheque number our table has no place for.
    ParadoxTableContents admin = shapedTable({QStringLiteral("HkpAdmin"), QStringLiteral("HkpAdmin.DB"), {}, {},
                                          {{QStringLiteral("HKAD_CHEQUE_NO"), ParadoxFieldType::Alpha, 10}}});
    // Only the second record has a cheque number; the first leaves the extra field blank.
    addRow(admin, {{"HKAD_ID", 1}, {"HKAD_DATE", d(2005, 1, 15)}, {"HKAD_TITLE", QStringLiteral("Members' fees")},
                   {"HKAD_TYPE", QStringLiteral("MI")}, {"HKAD_INC_MEMBER", 60.0}, {"HKAD_AMOUNT", 60.0}});
    addRow(admin, {{"HKAD_ID", 2}, {"HKAD_DATE", d(2005, 2, 3)}, {"HKAD_TITLE", QStringLiteral("Stamps £3.20")},
                   {"HKAD_TYPE", QStringLiteral("PE")}, {"HKAD_EXP_POSTPHONE", 3.2}, {"HKAD_AMOUNT", 3.2},
                   {"HKAD_CHEQUE_NO", QStringLiteral("100234")}});
    writeParadoxTable(folder, admin);
}

void writeCompetition(const QString& folder)
{
    // Each entry names its first share by an id used in Shares.
    ParadoxTableContents mem = shapedTable({QStringLiteral("CompMem"), QStringLiteral("CompMem.DB"), {}, {}, {}});
    addRow(mem, {{"CE_ID", 1}, {"CE_MEM_NAME", QStringLiteral("Hughes, Ann")}, {"CE_SHR1_ID", 1},
                 {"CE_SHR1_NAME", QStringLiteral("Crédit Foncier £ Bond")}, {"CE_VALUE", 1050.0}});
    addRow(mem, {{"CE_ID", 2}, {"CE_MEM_NAME", QStringLiteral("Lefèvre, René")}, {"CE_SHR1_ID", 3},
                 {"CE_SHR1_NAME", QStringLiteral("Marks & Spencer")}, {"CE_VALUE", 980.5}});
    writeParadoxTable(folder, mem);

    ParadoxTableContents shr = shapedTable({QStringLiteral("CompShr"), QStringLiteral("CompShr.DB"), {}, {}, {}});
    addRow(shr, {{"CS_UNIQUE_ID", 1}, {"CS_SHR_NAME", QStringLiteral("Crédit Foncier £ Bond")},
                 {"CS_PRICE_START", 245.5}, {"CS_PRICE_01", 250.0}, {"CS_SCRIP_APPLIED", false}});
    // The two records differ in CS_SCRIP_APPLIED, one false and one true.
    addRow(shr, {{"CS_UNIQUE_ID", 3}, {"CS_SHR_NAME", QStringLiteral("Marks & Spencer")},
                 {"CS_PRICE_START", 380.0}, {"CS_PRICE_01", 372.25}, {"CS_SCRIP_APPLIED", true}});
    writeParadoxTable(folder, shr);
}

}  // namespace

// Writes eight old tables into folder, each replacing any file of the same name.
void writeSmallOldClub(const QString& folder)
{
    writeGlobals(folder);
    writeMembers(folder);
    writeShares(folder);
    writeShrHist(folder);
    writeLedgers(folder);
    writeCompetition(folder);
}
