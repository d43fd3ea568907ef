#pragma once
// The "New Member" dialog: a surname and a first name, checked before the
// dialog closes (a surname is required; a member of the same name is only
// entered twice when the treasurer says so).

#include "MembersRegister.h"

#include <QDialog>
#include <optional>

class ClubDatabase;
class QLineEdit;

class TfrmNewMember : public QDialog {
    Q_OBJECT
public:
    explicit TfrmNewMember(ClubDatabase& database, QWidget* parent = nullptr);

    // Shows the dialog with both boxes empty and waits; the checked names on
    // "OK", nothing on "Cancel".
    std::optional<MembersRegister::NewMemberName> usrAsk();

    QLineEdit* surnameEdit() const { return m_surname; }
    QLineEdit* firstNameEdit() const { return m_firstName; }

public Q_SLOTS:
    void accept() override;

private:
    ClubDatabase& m_database;
    QLineEdit* m_surname = nullptr;
    QLineEdit* m_firstName = nullptr;
};
