#pragma once
// The date range dialog: a title, "From" and "To" date boxes ("dd/mm/yyyy")
// and OK and Cancel. It serves two uses that check differently:
//
//   TaxPeriod  both dates must be dates and the start before the end
//              ("The start must be before the end.");
//   Report     a text that is not a date gives "\"%s\" is not a valid
//              date." and the dialog stays open; either order is accepted
//              (the report puts them in order).

#include "Dates.h"

#include <QDialog>
#include <optional>

class QLineEdit;
class QPushButton;

enum class HobbDateUse { TaxPeriod, Report };

class TfrmHobbDate : public QDialog {
    Q_OBJECT
public:
    TfrmHobbDate(HobbDateUse use, const QString& title, const QDate& from, const QDate& to, QWidget* parent = nullptr);

    // The check OK runs; true when the dialog may close with the dates.
    bool usrValidateDates();

    QDate fromDate() const { return m_from; }
    QDate toDate() const { return m_to; }
    QLineEdit* fromBox() const { return m_fromBox; }
    QLineEdit* toBox() const { return m_toBox; }
    QPushButton* okButton() const { return m_ok; }
    QPushButton* cancelButton() const { return m_cancel; }

private:
    bool readReportDate(QLineEdit* box, QDate& date);

    HobbDateUse m_use;
    QLineEdit* m_fromBox = nullptr;
    QLineEdit* m_toBox = nullptr;
    QPushButton* m_ok = nullptr;
    QPushButton* m_cancel = nullptr;
    QDate m_from;
    QDate m_to;
};

// The tax period's use of the dialog, modal: the dates chosen, or nothing
// for Cancel. Hands the logic's usrTaxPeriodDialog its dialog.
std::optional<TaxPeriod> usrAskTaxPeriod(QWidget* parent, const QString& title, const TaxPeriod& shown);
