/*
 * A modal From/To dialog whose OK button runs usrValidateDates and closes the dialog only when the
 * check passes, while Cancel rejects it. The dates reach m_from and m_to only after a successful
 * check, so fromDate and toDate give the last accepted pair. usrAskTaxPeriod runs the dialog in
 * its TaxPeriod use and turns the result into a TaxPeriod, or nothing.
 */
#include "TfrmHobbDate.h"

#include "DateBox.h"
#include "EditChecks.h"
#include "Messenger.h"
#include "TextConvert.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TfrmHobbDate::TfrmHobbDate(HobbDateUse use, const QString& title, const QDate& from, const QDate& to, QWidget* parent)
    : QDialog(parent), m_use(use)
{
    setWindowTitle(title);
    m_fromBox = new DateBox(from, this);
    m_toBox = new DateBox(to, this);
    m_ok = new QPushButton(QStringLiteral("OK"), this);
    m_cancel = new QPushButton(QStringLiteral("Cancel"), this);
    // OK is the default button, so pressing Enter runs the same check.
    m_ok->setDefault(true);

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("From"), m_fromBox);
    form->addRow(QStringLiteral("To"), m_toBox);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_ok);
    buttons->addWidget(m_cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(buttons);

    connect(m_ok, &QPushButton::clicked, this, [this] {
        if (usrValidateDates())
            accept();
    });
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
}

bool TfrmHobbDate::readReportDate(QLineEdit* box, QDate& date)
{
    // The text is parsed after trimming. On failure, the untrimmed text is reported and focus
    // returns to the box.
    const std::optional<QDate> parsed = usrTextToDate(box->text().trimmed());
    if (!parsed) {
        usrShowDateInvalid(box->text());
        box->setFocus();
        return false;
    }
    date = *parsed;
    return true;
}

bool TfrmHobbDate::usrValidateDates()
{
    QDate from;
    QDate to;
    // Report needs only two dates, in either order. TaxPeriod also needs from strictly before to,
    // so two equal dates are refused.
    if (m_use == HobbDateUse::Report) {
        if (!readReportDate(m_fromBox, from) || !readReportDate(m_toBox, to))
            return false;
    } else {
        if (!usrCheckEditDate(m_fromBox, from) || !usrCheckEditDate(m_toBox, to))
            return false;
        if (!(from < to)) {
            usrShowInfo(QStringLiteral("The start must be before the end."));
            m_fromBox->setFocus();
            return false;
        }
    }
    // The dates are stored only when every check has passed, so a failed OK keeps the earlier
    // pair.
    m_from = from;
    m_to = to;
    return true;
}

std::optional<TaxPeriod> usrAskTaxPeriod(QWidget* parent, const QString& title, const TaxPeriod& shown)
{
    TfrmHobbDate dialog(HobbDateUse::TaxPeriod, title, shown.start, shown.end, parent);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    // The dates are read after an accepted exec, so they are the pair usrValidateDates stored.
    return TaxPeriod{dialog.fromDate(), dialog.toDate()};
}
