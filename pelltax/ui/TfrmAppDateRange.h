#pragma once
// The tax utility's date range dialog: "From" and "To" ("dd/mm/yyyy") with
// OK and Cancel. OK stays until both boxes hold dates and the start is
// before the end.

#include "Dates.h"

#include <QDialog>
#include <optional>

class QLineEdit;
class QPushButton;

class TfrmAppDateRange : public QDialog {
    Q_OBJECT
public:
    explicit TfrmAppDateRange(QWidget* parent = nullptr);

    // Fills the boxes, shows the dialog modally; true with the dates written
    // back when confirmed, false on Cancel.
    bool usrShow(const QString& caption, QDate& end, QDate& start);
    // The check OK runs: a message and the focus on the box at fault.
    bool usrValidateInput();

    QLineEdit* fromBox() const { return m_from; }
    QLineEdit* toBox() const { return m_to; }
    QPushButton* okButton() const { return m_ok; }

private:
    QLineEdit* m_from = nullptr;
    QLineEdit* m_to = nullptr;
    QPushButton* m_ok = nullptr;
    QDate m_start;
    QDate m_end;
};

// The dialog as the club tax service asks for a period.
std::optional<TaxPeriod> usrAskAppDateRange(QWidget* parent, const QString& caption, const TaxPeriod& shown);
