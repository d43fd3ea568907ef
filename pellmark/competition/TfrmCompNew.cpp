/*
 * Builds one page of boxes for the chosen CompDialogUse, wires OK to usrValidate so the dialog
 * closes only when that page's boxes pass, and offers static ask functions that run the dialog
 * modally and hand the answers back. Each ask function constructs the dialog for its use, seeds
 * boxes where it has a starting value, runs exec, and on Accepted reads either the values
 * usrValidate stored (starting price, scrip counts) or the boxes themselves. Only the box pointers
 * of the page built for the current use are set; the rest stay null, so usrValidate and each ask
 * function touch only their own use's boxes.
 */
#include "competition/TfrmCompNew.h"

#include "Dates.h"
#include "Format.h"
#include "Messenger.h"
#include "Rounding.h"
#include "TextConvert.h"
#include "Texts.h"
#include "DateBox.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>
#include <limits>

namespace {

// Window title per use; the empty string after the switch is reached only with a value outside the
// enum.
QString captionOf(CompDialogUse use)
{
    switch (use) {
    case CompDialogUse::AddShare: return QStringLiteral("New Competition Share");
    case CompDialogUse::EditShare: return QStringLiteral("Edit Competition Share");
    case CompDialogUse::AddCompetitor: return QStringLiteral("New Competitor");
    case CompDialogUse::ResultsMonth: return QStringLiteral("Select Month For Results");
    case CompDialogUse::Scrip: return QStringLiteral("Scrip Adjustment");
    case CompDialogUse::EntryForm: return QStringLiteral("Entry Form Details");
    }
    return {};
}

// The new line edit is owned by parent and carries an object name, so it can be found by that
// name.
QLineEdit* lineEdit(QWidget* parent, const char* name)
{
    auto* box = new QLineEdit(parent);
    box->setObjectName(QLatin1String(name));
    return box;
}

}  // namespace

