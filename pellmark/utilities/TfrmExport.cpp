/*
 * Builds the export dialog over an ExportSession that it opens at construction. The dialog holds
 * seven list radio buttons kept in m_lists by ExportList, separator radios, quote and title check
 * boxes, and a read-only box showing the session's target file. Browse asks for a file through the
 * replaceable askFile hook, stores the answer in the session's targetFile and refreshes the box.
 * Export copies the widgets' state into the session's options with readOptions and only then runs
 * the session, so the session exports with what is on screen at that click. Close only accepts the
 * dialog.
 */
#include "TfrmExport.h"

#include <QCheckBox>
#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Returns the path picked in a save dialog that starts at startFolder, or an empty string when the
// user cancels or nothing is selected. Because of the default suffix, a name typed without an
// extension gets ".csv".
QString askExportFile(QWidget* parent, const QString& startFolder)
{
    QFileDialog dialog(parent, QString(), startFolder);
    dialog.setNameFilters({QStringLiteral("Comma Separated Values (*.csv)"), QStringLiteral("Text Files (*.txt)")});
    dialog.setDefaultSuffix(QStringLiteral("csv"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    // The overwrite question is the Export button's own.
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().first();
}

}  // namespace

TfrmExport::TfrmExport(ClubDatabase& database, QWidget* parent) : QDialog(parent), m_session(database)
{
    setWindowTitle(QStringLiteral("Export"));
    setObjectName(QStringLiteral("frmExport"));
    m_session.open();
    // The default Browse hook is a save dialog parented to this window. browse() reads askFile on
    // each click, so a test may assign its own function after construction.
    askFile = [this](const QString& startFolder) { return askExportFile(this, startFolder); };

    auto* layout = new QVBoxLayout(this);
    auto* data = new QGroupBox(QStringLiteral("Data Options"), this);
    auto* dataGrid = new QGridLayout(data);
    // One row per exportable list: its ExportList key, object name, caption and grid cell. Members
    // go in column 0, assets in column 1 and ledgers in column 2.
    const struct {
        ExportList list;
        const char* name;
        const char* caption;
        int row, column;
    } lists[] = {
        {ExportList::MembersCurrent, "radioMembersCurrent", "Current Members", 0, 0},
        {ExportList::MembersAll, "radioMembersAll", "All Members", 1, 0},
        {ExportList::AssetsCurrent, "radioAssetsCurrent", "Current Assets", 0, 1},
        {ExportList::AssetsAll, "radioAssetsAll", "All Assets", 1, 1},
        {ExportList::AssetTransactions, "radioAssetTransactions", "Asset Transactions", 2, 1},
        {ExportList::DealingLedger, "radioDealingLedger", "Dealing Ledger", 0, 2},
        {ExportList::AdminLedger, "radioAdminLedger", "Admin Ledger", 1, 2},
    };
    // All seven radios share the group box as parent, so Qt's auto-exclusivity lets only one be
    // checked at a time. m_lists maps each list back to its button for readOptions.
    for (const auto& l : lists) {
        auto* radio = new QRadioButton(QString::fromLatin1(l.caption), data);
        radio->setObjectName(QString::fromLatin1(l.name));
        dataGrid->addWidget(radio, l.row, l.column);
        m_lists[l.list] = radio;
    }
    // Current Members is the list chosen when the dialog opens.
    m_lists[ExportList::MembersCurrent]->setChecked(true);
    layout->addWidget(data);

    auto* format = new QGroupBox(QStringLiteral("Format Options"), this);
    auto* formatGrid = new QGridLayout(format);
    m_comma = new QRadioButton(QStringLiteral("Comma Separator"), format);
    m_comma->setObjectName(QStringLiteral("radioComma"));
    m_comma->setChecked(true);
    m_tab = new QRadioButton(QStringLiteral("Tab Separator"), format);
    m_tab->setObjectName(QStringLiteral("radioTab"));
    m_quote = new QCheckBox(QStringLiteral("Quote exported values"), format);
    m_quote->setObjectName(QStringLiteral("chkQuoteValues"));
    m_quote->setChecked(true);
    m_titles = new QCheckBox(QStringLiteral("Use first line for column title"), format);
    m_titles->setObjectName(QStringLiteral("chkFirstLineColumnTitle"));
    m_titles->setChecked(true);
    formatGrid->addWidget(m_comma, 0, 0);
    formatGrid->addWidget(m_tab, 1, 0);
    formatGrid->addWidget(m_quote, 0, 1);
    formatGrid->addWidget(m_titles, 1, 1);
    layout->addWidget(format);

    auto* file = new QGroupBox(QStringLiteral("Export File"), this);
    auto* fileRow = new QHBoxLayout(file);
    // The box starts with the session's target file; showTargetFile then sets the tooltip, cursor
    // and width from the same value.
    m_file = new QLineEdit(m_session.targetFile, file);
    m_file->setObjectName(QStringLiteral("edtFile"));
    m_file->setReadOnly(true);
    showTargetFile();
    auto* browseButton = new QPushButton(QStringLiteral("Browse"), file);
    browseButton->setObjectName(QStringLiteral("btnBrowse"));
    fileRow->addWidget(m_file, 1);
    fileRow->addWidget(browseButton);
    layout->addWidget(file);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    auto* exportButton = new QPushButton(QStringLiteral("Export"), this);
    exportButton->setObjectName(QStringLiteral("btnExport"));
    exportButton->setDefault(true);
    auto* closeButton = new QPushButton(QStringLiteral("Close"), this);
    closeButton->setObjectName(QStringLiteral("btnClose"));
    buttons->addWidget(exportButton);
    buttons->addWidget(closeButton);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);  // a fixed dialog border

    connect(browseButton, &QPushButton::clicked, this, &TfrmExport::browse);
    connect(exportButton, &QPushButton::clicked, this, &TfrmExport::exportData);
    // Close just accepts the dialog; nothing is exported unless Export was clicked.
    connect(closeButton, &QPushButton::clicked, this, &QDialog::accept);
}

