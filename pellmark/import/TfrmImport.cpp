/*
 * Builds the import dialog as a view over an OldClubImportSession. The constructor lays out the
 * folder row, the table list, a hidden report, the problem text, a status box and the buttons. It
 * then gives the session three progress callbacks that set the status label and bar and let the
 * window repaint. Browse gets a folder from the replaceable asker, passes it to the session and
 * redraws the list. Import disables the buttons, runs the session and, if the run succeeds, puts
 * the report in place of the list. showState runs after each action and takes the folder text and
 * every button's enabled state from the session.
 */
#include "TfrmImport.h"

#include <QCoreApplication>
#include <QFileDialog>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScreen>
#include <QScrollBar>
#include <QProgressBar>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Column indexes of the table list. ColumnCount comes last, so it is also the number of columns
// given to QTableWidget.
enum Column { TableColumn, FileColumn, RecordsColumn, StatusColumn, ColumnCount };

// Makes a cell without Qt::ItemIsEditable, so it cannot be edited even apart from the table's
// NoEditTriggers. The table owns the item once setItem takes it.
QTableWidgetItem* cell(const QString& text, Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter)
{
    auto* item = new QTableWidgetItem(text);
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    item->setTextAlignment(alignment);
    return item;
}

}  // namespace

TfrmImport::TfrmImport(ClubDatabase& database, QWidget* parent) : QDialog(parent), m_session(database)
{
    setWindowTitle(QStringLiteral("Import Old Club Data"));
    auto* layout = new QVBoxLayout(this);

    auto* message = new QLabel(QStringLiteral("Please choose the folder that holds the old club's tables"), this);
    message->setObjectName(QStringLiteral("lblMessage"));
    QFont bold = message->font();
    bold.setBold(true);
    message->setFont(bold);
    layout->addWidget(message);

    auto* folderRow = new QHBoxLayout;
    m_folder = new QLineEdit(this);
    m_folder->setObjectName(QStringLiteral("edtFolder"));
    m_folder->setReadOnly(true);
    m_folder->setMinimumWidth(360);
    m_browse = new QPushButton(QStringLiteral("Browse"), this);
    m_browse->setObjectName(QStringLiteral("btnBrowse"));
    folderRow->addWidget(m_folder, 1);
    folderRow->addWidget(m_browse);
    layout->addLayout(folderRow);

    m_tables = new QTableWidget(0, ColumnCount, this);
    m_tables->setObjectName(QStringLiteral("tblTables"));
    m_tables->setHorizontalHeaderLabels(
        {QStringLiteral("Table"), QStringLiteral("File"), QStringLiteral("Records"), QStringLiteral("Status")});
    m_tables->verticalHeader()->hide();
    // Compact rows, so the twelve tables show without scrolling.
    m_tables->verticalHeader()->setDefaultSectionSize(m_tables->fontMetrics().height() + 6);
    m_tables->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_tables->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_tables->horizontalHeader()->setStretchLastSection(true);
    // Room for twelve rows of the compact height set above, plus 32 pixels for the header and
    // frame. For example, a font height of 14 gives 12 × 20 + 32 = 272 pixels.
    m_tables->setMinimumHeight(12 * (m_tables->fontMetrics().height() + 6) + 32);
    layout->addWidget(m_tables, 1);

    m_report = new QPlainTextEdit(this);
    m_report->setObjectName(QStringLiteral("memReport"));
    m_report->setReadOnly(true);
    m_report->setLineWrapMode(QPlainTextEdit::NoWrap);
    // Stays hidden until a run succeeds, when showReport shows it in place of the table list.
    m_report->hide();
    layout->addWidget(m_report, 1);

    m_problems = new QLabel(this);
    m_problems->setObjectName(QStringLiteral("lblProblems"));
    m_problems->setWordWrap(true);
    layout->addWidget(m_problems);

    auto* status = new QGroupBox(QStringLiteral("Status"), this);
    auto* statusLayout = new QVBoxLayout(status);
    m_progressText = new QLabel(QStringLiteral("Idle"), status);
    m_progressText->setObjectName(QStringLiteral("lblProgress"));
    m_progress = new QProgressBar(status);
    m_progress->setObjectName(QStringLiteral("pbProgress"));
    m_progress->setFixedHeight(16);
    m_progress->setTextVisible(false);
    statusLayout->addWidget(m_progressText);
    statusLayout->addWidget(m_progress);
    layout->addWidget(status);

    auto* buttons = new QHBoxLayout;
    m_updateShares = new QPushButton(QStringLiteral("&Update All Shares"), this);
    m_updateShares->setObjectName(QStringLiteral("btnUpdateShares"));
    // Shown only together with the report, once an import has run.
    m_updateShares->hide();
    buttons->addWidget(m_updateShares);
    buttons->addStretch();
    m_import = new QPushButton(QStringLiteral("&Import"), this);
    m_import->setObjectName(QStringLiteral("btnImport"));
    m_close = new QPushButton(QStringLiteral("Close"), this);
    m_close->setObjectName(QStringLiteral("btnClose"));
    buttons->addWidget(m_import);
    buttons->addWidget(m_close);
    layout->addLayout(buttons);
    resize(560, 520);

    // The default asker, which setFolderAsker can replace. It returns an empty string on cancel,
    // and browse treats that as no change.
    m_askFolder = [this](const QString& startFolder) {
        return QFileDialog::getExistingDirectory(this, QStringLiteral("Folder of the old club's tables"), startFolder);
    };
    // The callbacks set the step text, the bar's maximum and the bar's value. processEvents skips
    // user input, so the window repaints during the run but clicks are not handled.
    m_session.setProgress({
        [this](const QString& text) {
            m_progressText->setText(text);
            // Let the window repaint between tables.
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        },
        [this](int maximum) { m_progress->setRange(0, maximum); },
        [this](int value) {
            m_progress->setValue(value);
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        },
    });
    connect(m_browse, &QPushButton::clicked, this, &TfrmImport::browse);
    connect(m_import, &QPushButton::clicked, this, &TfrmImport::import);
    // The button is disabled before the update so it cannot start a second one. showState enables
    // it again only if sharesUpdateEnabled still allows it.
    connect(m_updateShares, &QPushButton::clicked, this, [this] {
        m_updateShares->setEnabled(false);
        m_session.updateAllShares();
        showState();
    });
    connect(m_close, &QPushButton::clicked, this, &QDialog::reject);
    // Sets the first state from the session, before any folder has been chosen.
    showState();
}

