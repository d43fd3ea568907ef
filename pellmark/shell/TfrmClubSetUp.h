#pragma once
// The club's set-up dialog over ClubSetUpSession: one form with the club's
// name, tax year, starting unit value, the two ledgers' start balances,
// brokerage and the backup folder. "Save" writes them; "Skip" leaves the
// club as it is (File > "Club Set-Up..." brings the dialog back).

#include "ClubSetUp.h"

#include <QDialog>

class DateBox;
class QCheckBox;
class QLineEdit;
class QPushButton;

class TfrmClubSetUp : public QDialog {
    Q_OBJECT
public:
    // Reads the club's values (raises PellError when they cannot be read).
    explicit TfrmClubSetUp(ClubDatabase& database, QWidget* parent = nullptr);

    QLineEdit* box(const QString& name) const;
    DateBox* dateBox(const QString& name) const;
    QCheckBox* brokerageToAdminBox() const { return m_toAdmin; }
    QPushButton* saveButton() const { return m_save; }
    QPushButton* skipButton() const { return m_skip; }

private:
    void onSave();
    bool gather(ClubSetUpValues& values);

    ClubSetUpSession m_session;
    ClubSetUpValues m_values;
    QCheckBox* m_toAdmin = nullptr;
    QPushButton* m_save = nullptr;
    QPushButton* m_skip = nullptr;
};

// Shows the set-up over the main window; true when it was saved.
bool usrClubSetUp(ClubDatabase& database, QWidget* parent);
