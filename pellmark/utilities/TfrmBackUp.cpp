/*
 * Builds the backup or restore dialog and passes its buttons on to a BackupSession, which holds
 * the state. The constructor lays out the widgets, installs the file dialog as the default file
 * asker and gives the session three progress callbacks. After usrInitialise opens the session,
 * showState copies the shown file and the enabled state of the three buttons from the session. It
 * runs again whenever Browse yields a file or the action has finished. The action runs
 * synchronously, and the progress callbacks keep the window painted while it does.
 */
#include "TfrmBackUp.h"

#include <QCoreApplication>
#include <QFileDialog>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// A backup asks for a file to save, proposing the given name; a restore accepts only an existing
// file. An empty result means the dialog was cancelled or gave no file.
QString askZipFile(QWidget* parent, BackupMode mode, const QString& startFolder, const QString& proposedName)
{
    QFileDialog dialog(parent, QString(), startFolder, QStringLiteral("Zip files [*.zip] (*.zip)"));
    dialog.setDefaultSuffix(QStringLiteral("zip"));
    if (mode == BackupMode::Backup) {
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        // The overwrite question is the dialog's own, with the file's time.
        dialog.setOption(QFileDialog::DontConfirmOverwrite);
        dialog.selectFile(proposedName);
    } else {
        dialog.setFileMode(QFileDialog::ExistingFile);
    }
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().first();
}

}  // namespace

TfrmBackUp::TfrmBackUp(ClubDatabase& database, BackupMode mode, QWidget* parent)
    : QDialog(parent), m_session(database, mode)
{
    const bool backup = mode == BackupMode::Backup;
    setWindowTitle(backup ? QStringLiteral("Backup") : QStringLiteral("Restore"));
    auto* layout = new QVBoxLayout(this);

    m_message = new QLabel(backup ? QStringLiteral("Please select target File for Backup")
                                  : QStringLiteral("Please select target File to Restore"),
                           this);
    m_message->setObjectName(QStringLiteral("lblMessage"));
    QFont bold = m_message->font();
    bold.setBold(true);
    m_message->setFont(bold);
    layout->addWidget(m_message);

    auto* fileRow = new QHBoxLayout;
    m_file = new QLineEdit(this);
    m_file->setObjectName(QStringLiteral("edtFile"));
    m_file->setReadOnly(true);
    m_file->setMinimumWidth(360);
    m_browse = new QPushButton(QStringLiteral("Browse"), this);
    m_browse->setObjectName(QStringLiteral("btnBrowse"));
    fileRow->addWidget(m_file, 1);
    fileRow->addWidget(m_browse);
    layout->addLayout(fileRow);

    auto* status = new QGroupBox(QStringLiteral("Status"), this);
    auto* statusLayout = new QVBoxLayout(status);
    m_progressText = new QLabel(status);
    m_progressText->setObjectName(QStringLiteral("lblProgress"));
    m_progress = new QProgressBar(status);
    m_progress->setObjectName(QStringLiteral("pbProgress"));
    m_progress->setFixedHeight(16);
    m_progress->setTextVisible(false);
    statusLayout->addWidget(m_progressText);
    statusLayout->addWidget(m_progress);
    layout->addWidget(status);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    m_action = new QPushButton(backup ? QStringLiteral("&Backup") : QStringLiteral("&Restore"), this);
    m_action->setObjectName(QStringLiteral("btnAction"));
    m_close = new QPushButton(QStringLiteral("Close"), this);
    m_close->setObjectName(QStringLiteral("btnClose"));
    buttons->addWidget(m_action);
    buttons->addWidget(m_close);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);  // a fixed dialog border

    // The mode is read from the session at each call; setFileAsker replaces this default.
    m_askFile = [this](const QString& folder, const QString& name) {
        return askZipFile(this, m_session.mode(), folder, name);
    };
    // The callbacks are, in order: step text, bar maximum and bar value. ExcludeUserInputEvents
    // repaints the window during the run without letting clicks or keys reach it.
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
    connect(m_browse, &QPushButton::clicked, this, &TfrmBackUp::browse);
    connect(m_action, &QPushButton::clicked, this, &TfrmBackUp::action);
    connect(m_close, &QPushButton::clicked, this, &QDialog::reject);
}

bool TfrmBackUp::usrInitialise()
{
    if (!m_session.open())
        return false;
    showState();
    return true;
}

void TfrmBackUp::browse()
{
    // Only a backup proposes a file name. Cancelling leaves the session's chosen file and the
    // buttons as they were.
    const QString name = m_session.mode() == BackupMode::Backup ? BackupSession::defaultBackupName() : QString();
    const QString chosen = m_askFile(m_session.startFolder(), name);
    if (chosen.isEmpty())
        return;
    m_session.setChosenFile(chosen);
    showState();
}

void TfrmBackUp::action()
{
    // All three buttons are disabled before the run, which returns only when the backup or restore
    // is over. showState then sets them again from the session, and Close takes the focus only
    // when the session allows closing.
    m_action->setEnabled(false);
    m_browse->setEnabled(false);
    m_close->setEnabled(false);
    m_session.run();
    showState();
    if (m_close->isEnabled())
        m_close->setFocus();
}

void TfrmBackUp::showState()
{
    m_file->setText(m_session.displayedFile());
    m_action->setEnabled(m_session.actionEnabled());
    m_browse->setEnabled(m_session.browseEnabled());
    m_close->setEnabled(m_session.closeEnabled());
}