TfrmCompNew::TfrmCompNew(CompDialogUse use, QWidget* parent, const QStringList& competitorNames)
    : QDialog(parent), m_use(use)
{
    setObjectName(QStringLiteral("frmCompNew"));
    setWindowTitle(captionOf(use));
    QWidget* page = nullptr;
    switch (use) {
    case CompDialogUse::AddShare:
    case CompDialogUse::EditShare: page = sharePage(); break;
    case CompDialogUse::AddCompetitor: page = competitorPage(competitorNames); break;
    case CompDialogUse::ResultsMonth: page = monthPage(); break;
    case CompDialogUse::Scrip: page = scripPage(); break;
    case CompDialogUse::EntryForm: page = entryFormPage(); break;
    }
    // OK is not connected straight to accept: the lambda runs usrValidate first, so a failed check
    // leaves the dialog open with focus on the box at fault. m_ok is kept only for okButton().
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    m_ok = buttons->button(QDialogButtonBox::Ok);
    connect(buttons, &QDialogButtonBox::accepted, this, [this] {
        if (usrValidate())
            accept();
    });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(page);
    layout->addWidget(buttons);
    // The dialog takes the fixed size of its page and buttons and cannot be resized.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

QWidget* TfrmCompNew::sharePage()
{
    auto* page = new QWidget(this);
    auto* form = new QFormLayout(page);
    m_shareName = lineEdit(page, "edtCompNewShare");
    m_shareName->setMaxLength(40);
    m_price = lineEdit(page, "edtCompNewPrice");
    form->addRow(QStringLiteral("Share Name"), m_shareName);
    form->addRow(QStringLiteral("Starting Price (p)"), m_price);
    return page;
}

QWidget* TfrmCompNew::competitorPage(const QStringList& names)
{
    auto* page = new QWidget(this);
    auto* form = new QFormLayout(page);
    m_competitor = new QComboBox(page);
    m_competitor->setObjectName(QStringLiteral("comboCompNewMem"));
    m_competitor->addItems(names);
    // No member starts selected, so usrValidate's index check makes the user pick one; the filter
    // installed next opens the list as soon as a key is typed.
    m_competitor->setCurrentIndex(-1);
    m_competitor->installEventFilter(this);
    form->addRow(QStringLiteral("Competitor Name"), m_competitor);
    return page;
}

QWidget* TfrmCompNew::monthPage()
{
    auto* page = new QWidget(this);
    auto* form = new QFormLayout(page);
    m_month = new QComboBox(page);
    m_month->setObjectName(QStringLiteral("comboCompMonth"));
    // Index i of this list stands for month i + 1, as askResultsMonth maps it both ways.
    m_month->addItems(usrMonthNames());
    form->addRow(QStringLiteral("Month"), m_month);
    return page;
}

QWidget* TfrmCompNew::scripPage()
{
    auto* page = new QWidget(this);
    auto* layout = new QVBoxLayout(page);
    m_scripText = new QLabel(page);
    // Reads as "Receive N new shares in place of M old shares."; both counts are parsed and
    // range-checked in usrValidate.
    m_newShares = lineEdit(page, "edt1");
    m_oldShares = lineEdit(page, "edt2");
    auto* form = new QFormLayout;
    auto* receive = new QHBoxLayout;
    receive->addWidget(m_newShares);
    receive->addWidget(new QLabel(QStringLiteral("new shares"), page));
    auto* inPlaceOf = new QHBoxLayout;
    inPlaceOf->addWidget(m_oldShares);
    inPlaceOf->addWidget(new QLabel(QStringLiteral("old shares."), page));
    form->addRow(QStringLiteral("Receive"), receive);
    form->addRow(QStringLiteral("In place of"), inPlaceOf);
    layout->addWidget(m_scripText);
    layout->addLayout(form);
    return page;
}

QWidget* TfrmCompNew::entryFormPage()
{
    auto* page = new QWidget(this);
    auto* form = new QFormLayout(page);
    m_entries = new QSpinBox(page);
    m_entries->setObjectName(QStringLiteral("edtNumEntries"));
    // From 1 to 10 entry lines, starting at the maximum of 10.
    m_entries->setRange(1, 10);
    m_entries->setValue(10);
    m_fee = lineEdit(page, "edtEntryFee");
    m_closingDate = new DateBox(page);
    m_closingDate->setObjectName(QStringLiteral("edtClosingDate"));
    // The closing date starts empty; askEntryForm returns an empty string while it stays so.
    m_closingDate->setValue(QDate());
    form->addRow(QStringLiteral("Max. Number Of Entries"), m_entries);
    form->addRow(QStringLiteral("Entry Fee"), m_fee);
    form->addRow(QStringLiteral("Closing Date"), m_closingDate);
    return page;
}

// The first key pressed on the members' list opens it.
bool TfrmCompNew::eventFilter(QObject* watched, QEvent* event)
{
    // Only while the popup is closed, and only for a key that produces text other than Escape or
    // Tab: the popup opens and the key is consumed by returning true, so the combo does not act on
    // it as well. Tab and Escape keep their usual focus and close behaviour.
    if (watched == m_competitor && event->type() == QEvent::KeyPress && !m_competitor->view()->isVisible()) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (!key->text().isEmpty() && key->key() != Qt::Key_Escape && key->key() != Qt::Key_Tab) {
            m_competitor->showPopup();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// Shows the label and message, moves focus to the box when one is given, and always returns false
// so usrValidate can return its result directly.
bool TfrmCompNew::invalid(const QString& label, const QString& message, QWidget* box)
{
    usrShowInfo(QStringLiteral("Invalid value for ") + label + pell::kLineBreak + message);
    if (box)
        box->setFocus();
    return false;
}

bool TfrmCompNew::usrValidate()
{
    switch (m_use) {
    case CompDialogUse::AddCompetitor:
        if (m_competitor->currentIndex() < 0)
            return invalid(QStringLiteral("Competitor name"), QStringLiteral("Select competitor's name."), m_competitor);
        return true;
    case CompDialogUse::AddShare:
    case CompDialogUse::EditShare: {
        // Trimmed, so a name of only blanks is refused; askShare hands back the same trimmed text.
        if (m_shareName->text().trimmed().isEmpty())
            return invalid(QStringLiteral("Share name"), QStringLiteral("Enter a share name."), m_shareName);
        const std::optional<double> price = usrTextToFloat(m_price->text());
        if (!price)
            return invalid(QStringLiteral("Starting price"), QStringLiteral("Enter a number."), m_price);
        // The start number divides £1000 by the price: a price that is, or
        // rounds to, nothing or less buys no number at all.
        if (!(round2(*price) > 0))
            return invalid(QStringLiteral("Starting price"), QStringLiteral("Enter a price greater than 0."), m_price);
        // The unrounded parsed number is what askShare returns, not the box's text.
        m_priceValue = *price;
        return true;
    }
    case CompDialogUse::Scrip: {
        const std::optional<qint64> newShares = usrTextToInteger(m_newShares->text());
        const std::optional<qint64> oldShares = usrTextToInteger(m_oldShares->text());
        // When either count is not a number, focus goes to new shares if it failed, otherwise to
        // old shares.
        if (!newShares || !oldShares)
            return invalid(QStringLiteral("scrip adjustment"), QStringLiteral("Enter a number."),
                           newShares ? m_oldShares : m_newShares);
        if (*newShares <= 0 || *oldShares <= 0)
            return invalid(QStringLiteral("scrip adjustment"), QStringLiteral("Zeros or negative values are not valid."),
                           *newShares <= 0 ? m_newShares : m_oldShares);
        // The counts are handed back as int, so anything above 2147483647 is refused with the same
        // message as text, e.g. 3000000000 in either box.
        if (*newShares > std::numeric_limits<int>::max() || *oldShares > std::numeric_limits<int>::max())
            return invalid(QStringLiteral("scrip adjustment"), QStringLiteral("Enter a number."),
                           *newShares > std::numeric_limits<int>::max() ? m_newShares : m_oldShares);
        m_newValue = int(*newShares);
        m_oldValue = int(*oldShares);
        return true;
    }
    case CompDialogUse::ResultsMonth:
        if (m_month->currentIndex() < 0)
            return invalid(QStringLiteral("Report month"), QStringLiteral("Select a month."), m_month);
        return true;
    case CompDialogUse::EntryForm:
        // A closing date typed that is no date is told about (the box keeps
        // it), never printed as none.
        return m_closingDate->takeText();
    }
    // Reached only with a use outside the enum.
    return true;
}

bool TfrmCompNew::askShare(QWidget* parent, bool editing, QString& name, double& startPricePence)
{
    // When editing, the boxes start with the current name and the price formatted with the pattern
    // "0.00".
    TfrmCompNew dialog(editing ? CompDialogUse::EditShare : CompDialogUse::AddShare, parent);
    if (editing) {
        dialog.m_shareName->setText(name);
        dialog.m_price->setText(pell::usrFormatFloat(u"0.00", startPricePence));
    }
    if (dialog.exec() != QDialog::Accepted)
        return false;
    // Both answers are exactly what usrValidate checked at OK.
    name = dialog.m_shareName->text().trimmed();
    startPricePence = dialog.m_priceValue;
    return true;
}

bool TfrmCompNew::askCompetitor(QWidget* parent, const QStringList& members, QString& competitorName)
{
    TfrmCompNew dialog(CompDialogUse::AddCompetitor, parent, members);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    // An item is always selected here, as usrValidate refused index -1.
    competitorName = dialog.m_competitor->currentText();
    return true;
}

bool TfrmCompNew::askScrip(QWidget* parent, const QString& shareName, int& newShares, int& oldShares)
{
    TfrmCompNew dialog(CompDialogUse::Scrip, parent);
    // The share's name goes into the caption above the two count boxes.
    dialog.m_scripText->setText(QStringLiteral("Adjust '%1' for scrip :").arg(shareName));
    if (dialog.exec() != QDialog::Accepted)
        return false;
    newShares = dialog.m_newValue;
    oldShares = dialog.m_oldValue;
    return true;
}

bool TfrmCompNew::askResultsMonth(QWidget* parent, int& month)
{
    TfrmCompNew dialog(CompDialogUse::ResultsMonth, parent);
    // month is 1-based: month 3 selects index 2, and the chosen index is turned back by adding
    // one.
    dialog.m_month->setCurrentIndex(month - 1);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    month = dialog.m_month->currentIndex() + 1;
    return true;
}

bool TfrmCompNew::askEntryForm(QWidget* parent, int& entryLines, QString& fee, QString& closingDate)
{
    TfrmCompNew dialog(CompDialogUse::EntryForm, parent);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    entryLines = dialog.m_entries->value();
    // The fee is returned as typed; usrValidate does not check it.
    fee = dialog.m_fee->text();
    const QDate date = dialog.m_closingDate->value();
    // A valid date is formatted with the pattern "dd/mm/yyyy"; no date gives an empty string.
    closingDate = date.isValid() ? pell::usrFormatDate(u"dd/mm/yyyy", date) : QString();
    return true;
}
