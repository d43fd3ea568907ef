#pragma once
// The backup and restore dialog: a thin window over BackupSession, which
// holds every rule; the window shows its chosen file, step text and
// progress, and passes on Browse and the action button.

#include "BackupSession.h"

#include <QDialog>
#include <functional>

class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;

class TfrmBackUp : public QDialog {
    Q_OBJECT
public:
    TfrmBackUp(ClubDatabase& database, BackupMode mode, QWidget* parent = nullptr);

    // Opens the session (staging folder, tax utility check, chosen file);
    // false when the dialog cannot be used.
    bool usrInitialise();
    BackupSession& session() { return m_session; }
    // The file dialog behind Browse: start folder and proposed name in, the
    // chosen path out (empty when cancelled). Replaced in tests.
    void setFileAsker(std::function<QString(const QString&, const QString&)> asker) { m_askFile = std::move(asker); }

private:
    void browse();
    void action();
    void showState();

    BackupSession m_session;
    std::function<QString(const QString&, const QString&)> m_askFile;
    QLabel* m_message = nullptr;
    QLineEdit* m_file = nullptr;
    QPushButton* m_browse = nullptr;
    QLabel* m_progressText = nullptr;
    QProgressBar* m_progress = nullptr;
    QPushButton* m_action = nullptr;
    QPushButton* m_close = nullptr;
};
