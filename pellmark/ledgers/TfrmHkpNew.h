#pragma once
// The ledger entry dialog ("Housekeeping Data Entry Form"): the type list of
// its mode, the amount, the date and the description of one entry of either
// ledger, new or being changed, or the ledger's start balance.
//
// A start balance has no type list: the description is fixed to "Start
// Balance" and the focus starts on the amount. A new start balance cannot be
// cancelled: the ledger needs one before anything else is entered, so the
// dialog closes only by a valid OK.

#include "ledgers/HkpEntryModes.h"

#include <QDialog>

class QComboBox;
class DateBox;
class QLabel;
class QLineEdit;
class QPushButton;

class TfrmHkpNew : public QDialog {
    Q_OBJECT
public:
    explicit TfrmHkpNew(QWidget* parent = nullptr);

    // Shows the dialog modally in the mode with the values (when editing,
    // the entry's; otherwise the date, and for a start balance its date).
    // On OK writes back the type code, the trimmed title, the date and the
    // amount and returns true; Cancel returns false and leaves them.
    static bool usrHkpNew(HkpMode mode, QString& type, bool editing, QString& title, QDate& date, double& amount,
                          QWidget* parent = nullptr);

    // Sets the dialog up without showing it.
    void usrPrepare(HkpMode mode, const LedgerEntryValues& values, bool editing);
    // OK's checks, first failure first; true with the entry in result().
    bool usrValidate();
    const LedgerEntryValues& result() const { return m_values; }

    QComboBox* typeList() const { return m_types; }
    QLabel* typeCaption() const { return m_typeCaption; }
    QLineEdit* amountBox() const { return m_amount; }
    DateBox* dateBox() const { return m_date; }
    QLineEdit* descriptionBox() const { return m_description; }
    QLabel* noteLabel() const { return m_note; }
    QPushButton* okButton() const { return m_ok; }
    QPushButton* cancelButton() const { return m_cancel; }

public Q_SLOTS:
    void reject() override;

private:
    HkpMode m_mode = HkpMode::DealingIncome;
    bool m_mustEnter = false;  // a new start balance: no way out but OK
    LedgerEntryValues m_values;
    QLabel* m_typeCaption = nullptr;
    QComboBox* m_types = nullptr;
    QLineEdit* m_amount = nullptr;
    DateBox* m_date = nullptr;
    QLineEdit* m_description = nullptr;
    QLabel* m_note = nullptr;
    QPushButton* m_ok = nullptr;
    QPushButton* m_cancel = nullptr;
};
