/*
 * Gathers the print choices into a PrintFormsChoice and hands them with the report year to
 * PrintForms, which calls back into showSummary through the hook set in the constructor. The
 * members model keeps each member's id under kMemberIdRole in column 0, and refreshMembers reads
 * the members again whenever the page is shown and before every preview or print, keeping the
 * current member by id. A double click writes the member's taper write-up and passes the file to
 * openWithShell.
 */
#include "PrintFormsPage.h"

#include "ErrorLog.h"
#include "Messenger.h"
#include "OfficialPage.h"
#include "PellError.h"
#include "PreviewServices.h"
#include "PreviewWindow.h"
#include "PrintOutput.h"
#include "ProgramPrinter.h"
#include "TaperWriteUpFile.h"
#include "TaxEnvironment.h"
#include "TaxMainSession.h"
#include "TaxSummaryReports.h"
#include "Texts.h"

#include <QCheckBox>
#include "DateBox.h"
#include <QDateTime>
#include <QDesktopServices>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QUrl>
#include <QVBoxLayout>

namespace {

// The member id rides on the name item in column 0; currentMemberId always reads it from there,
// whichever cell is current.
constexpr int kMemberIdRole = Qt::UserRole + 1;

QRadioButton* radio(const QString& caption, const QString& name, QWidget* parent)
{
    auto* button = new QRadioButton(caption, parent);
    button->setObjectName(name);
    return button;
}

}  // namespace

PrintFormsPage::PrintFormsPage(TaxMainSession& session, const OfficialPage& official, const QString& programFolder,
                               QWidget* parent)
    : QWidget(parent),
      m_session(session),
      m_official(official),
      m_printForms(std::make_unique<PrintForms>(session, programFolder))
{
    setObjectName(QStringLiteral("PrintFormsPage"));
    // PrintForms is owned by this page through m_printForms, so the hook holding this is destroyed
    // with the page.
    m_printForms->showSummary = [this](const TaxSummaryData& data, bool preview) { showSummary(data, preview); };
    // The default opener hands the file to the desktop; the public member can be replaced.
    openWithShell = [](const QString& path) { QDesktopServices::openUrl(QUrl::fromLocalFile(path)); };

    auto* layout = new QVBoxLayout(this);
    auto* dateRow = new QHBoxLayout;
    m_formDate = new DateBox(QDate::currentDate(), this);
    m_formDate->setObjectName(QStringLiteral("edtFormDate"));
    m_formDate->setEmptyAllowed(false);
    dateRow->addWidget(new QLabel(QStringLiteral("Form Date"), this));
    dateRow->addWidget(m_formDate);
    dateRow->addStretch();
    layout->addLayout(dateRow);

    auto* columns = new QHBoxLayout;
    auto* members = new QGroupBox(QStringLiteral("Print Members"), this);
    auto* membersLayout = new QVBoxLayout(members);
    m_grid = new QTableView(members);
    m_grid->setObjectName(QStringLiteral("gridMembers"));
    // The grid is the model's parent, so the model is deleted with the grid.
    m_members = new QStandardItemModel(0, 2, m_grid);
    m_members->setHorizontalHeaderLabels({QStringLiteral("Member"), QStringLiteral("%")});
    m_grid->setModel(m_members);
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grid->verticalHeader()->hide();
    m_grid->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    membersLayout->addWidget(m_grid);
    m_allMembers = radio(QStringLiteral("All Members"), QStringLiteral("rbAllMembers"), members);
    m_selectedMember = radio(QStringLiteral("Selected Member"), QStringLiteral("rbSelectedMember"), members);
    // The page starts on Selected Member, Page One and CGT totals on.
    m_selectedMember->setChecked(true);
    membersLayout->addWidget(m_allMembers);
    membersLayout->addWidget(m_selectedMember);
    columns->addWidget(members, 2);

    auto* pages = new QGroupBox(QStringLiteral("Tax Form Pages"), this);
    auto* pagesLayout = new QVBoxLayout(pages);
    m_pageOne = radio(QStringLiteral("Page One"), QStringLiteral("rbPageOne"), pages);
    m_pageTwo = radio(QStringLiteral("Page Two"), QStringLiteral("rbPageTwo"), pages);
    m_summary = radio(QStringLiteral("Summary"), QStringLiteral("rbSummary"), pages);
    m_summarySlips = radio(QStringLiteral("Summary Slips"), QStringLiteral("rbSummarySlips"), pages);
    m_pageOne->setChecked(true);
    m_cgtTotals = new QCheckBox(QStringLiteral("Print CGT Totals"), pages);
    m_cgtTotals->setObjectName(QStringLiteral("chkCGTotals"));
    m_cgtTotals->setChecked(true);
    for (QWidget* w : std::initializer_list<QWidget*>{m_pageOne, m_pageTwo, m_summary, m_summarySlips, m_cgtTotals})
        pagesLayout->addWidget(w);
    pagesLayout->addStretch();
    auto* preview = new QPushButton(QStringLiteral("Preview"), pages);
    auto* print = new QPushButton(QStringLiteral("Print    "), pages);
    preview->setObjectName(QStringLiteral("btnPreview"));
    print->setObjectName(QStringLiteral("btnPrint"));
    pagesLayout->addWidget(preview);
    pagesLayout->addWidget(print);
    columns->addWidget(pages, 1);
    layout->addLayout(columns, 1);

    connect(preview, &QPushButton::clicked, this, &PrintFormsPage::btnPreviewClick);
    connect(print, &QPushButton::clicked, this, &PrintFormsPage::btnPrintClick);
    connect(m_grid, &QTableView::doubleClicked, this, &PrintFormsPage::gridMembersDblClick);
}

PrintFormsPage::~PrintFormsPage() = default;

