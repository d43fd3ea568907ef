/*
 * Builds and runs the "New Member" dialog. usrAsk clears both boxes, runs the dialog modally and,
 * on OK, returns the two texts. OK reaches the overridden accept, which passes the names to
 * usrCheckNewMemberName and lets the dialog close only when the check agrees. The check receives
 * the texts by reference and what it leaves in them is written back into the boxes, so usrAsk
 * returns the names as checked, not as typed.
 */
#include "TfrmNewMember.h"

#include "MembersLogic.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TfrmNewMember::TfrmNewMember(ClubDatabase& database, QWidget* parent) : QDialog(parent), m_database(database)
{
    setObjectName(QStringLiteral("NewMemberDialog"));
    setWindowTitle(QStringLiteral("New Member"));
    m_surname = new QLineEdit(this);
    m_surname->setObjectName(QStringLiteral("surname"));
    m_surname->setMaxLength(15);
    m_firstName = new QLineEdit(this);
    m_firstName->setObjectName(QStringLiteral("firstName"));
    m_firstName->setMaxLength(10);
    // Both boxes get the width of 18 average characters, so the shorter first-name box lines up
    // with the surname box.
    const int boxWidth = fontMetrics().averageCharWidth() * 18;
    m_surname->setMinimumWidth(boxWidth);
    m_firstName->setMinimumWidth(boxWidth);

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Surname"), m_surname);
    form->addRow(QStringLiteral("First Name"), m_firstName);

    auto* buttons = new QDialogButtonBox(this);
    buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole)->setDefault(true);
    buttons->addButton(QStringLiteral("Cancel"), QDialogButtonBox::RejectRole);
    connect(buttons, &QDialogButtonBox::accepted, this, &TfrmNewMember::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &TfrmNewMember::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons);
    // The size is fixed at the layout's hint, so the dialog cannot be resized.
    setFixedSize(sizeHint());
}

std::optional<MembersRegister::NewMemberName> TfrmNewMember::usrAsk()
{
    // The boxes are cleared on every call, so a second call does not show the names from the one
    // before.
    m_surname->clear();
    m_firstName->clear();
    m_surname->setFocus();
    if (exec() != QDialog::Accepted)
        return std::nullopt;
    // This is reached only after accept has passed the check and closed the dialog, so these are
    // the checked texts.
    return MembersRegister::NewMemberName{m_surname->text(), m_firstName->text()};
}

void TfrmNewMember::accept()
{
    QString surname = m_surname->text();
    QString firstName = m_firstName->text();
    // The check may rewrite both strings; surname and firstName are copies for it to change.
    const bool accepted = usrCheckNewMemberName(m_database, surname, firstName);
    // The rewritten names go back into the boxes whether or not the check agreed, so the treasurer
    // sees what it made of them.
    m_surname->setText(surname);
    m_firstName->setText(firstName);
    // On refusal the dialog stays open with the cursor in the surname box; the base accept, which
    // closes it, is not called.
    if (!accepted) {
        m_surname->setFocus();
        return;
    }
    QDialog::accept();
}
