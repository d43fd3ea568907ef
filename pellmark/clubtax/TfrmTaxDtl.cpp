#include "clubtax/TfrmTaxDtl.h"

#include "ErrorLog.h"
#include "Messenger.h"
#include "PellError.h"
#include "Texts.h"
#include "clubtax/TaxLiabilityModel.h"
#include "clubtax/TaxLiabilityRegister.h"
#include "clubtax/TaxReport.h"
#include "clubtax/TfrmHobbDate.h"
#include "shell/GridKit.h"
#include "shell/ProgramReports.h"

#include <QHBoxLayout>
#include <QMainWindow>
#include <QStatusBar>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

TfrmTaxDtl::TfrmTaxDtl(ClubDatabase& database, QWidget* parent)
    : ChildWindow(WindowTag::TaxLiability, parent)
{
    setWindowTitle(QStringLiteral("Member Tax Liability"));
    setObjectName(QStringLiteral("frmTaxDtl"));
    m_liability = new TaxLiabilityRegister(database, this);
    m_liability->setPeriodAsker(
        [this](const QString& title, const TaxPeriod& shown) { return usrAskTaxPeriod(this, title, shown); });
    m_model = new TaxLiabilityModel(*m_liability, this);
    m_grid = usrMakeGrid(this, QStringLiteral("grdTaxDtl"), m_model);
    // The members' parts of the club's totals are worked out and stored for
    // the tax utility and the report; the window does not show them.
    for (int column = TaxLiabilityModel::kFirstHiddenColumn; column < TaxLiabilityModel::ColumnCount; ++column)
        m_grid->setColumnHidden(column, true);
    usrFitColumns(m_grid, ColumnMinimums(60));

    m_period = new QLabel(this);
    m_period->setObjectName(QStringLiteral("lblTaxPeriod"));
    m_allocation = new QLabel(this);
    m_allocation->setObjectName(QStringLiteral("lblLastAllocation"));

    m_newYear = new QPushButton(QStringLiteral("New Tax Year"), this);
    m_adjust = new QPushButton(QStringLiteral("Adjust Tax Period"), this);
    m_report = new QPushButton(QStringLiteral("Report"), this);
    m_close = new QPushButton(QStringLiteral("Close"), this);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_newYear);
    buttons->addWidget(m_adjust);
    buttons->addStretch();
    buttons->addWidget(m_report);
    buttons->addWidget(m_close);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_period);
    layout->addWidget(m_allocation);
    layout->addWidget(m_grid, 1);
    layout->addLayout(buttons);

    connect(m_liability, &TaxLiabilityRegister::changed, this, &TfrmTaxDtl::showState);
    connect(m_grid->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current) { m_liability->setCurrentRow(current.row()); });
    connect(m_newYear, &QPushButton::clicked, m_liability, &TaxLiabilityRegister::usrNewTaxYear);
    connect(m_adjust, &QPushButton::clicked, m_liability, &TaxLiabilityRegister::usrAdjustTaxPeriod);
    connect(m_report, &QPushButton::clicked, this, &TfrmTaxDtl::showReport);
    connect(m_close, &QPushButton::clicked, this, [this] { close(); });

    connect(m_liability, &TaxLiabilityRegister::statusText, this, [this](const QString& text) {
        if (auto* frame = qobject_cast<QMainWindow*>(window()))
            frame->statusBar()->showMessage(text);
    });

    m_liability->open();
    // The percentages are worked out again when the window is shown; the
    // treasurer turning to another window is not kept waiting for them.
    setRefreshOnActivation(true, false);
}

TfrmTaxDtl::~TfrmTaxDtl() = default;

void TfrmTaxDtl::usrRefresh()
{
    m_liability->usrRefresh();
}

void TfrmTaxDtl::showState()
{
    m_period->setText(m_liability->periodLabel());
    m_allocation->setText(m_liability->lastAllocationLabel());
    const int row = m_liability->currentRow();
    if (row >= 0 && m_grid->currentIndex().row() != row)
        m_grid->setCurrentIndex(m_model->index(row, TaxLiabilityModel::Surname));
}

// Read and laid out under the hourglass, then shown in the preview; a table
// that cannot be read, or a figure too wide for its column, is reported and
// logged, and no report is shown.
void TfrmTaxDtl::showReport()
{
    pell::report::ReportDocument document;
    try {
        BusyCursor busy;
        document = usrLayoutTaxReport(m_liability->reportData());
    } catch (const PellError& e) {
        const QString text = QStringLiteral("Error creating report.") + pell::kLineBreak + e.message();
        usrShowWarning(text);
        usrWriteToLog(QStringLiteral("TfrmTaxDtl.Report ") + text);
        return;
    }
    usrShowProgramReport(std::move(document), this);
}
