/*
 * Builds small clubs for the asset tests by writing straight into the Shares and ShrHist tables.
 * parseHistory turns the compact history text into ShareTransaction rows, and addHistory writes
 * those rows with the name it finds in Shares, so a share should be added before its history or
 * the rows get an empty name. failWrites adds a SQLite trigger to a table file so that later
 * writes to it abort. entered, enteredDividend and ScriptedDialog supply the figures a treasurer
 * would give the transaction dialog. ScriptedDialog::function returns a callback that captures the
 * dialog object by pointer, so that object must outlive every use of the callback.
 */
#include "AssetFixtures.h"

#include "ClubDatabase.h"
#include "PellError.h"
#include "Schema.h"
#include "Sqlite.h"
#include "Table.h"
#include "portfolio/ShareStatus.h"

// Each item yields one row, and its uniqueId is only its 1-based position in the text, never a
// database id. Undated rows take a running day that starts at 1 January 2024.
std::vector<ShareTransaction> parseHistory(const QString& text, int shareId)
{
    std::vector<ShareTransaction> rows;
    QDate day(2024, 1, 1);
    // SkipEmptyParts means a trailing ";" or ";;" adds no row.
    const QStringList items = text.split(QLatin1Char(';'), Qt::SkipEmptyParts);
    for (const QString& item : items) {
        // simplified() collapses runs of blanks, so splitting on a single space gives the date,
        // letter and figures with no empty words between them.
        QStringList words = item.simplified().split(QLatin1Char(' '));
        ShareTransaction row;
        row.shareId = shareId;
        row.uniqueId = static_cast<qint64>(rows.size()) + 1;
        // A first word that is not an ISO date, such as "P", parses as an invalid date and is kept
        // as the type.
        const QDate written = QDate::fromString(words.first(), Qt::ISODate);
        row.date = written.isValid() ? written : day;
        if (written.isValid())
            words.removeFirst();
        // The day advances for every item, dated or not. In "2024-03-01 S 600 2000; P 10 20" the
        // purchase is dated 2 January 2024, not 2 March.
        day = day.addDays(1);
        row.type = words.value(0);
        // value() returns an empty string past the last word, and that reads as 0. So "P 10 20"
        // stores a share cost of 0.
        const double a = words.value(1).toDouble();
        const double b = words.value(2).toDouble();
        const double c = words.value(3).toDouble();
        if (row.type == shh::kPurchase || row.type == shh::kRightsIssue) {
            // The cast truncates toward zero, so "P 10.9 20" records 10 shares.
            row.numBought = static_cast<qint64>(a);
            row.totCost = b;
            row.shareCost = c;
        } else if (row.type == shh::kSale) {
            row.numSold = static_cast<qint64>(a);
            row.saleAmount = b;
            row.salePrice = c;
        } else if (row.type == shh::kDividend) {
            row.dividend = a;
            row.taxCredit = b;
        } else {
            // Any other letter (bonus issue, change, or an unknown one) keeps only its first
            // figure as the change in holding. That figure may be negative, as in "C -500".
            row.numBought = static_cast<qint64>(a);
        }
        rows.push_back(row);
    }
    return rows;
}

void addShare(ClubDatabase& database, int id, const QString& name, double price, const QString& notes)
{
    Table shares(database, QStringLiteral("Shares"));
    shares.insert();
    shares.setValue("SHR_ID", id);
    shares.setValue("SHR_NAME", name);
    shares.setValue("SHR_CURRENT_VALUE", price);
    // An empty notes argument leaves SHR_NOTES unset instead of storing an empty string.
    if (!notes.isEmpty())
        shares.setValue("SHR_NOTES", notes);
    shares.post();
}

