/*
 * Keeps the Capital Gains page's rows and total in step with the Gains table and the settings
 * file. recalculate runs acmCalcCG under a busy cursor, then reload reads every row in display
 * order and works out the total again. Each row command writes one Gains field by GAINS_ID through
 * editRow, then updates the row in memory, then the settings entry for the purchase. A PellError
 * in any command is caught and passed to report. m_ids lives as long as the register, so GAINS_ID
 * keeps rising across recalculations.
 */
#include "GainsRegister.h"

#include "ErrorLog.h"
#include "Messenger.h"
#include "PellError.h"
#include "Table.h"
#include "Texts.h"

#include <exception>

namespace {

// The row is found by GAINS_ID, not by position. A stale id, for instance after a calculation has
// emptied and rewritten Gains since the rows were read, raises PellError.
void editRow(ClubDatabase& database, int gainsId, const char* field, const QVariant& value)
{
    Table gains(database, QStringLiteral("Gains"));
    gains.setFilter(Field("GAINS_ID") == gainsId);
    if (!gains.first())
        throw PellError(QStringLiteral("Capital gains row %1 not found").arg(gainsId));
    gains.edit();
    gains.setValue(field, value);
    gains.post();
}

// The warning puts a line break between the text and the message; the log line holds only the
// prefix and the message.
void report(const QString& text, const QString& logPrefix, const QString& message)
{
    usrShowWarning(text + pell::kLineBreak + message);
    usrWriteToLog(logPrefix + message);
}

}  // namespace

bool GainsRegister::recalculate(const GainsRun& run)
{
    BusyCursor busy;
    const bool ok = acmCalcCG(m_database, run, m_ids);
    // Read again even when the calculation failed, because the rows written before the failure
    // stay in Gains.
    reload();
    return ok;
}

void GainsRegister::reload()
{
    m_rows.clear();
    Table gains(m_database, QStringLiteral("Gains"));
    gains.setOrder(QStringLiteral("IDX_DISPLAY_ORDER"));
    for (bool ok = gains.first(); ok; ok = gains.next()) {
        GainsPageRow r;
        r.gainsId = int(gains.asInt("GAINS_ID"));
        r.purchaseId = int(gains.asInt("GAINS_TRANS_ID"));
        r.sold = gains.asDate("GAINS_DATE_SOLD");
        r.bought = gains.asDate("GAINS_DATE_BOUGHT");
        r.number = gains.asInt("GAINS_NUM_SHARES");
        r.shareName = gains.asString("GAINS_SHARE_NAME");
        r.shareType = gains.asString("GAINS_SHARE_DESC");
        r.nett = gains.asFloat("GAINS_NETT");
        r.gain = gains.asFloat("GAINS_GAIN");
        r.loss = gains.asFloat("GAINS_LOSS");
        r.print = gains.asBool("GAINS_PRINT");
        m_rows.push_back(r);
    }
    refreshTotal();
}

void GainsRegister::refreshTotal()
{
    // On failure m_total keeps its previous value.
    try {
        m_total = acmRefreshCGTotal(m_database);
    } catch (const PellError& e) {
        report(QStringLiteral("Error calculating capital gains total"), QStringLiteral("acmRefreshCGTotal "),
               e.message());
    }
}

void GainsRegister::setPrint(size_t row, bool print)
{
    if (row >= m_rows.size())
        return;
    try {
        GainsPageRow& r = m_rows[row];
        // The table is written first: if editRow throws, neither the row in memory nor the
        // settings file changes.
        editRow(m_database, r.gainsId, "GAINS_PRINT", print);
        r.print = print;
        usrSetGainsPrint(r.purchaseId, print);
    } catch (const PellError& e) {
        report(QStringLiteral("Error setting CG record print status - "), QStringLiteral("radioGainsPrintClick "),
               e.message());
    }
    // Worked out even after a failure, since the total counts printable rows only.
    refreshTotal();
}

void GainsRegister::storeShareType(GainsPageRow& row, const QString& type)
{
    editRow(m_database, row.gainsId, "GAINS_SHARE_DESC", type);
    row.shareType = type;
    usrSetGainsShareType(row.purchaseId, type);
}

void GainsRegister::saveShareType(size_t row, const QString& type)
{
    // Unchanged text is skipped, so leaving the box without an edit touches neither the table nor
    // the settings file.
    if (row >= m_rows.size() || m_rows[row].shareType == type)
        return;
    try {
        storeShareType(m_rows[row], type);
    } catch (const PellError& e) {
        report(QStringLiteral("Error writing Share Type to inifile - "), QStringLiteral("aceShareTypeSave: "),
               e.message());
    }
}

void GainsRegister::setAllShareTypes(const QString& type)
{
    BusyCursor busy;
    try {
        // A failure stops the loop at that row: earlier rows already carry the new type, later
        // ones keep their own.
        for (GainsPageRow& r : m_rows)
            storeShareType(r, type);
    } catch (const PellError& e) {
        report(QStringLiteral("Error setting all share types"), QStringLiteral("acmGainsTypeSetAll "), e.message());
    }
}

QString GainsRegister::writeUpPath(size_t row, const QString& cgFolder, const TaxPeriod& year) const
{
    // An index out of range gives an empty path.
    return row < m_rows.size() ? usrCgWriteUpPath(cgFolder, year, m_rows[row].shareName) : QString();
}
