#pragma once
// What the Capital Gains page works on: the rows of Gains read into memory
// in display order, the current row, the page total, and the commands of
// the page (print flag, share type, "Set All") with their failure texts.
// No widgets: GainsPage binds it.

#include "GainsCalculation.h"

#include <QDate>
#include <QString>
#include <vector>

class ClubDatabase;

struct GainsPageRow {
    int gainsId = 0;
    int purchaseId = 0;
    QDate sold;
    QDate bought;
    qint64 number = 0;
    QString shareName;
    QString shareType;
    double nett = 0;
    double gain = 0;
    double loss = 0;
    bool print = true;
};

class GainsRegister {
public:
    explicit GainsRegister(ClubDatabase& database) : m_database(database) {}

    // acmCalcCG for the report year, then the rows and total read again.
    // False when the calculation failed (already shown and logged).
    bool recalculate(const GainsRun& run);
    // Reads the rows and the total again.
    void reload();

    const std::vector<GainsPageRow>& rows() const { return m_rows; }
    double total() const { return m_total; }
    QString totalText() const { return usrGainsTotalText(m_total); }

    // "Print" / "Don't Print" for a row: stored on the row and in the
    // settings file, the total worked out again.
    void setPrint(size_t row, bool print);
    // Leaving the "Share Type" box: the text stored on the row and kept in
    // the settings file for its purchase.
    void saveShareType(size_t row, const QString& type);
    // "Set All": every row takes the type.
    void setAllShareTypes(const QString& type);

    // The row's calculation write-up (the file the calculation saved).
    QString writeUpPath(size_t row, const QString& cgFolder, const TaxPeriod& year) const;

private:
    void storeShareType(GainsPageRow& row, const QString& type);
    void refreshTotal();

    ClubDatabase& m_database;
    GainsIdCounter m_ids;
    std::vector<GainsPageRow> m_rows;
    double m_total = 0;
};
