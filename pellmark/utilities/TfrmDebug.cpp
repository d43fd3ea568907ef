/*
 * Builds the Debug Utilities window as a tab widget of eight pages and fills them with the texts
 * of DebugPages.h. The three log pages share one layout from makeLogPage, each around a LogPage
 * member that holds its file path, clear question, heading and text. The Forms and Tables pages
 * share makeListPage. fillPages reads every page at construction; after that, each page's buttons
 * reread, print, save or clear that page alone. The window deletes itself when closed.
 */
#include "TfrmDebug.h"

#include "DebugPages.h"
#include "ErrorLog.h"
#include "Messenger.h"
#include "PellError.h"
#include "PrintLines.h"
#include "ProgramSettings.h"
#include "Registry.h"
#include "Table.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// Gives a text box that does not wrap, in a fixed-pitch font; the Monospace style hint lets Qt
// choose another fixed-pitch family when Liberation Mono is missing.
QPlainTextEdit* makeText(QWidget* parent, const QString& name)
{
    auto* text = new QPlainTextEdit(parent);
    text->setObjectName(name);
    text->setLineWrapMode(QPlainTextEdit::NoWrap);
    QFont fixed(QStringLiteral("Liberation Mono"));
    fixed.setStyleHint(QFont::Monospace);
    text->setFont(fixed);
    return text;
}

QPushButton* makeButton(QWidget* parent, QHBoxLayout* row, const QString& caption, const QString& name)
{
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(name);
    row->addWidget(button);
    return button;
}

}  // namespace

TfrmDebug::TfrmDebug(FormLister forms, QWidget* parent) : QWidget(parent, Qt::Window), m_forms(std::move(forms))
{
    setObjectName(QStringLiteral("frmDebug"));
    setWindowTitle(QStringLiteral("Debug Utilities"));
    // Closing deletes the object, whether by the Close button or by the window frame, so a holder
    // must not use the pointer afterwards.
    setAttribute(Qt::WA_DeleteOnClose);
    resize(720, 520);

    auto* layout = new QVBoxLayout(this);
    m_pages = new QTabWidget(this);
    m_pages->setTabPosition(QTabWidget::South);

    auto* info = new QWidget(m_pages);
    auto* infoLayout = new QVBoxLayout(info);
    m_info = makeText(info, QStringLiteral("memInfo"));
    m_info->setReadOnly(true);
    infoLayout->addWidget(m_info);
    m_pages->addTab(info, QStringLiteral("Info"));

    m_errorLog.path = usrErrorLogPath();
    m_errorLog.clearQuestion = QStringLiteral("Clear Error/Action Log?");
    m_pages->addTab(makeLogPage(m_errorLog, QStringLiteral("ErrorLog")), QStringLiteral("Error/Action Log"));
    m_backupLog.path = usrBackupLogPath();
    m_backupLog.clearQuestion = QStringLiteral("Clear Backup/Restore Log?");
    m_pages->addTab(makeLogPage(m_backupLog, QStringLiteral("BackupLog")), QStringLiteral("Backup/Restore"));
    // The import log's path stays empty here; loadLogs sets it each time it runs.
    m_importLog.clearQuestion = QStringLiteral("Clear Import Log?");
    // The report of the last import of an old club, where the old window
    // had an empty page.
    m_pages->addTab(makeLogPage(m_importLog, QStringLiteral("ImportLog")), QStringLiteral("Import Log"));

    m_pages->addTab(makeListPage(m_formList, QStringLiteral("Forms"), QStringLiteral("Print form list?"),
                                 [this] { listForms(); }),
                    QStringLiteral("Forms"));
    m_pages->addTab(makeListPage(m_tableList, QStringLiteral("Tables"), QStringLiteral("Print table list?"),
                                 [this] { listTables(); }),
                    QStringLiteral("Tables"));

    auto* registry = new QWidget(m_pages);
    auto* registryLayout = new QVBoxLayout(registry);
    m_registry = makeText(registry, QStringLiteral("memRegistry"));
    registryLayout->addWidget(m_registry);
    auto* registryRow = new QHBoxLayout;
    connect(makeButton(registry, registryRow, QStringLiteral("&Refresh"), QStringLiteral("btnRegistryRefresh")),
            &QPushButton::clicked, this, [this] { showRegistry(true); });
    registryRow->addStretch();
    registryLayout->addLayout(registryRow);
    m_pages->addTab(registry, QStringLiteral("Registry Vars"));

    auto* ini = new QWidget(m_pages);
    auto* iniLayout = new QVBoxLayout(ini);
    m_ini = makeText(ini, QStringLiteral("memIni"));
    iniLayout->addWidget(m_ini);
    auto* iniRow = new QHBoxLayout;
    connect(makeButton(ini, iniRow, QStringLiteral("&Refresh"), QStringLiteral("btnIniRefresh")), &QPushButton::clicked,
            this, [this] { showIni(); });
    connect(makeButton(ini, iniRow, QStringLiteral("Delete Files"), QStringLiteral("btnIniDelete")),
            &QPushButton::clicked, this, [this] {
                // The question comes first; after the delete the page is reread to show what
                // remains.
                if (!usrConfirm(QStringLiteral("Delete program INI file?")))
                    return;
                iniDeleteFile();  // a failure is logged there
                showIni();
            });
    connect(makeButton(ini, iniRow, QStringLiteral("Print"), QStringLiteral("btnIniPrint")), &QPushButton::clicked,
            this, [this] { printText(QStringLiteral("Print Db Ini files?"), m_ini); });
    iniRow->addStretch();
    iniLayout->addLayout(iniRow);
    m_pages->addTab(ini, QStringLiteral("DB Ini"));

    layout->addWidget(m_pages, 1);
    auto* bottom = new QHBoxLayout;
    bottom->addStretch();
    auto* close = makeButton(this, bottom, QStringLiteral("Close"), QStringLiteral("btnClose"));
    connect(close, &QPushButton::clicked, this, &QWidget::close);
    layout->addLayout(bottom);

    fillPages();
    m_pages->setCurrentIndex(1);  // "Error/Action Log"
    close->setFocus();
}

