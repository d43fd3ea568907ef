#pragma once
// The old club import dialog: a thin window over OldClubImportSession,
// which holds every rule. The window shows the chosen folder, the list of
// the twelve tables found there (or not), the step text and progress, and
// passes on Browse and Import.

#include "OldClubImportSession.h"

#include <QDialog>
#include <functional>

class QLabel;
class QPlainTextEdit;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QTableWidget;

class TfrmImport : public QDialog {
    Q_OBJECT
public:
    explicit TfrmImport(ClubDatabase& database, QWidget* parent = nullptr);

    OldClubImportSession& session() { return m_session; }
    // The folder dialog behind Browse: start folder in, the chosen folder
    // out (empty when cancelled). Replaced in tests.
    void setFolderAsker(std::function<QString(const QString&)> asker) { m_askFolder = std::move(asker); }

private:
    void browse();
    void import();
    void showTables();
    void showReport();
    void showState();

    OldClubImportSession m_session;
    std::function<QString(const QString&)> m_askFolder;
    QLineEdit* m_folder = nullptr;
    QPushButton* m_browse = nullptr;
    QTableWidget* m_tables = nullptr;
    QPlainTextEdit* m_report = nullptr;
    QPushButton* m_updateShares = nullptr;
    QLabel* m_problems = nullptr;
    QLabel* m_progressText = nullptr;
    QProgressBar* m_progress = nullptr;
    QPushButton* m_import = nullptr;
    QPushButton* m_close = nullptr;
};