QList<qint64> addHistory(ClubDatabase& database, int shareId, const QString& text)
{
    // The lookup is scoped, so the Shares table object is gone before ShrHist is opened. If the
    // share is absent, the name stays empty.
    QString name;
    {
        Table shares(database, QStringLiteral("Shares"));
        if (shares.findKey({shareId}))
            name = shares.asString("SHR_NAME");
    }
    Table history(database, QStringLiteral("ShrHist"));
    QList<qint64> ids;
    // The uniqueId set by parseHistory is not written; the table assigns SHH_UNIQUE_ID, which is
    // read back after post.
    for (const ShareTransaction& row : parseHistory(text, shareId)) {
        history.insert();
        history.setValue("SHH_SHARE_ID", shareId);
        history.setValue("SHH_SHR_NAME", name);
        history.setValue("SHH_TRANS_DATE", row.date);
        history.setValue("SHH_TRANS_TYPE", row.type);
        // The branches mirror parseHistory. Types other than sale, dividend, purchase and rights
        // issue store only SHH_NUM_BOUGHT.
        if (row.type == shh::kSale) {
            history.setValue("SHH_NUM_SOLD", row.numSold);
            history.setValue("SHH_SALE_AMOUNT", row.saleAmount);
            history.setValue("SHH_SALE_SHARE_PRICE", row.salePrice);
        } else if (row.type == shh::kDividend) {
            history.setValue("SHH_DIVIDEND_AMOUNT", row.dividend);
            history.setValue("SHH_DIV_TAX_CREDIT", row.taxCredit);
        } else {
            history.setValue("SHH_NUM_BOUGHT", row.numBought);
            if (row.type == shh::kPurchase || row.type == shh::kRightsIssue) {
                history.setValue("SHH_TOT_COST", row.totCost);
                history.setValue("SHH_SHARE_COST", row.shareCost);
            }
        }
        history.post();
        // The id is read after post, so it is the one the table assigned. The list keeps the order
        // of the text.
        ids << history.asInt("SHH_UNIQUE_ID");
    }
    return ids;
}

void failWrites(ClubDatabase& database, const QString& table, const QString& operation)
{
    // The result is dereferenced unchecked, so the table name must be one the schema defines.
    const TableDef* def = findTableDef(table);
    // The table is created first if needed, so the second connection finds a table to attach the
    // trigger to.
    database.ensureTable(*def);
    auto connection = SqliteConnection::open(database.tableFilePath(*def), false);
    // For "DELETE" this makes a trigger named fail_DELETE. RAISE(ABORT) fails the statement with
    // the text "disk I/O error", which the tests then look for in the messages shown.
    connection->exec(QStringLiteral("CREATE TRIGGER fail_%1 BEFORE %1 ON \"%2\" BEGIN SELECT RAISE(ABORT, 'disk I/O error'); END")
                         .arg(operation, def->name));
}

AssetTransValues entered(int shareId, const QString& name, qint64 number, double sharePricePence,
                         double amountPounds, const QDate& date, bool ledger)
{
    AssetTransValues v;
    v.shareId = shareId;
    v.shareName = name;
    v.number = number;
    v.sharePricePence = sharePricePence;
    v.amountPounds = amountPounds;
    v.date = date;
    v.ledger = ledger;
    return v;
}

AssetTransValues enteredDividend(int shareId, const QString& name, double dividendPounds, double taxCreditPounds,
                                 const QDate& date, bool ledger)
{
    // A dividend reuses entered with number and price 0, and the dividend goes into amountPounds.
    AssetTransValues v = entered(shareId, name, 0, 0, dividendPounds, date, ledger);
    v.taxCreditPounds = taxCreditPounds;
    return v;
}

void threeShares(ClubDatabase& db)
{
    addShare(db, 1, QStringLiteral("Acme"), 300, QStringLiteral("Bought on a tip"));
    addShare(db, 2, QStringLiteral("Brill"), 50);
    addShare(db, 3, QStringLiteral("Crane"), 120);
    // Acme: 1000 bought, then 100 sold, leaving 900. Brill's rows carry no price figure, so its
    // share cost and sale price are stored as 0.
    addHistory(db, 1, QStringLiteral("2024-01-10 P 1000 2500 250; 2024-02-01 D 45.5 5.06; 2024-03-01 S 100 310 311"));
    addHistory(db, 2, QStringLiteral("2023-01-10 P 10 20; 2023-06-01 S 10 30"));
    addHistory(db, 3, QStringLiteral("2024-01-05 P 2000 2400"));
    // The status is worked out only after every history is written, so each share's totals reflect
    // all of its rows.
    for (int id : {1, 2, 3})
        usrUpdateShareStatus(db, id);
}

AssetsRegister::TransactionDialog ScriptedDialog::function()
{
    // Each call is recorded before whileOpen runs, so whileOpen can inspect the mode and values
    // just shown. The third argument is ignored.
    return [this](AssetTransMode mode, AssetTransValues& values, bool) {
        modes << mode;
        shown << values;
        if (whileOpen)
            whileOpen();
        // With no answer, values is left exactly as given and the caller sees Cancel.
        if (!answer)
            return false;
        // A copy is taken first because the next line overwrites values. Only the share id, name
        // and transaction id survive from what the dialog was given.
        const AssetTransValues given = values;
        values = *answer;
        values.shareId = given.shareId;
        values.shareName = given.shareName;
        values.transactionId = given.transactionId;
        return true;
    };
}
