/*
 * Shows the apportionment session's members in a grid beside four tax-reference boxes and an
 * address box, and keeps the boxes on the grid's current member. refresh reads the rows again,
 * refills the grid by row index and then calls aceMemberDetailUpdate itself, which records the
 * member shown in m_shownMember and fills the boxes. Each reference box saves when editing
 * finishes and the address saves when its box loses focus; both saves go to m_shownMember, so
 * nothing is written while it is -1.
 */
#include "MembersPage.h"

#include "ErrorLog.h"
#include "MemberTaxDetails.h"
#include "PellError.h"
#include "TaxPageGrid.h"

#include <QEvent>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTableWidget>
#include <QVBoxLayout>

MembersPage::MembersPage(ClubDatabase& database, ApportionmentSession& apportionment, QWidget* parent)
    : QWidget(parent), m_database(database), m_apportionment(apportionment)
{
    setObjectName(QStringLiteral("MembersPage"));
    auto* layout = new QHBoxLayout(this);
    m_grid = usrMakeTaxGrid(QStringLiteral("gridMembers"), {QStringLiteral("Surname"), QStringLiteral("Firstname")}, this);
    layout->addWidget(m_grid, 1);

    auto* side = new QVBoxLayout;
    auto* details = new QGroupBox(QStringLiteral("Member Tax Details"), this);
    auto* form = new QFormLayout(details);
    static const char* captions[] = {"Tax office", "Taxpayer's Reference", "Employer's Reference", "N I Number"};
    static const char* names[] = {"edtTaxOffice", "edtTaxReference", "edtEmployerReference", "edtNINumber"};
    // The index i is both the box's position and, cast to MemberDetail in saveDetail, the detail
    // it saves, so these arrays must stay in the order aceMemberDetailUpdate fills the boxes: tax
    // office, taxpayer's reference, employer's reference, NI number.
    for (int i = 0; i < 4; ++i) {
        m_details[i] = new QLineEdit(details);
        m_details[i]->setObjectName(QString::fromLatin1(names[i]));
        form->addRow(QString::fromLatin1(captions[i]), m_details[i]);
        connect(m_details[i], &QLineEdit::editingFinished, this, [this, i] { saveDetail(i); });
    }
    side->addWidget(details);
    auto* address = new QGroupBox(QStringLiteral("Member Address"), this);
    auto* addressLayout = new QVBoxLayout(address);
    m_address = new QPlainTextEdit(address);
    m_address->setObjectName(QStringLiteral("edtMemberAddress"));
    // QPlainTextEdit has no editingFinished signal, so the address is watched here and losing
    // focus counts as the end of an edit.
    m_address->installEventFilter(this);
    addressLayout->addWidget(m_address);
    addressLayout->addWidget(new QLabel(QStringLiteral("Post Code"), address));
    side->addWidget(address);
    side->addStretch();
    layout->addLayout(side);

    // usrFillTaxGrid blocks the grid's signals while it fills, so a refill never reaches this
    // connection; that is why refresh calls the update itself.
    connect(m_grid, &QTableWidget::currentCellChanged, this, [this] { aceMemberDetailUpdate(); });
}

bool MembersPage::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_address && event->type() == QEvent::FocusOut)
        saveAddress();
    // Passing the event on keeps the focus-out reaching the box; the filter only watches.
    return QWidget::eventFilter(watched, event);
}

bool MembersPage::currentMember(qint64& id) const
{
    const int row = m_grid->currentRow();
    // Rejects -1 (no current row) and any row beyond the rows read.
    if (row < 0 || row >= static_cast<int>(m_rows.size()))
        return false;
    id = m_rows[row].memberId;
    return true;
}

void MembersPage::refresh()
{
    // The row index is kept, not the member, so after a reread the same position is selected; -1
    // becomes 0 so the first member is current when none was.
    const int current = m_grid->currentRow();
    try {
        m_rows = m_apportionment.rows();
    } catch (const PellError& e) {
        m_rows.clear();
        usrReportUntrapped(e.message());
    }
    std::vector<QStringList> texts;
    for (const ApportionmentRow& row : m_rows)
        texts.push_back({row.surname, row.firstName});
    usrFillTaxGrid(m_grid, texts, {}, current < 0 ? 0 : current);
    aceMemberDetailUpdate();
}

void MembersPage::aceMemberDetailUpdate()
{
    qint64 id = 0;
    const bool any = currentMember(id);
    for (QLineEdit* box : m_details)
        box->setEnabled(any);
    m_address->setEnabled(any);
    // -1 makes saveDetail and saveAddress do nothing while no member is shown.
    m_shownMember = any ? id : -1;
    if (!any) {
        for (QLineEdit* box : m_details)
            box->clear();
        m_address->clear();
        return;
    }
    // The qualified name calls the free function of that name, not this method.
    if (const std::optional<MemberTaxInfo> info = ::aceMemberDetailUpdate(id)) {
        m_details[0]->setText(info->taxOffice);
        m_details[1]->setText(info->taxRef);
        m_details[2]->setText(info->employerRef);
        m_details[3]->setText(info->niNumber);
    }
    try {
        m_address->setPlainText(usrReadMemberAddress(m_database, id));
    } catch (const PellError& e) {
        usrReportUntrapped(e.message());
    }
}

void MembersPage::saveDetail(int box)
{
    if (m_shownMember < 0)
        return;
    // When the save hands back a text, the box shows that stored form in place of what was typed.
    if (const std::optional<QString> stored =
            aceMemberDetailSave(m_shownMember, static_cast<MemberDetail>(box), m_details[box]->text()))
        m_details[box]->setText(*stored);  // the NI number shows without its spaces
}

void MembersPage::saveAddress()
{
    if (m_shownMember < 0)
        return;
    try {
        // The whole text of the box is written for the member shown.
        usrWriteMemberAddress(m_database, m_shownMember, m_address->toPlainText());
    } catch (const PellError& e) {
        usrReportUntrapped(e.message());
    }
}
