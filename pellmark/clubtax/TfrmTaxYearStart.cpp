/*
 * Builds the dialog that picks a tax period's start month and year, presetting the month box from
 * the given month and the year box from the given year. OK runs usrValidateYear and accepts only
 * when it passes, which stores the year that year() then returns; Cancel rejects. month() reads
 * the combo index, so callers read month() and year() after exec returns accepted.
 */
#include "TfrmTaxYearStart.h"

#include "Dates.h"
#include "Messenger.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
constexpr int kFirstYear = 1900;
constexpr int kLastYear = 2100;
}  // namespace

TfrmTaxYearStart::TfrmTaxYearStart(int month, int year, QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("New Tax Year Start"));
    m_monthBox = new QComboBox(this);
    m_monthBox->addItems(usrMonthNames());
    // Index is month - 1, so months 1..12 map to indices 0..11; anything else, such as 0 or 13,
    // falls back to index 3, the fourth month name.
    m_monthBox->setCurrentIndex(month >= 1 && month <= 12 ? month - 1 : 3);
    m_yearBox = new QLineEdit(QString::number(year), this);
    // Caps typing at four characters; shorter text is still caught by the four-digit test in
    // usrValidateYear.
    m_yearBox->setMaxLength(4);
    m_ok = new QPushButton(QStringLiteral("OK"), this);
    m_cancel = new QPushButton(QStringLiteral("Cancel"), this);
    m_ok->setDefault(true);

    auto* choice = new QHBoxLayout;
    choice->addWidget(m_monthBox);
    choice->addWidget(m_yearBox);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_ok);
    buttons->addWidget(m_cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Select the month that your tax period begins."), this));
    layout->addLayout(choice);
    layout->addLayout(buttons);

    connect(m_ok, &QPushButton::clicked, this, [this] {
        if (usrValidateYear())
            accept();
    });
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
}

int TfrmTaxYearStart::month() const
{
    // Combo indices 0..11 map back to months 1..12.
    return m_monthBox->currentIndex() + 1;
}

bool TfrmTaxYearStart::usrValidateYear()
{
    const QString text = m_yearBox->text().trimmed();
    bool isNumber = false;
    // toInt fails on empty or non-digit text, leaving isNumber false.
    const int year = text.toInt(&isNumber);
    QString refusal;
    // Tests run in order: not a number, then length, then range. So "12" gets the four-digit
    // message, and "0900" passes length but fails range as 900.
    if (!isNumber)
        refusal = QStringLiteral("Invalid year entered.");
    else if (text.size() != 4)
        refusal = QStringLiteral("Enter a four digit year.");
    else if (year < kFirstYear || year > kLastYear)
        refusal = QStringLiteral("Invalid year entered.");
    if (!refusal.isEmpty()) {
        usrShowInfo(refusal);
        m_yearBox->setFocus();
        return false;
    }
    // m_year keeps its previous value (0 at first) until a check passes.
    m_year = year;
    return true;
}
