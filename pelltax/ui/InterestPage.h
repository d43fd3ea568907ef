#pragma once
// The Interest page: the report year's interest entries of the dealing
// ledger, the rate tax was taken at, the tax deducted as typed, whether the
// ledger amount is gross, and the five totals. Every choice is stored the
// moment it is made and the totals are worked out again.

#include "Income.h"

#include <QWidget>

class QCheckBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class QTableWidget;
class TaxMainSession;

class InterestPage : public QWidget {
    Q_OBJECT
public:
    explicit InterestPage(TaxMainSession& session, QWidget* parent = nullptr);

    void refresh();
    const InterestTotals& totals() const { return m_totals; }
    QTableWidget* grid() const { return m_grid; }
    QRadioButton* investmentRadio() const { return m_rates[2]; }
    // The "Investment" rate is offered only for years ending before 2009.
    void showInvestmentRate(bool enabled);
    bool investmentRateOffered() const { return m_investmentEnabled; }

private:
    void srcInterestDataChange();
    void aceRateSet(int rate);
    void aceInterestTaxSave();
    void aceInterestIsGrossClick(bool gross);
    // Whether the entry of the row is still in the ledger as shown; if not,
    // the year's records are read again and false returned.
    bool stillShown(int row);
    bool currentRow(int& row) const;

    TaxMainSession& m_session;
    std::vector<InterestRow> m_rows;
    InterestTotals m_totals;
    QTableWidget* m_grid = nullptr;
    QLabel* m_title = nullptr;
    QRadioButton* m_rates[3] = {};
    QLineEdit* m_tax = nullptr;
    QCheckBox* m_gross = nullptr;
    QLabel* m_panels[6] = {};
    QString m_shownTax;  // the tax box as last filled from the entry
    bool m_showing = false;
    bool m_investmentEnabled = true;
};
