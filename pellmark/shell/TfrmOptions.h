#pragma once
// The options dialog of the Utilities menu: one page at a time of the club's
// brokerage rates (40), the mid-price adjustment (41) and the way paid-in
// subscriptions reach the dealing ledger (42).
//
// The rates live in the first Globals record and are written when "OK" is
// pressed, only those of the page shown; the page's check box goes into its
// in-memory ledger option. "Cancel", Escape or closing the window keep
// nothing. Each opening makes a new dialog (see usrOptions in
// DialogCommands.h, which also re-reads Globals and refreshes the windows).
//
// usrShow() runs it modally; tests call usrSetPage() and press the buttons.

#include "OptionsLogic.h"

#include <QDialog>
#include <map>

class ClubDatabase;
class OptionsRateEdit;
class QCheckBox;
class QLineEdit;
class QPushButton;

class TfrmOptions : public QDialog {
    Q_OBJECT
public:
    // Reads the rates of the first Globals record (raises PellError when the
    // table cannot be read).
    explicit TfrmOptions(ClubDatabase& database, QWidget* parent = nullptr);
    ~TfrmOptions() override;

    // Shows the page modally; true when closed with "OK". A code that is not
    // an options page returns false without showing anything.
    bool usrShow(int pageCode);

    // Turns to the page and sets its check box from its option, without
    // showing the window; false for a code that is not an options page.
    bool usrSetPage(int pageCode);
    int page() const { return m_page; }

    // The box of a Globals rate field ("G_SELL_RATE", ...), or null.
    QLineEdit* rateBox(const QString& field) const;
    // The check box of a page, or null for the mid-price page.
    QCheckBox* flagBox(int pageCode) const;
    QPushButton* okButton() const { return m_ok; }
    QPushButton* cancelButton() const { return m_cancel; }

private:
    // A page: heading, explanation, the rate boxes (caption, Globals field)
    // filled from the stored rates, and the check box when it has one.
    QWidget* buildPage(int pageCode, const QString& heading, const QString& explanation,
                       const QList<std::pair<QString, QString>>& fields, const OptionRates& stored,
                       const QString& flagCaption);
    void onOk();

    ClubDatabase& m_database;
    QPushButton* m_ok = nullptr;
    QPushButton* m_cancel = nullptr;
    int m_page = 0;
    std::map<int, QWidget*> m_pages;
    std::map<int, QCheckBox*> m_flagBoxes;
    std::map<QString, OptionsRateEdit*> m_rateBoxes;
};