void PrintFormsPage::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Reading on every show makes changes from other pages appear here.
    refreshMembers();
}

void PrintFormsPage::refreshMembers()
{
    // The current member is remembered by id, so he stays current even if his row moves; if he is
    // gone, row 0 becomes current.
    const std::optional<qint64> current = currentMemberId();
    // Rows are cleared first, so a failed read leaves the grid empty.
    m_members->removeRows(0, m_members->rowCount());
    std::vector<PrintMember> members;
    try {
        members = usrReadPrintMembers(m_session.database(), m_session.applied());
    } catch (const PellError& e) {
        usrShowWarning(QStringLiteral("Error calculating member shares - ") + pell::kLineBreak + e.message());
        usrWriteToLog(QStringLiteral("tblMembersPrintCalcFields: ") + e.message());
    }
    int currentRow = 0;
    for (const PrintMember& member : members) {
        auto* name = new QStandardItem(member.surname + QStringLiteral(", ") + member.firstName);
        name->setData(member.id, kMemberIdRole);
        // Two decimals, e.g. 12.5 shows as "12.50".
        auto* percent = new QStandardItem(QString::number(member.percent, 'f', 2));
        percent->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        // The row count before the append is the index the new row will take.
        if (current && *current == member.id)
            currentRow = m_members->rowCount();
        m_members->appendRow({name, percent});
    }
    // With no members nothing is made current, and currentMemberId then gives no id.
    if (m_members->rowCount() > 0)
        m_grid->setCurrentIndex(m_members->index(currentRow, 0));
}

std::optional<qint64> PrintFormsPage::currentMemberId() const
{
    const QModelIndex index = m_grid->currentIndex();
    if (!index.isValid())
        return std::nullopt;
    // Reading column 0 of the current row still gives the id when the percent cell is the current
    // one.
    return m_members->index(index.row(), 0).data(kMemberIdRole).toLongLong();
}

void PrintFormsPage::btnPreviewClick()
{
    printForms(true);
}

void PrintFormsPage::btnPrintClick()
{
    printForms(false);
}

void PrintFormsPage::printForms(bool preview)
{
    // Reading again first makes the print use the members as they are now, with the current member
    // kept by id.
    refreshMembers();
    PrintFormsChoice choice;
    // The four page buttons are exclusive; when none of the first three is checked, Summary Slips
    // is taken.
    if (m_pageOne->isChecked())
        choice.page = TaxFormPage::PageOne;
    else if (m_pageTwo->isChecked())
        choice.page = TaxFormPage::PageTwo;
    else if (m_summary->isChecked())
        choice.page = TaxFormPage::Summary;
    else
        choice.page = TaxFormPage::SummarySlips;
    choice.preview = preview;
    choice.totals = m_cgtTotals->isChecked();
    // With All Members checked, selectedMemberId is left empty.
    if (m_selectedMember->isChecked()) {
        choice.selectedMemberId = currentMemberId();
        // "Selected Member" with nobody in the grid has nobody to print.
        if (!choice.selectedMemberId)
            return;
    }
    // A form date that is no date is told about, never printed as another.
    if (!m_formDate->takeText())
        return;
    choice.formDate = m_formDate->date();
    // The official is read from the Official page's boxes at the moment of printing.
    const OfficialDetails official = m_official.details();
    choice.official = {official[OfficialDetail::Name],     official[OfficialDetail::Address1],
                       official[OfficialDetail::Address2], official[OfficialDetail::Address3],
                       official[OfficialDetail::PostCode], official[OfficialDetail::OfficeHeld]};
    // The report year goes with the choice; PrintForms does the work from here.
    m_printForms->acePrintForms(choice, m_session.reportYear());
}

// Laid out with the report kit and shown in the tax utility's preview, or
// sent to the printer the print dialog chooses.
void PrintFormsPage::showSummary(const TaxSummaryData& data, bool preview)
{
    // The summary is laid out with the current date and time.
    pell::report::ReportDocument document = usrLayoutTaxSummary(data, QDateTime::currentDateTime());
    if (preview) {
        PreviewSession session;
        session.settings = m_session.previewSettings();
        session.reportsFolder = taxFolders().reports;
        TfrmRBPreview::usrShowReport(std::move(document), session, PreviewProfile::taxUtility(), this);
        return;
    }
    const pell::report::PreviewServices& services = pell::report::previewServices();
    // The printer's document name is the report's title.
    const std::unique_ptr<QPrinter> printer = pell::report::makeChosenPrinter(PrinterChoice{});
    printer->setDocName(document.title);
    // Cancelling the print dialog prints nothing and is no failure.
    if (!services.choosePrinter || !services.choosePrinter(*printer, this, document.pageCount(), 0))
        return;
    pell::report::printReport(document, *printer, 0);
}

void PrintFormsPage::gridMembersDblClick()
{
    const std::optional<qint64> member = currentMemberId();
    const TaxPeriod year = m_session.reportYear();
    // Any of the three conditions failing ends the double click silently: no current member, the
    // view option off, or a year without taper relief.
    if (!member || !m_session.options().viewTaperRelief || !usrTaperReliefApplies(year))
        return;
    try {
        // The member's share from the applied apportionment goes with the write-up into the taper
        // folder; the call returns the written file's path.
        const QString path = acmTaperRelief(m_session.database(), int(*member), year, taxFolders().taper,
                                            m_session.applied().percentOf(*member));
        // An empty openWithShell leaves the written file unopened.
        if (openWithShell)
            openWithShell(path);
    } catch (const PellError& e) {
        // A failure is shown as a warning and logged with the function's name.
        usrShowWarning(QStringLiteral("Error calculating taper relief - ") + pell::kLineBreak + e.message());
        usrWriteToLog(QStringLiteral("acmTaperRelief: ") + e.message());
    }
}
