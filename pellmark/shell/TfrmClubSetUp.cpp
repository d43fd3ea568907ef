/*
 * Club set-up dialog, filled from the session's current values. Each box gets an object name that
 * gather later uses to find it again and read it into a copy of those values. Save hands that copy
 * to the session and closes the dialog only when the session applies it; Skip closes it without
 * saving. usrClubSetUp builds and runs the dialog and turns a PellError into a report and a false
 * result.
 */
#include "TfrmClubSetUp.h"

#include "DateBox.h"
#include "EditChecks.h"
#include "ErrorLog.h"
#include "Folders.h"
#include "Format.h"
#include "OptionsLogic.h"
#include "PellError.h"

#include <QCheckBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

namespace {

// Every figure box starts with its value written in the "0.00" pattern.
QString figure(double value)
{
    return pell::usrFormatFloat(u"0.00", value);
}

}  // namespace

TfrmClubSetUp::TfrmClubSetUp(ClubDatabase& database, QWidget* parent)
    : QDialog(parent), m_session(database), m_values(m_session.current())
{
    setWindowTitle(QStringLiteral("Club Set-Up"));
    auto* layout = new QVBoxLayout(this);
    auto* intro = new QLabel(QStringLiteral("Welcome to Pellmark. Give your club's details here before its first "
                                            "month; each can be changed later in its own window.\n"
                                            "The club's tables are kept in \"%1\".")
                                 .arg(QDir::toNativeSeparators(folders().data)),
                             this);
    intro->setWordWrap(true);
    intro->setTextInteractionFlags(Qt::TextSelectableByMouse);
    layout->addWidget(intro);

    auto* form = new QFormLayout;
    form->setLabelAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // The object name is the only link between a box and gather: a name changed here but not there
    // makes findChild return null, and gather dereferences it unchecked.
    const auto line = [this](const QString& name, const QString& text, int maxLength) {
        auto* edit = new QLineEdit(text, this);
        edit->setObjectName(name);
        edit->setMaxLength(maxLength);
        return edit;
    };
    // Up to 20 characters; the width fits a ten-digit figure with two decimals, plus 16 pixels of
    // margin.
    const auto figureBox = [&](const QString& name, double value) {
        QLineEdit* edit = line(name, figure(value), 20);
        edit->setAlignment(Qt::AlignRight);
        edit->setMaximumWidth(fontMetrics().horizontalAdvance(QStringLiteral("0000000000.00")) + 16);
        return edit;
    };
    // Date boxes refuse to be left empty, so gather always gets a date from an enabled one.
    const auto date = [this](const QString& name, const QDate& value) {
        auto* box = new DateBox(value, this);
        box->setObjectName(name);
        box->setEmptyAllowed(false);
        return box;
    };
    // Two widgets with a caption between them; the trailing stretch keeps them packed to the left
    // instead of spread over the row.
    const auto pair = [this](QWidget* first, const QString& caption, QWidget* second) {
        auto* row = new QHBoxLayout;
        row->addWidget(first);
        row->addWidget(new QLabel(caption, this));
        row->addWidget(second);
        row->addStretch();
        return row;
    };

    form->addRow(QStringLiteral("Club name"), line(QStringLiteral("clubName"), m_values.clubName, kClubNameLength));
    form->addRow(QStringLiteral("Tax year from"), pair(date(QStringLiteral("taxYearStart"), m_values.taxYearStart),
                                                       QStringLiteral("to"),
                                                       date(QStringLiteral("taxYearEnd"), m_values.taxYearEnd)));
    QLineEdit* unitValue = figureBox(QStringLiteral("unitValue"), m_values.unitValuePence);
    // A disabled figure box is skipped by gather, so the value from the session's current values
    // goes back to apply unchanged.
    unitValue->setEnabled(m_session.unitValueOpen());
    form->addRow(QStringLiteral("Starting unit value (pence)"), unitValue);
    QLineEdit* dealing = figureBox(QStringLiteral("dealingStart"), m_values.dealingStartPounds);
    DateBox* dealingDate = date(QStringLiteral("dealingStartDate"), m_values.dealingStartDate);
    // The dealing balance and its date are enabled or disabled together, on the same session test.
    dealing->setEnabled(m_session.dealingStartOpen());
    dealingDate->setEnabled(m_session.dealingStartOpen());
    form->addRow(QStringLiteral("Dealing ledger start balance (£)"), pair(dealing, QStringLiteral("on"), dealingDate));
    QLineEdit* admin = figureBox(QStringLiteral("adminStart"), m_values.adminStartPounds);
    DateBox* adminDate = date(QStringLiteral("adminStartDate"), m_values.adminStartDate);
    admin->setEnabled(m_session.adminStartOpen());
    adminDate->setEnabled(m_session.adminStartOpen());
    form->addRow(QStringLiteral("Admin ledger start balance (£)"), pair(admin, QStringLiteral("on"), adminDate));
    form->addRow(QStringLiteral("Brokerage buy rate (%)"), figureBox(QStringLiteral("buyRate"), m_values.buyRatePercent));
    form->addRow(QStringLiteral("Brokerage sell rate (%)"),
                 figureBox(QStringLiteral("sellRate"), m_values.sellRatePercent));
    m_toAdmin = new QCheckBox(QStringLiteral("Transfer Brokerage To Admin Account"), this);
    m_toAdmin->setObjectName(QStringLiteral("brokerageToAdmin"));
    m_toAdmin->setChecked(m_values.brokerageToAdmin);
    form->addRow(QString(), m_toAdmin);
    // The folder is shown with the platform's separators and converted back in gather.
    QLineEdit* backups = line(QStringLiteral("backupFolder"), QDir::toNativeSeparators(m_values.backupFolder), 1000);
    // Wide enough for the whole folder name, up to half a screen.
    backups->setMinimumWidth(std::min(640, backups->fontMetrics().horizontalAdvance(backups->text()) + 24));
    auto* browse = new QPushButton(QStringLiteral("Browse..."), this);
    auto* backupRow = new QHBoxLayout;
    backupRow->addWidget(backups, 1);
    backupRow->addWidget(browse);
    form->addRow(QStringLiteral("Backups go to"), backupRow);
    // The chooser opens at the folder now in the box; a cancelled chooser returns an empty string,
    // which leaves the box as it was.
    connect(browse, &QPushButton::clicked, this, [this, backups] {
        const QString chosen = QFileDialog::getExistingDirectory(this, QStringLiteral("Backups go to"), backups->text());
        if (!chosen.isEmpty())
            backups->setText(QDir::toNativeSeparators(chosen));
    });
    layout->addLayout(form);

    m_save = new QPushButton(QStringLiteral("Save"), this);
    m_skip = new QPushButton(QStringLiteral("Skip"), this);
    m_save->setDefault(true);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_save);
    buttons->addWidget(m_skip);
    layout->addLayout(buttons);
    connect(m_save, &QPushButton::clicked, this, &TfrmClubSetUp::onSave);
    // Skip saves nothing; usrClubSetUp then returns false.
    connect(m_skip, &QPushButton::clicked, this, &QDialog::reject);
    setMinimumWidth(560);
}