// The lambdas capture page by reference. It is one of this window's LogPage members, and each
// connection uses this as its context, so they end with the window. Object names get the page's
// name appended, giving for example "memErrorLog" and "btnSaveErrorLog".
QWidget* TfrmDebug::makeLogPage(LogPage& page, const QString& name)
{
    auto* widget = new QWidget(m_pages);
    auto* layout = new QVBoxLayout(widget);
    page.heading = new QLabel(widget);
    page.heading->setObjectName(QStringLiteral("lbl") + name);
    page.heading->setTextInteractionFlags(Qt::TextSelectableByMouse);
    layout->addWidget(page.heading);
    page.text = makeText(widget, QStringLiteral("mem") + name);
    layout->addWidget(page.text, 1);
    auto* row = new QHBoxLayout;
    connect(makeButton(widget, row, QStringLiteral("Refresh"), QStringLiteral("btnRefresh") + name),
            &QPushButton::clicked, this, [this] { loadLogs(); });
    connect(makeButton(widget, row, QStringLiteral("Print"), QStringLiteral("btnPrint") + name), &QPushButton::clicked,
            this, [this, &page] { printText(QStringLiteral("Print log?"), page.text); });
    connect(makeButton(widget, row, QStringLiteral("Save"), QStringLiteral("btnSave") + name), &QPushButton::clicked,
            this, [this, &page] { saveLog(page, true); });
    // Clear only empties the text box after confirmation; nothing is written to the file.
    connect(makeButton(widget, row, QStringLiteral("Clear"), QStringLiteral("btnClear") + name), &QPushButton::clicked,
            this, [&page] {
                if (usrConfirm(page.clearQuestion))
                    page.text->clear();
            });
    // In the caption, && shows a single &. The handler clears the text and saves the empty text to
    // the page's file at once, with no question.
    connect(makeButton(widget, row, QStringLiteral("Clear && Save"), QStringLiteral("btnClearSave") + name),
            &QPushButton::clicked, this, [this, &page] {
                page.text->clear();
                saveLog(page, false);
            });
    row->addStretch();
    layout->addLayout(row);
    return widget;
}

