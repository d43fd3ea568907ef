#include "GainsCalculation.h"

#include "ErrorLog.h"
#include "Format.h"
#include "Messenger.h"
#include "PellError.h"
#include "ReportYear.h"
#include "Rounding.h"
#include "ShareGains.h"
#include "SideData.h"
#include "Table.h"
#include "Texts.h"
#include "WriteUpRtf.h"

#include <QSet>

#include <map>
#include <optional>

namespace {

// The shares sold in the year, as the treasurer's program always listed
// them: ids as text, sorted as text, each once.
QStringList sharesSoldIn(ClubDatabase& database, const TaxPeriod& year)
{
    Table events(database, QStringLiteral("ShrHist"));
    events.setFilter(usrEventFilter(year));
    QSet<QString> seen;
    QStringList shares;
    for (bool ok = events.first(); ok; ok = events.next()) {
        const QString id = QString::number(events.asInt("SHH_SHARE_ID"));
        if (!seen.contains(id)) {
            seen.insert(id);
            shares << id;
        }
    }
    shares.sort();
    return shares;
}

// The whole histories of the shares, each in key order (date, then unique
// id), in one walk of the table rather than one query for each share: one
// statement to prepare, and one consistent reading of the table however
// many shares were sold.
std::vector<std::vector<ShareTransaction>> shareHistories(ClubDatabase& database, const QStringList& shareIds)
{
    QVariantList ids;
    std::map<qint64, size_t> slotOf;
    for (const QString& id : shareIds) {
        ids << id.toLongLong();
        slotOf.emplace(id.toLongLong(), slotOf.size());
    }
    std::vector<std::vector<ShareTransaction>> out(size_t(shareIds.size()));
    Table history(database, QStringLiteral("ShrHist"));
    history.setFilter(Filter::oneOf(QStringLiteral("SHH_SHARE_ID"), ids));  // key order: share, date, unique id
    const int shareField = history.fieldIndex("SHH_SHARE_ID");
    const int idField = history.fieldIndex("SHH_UNIQUE_ID");
    const int dateField = history.fieldIndex("SHH_TRANS_DATE");
    const int typeField = history.fieldIndex("SHH_TRANS_TYPE");
    const int nameField = history.fieldIndex("SHH_SHR_NAME");
    const int boughtField = history.fieldIndex("SHH_NUM_BOUGHT");
    const int costField = history.fieldIndex("SHH_TOT_COST");
    const int soldField = history.fieldIndex("SHH_NUM_SOLD");
    const int amountField = history.fieldIndex("SHH_SALE_AMOUNT");
    std::vector<ShareTransaction>* share = nullptr;
    std::optional<qint64> shareId;
    for (bool ok = history.first(); ok; ok = history.next()) {
        const qint64 id = history.intAt(shareField);
        if (id != shareId) {
            shareId = id;
            const auto slot = slotOf.find(id);
            share = slot == slotOf.end() ? nullptr : &out[slot->second];
        }
        if (!share)
            continue;
        ShareTransaction t;
        t.uniqueId = int(history.intAt(idField));
        t.date = history.dateAt(dateField);
        const QString type = history.textAt(typeField);
        t.type = type.isEmpty() ? ' ' : char(type.at(0).toUpper().unicode());
        t.shareName = history.textAt(nameField);
        // One copy of a name the share's rows repeat.
        if (!share->empty() && share->back().shareName == t.shareName)
            t.shareName = share->back().shareName;
        if (t.type == 'S') {
            t.number = history.intAt(soldField);
            t.amount = history.floatAt(amountField);
        } else {
            t.number = history.intAt(boughtField);
            t.amount = history.floatAt(costField);
        }
        share->push_back(std::move(t));
    }
    return out;
}

// What the treasurer chose for a row, kept in the settings file by purchase.
struct RowChoice {
    QString shareType;  // empty: none
    bool print = true;
};

std::vector<RowChoice> treasurersChoices(const std::vector<GainRow>& rows)
{
    // A year's rows ask the settings file up to three times each: one read
    // of the file answers them all.
    const IniReadSnapshot snapshot(iniFilePath());
    const IniFile ini = clubIniFile();
    std::vector<RowChoice> choices;
    choices.reserve(rows.size());
    for (const GainRow& r : rows) {
        const QString key = usrGainsKey(r.purchaseId);
        RowChoice& choice = choices.emplace_back();
        choice.shareType = ini.readString(kSectionShareType, key);
        if (ini.valueExists(kSectionCgPrint, key))
            choice.print = ini.readString(kSectionCgPrint, key) == QStringLiteral("1");
    }
    return choices;
}

// Gains emptied and the year's rows stored, with the treasurer's print flags
// and share types when given, in one transaction: one commit for the year,
// and the other program never finds the table empty or half filled.
void storeRows(ClubDatabase& database, const std::vector<GainRow>& rows, const std::vector<RowChoice>& choices,
               GainsIdCounter& ids)
{
    TableTransaction transaction(database, {QStringLiteral("Gains")});
    Table gains(transaction, QStringLiteral("Gains"));
    gains.emptyTable();
    for (size_t i = 0; i < rows.size(); ++i) {
        const GainRow& r = rows[i];
        const RowChoice choice = i < choices.size() ? choices[i] : RowChoice{};
        gains.insert();
        gains.setValue("GAINS_ID", ++ids.last);
        gains.setValue("GAINS_TRANS_ID", r.purchaseId);
        gains.setValue("GAINS_DATE_SOLD", r.dateSold);
        gains.setValue("GAINS_DATE_BOUGHT", r.dateBought);
        gains.setValue("GAINS_SHARE_NAME", r.shareName);
        gains.setValue("GAINS_NETT", r.nett);
        gains.setValue("GAINS_GAIN", r.gain);
        gains.setValue("GAINS_LOSS", r.loss);
        gains.setValue("GAINS_PRINT", choice.print);
        gains.setValue("GAINS_NUM_SHARES", r.number);
        gains.setValue("GAINS_SHARE_DESC", choice.shareType);
        gains.post();
    }
    transaction.commit();
}

void storeYear(ClubDatabase& database, const std::vector<GainRow>& rows, const std::vector<RowChoice>& choices,
               GainsIdCounter& ids)
{
    try {
        storeRows(database, rows, choices, ids);
    } catch (const PellError&) {
        // Rolled back: whatever else, no other year's rows may stay behind.
        try {
            Table(database, QStringLiteral("Gains")).emptyTable();
        } catch (const PellError&) {
            // The failure being raised is the one that matters.
        }
        throw;
    }
}

// One share's history, with its 1982 value in pence; its rows are added to
// `rows`, to be stored with the others.
void computeShare(const std::vector<ShareTransaction>& history, const GainsRun& run, double rebase,
                  std::vector<GainRow>& rows)
{
    const QString lastName = history.empty() ? QString() : history.back().shareName;
    try {
        const ShareGainsResult result =
            usrCalcShareGains(history, rebase, GainsOptions{run.year, run.indexation, run.writeUps});
        for (const QString& line : result.logLines)
            usrWriteToLog(line);
        for (const QString& warning : result.warnings) {
            usrShowWarning(warning);
            usrWriteToLog(warning);
        }
        rows.insert(rows.end(), result.rows.begin(), result.rows.end());
        if (run.writeUps)
            usrSaveWriteUpRtf(usrRtfLines(result.writeUp), usrCgWriteUpPath(run.cgFolder, run.year, result.shareName));
    } catch (const PellError& e) {
        throw PellError(QStringLiteral("Error calculating capital gains for \"%1\": %2 ").arg(lastName, e.message()));
    }
}

}  // namespace