// Returns null when no child has that name; every caller here assumes the name exists.
QLineEdit* TfrmClubSetUp::box(const QString& name) const
{
    return findChild<QLineEdit*>(name);
}

DateBox* TfrmClubSetUp::dateBox(const QString& name) const
{
    return findChild<DateBox*>(name);
}

// The boxes read into the values; a box that holds no number or date is
// refused with its message and keeps the focus.
bool TfrmClubSetUp::gather(ClubSetUpValues& v)
{
    // The name needs no check beyond the length limit set on its box.
    v.clubName = box(QStringLiteral("clubName"))->text();
    const auto number = [this](const QString& name, double& value) {
        QLineEdit* edit = box(name);
        return !edit->isEnabled() || usrCheckEditMoney(edit, value);
    };
    const auto when = [this](const QString& name, QDate& value) {
        DateBox* date = dateBox(name);
        return !date->isEnabled() || usrCheckEditDate(date, value);
    };
    // The boxes are checked in form order and the first refusal stops the rest, so only one
    // message shows. Values already read into v are dropped with it, because onSave passes a copy.
    if (!when(QStringLiteral("taxYearStart"), v.taxYearStart) || !when(QStringLiteral("taxYearEnd"), v.taxYearEnd)
        || !number(QStringLiteral("unitValue"), v.unitValuePence)
        || !number(QStringLiteral("dealingStart"), v.dealingStartPounds)
        || !when(QStringLiteral("dealingStartDate"), v.dealingStartDate)
        || !number(QStringLiteral("adminStart"), v.adminStartPounds)
        || !when(QStringLiteral("adminStartDate"), v.adminStartDate)
        || !number(QStringLiteral("buyRate"), v.buyRatePercent) || !number(QStringLiteral("sellRate"), v.sellRatePercent))
        return false;
    v.brokerageToAdmin = m_toAdmin->isChecked();
    // Stored with forward slashes, whatever the treasurer typed.
    v.backupFolder = QDir::fromNativeSeparators(box(QStringLiteral("backupFolder"))->text());
    return true;
}

void TfrmClubSetUp::onSave()
{
    // Working on a copy keeps m_values as the dialog opened, so a refused gather or apply leaves
    // nothing half-changed.
    ClubSetUpValues values = m_values;
    if (!gather(values))
        return;
    // When apply fails the dialog stays open for another try.
    if (m_session.apply(values))
        accept();
}

// True only when the treasurer saved values the session applied. A PellError from building the
// dialog or while it runs is reported, and the result is false.
bool usrClubSetUp(ClubDatabase& database, QWidget* parent)
{
    try {
        TfrmClubSetUp dialog(database, parent);
        return dialog.exec() == QDialog::Accepted;
    } catch (const PellError& e) {
        usrReportUntrapped(e.message());
        return false;
    }
}
