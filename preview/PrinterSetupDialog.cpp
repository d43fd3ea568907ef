/*
 * Builds the printer set-up dialog from a PrinterChoice and reads a new choice back from its
 * controls. The constructor fills the printer list from the system and picks the remembered
 * printer or the system default, then lets listPapers fill the paper list for that printer.
 * Changing the printer refills the papers while trying to keep the paper already shown. choice()
 * reads the three controls back, taking printer and paper from each item's data (the bare name or
 * page-size key) rather than from the text shown.
 */
#include "PrinterSetupDialog.h"

#include "ProgramPrinter.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPageSize>
#include <QPrinterInfo>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

PrinterSetupDialog::PrinterSetupDialog(const PrinterChoice& choice, QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("PrinterSetupDialog"));
    setWindowTitle(QStringLiteral("Printer Setup"));

    cboPrinter = new QComboBox(this);
    cboPrinter->setObjectName(QStringLiteral("cboPrinter"));
    const QStringList printers = QPrinterInfo::availablePrinterNames();
    const QString systemDefault = QPrinterInfo::defaultPrinterName();
    for (const QString& name : printers)
        cboPrinter->addItem(name == systemDefault ? name + QStringLiteral(" (default)") : name, name);
    if (printers.isEmpty()) {
        // Still a choice of paper and orientation for when one is installed.
        cboPrinter->addItem(QStringLiteral("No printer installed"), QString());
        // The placeholder's data is an empty string, so choice() then reports no printer and
        // listPapers offers the fixed list of common sizes.
        cboPrinter->setEnabled(false);
    }
    // A remembered printer that has gone leaves the system's default chosen.
    int printerRow = cboPrinter->findData(choice.printerName);
    if (printerRow < 0)
        printerRow = std::max(0, cboPrinter->findData(systemDefault));
    cboPrinter->setCurrentIndex(printerRow);

    cboPaper = new QComboBox(this);
    cboPaper->setObjectName(QStringLiteral("cboPaper"));
    // listPapers reads cboPrinter's current data, so the printer row must already be set before
    // this call.
    listPapers(choice.paper);
    connect(cboPrinter, &QComboBox::currentIndexChanged, this,
            [this] { listPapers(cboPaper->currentData().toString()); });

    auto* orientationBox = new QGroupBox(QStringLiteral("Orientation"), this);
    auto* portrait = new QRadioButton(QStringLiteral("P&ortrait"), orientationBox);
    portrait->setObjectName(QStringLiteral("rbPortrait"));
    auto* landscape = new QRadioButton(QStringLiteral("&Landscape"), orientationBox);
    landscape->setObjectName(QStringLiteral("rbLandscape"));
    m_orientation = new QButtonGroup(this);
    m_orientation->addButton(portrait, PrinterChoice::kPortrait);
    m_orientation->addButton(landscape, PrinterChoice::kLandscape);
    (choice.orientation == PrinterChoice::kLandscape ? landscape : portrait)->setChecked(true);
    auto* orientationLayout = new QHBoxLayout(orientationBox);
    orientationLayout->addWidget(portrait);
    orientationLayout->addWidget(landscape);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("OK"));
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Cancel"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("&Printer:"), cboPrinter);
    form->addRow(QStringLiteral("Paper &size:"), cboPaper);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(orientationBox);
    layout->addWidget(buttons);
}

void PrinterSetupDialog::listPapers(const QString& selectedPaper)
{
    const QString printer = cboPrinter->currentData().toString();
    // Clearing resets the current row, which is why the paper to keep arrives as an argument
    // captured before this call.
    cboPaper->clear();
    for (const auto& [key, name] : pell::report::paperSizesOf(printer))
        cboPaper->addItem(name, key);
    // Fallbacks in order: the requested paper, the printer's own default size, A4, then the first
    // row. For example, a remembered Legal on a printer without Legal shows that printer's
    // default.
    int row = cboPaper->findData(selectedPaper);
    if (row < 0 && !printer.isEmpty())
        row = cboPaper->findData(QPrinterInfo::printerInfo(printer).defaultPageSize().key());
    if (row < 0)
        row = cboPaper->findData(QPageSize::key(QPageSize::A4));
    cboPaper->setCurrentIndex(std::max(0, row));
}

PrinterChoice PrinterSetupDialog::choice() const
{
    PrinterChoice choice;
    choice.printerName = cboPrinter->currentData().toString();
    choice.paper = cboPaper->currentData().toString();
    // Any checked id other than the landscape one reads as portrait.
    choice.orientation = m_orientation->checkedId() == PrinterChoice::kLandscape ? PrinterChoice::kLandscape
                                                                                   : PrinterChoice::kPortrait;
    return choice;
}