QString usrGainsKey(int purchaseId)
{
    return QStringLiteral("SHRHIST_%1").arg(purchaseId);
}

QString usrCgWriteUpPath(const QString& cgFolder, const TaxPeriod& year, const QString& shareName)
{
    return QStringLiteral("%1CGcalc-%2-%3.rtf")
        .arg(cgFolder, usrReportYearLabel(year.start, year.end), usrWriteUpFileNamePart(shareName));
}

void usrRunGainsCalculation(ClubDatabase& database, const GainsRun& run, GainsIdCounter& ids)
{
    // Whatever happens, Gains ends up holding this year's rows and no
    // other: the rows of the shares computed before a failure are stored
    // (without the treasurer's choices, which are not put back then).
    std::vector<GainRow> rows;
    try {
        const QStringList shares = sharesSoldIn(database, run.year);
        if (shares.isEmpty()) {
            storeYear(database, rows, {}, ids);
            usrWriteToLog(QStringLiteral("No sales found in current tax year"));
            return;
        }
        // Every share's 1982 value from one read of the settings file, which
        // grows with the club's history, rather than one read per share;
        // taken before the first share can show a warning, so no read is
        // held open across a message box.
        std::vector<double> rebases;
        {
            const IniReadSnapshot sideData(iniFilePath());
            for (const QString& share : shares)
                rebases.push_back(appRebaseRead(share.toInt()));
        }
        // Read before the first share can show a warning, so no walk is open
        // across a message box either.
        const std::vector<std::vector<ShareTransaction>> histories = shareHistories(database, shares);
        for (qsizetype i = 0; i < shares.size(); ++i)
            computeShare(histories[size_t(i)], run, rebases[size_t(i)], rows);
    } catch (const PellError&) {
        storeYear(database, rows, {}, ids);
        throw;
    }
    std::vector<RowChoice> choices;
    try {
        choices = treasurersChoices(rows);
    } catch (const PellError&) {
        storeYear(database, rows, {}, ids);
        throw;
    }
    storeYear(database, rows, choices, ids);
}

bool acmCalcCG(ClubDatabase& database, const GainsRun& run, GainsIdCounter& ids)
{
    try {
        usrRunGainsCalculation(database, run, ids);
        return true;
    } catch (const PellError& e) {
        usrWriteToLog(QStringLiteral("acmCalcCG: ") + e.message());
        usrShowError(QStringLiteral("An error has occurred which prevents the program from completing the CG calculation")
                     + pell::kLineBreak
                     + QStringLiteral("Please close the program and correct the error before generating your tax forms")
                     + pell::kLineBreak + e.message());
        return false;
    }
}

double acmRefreshCGTotal(ClubDatabase& database)
{
    Table gains(database, QStringLiteral("Gains"));
    gains.setFilter(Field("GAINS_PRINT") == true);
    double total = 0;
    for (bool ok = gains.first(); ok; ok = gains.next())
        total = total + round2(gains.asFloat("GAINS_GAIN")) - round2(gains.asFloat("GAINS_LOSS"));
    return round2(total);
}

QString usrGainsTotalText(double total)
{
    return pell::usrFormatFloat(u"0.00", total) + QLatin1Char(' ');
}

void usrSetGainsPrint(int purchaseId, bool print)
{
    clubIniFile().writeString(kSectionCgPrint, usrGainsKey(purchaseId), print ? QStringLiteral("1") : QStringLiteral("0"));
}

void usrSetGainsShareType(int purchaseId, const QString& type)
{
    clubIniFile().writeString(kSectionShareType, usrGainsKey(purchaseId), type);
}
