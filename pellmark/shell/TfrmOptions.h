#pragma once
// The options dialog of the Utilities menu: one page at a time of the club's
// brokerage rates, the mid-price adjustment, the way paid-in subscriptions
// reach the dealing ledger and the club's name (OptionsPage in DialogModes.h).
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
#include <optional>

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

    // Shows the page modally; true when closed with "OK". A value that is
    // not an options page returns false without showing anything.
    bool usrShow(OptionsPage pageCode);

    // Turns to the page and sets its check box from its option, without
    // showing the window; false for a value that is not an options page.
    bool usrSetPage(OptionsPage pageCode);
    // The page turned to last; none before the first.
    std::optional<OptionsPage> page() const { return m_page; }

    // The box of a Globals rate field ("G_SELL_RATE", ...), or null.
    QLineEdit* rateBox(const QString& field) const;
    // The check box of a page, or null for the mid-price page.
    QCheckBox* flagBox(OptionsPage pageCode) const;
    QLineEdit* clubNameBox() const { return m_clubName; }
    QPushButton* okButton() const { return m_ok; }
    QPushButton* cancelButton() const { return m_cancel; }

private:
    // A page: heading, explanation, the rate boxes (caption, Globals field)
    // filled from the stored rates, and the check box when it has one.
    QWidget* buildPage(OptionsPage pageCode, const QString& heading, const QString& explanation,
                       const QList<std::pair<QString, QString>>& fields, const OptionRates& stored,
                       const QString& flagCaption);
    void onOk();

    ClubDatabase& m_database;
    QLineEdit* m_clubName = nullptr;
    QPushButton* m_ok = nullptr;
    QPushButton* m_cancel = nullptr;
    std::optional<OptionsPage> m_page;
    std::map<OptionsPage, QWidget*> m_pages;
    std::map<OptionsPage, QCheckBox*> m_flagBoxes;
    std::map<QString, OptionsRateEdit*> m_rateBoxes;
};
