#pragma once
// The text input dialog: one line of text for the asset register (a new or
// changed share name) or for the subscription and withdrawal windows (the
// unit value to allocate at), in one of the modes of DialogModes.h:
//
//   NewShareName               starts empty, 20 characters
//   ChangeShareName            starts with the name, 20 characters
//   UnitValueForSubscriptions  starts with the value, any length
//   UnitValueForWithdrawals    likewise
//
// A share name must not be blank; a unit value must be a number (zero and
// negative values are the caller's business). The answer is the text without
// blanks around it.
//
// The program keeps one of these for its whole run (frmInput()). usrShow()
// runs it modally; tests call usrPrepare() and press the buttons themselves.

#include "DialogModes.h"

#include <QDialog>
#include <optional>

class QLineEdit;
class QPushButton;

class TfrmInput : public QDialog {
    Q_OBJECT
public:
    explicit TfrmInput(QWidget* parent = nullptr);

    // Asks for the text: true with the answer in text when closed with "OK";
    // false, text untouched, when cancelled or when the mode is not one of
    // the four above, as a number cast from elsewhere may be (then nothing
    // is shown).
    bool usrShow(InputMode mode, QString& text);

    // Sets the dialog up for a mode without showing it; false for a mode it
    // does not know.
    bool usrPrepare(InputMode mode, const QString& text);

    // The check "OK" runs: shows the mode's message and returns false when the
    // entry is not acceptable; otherwise keeps the trimmed text as the answer.
    bool usrValidateInput();

    const QString& answer() const { return m_answer; }
    QLineEdit* editBox() const { return m_edit; }
    QPushButton* okButton() const { return m_ok; }
    QPushButton* cancelButton() const { return m_cancel; }

private:
    void onOk();
    void keepWithinLimit();

    QLineEdit* m_edit = nullptr;
    QPushButton* m_ok = nullptr;
    QPushButton* m_cancel = nullptr;
    std::optional<InputMode> m_mode;  // the mode last prepared; none before the first
    int m_limit = 0;  // characters that may be typed; 0 for no limit
    QString m_answer;
};

// The program's one text input dialog, made on first use.
TfrmInput& frmInput();
