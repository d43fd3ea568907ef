#pragma once
// The Dividends page: the report year's dividends, each marked UK or
// overseas, and the four totals. A radio button entered stores the status
// at once and the totals are worked out again.

#include "Income.h"

#include <QWidget>

class QLabel;
class QRadioButton;
class QTableWidget;
class TaxMainSession;

class DividendsPage : public QWidget {
    Q_OBJECT
public:
    explicit DividendsPage(TaxMainSession& session, QWidget* parent = nullptr);

    // Re-reads the year's dividends and recalculates the totals.
    void refresh();
    const DividendTotals& totals() const { return m_totals; }
    QTableWidget* grid() const { return m_grid; }

private:
    void srcDividendsDataChange();
    void aceDivSet(bool overseas);
    // The dividend shown is no longer in the table as shown: read the
    // year's records again.
    void rereadRecords();

    TaxMainSession& m_session;
    std::vector<DividendRow> m_rows;
    DividendTotals m_totals;
    QTableWidget* m_grid = nullptr;
    QLabel* m_shareName = nullptr;
    QRadioButton* m_overseas = nullptr;
    QRadioButton* m_uk = nullptr;
    QLabel* m_panels[4] = {};
    bool m_showing = false;
};
