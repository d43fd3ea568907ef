/*
 * Shows each member's tax liability percentage in a grid, with an editor for the current member.
 * Beside it are the saved apportionment profiles, with save, restore, delete and reset, all
 * carried out by an ApportionmentSession over the main session's database. Each action posts its
 * change to that session and then calls refresh. refresh rereads the rows, the total and the
 * profile names, and brings back the grid row and profile selection. The constructor also hands
 * the main session two callbacks that restore or save a profile through this page's session.
 */
#include "ApportionmentPage.h"

#include "ErrorLog.h"
#include "Messenger.h"
#include "PellError.h"
#include "TaxMainSession.h"
#include "TaxPageGrid.h"
#include "TextConvert.h"
#include "Texts.h"

#include <QCheckBox>
#include <QDoubleValidator>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

QPushButton* button(const QString& caption, const QString& name, QWidget* parent)
{
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(name);
    return b;
}

}  // namespace

ApportionmentPage::ApportionmentPage(TaxMainSession& session, QWidget* parent)
    : QWidget(parent), m_session(session),
      m_apportionment(std::make_unique<ApportionmentSession>(session.database(), session))
{
    setObjectName(QStringLiteral("ApportionmentPage"));
    auto* layout = new QHBoxLayout(this);
    auto* left = new QVBoxLayout;
    m_grid = usrMakeTaxGrid(QStringLiteral("gridApportionment"),
                            {QStringLiteral("Surname"), QStringLiteral("Firstname"), QStringLiteral("Tax Liab. %")}, this);
    left->addWidget(m_grid, 1);
    auto* member = new QGroupBox(QStringLiteral("Member Liability"), this);
    auto* memberLayout = new QHBoxLayout(member);
    m_memberName = new QLabel(member);
    m_memberName->setObjectName(QStringLiteral("lblMemberName"));
    m_percent = new QLineEdit(member);
    m_percent->setObjectName(QStringLiteral("edtMemberPercent"));
    // Accepts 0 to 100 with 2 decimals in the C locale, so the decimal sign is a point whatever
    // the system locale.
    auto* validator = new QDoubleValidator(0, 100, 2, m_percent);
    validator->setLocale(QLocale::c());
    validator->setNotation(QDoubleValidator::StandardNotation);
    m_percent->setValidator(validator);
    memberLayout->addWidget(m_memberName, 1);
    memberLayout->addWidget(new QLabel(QStringLiteral("Tax Liability"), member));
    memberLayout->addWidget(m_percent);
    memberLayout->addWidget(new QLabel(QStringLiteral("%"), member));
    left->addWidget(member);
    auto* totalRow = new QHBoxLayout;
    totalRow->addStretch();
    totalRow->addWidget(new QLabel(QStringLiteral("Total Liability"), this));
    m_total = usrMakeTotalPanel(QStringLiteral("pnlTotalLiability"), this);
    totalRow->addWidget(m_total);
    totalRow->addWidget(new QLabel(QStringLiteral("%"), this));
    left->addLayout(totalRow);
    layout->addLayout(left, 1);

    auto* right = new QVBoxLayout;
    auto* save = new QGroupBox(QStringLiteral("Save Apportionment Profile"), this);
    auto* saveLayout = new QHBoxLayout(save);
    m_name = new QLineEdit(save);
    m_name->setObjectName(QStringLiteral("edtApportionmentName"));
    auto* saveButton = button(QStringLiteral("Save"), QStringLiteral("btnApportionmentSave"), save);
    saveLayout->addWidget(m_name, 1);
    saveLayout->addWidget(saveButton);
    right->addWidget(save);
    auto* restore = new QGroupBox(QStringLiteral("Restore Apportionment Profile"), this);
    auto* restoreLayout = new QVBoxLayout(restore);
    m_profiles = new QListWidget(restore);
    m_profiles->setObjectName(QStringLiteral("lstApportionments"));
    restoreLayout->addWidget(m_profiles, 1);
    auto* restoreButtons = new QHBoxLayout;
    auto* restoreButton = button(QStringLiteral("Restore"), QStringLiteral("btnApportionmentRestore"), restore);
    auto* deleteButton = button(QStringLiteral("Delete"), QStringLiteral("btnApportionmentDelete"), restore);
    restoreButtons->addWidget(restoreButton);
    restoreButtons->addWidget(deleteButton);
    restoreLayout->addLayout(restoreButtons);
    right->addWidget(restore, 1);
    auto* options = new QGroupBox(QStringLiteral("Options"), this);
    auto* optionsLayout = new QVBoxLayout(options);
    auto* resetRow = new QHBoxLayout;
    resetRow->addWidget(new QLabel(QStringLiteral("Reset Apportionment & Report Tax Year"), options), 1);
    auto* resetButton = button(QStringLiteral("Reset"), QStringLiteral("btnApportionmentReset"), options);
    resetRow->addWidget(resetButton);
    optionsLayout->addLayout(resetRow);
    // "&&" shows one ampersand; a single "&" would mark a shortcut letter instead.
    m_restore = new QCheckBox(QStringLiteral("Restore Apportionment && Report Tax Year On Startup"), options);
    m_restore->setObjectName(QStringLiteral("chkRestoreOnStartup"));
    optionsLayout->addWidget(m_restore);
    right->addWidget(options);
    layout->addLayout(right);

    connect(m_grid, &QTableWidget::currentCellChanged, this, [this] {
        // Row changes made while refresh fills the grid are ignored; refresh shows the current
        // member once at its end.
        if (!m_refreshing)
            showCurrentMember();
    });
    connect(m_percent, &QLineEdit::editingFinished, this, [this] { edtMemberPercentExit(); });
    connect(saveButton, &QPushButton::clicked, this, &ApportionmentPage::btnSaveClick);
    connect(restoreButton, &QPushButton::clicked, this, &ApportionmentPage::btnRestoreClick);
    connect(deleteButton, &QPushButton::clicked, this, &ApportionmentPage::btnDeleteClick);
    connect(resetButton, &QPushButton::clicked, this, &ApportionmentPage::btnResetClick);
    // The choice goes to the session at once. When refresh sets the box from the session, toggled
    // fires again only if the value differs.
    connect(m_restore, &QCheckBox::toggled, this, [this](bool on) { m_session.setRestoreOnStartup(on); });
    // Both callbacks capture this, so the page must outlive any call the main session makes
    // through them.
    m_session.restoreApportionment = [this](const QString& name) {
        return m_apportionment->acmApportionmentRestore(name, false);
    };
    m_session.saveApportionmentAtYearEnd = [this](const QString& name) {
        return m_apportionment->aceApportionmentSaveAuto(name);
    };
}

