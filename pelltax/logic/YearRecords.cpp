/*
 * Reads a tax year's dividends, interest and a digest of its share transactions into one
 * YearRecords, and can refresh the treasurer's classification in it from the settings file. Two
 * such records, one held and one read now, are compared by usrYearRecordsChange, which names each
 * kind that differs. The totals functions work from the held rows alone, with no table read.
 */
#include "YearRecords.h"

#include "ClubDatabase.h"
#include "IniFile.h"
#include "SideData.h"
#include "Table.h"
#include "TaxSideData.h"

#include <QCryptographicHash>
#include <QStringList>

namespace {

QByteArray shareTransactionDigest(ClubDatabase& database, const TaxPeriod& year)
{
    // One text line per transaction up to the year's end goes into a SHA-1 digest. A change in any
    // field written, or in the rows' order, changes the result. With no rows the digest is still a
    // fixed, non-empty value.
    QCryptographicHash hash(QCryptographicHash::Sha1);
    Table history(database, QStringLiteral("ShrHist"));
    history.setFilter(Field("SHH_TRANS_DATE") <= year.end);
    for (bool ok = history.first(); ok; ok = history.next()) {
        const QString type = history.asString("SHH_TRANS_TYPE");
        // Rows typed "D", in either case, are left out of the digest.
        if (type.compare(QLatin1String("D"), Qt::CaseInsensitive) == 0)
            continue;
        const QString line = QStringLiteral("%1|%2|%3|%4|%5|%6|%7|%8|%9\n")
                                 .arg(history.asInt("SHH_UNIQUE_ID"))
                                 .arg(history.asInt("SHH_SHARE_ID"))
                                 .arg(history.asDate("SHH_TRANS_DATE").toString(Qt::ISODate), type)
                                 .arg(history.asInt("SHH_NUM_BOUGHT"))
                                 .arg(history.asInt("SHH_NUM_SOLD"))
                                 .arg(history.asFloat("SHH_TOT_COST"), 0, 'g', 17)
                                 .arg(history.asFloat("SHH_SALE_AMOUNT"), 0, 'g', 17)
                                 .arg(history.asFloat("SHH_SALE_TOT_COST"), 0, 'g', 17);
        hash.addData(line.toUtf8());
    }
    return hash.result();
}

bool sameDividends(const std::vector<DividendRow>& a, const std::vector<DividendRow>& b)
{
    // Rows are compared in order, field by field, so the same rows in another order count as a
    // change. The uk classification is not among the fields compared.
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (a[i].id != b[i].id || a[i].date != b[i].date || a[i].amount != b[i].amount
            || a[i].taxCredit != b[i].taxCredit || a[i].shareName != b[i].shareName)
            return false;
    }
    return true;
}

bool sameInterest(const std::vector<InterestRow>& a, const std::vector<InterestRow>& b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (a[i].id != b[i].id || a[i].date != b[i].date || a[i].interest != b[i].interest)
            return false;
    }
    return true;
}

}  // namespace

YearRecords usrReadYearRecords(ClubDatabase& database, const TaxPeriod& year)
{
    YearRecords records;
    records.dividends = usrReadYearDividends(database, year);
    records.interest = usrReadYearInterest(database, year);
    // The three reads run in turn, and a PellError from any of them leaves the caller with no
    // records.
    records.shareTransactions = shareTransactionDigest(database, year);
    return records;
}

void usrRereadClassification(YearRecords& records)
{
    const IniFile ini = clubIniFile();
    for (DividendRow& row : records.dividends)
        row.uk = iniReadDividendStatus(ini, row.id) == 0;
    for (InterestRow& row : records.interest) {
        const InterestEntryKeys keys = iniReadInterestKeys(ini, row.id);
        row.rate = keys.rate;
        row.taxText = keys.taxText;
        row.gross = keys.gross;
    }
}

// Held and current records that differ in dividends and share transactions give "dividends, share
// transactions".
QString usrYearRecordsChange(const YearRecords& held, const YearRecords& now)
{
    QStringList changed;
    if (!sameDividends(held.dividends, now.dividends))
        changed << QStringLiteral("dividends");
    if (!sameInterest(held.interest, now.interest))
        changed << QStringLiteral("interest");
    if (held.shareTransactions != now.shareTransactions)
        changed << QStringLiteral("share transactions");
    return changed.join(QStringLiteral(", "));
}

DividendTotals usrHeldDividendTotals(const YearRecords& records)
{
    return usrDividendTotals(records.dividends);
}

InterestTotals usrHeldInterestTotals(const YearRecords& records)
{
    return usrInterestTotals(records.interest);
}
