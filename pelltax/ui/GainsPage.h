#pragma once
// The Capital Gains page of the tax utility: the rows of the report year's
// gains, "Print"/"Don't Print" for the selected row, its share type (Up and
// Down move to the previous or next row) with "Set All", and the total.
// A double click opens the row's calculation write-up when "View CG
// Calculation" is on. The rules are GainsRegister's; this binds it.

#include "GainsRegister.h"

#include <QWidget>
#include <functional>

class QLabel;
class QLineEdit;
class QRadioButton;
class QTableView;
class GainsModel;
class TaxMainSession;

class GainsPage : public QWidget {
    Q_OBJECT
public:
    GainsPage(TaxMainSession& session, ClubDatabase& database, QWidget* parent = nullptr);

    GainsRegister& gainsRegister() { return m_register; }
    QTableView* grid() const { return m_grid; }
    QRadioButton* printButton() const { return m_print; }
    QRadioButton* dontPrintButton() const { return m_dontPrint; }
    QLineEdit* shareTypeBox() const { return m_shareType; }
    QLabel* totalPanel() const { return m_total; }

    // Opens a write-up; tests replace it.
    std::function<void(const QString& path)> fileOpener;

    // The calculation for the session's report year, as applying it asks.
    void recalculate();
    void btnSetAllClick();
    void gridDoubleClick(int row);
    // Leaving the page: the share type being typed is saved.
    void saveShareType();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    int currentRow() const;
    void setCurrentRow(int row);
    void showCurrent();
    void showRows();
    void printClick(bool print);

    TaxMainSession& m_session;
    GainsRegister m_register;
    GainsModel* m_model = nullptr;
    QTableView* m_grid = nullptr;
    QRadioButton* m_print = nullptr;
    QRadioButton* m_dontPrint = nullptr;
    QLineEdit* m_shareType = nullptr;
    QLabel* m_total = nullptr;
    bool m_showing = false;
};
