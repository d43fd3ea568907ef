#pragma once
// The Debug menu's "Set Last Allocation Date" dialog, titled "New Tax Year
// Start": the month the tax period begins in ("January" to "December") and
// its year (1900 to 2100), for putting the tax tracking right by hand.

#include <QDialog>

class QComboBox;
class QLineEdit;
class QPushButton;

class TfrmTaxYearStart : public QDialog {
    Q_OBJECT
public:
    TfrmTaxYearStart(int month, int year, QWidget* parent = nullptr);

    // The check OK runs: "Invalid year entered." for a year that is not a
    // number (or lies outside 1900 to 2100), "Enter a four digit year." for
    // one that is not four digits long.
    bool usrValidateYear();

    int month() const;  // 1..12
    int year() const { return m_year; }
    QComboBox* monthBox() const { return m_monthBox; }
    QLineEdit* yearBox() const { return m_yearBox; }
    QPushButton* okButton() const { return m_ok; }
    QPushButton* cancelButton() const { return m_cancel; }

private:
    QComboBox* m_monthBox = nullptr;
    QLineEdit* m_yearBox = nullptr;
    QPushButton* m_ok = nullptr;
    QPushButton* m_cancel = nullptr;
    int m_year = 0;
};