void TfrmImport::browse()
{
    // Starts from the folder already chosen, or from the session's start folder when none has been
    // chosen yet.
    const QString start = m_session.folder().isEmpty() ? m_session.startFolder() : m_session.folder();
    const QString chosen = m_askFolder(start);
    // Empty means the dialog was cancelled: the folder, the list and the buttons stay as they
    // were.
    if (chosen.isEmpty())
        return;
    m_session.chooseFolder(chosen);
    showTables();
    showState();
}

void TfrmImport::import()
{
    // All three buttons are off during the run, so nothing can start a second run, change the
    // folder or close the dialog part way through. showState then turns Close back on and sets
    // Import and Browse from the session.
    m_import->setEnabled(false);
    m_browse->setEnabled(false);
    m_close->setEnabled(false);
    // When run returns false, the table list stays in place and only the button states are
    // refreshed.
    if (m_session.run())
        showReport();
    showState();
    // Focus goes to Close, which showState always enables again.
    m_close->setFocus();
}

void TfrmImport::showReport()
{
    m_report->setPlainText(m_session.reportLines().join(QLatin1Char('\n')));
    m_tables->hide();
    m_problems->hide();
    m_report->show();
    m_updateShares->show();
    // Wide enough for the longest line (the folders and files it names), as
    // far as the screen allows; the rest scrolls.
    const QFontMetrics metrics(m_report->font());
    // Width in pixels of the longest report line, measured in the report's own font.
    int widest = 0;
    for (const QString& line : m_session.reportLines())
        widest = std::max(widest, metrics.horizontalAdvance(line));
    const QMargins margins = layout()->contentsMargins();
    // The space around the text is the layout margins on both sides, the frame twice, the document
    // margin twice, the vertical scroll bar's width and 4 pixels spare. For example, margins 9 +
    // 9, frame 1, document margin 4 and scroll bar 16 with widest 600 give 648.
    const int chrome = margins.left() + margins.right() + 2 * m_report->frameWidth()
                       + int(2 * m_report->document()->documentMargin())
                       + m_report->verticalScrollBar()->sizeHint().width() + 4;
    int wanted = widest + chrome;
    // screen() can return null, and then no screen cap applies.
    if (const QScreen* screen = this->screen())
        wanted = std::min(wanted, screen->availableGeometry().width());
    // The dialog only ever grows here and is never made narrower.
    if (wanted > width())
        resize(wanted, height());
}

void TfrmImport::showTables()
{
    const auto& rows = m_session.rows();
    // One list row for each session row, in the session's order.
    m_tables->setRowCount(int(rows.size()));
    for (int i = 0; i < int(rows.size()); ++i) {
        const OldClubImportSession::TableRow& row = rows[size_t(i)];
        QString state = QStringLiteral("found");
        // A file that is not found shows "not there: made empty" for a table allowed to be
        // missing, and "missing" otherwise. A found file with a problem shows the problem text,
        // and any other found file shows "found".
        if (!row.found())
            state = OldClubImportSession::mayBeMissing(row.tableName) ? QStringLiteral("not there: made empty")
                                                                       : QStringLiteral("missing");
        else if (!row.problem.isEmpty())
            state = row.problem;
        m_tables->setItem(i, TableColumn, cell(row.tableName));
        m_tables->setItem(i, FileColumn, cell(row.fileName));
        m_tables->setItem(i, RecordsColumn,
                          cell(row.found() ? QString::number(row.recordCount) : QString(), Qt::AlignRight | Qt::AlignVCenter));
        m_tables->setItem(i, StatusColumn, cell(state));
    }
    m_tables->resizeColumnsToContents();
    // Columns are sized to their contents first, and then Status stretches to fill the width that
    // is left.
    m_tables->horizontalHeader()->setSectionResizeMode(StatusColumn, QHeaderView::Stretch);
    m_problems->setText(m_session.refusal());
}

void TfrmImport::showState()
{
    m_folder->setText(m_session.folder());
    m_import->setEnabled(m_session.importEnabled());
    // Browse stays enabled until an import has been done.
    m_browse->setEnabled(!m_session.imported());
    m_updateShares->setEnabled(m_session.sharesUpdateEnabled());
    m_close->setEnabled(true);
}