void TfrmExport::readOptions()
{
    // Takes the key of the checked radio. The group is exclusive, so at most one matches; if none
    // were checked, the session keeps the list it already had.
    for (const auto& [list, radio] : m_lists)
        if (radio->isChecked())
            m_session.options.list = list;
    // Tab when the tab radio is checked, otherwise comma. The two radios share the format box, so
    // one excludes the other.
    m_session.options.separator = m_tab->isChecked() ? QLatin1Char('\t') : QLatin1Char(',');
    m_session.options.quoteValues = m_quote->isChecked();
    m_session.options.titleLine = m_titles->isChecked();
}

void TfrmExport::browse()
{
    // An empty answer means cancel and leaves the session's targetFile as it was.
    const QString chosen = askFile(m_session.startFolder());
    if (chosen.isEmpty())
        return;
    m_session.targetFile = chosen;
    showTargetFile();
}

void TfrmExport::showTargetFile()
{
    // The whole path stays readable: the box grows with it (to a limit, then
    // it scrolls, its start in view and the whole path in the tooltip).
    m_file->setText(m_session.targetFile);
    m_file->setToolTip(m_session.targetFile);
    // Putting the cursor at 0 keeps the start of the path visible when the box is narrower than
    // the text.
    m_file->setCursorPosition(0);
    // Asks for the text width plus 24 pixels of margin, held between 360 and 720. A path 500
    // pixels wide asks for 524, a 100-pixel path gets 360, and a 900-pixel path is capped at 720
    // and scrolls.
    const int wanted = m_file->fontMetrics().horizontalAdvance(m_session.targetFile) + 24;
    m_file->setMinimumWidth(std::clamp(wanted, 360, 720));
}

void TfrmExport::exportData()
{
    // Options are read just before the run, so the session uses the widgets' state at the moment
    // of the click rather than at construction.
    readOptions();
    m_session.run();
}