// The new text box is stored through the referenced pointer, so m_formList or m_tableList is set
// once the page is made. The Clear and Print handlers capture the widget pointer by value, and Get
// List calls the caller's function.
QWidget* TfrmDebug::makeListPage(QPlainTextEdit*& text, const QString& name, const QString& printQuestion,
                                 const std::function<void()>& getList)
{
    auto* widget = new QWidget(m_pages);
    auto* layout = new QVBoxLayout(widget);
    text = makeText(widget, QStringLiteral("mem") + name);
    layout->addWidget(text, 1);
    auto* row = new QHBoxLayout;
    connect(makeButton(widget, row, QStringLiteral("Get List"), QStringLiteral("btnGetList") + name),
            &QPushButton::clicked, this, getList);
    QPlainTextEdit* shown = text;
    connect(makeButton(widget, row, QStringLiteral("Clear"), QStringLiteral("btnClear") + name), &QPushButton::clicked,
            this, [shown] { shown->clear(); });
    connect(makeButton(widget, row, QStringLiteral("Print"), QStringLiteral("btnPrint") + name), &QPushButton::clicked,
            this, [this, shown, printQuestion] { printText(printQuestion, shown); });
    row->addStretch();
    layout->addLayout(row);
    return widget;
}

void TfrmDebug::fillPages()
{
    // Every page is emptied first, so pages not reached when a step throws stay empty instead of
    // showing old text. One try covers all the steps: the first PellError stops the rest and is
    // shown as a warning.
    for (QPlainTextEdit* text : {m_info, m_errorLog.text, m_backupLog.text, m_importLog.text, m_formList,
                                 m_tableList, m_registry, m_ini})
        text->clear();
    try {
        listForms();
        listTables();
        loadLogs();
        m_info->setPlainText(usrDebugInfoLines().join(QLatin1Char('\n')));
        showRegistry(false);
        showIni();
    } catch (const PellError& e) {
        usrShowWarning(e.message());
    }
}

void TfrmDebug::loadLogs()
{
    // The error and backup logs keep fixed paths. The import report's path is fetched on each
    // load, and an empty path shows the no-import heading over an empty page.
    for (LogPage* page : {&m_errorLog, &m_backupLog}) {
        page->heading->setText(usrDebugLogHeading(page->path));
        page->text->setPlainText(usrDebugLogText(page->path));
    }
    m_importLog.path = usrDebugImportReportPath();
    if (m_importLog.path.isEmpty()) {
        m_importLog.heading->setText(usrDebugNoImportHeading());
        m_importLog.text->clear();
    } else {
        m_importLog.heading->setText(usrDebugLogHeading(m_importLog.path));
        m_importLog.text->setPlainText(usrDebugLogText(m_importLog.path));
    }
}

void TfrmDebug::saveLog(LogPage& page, bool ask)
{
    // Clear && Save passes ask as false and saves with no question. A failure is shown as a
    // warning and not raised further.
    if (ask && !usrConfirm(QStringLiteral("Save log file?")))
        return;
    try {
        usrDebugSaveLog(page.path, page.text->toPlainText());
    } catch (const PellError& e) {
        usrShowWarning(QStringLiteral("Error saving log - ") + e.message());
    }
}

// After confirmation, the text is printed split at each newline, one entry per line.
void TfrmDebug::printText(const QString& question, const QPlainTextEdit* text)
{
    if (usrConfirm(question))
        usrPrintLines(text->toPlainText().split(QLatin1Char('\n')));
}

void TfrmDebug::listForms()
{
    m_formList->setPlainText(usrDebugFormLines(m_forms()).join(QLatin1Char('\n')));
}

void TfrmDebug::listTables()
{
    // The table list is built from the same form list plus the names of the tables currently open.
    m_tableList->setPlainText(usrDebugTableLines(m_forms(), usrOpenTableNames()).join(QLatin1Char('\n')));
}

void TfrmDebug::showRegistry(bool rereadFirst)
{
    // Refresh rereads the registry with regReadAll before showing it; at construction the snapshot
    // already held is shown.
    if (rereadFirst)
        regReadAll();
    m_registry->setPlainText(usrDebugRegistryText());
}

void TfrmDebug::showIni()
{
    m_ini->setPlainText(usrDebugIniText());
}
