/*
 * A modal dialog with a "From" and a "To" DateBox and OK and Cancel buttons. OK runs
 * usrValidateInput, which parses both boxes into m_start and m_end and lets the dialog close only
 * when both parse and the start comes first. usrShow fills the boxes, runs the dialog and copies
 * the dates back, and usrAskAppDateRange wraps all of this into an optional TaxPeriod.
 */
#include "TfrmAppDateRange.h"

#include "DateBox.h"
#include "Messenger.h"
#include "TextConvert.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TfrmAppDateRange::TfrmAppDateRange(QWidget* parent) : QDialog(parent)
{
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    m_from = new DateBox(this);
    m_to = new DateBox(this);
    m_from->setObjectName(QStringLiteral("edtFrom"));
    m_to->setObjectName(QStringLiteral("edtTo"));
    form->addRow(QStringLiteral("From"), m_from);
    form->addRow(QStringLiteral("To"), m_to);
    layout->addLayout(form);
    auto* buttons = new QDialogButtonBox(this);
    m_ok = buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    buttons->addButton(QStringLiteral("Cancel"), QDialogButtonBox::RejectRole);
    layout->addWidget(buttons);
    // This handles the button box's accepted signal rather than the dialog's, so a failed check
    // leaves the dialog open with the boxes as typed.
    connect(buttons, &QDialogButtonBox::accepted, this, [this] {
        if (usrValidateInput())
            accept();
    });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

bool TfrmAppDateRange::usrValidateInput()
{
    // "From" is checked first, so when both boxes are wrong only "From" is reported and gets the
    // focus.
    for (QLineEdit* box : {m_from, m_to}) {
        const std::optional<QDate> date = usrTextToDate(box->text().trimmed());
        if (!date) {
            usrShowInfo(QStringLiteral("\"%1\" is not a valid date.").arg(box->text()));
            box->setFocus();
            return false;
        }
        (box == m_from ? m_start : m_end) = *date;
    }
    // The same day in both boxes also fails, since the start must be strictly earlier.
    if (!(m_start < m_end)) {
        usrShowInfo(QStringLiteral("Start date must be before end date."));
        return false;
    }
    return true;
}

bool TfrmAppDateRange::usrShow(const QString& caption, QDate& end, QDate& start)
{
    setWindowTitle(caption);
    m_from->setText(usrShortDate(start));
    m_to->setText(usrShortDate(end));
    // On Cancel, start and end keep the values the caller passed in.
    if (exec() != QDialog::Accepted)
        return false;
    start = m_start;
    end = m_end;
    return true;
}

std::optional<TaxPeriod> usrAskAppDateRange(QWidget* parent, const QString& caption, const TaxPeriod& shown)
{
    TfrmAppDateRange dialog(parent);
    TaxPeriod chosen = shown;
    // The end comes before the start here, matching usrShow's parameter order.
    if (!dialog.usrShow(caption, chosen.end, chosen.start))
        return std::nullopt;
    return chosen;
}