void ApportionmentPage::refresh()
{
    // A refresh asked for while one is already running is dropped.
    if (m_refreshing)
        return;
    m_refreshing = true;
    const int current = m_grid->currentRow();
    try {
        m_rows = m_apportionment->rows();
    } catch (const PellError& e) {
        m_rows.clear();
        usrReportUntrapped(e.message());
    }
    std::vector<QStringList> texts;
    for (const ApportionmentRow& row : m_rows)
        texts.push_back({row.surname, row.firstName, QString::number(row.percent, 'f', 2)});
    // The row that was current before is selected again, or row 0 when there was none.
    usrFillTaxGrid(m_grid, texts, {2}, current < 0 ? 0 : current);
    m_total->setText(m_apportionment->acmRefreshLiabilityTotal());
    // Percentages that do not share out the whole of the club's figures are
    // shown in red, with their total.
    m_total->setStyleSheet(m_apportionment->totalIsOff() ? QStringLiteral("color: red;") : QString());
    m_apportionment->refreshProfileList();
    // The selected profile is found again by its exact name after the list is refilled; if it is
    // gone, nothing is selected.
    const QString selected = selectedProfile();
    m_profiles->clear();
    m_profiles->addItems(m_apportionment->profileNames());
    const QList<QListWidgetItem*> again = m_profiles->findItems(selected, Qt::MatchExactly);
    if (!again.isEmpty())
        m_profiles->setCurrentItem(again.front());
    m_restore->setChecked(m_session.restoreOnStartup());
    m_refreshing = false;
    showCurrentMember();
}

void ApportionmentPage::showCurrentMember()
{
    const int row = m_grid->currentRow();
    const bool any = row >= 0 && row < static_cast<int>(m_rows.size());
    m_percent->setEnabled(any);
    // With no valid row, an empty grid for example, the editor is disabled and m_shownMember is
    // -1, so edtMemberPercentExit does nothing.
    m_shownMember = any ? m_rows[row].memberId : -1;
    m_memberName->setText(any ? QStringLiteral("%1 %2").arg(m_rows[row].firstName, m_rows[row].surname) : QString());
    // m_shownPercent keeps the text as shown, so leaving the field untouched posts nothing.
    m_shownPercent = any ? QString::number(m_rows[row].percent, 'f', 2) : QString();
    m_percent->setText(m_shownPercent);
}

void ApportionmentPage::edtMemberPercentExit()
{
    // Shown "12.50" and left as is returns here. Typing "15" converts to 15, posts it for that
    // member, and refresh then shows "15.00".
    if (m_shownMember < 0 || m_percent->text() == m_shownPercent)
        return;
    const std::optional<double> percent = usrTextToFloat(m_percent->text());
    if (!percent) {
        usrShowError(QStringLiteral("Error setting member liability") + pell::kLineBreak
                     + QStringLiteral("'%1' is not a valid floating point value").arg(m_percent->text()));
        // m_shownPercent stays as it was, so the same bad text is reported again at the next exit.
        return;
    }
    m_shownPercent = m_percent->text();
    m_apportionment->edtMemberPercentExit(m_shownMember, *percent);
    refresh();
}

void ApportionmentPage::postPendingEdit()
{
    // Posts a percent still being typed, for actions that run before the editor has lost focus.
    edtMemberPercentExit();
}

QString ApportionmentPage::selectedProfile() const
{
    const QListWidgetItem* item = m_profiles->currentItem();
    // A current item that is not selected counts as none and gives an empty name.
    return item && item->isSelected() ? item->text() : QString();
}

void ApportionmentPage::btnSaveClick()
{
    // A percent still being typed is posted first, so it is part of the saved profile.
    postPendingEdit();
    bool focus = false;
    m_apportionment->aceApportionmentSave(m_name->text(), &focus);
    // When the session sets the flag, the cursor goes to the name field.
    if (focus)
        m_name->setFocus();
    refresh();
}

void ApportionmentPage::btnRestoreClick()
{
    m_apportionment->acmApportionmentRestore(selectedProfile(), true);
    refresh();
}

void ApportionmentPage::btnDeleteClick()
{
    m_apportionment->acmApportionmentDelete(selectedProfile());
    refresh();
}

void ApportionmentPage::btnResetClick()
{
    m_apportionment->aceReset();
    refresh();
}
