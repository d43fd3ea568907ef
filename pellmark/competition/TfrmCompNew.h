#pragma once
// The competition's small input dialog, one page per use: a new or edited
// share (name and starting price), a new competitor (chosen from the club's
// members), the month of the results report, a scrip issue (new shares for
// old) and the entry form's details (number of entry lines, fee, closing
// date). OK checks the page's boxes and keeps the dialog open, with the
// reason, while one is not acceptable.

#include <QDialog>

class DateBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QStackedWidget;

enum class CompDialogUse { AddShare, EditShare, AddCompetitor, ResultsMonth, Scrip, EntryForm };

class TfrmCompNew : public QDialog {
    Q_OBJECT
public:
    // competitorNames: the members to choose from, for AddCompetitor.
    TfrmCompNew(CompDialogUse use, QWidget* parent = nullptr, const QStringList& competitorNames = {});

    CompDialogUse use() const { return m_use; }

    // The check OK runs: false, with the reason shown, when a box of the
    // page is not acceptable.
    bool usrValidate();

    // The page's boxes.
    QLineEdit* shareNameBox() const { return m_shareName; }
    QLineEdit* priceBox() const { return m_price; }
    QComboBox* competitorBox() const { return m_competitor; }
    QComboBox* monthBox() const { return m_month; }
    QLabel* scripText() const { return m_scripText; }
    QLineEdit* newSharesBox() const { return m_newShares; }
    QLineEdit* oldSharesBox() const { return m_oldShares; }
    QSpinBox* entriesBox() const { return m_entries; }
    QLineEdit* feeBox() const { return m_fee; }
    DateBox* closingDateBox() const { return m_closingDate; }
    QPushButton* okButton() const { return m_ok; }

    // What OK accepted.
    double startPricePence() const { return m_priceValue; }
    int newShares() const { return m_newValue; }
    int oldShares() const { return m_oldValue; }

    // The dialog as each use asks for it: true with the answers when closed
    // with OK.
    static bool askShare(QWidget* parent, bool editing, QString& name, double& startPricePence);
    static bool askCompetitor(QWidget* parent, const QStringList& members, QString& competitorName);
    static bool askScrip(QWidget* parent, const QString& shareName, int& newShares, int& oldShares);
    static bool askResultsMonth(QWidget* parent, int& month);
    static bool askEntryForm(QWidget* parent, int& entryLines, QString& fee, QString& closingDate);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* sharePage();
    QWidget* competitorPage(const QStringList& names);
    QWidget* monthPage();
    QWidget* scripPage();
    QWidget* entryFormPage();
    bool invalid(const QString& label, const QString& message, QWidget* box);

    CompDialogUse m_use;
    QLineEdit* m_shareName = nullptr;
    QLineEdit* m_price = nullptr;
    QComboBox* m_competitor = nullptr;
    QComboBox* m_month = nullptr;
    QLabel* m_scripText = nullptr;
    QLineEdit* m_newShares = nullptr;
    QLineEdit* m_oldShares = nullptr;
    QSpinBox* m_entries = nullptr;
    QLineEdit* m_fee = nullptr;
    DateBox* m_closingDate = nullptr;
    QPushButton* m_ok = nullptr;
    double m_priceValue = 0;
    int m_newValue = 0;
    int m_oldValue = 0;
};
