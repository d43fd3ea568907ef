#pragma once
// The text window: a block of read-only lines on pale yellow.
//
//   Reading       436 x 303: the lines with both scroll bars, and
//                 "Save &As", "&Print", "&Close" (the date-format advice)
//   the summaries 364 x 150: the lines, the check box "Update Accounting
//                 Ledgers?" and "OK" (allocation and repayment summaries)
//
// The result is the state of the check box, which starts ticked, however the
// window is closed: the callers of a summary post their ledger entries only
// when it is still ticked.
//
// usrShow() runs it modally (usrShowText reaches it through the program's
// Messenger); tests call usrPrepare() and close it themselves.

#include "Messenger.h"

#include <QDialog>
#include <QStringList>

class QCheckBox;
class QPlainTextEdit;
class QPushButton;

class TfrmShowMemo : public QDialog {
    Q_OBJECT
public:
    explicit TfrmShowMemo(QWidget* parent = nullptr);

    // Shows the lines modally and returns the check box's state.
    bool usrShow(TextWindowKind kind, const QStringList& lines, const QString& title);

    // Sets the window up for a kind without showing it. Kinds other than the
    // two summaries get the reading page.
    void usrPrepare(TextWindowKind kind, const QStringList& lines, const QString& title);

    bool usrUpdateLedgers() const;

    // Writes the lines to a plain text file, replacing one of that name.
    // Raises PellError when the file cannot be written.
    void usrSaveLines(const QString& path) const;

    // "Save &As": asks for a file, starting in the home folder, and saves.
    void usrSaveAs();
    // "&Print": asks "Print to default printer ?" and prints on Yes.
    void usrPrint();

    QPlainTextEdit* memo() const { return m_memo; }
    QCheckBox* updateLedgersBox() const { return m_updateLedgers; }
    QPushButton* okButton() const { return m_ok; }
    QPushButton* saveAsButton() const { return m_saveAs; }
    QPushButton* printButton() const { return m_print; }
    QPushButton* closeButton() const { return m_close; }

private:
    QPlainTextEdit* m_memo = nullptr;
    QWidget* m_readingBar = nullptr;
    QWidget* m_summaryBar = nullptr;
    QCheckBox* m_updateLedgers = nullptr;
    QPushButton* m_ok = nullptr;
    QPushButton* m_saveAs = nullptr;
    QPushButton* m_print = nullptr;
    QPushButton* m_close = nullptr;
    QStringList m_lines;
};
