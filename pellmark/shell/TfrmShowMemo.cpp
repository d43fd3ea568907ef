/*
 * Builds the text window as one dialog with two button bars, only one of which is visible at a
 * time; usrPrepare picks it from the window kind. usrPrepare must run before exec: it ticks the
 * check box again, keeps the lines and sets wrapping, scroll bars, the default button and the
 * size. Save As and Print work from the kept lines, not from the memo's text, so both follow the
 * last usrPrepare.
 */
#include "TfrmShowMemo.h"

#include "Messenger.h"
#include "PellError.h"
#include "PrintLines.h"
#include "WholeFile.h"

#include <QCheckBox>
#include <QDir>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QVBoxLayout>

namespace {

const QColor kPaleYellow(255, 255, 232);

// The callers end some lines with "\r\n" to leave a blank line after them;
// on screen and in a saved file that is simply a line break.
QString joinedLines(const QStringList& lines)
{
    // "\r\n" is tried before "\r", so the pair becomes one break, not two; for example
    // {"Total\r\n", "Next"} joins to "Total\r\n\nNext" and becomes "Total\n\nNext", which keeps
    // the blank line.
    static const QRegularExpression lineBreak(QStringLiteral("\r\n|\r"));
    QString text = lines.join(QLatin1Char('\n'));
    text.replace(lineBreak, QStringLiteral("\n"));
    return text;
}

}  // namespace

TfrmShowMemo::TfrmShowMemo(QWidget* parent) : QDialog(parent)
{
    m_memo = new QPlainTextEdit(this);
    m_memo->setReadOnly(true);
    QPalette palette = m_memo->palette();
    palette.setColor(QPalette::Base, kPaleYellow);
    m_memo->setPalette(palette);
    // Tab stops fall every eight space widths of the memo's own font.
    m_memo->setTabStopDistance(8 * m_memo->fontMetrics().horizontalAdvance(QLatin1Char(' ')));

    // Reading page: the advice can be kept or printed.
    m_readingBar = new QWidget(this);
    m_saveAs = new QPushButton(QStringLiteral("Save &As"), m_readingBar);
    m_print = new QPushButton(QStringLiteral("&Print"), m_readingBar);
    m_close = new QPushButton(QStringLiteral("&Close"), m_readingBar);
    auto* reading = new QHBoxLayout(m_readingBar);
    reading->setContentsMargins(0, 0, 0, 0);
    reading->addStretch();
    reading->addWidget(m_saveAs);
    reading->addWidget(m_print);
    reading->addWidget(m_close);

    // Summary page: the question whether to post the ledger entries.
    m_summaryBar = new QWidget(this);
    m_updateLedgers = new QCheckBox(QStringLiteral("Update Accounting Ledgers?"), m_summaryBar);
    m_ok = new QPushButton(QStringLiteral("OK"), m_summaryBar);
    auto* summary = new QHBoxLayout(m_summaryBar);
    summary->setContentsMargins(0, 0, 0, 0);
    summary->addWidget(m_updateLedgers);
    summary->addStretch();
    summary->addWidget(m_ok);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_memo, 1);
    layout->addWidget(m_readingBar);
    layout->addWidget(m_summaryBar);

    // Every way out is the same: the answer is the check box, not the button.
    connect(m_close, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_saveAs, &QPushButton::clicked, this, &TfrmShowMemo::usrSaveAs);
    connect(m_print, &QPushButton::clicked, this, &TfrmShowMemo::usrPrint);
}

void TfrmShowMemo::usrPrepare(TextWindowKind kind, const QStringList& lines, const QString& title)
{
    setWindowTitle(title.isEmpty() ? QStringLiteral("Please Read Carefully") : title);
    // The box is ticked again on every call, so an answer cleared on an earlier summary does not
    // carry over to the next.
    m_updateLedgers->setChecked(true);
    m_lines = lines;
    m_memo->setPlainText(joinedLines(lines));

    const bool summary = usrIsLedgerSummary(kind);
    m_readingBar->setVisible(!summary);
    m_summaryBar->setVisible(summary);
    if (summary) {
        m_memo->setLineWrapMode(QPlainTextEdit::WidgetWidth);
        m_memo->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        m_memo->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        // Exactly one of the two buttons is the default, so Enter presses the button on the bar
        // that is shown.
        m_ok->setDefault(true);  // Enter
        m_close->setDefault(false);
        resize(364, 150);
    } else {
        m_memo->setLineWrapMode(QPlainTextEdit::NoWrap);
        m_memo->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        m_memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        m_ok->setDefault(false);
        m_close->setDefault(true);
        resize(436, 303);
    }
}

bool TfrmShowMemo::usrShow(TextWindowKind kind, const QStringList& lines, const QString& title)
{
    usrPrepare(kind, lines, title);
    exec();
    // The answer is read after exec returns, however the dialog was closed: OK, Close, Escape or
    // the title bar.
    return usrUpdateLedgers();
}

bool TfrmShowMemo::usrUpdateLedgers() const
{
    return m_updateLedgers->isChecked();
}

void TfrmShowMemo::usrSaveLines(const QString& path) const
{
    QByteArray text = joinedLines(m_lines).toUtf8();
    // A final line break ends the last line; an empty list writes an empty file.
    if (!m_lines.isEmpty())
        text += '\n';
    try {
        pell::writeWholeFile(path, text);
    } catch (const PellError& e) {
        // The error is raised again with the path added, so the message names the file that
        // failed.
        throw PellError(QStringLiteral("Cannot write \"%1\": %2").arg(path, e.message()));
    }
}

void TfrmShowMemo::usrSaveAs()
{
    QFileDialog dialog(this, QStringLiteral("Save As"), QDir::homePath(), QStringLiteral("Text files (*.txt)"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix(QStringLiteral("txt"));
    // When the dialog is cancelled or nothing is chosen, nothing is written.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    usrSaveLines(dialog.selectedFiles().constFirst());
}

void TfrmShowMemo::usrPrint()
{
    // The printer gets the lines as they were passed in, with their own line endings, not the
    // joined screen text.
    if (usrConfirmRequest(QStringLiteral("Print to default printer ?")))
        usrPrintLines(m_lines);
}
