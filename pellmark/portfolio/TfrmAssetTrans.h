#pragma once
// The share transaction dialog ("Share Transaction"): one page each for a
// purchase, a sale and a dividend, new or being changed, with the box that
// asks whether the dealing ledger is to follow.
//
// The dialog only collects and checks figures; the asset window records
// them. On OK every figure is checked in the order the page shows them and
// the first one that is not acceptable is named in a message with the cursor
// put back in its box. A sale may not take more shares than the holding it
// was given. A purchase dated before the 1982 rebasing (6 April 1982) also
// asks for the share's rebase value, and the box for it comes and goes with
// the date.
//
// The reorganisation pages (split or consolidation, rights issue, bonus
// issue) show the ratio, the holding before the date and the figure the ratio
// makes of it (the holding after, or the new shares), worked out again when
// the treasurer changes the ratio or the date and free to be typed over. A
// reorganisation being changed shows its figures as stored until then.
// Those pages live in TfrmAssetTransReorganisations.cpp; the boxes and rows
// every page shares in AssetTransBoxes.h.

#include "portfolio/AssetTransactions.h"

#include <QDialog>
#include <functional>

class QCheckBox;
class DateBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QStackedWidget;

class TfrmAssetTrans : public QDialog {
    Q_OBJECT
public:
    explicit TfrmAssetTrans(QWidget* parent = nullptr);

    // The shares held just before a date, leaving out a row (-1: none); the
    // reorganisation pages ask it when their date changes. May raise PellError.
    using HoldingAtDate = std::function<qint64(int shareId, qint64 leaveOutId, const QDate& date)>;
    void setHoldingAtDate(HoldingAtDate holdingAt) { m_holdingAt = std::move(holdingAt); }

    // Shows the dialog modally in the mode. On OK writes back the number,
    // share price, amount, tax credit, date, rebase value, ratio and ledger flag and returns
    // true; Cancel returns false and leaves values as they were.
    bool usrAssetTrans(AssetTransMode mode, AssetTransValues& values, bool editing);

    // Sets the dialog up without showing it; false for a mode without a page.
    bool usrPrepare(AssetTransMode mode, const AssetTransValues& values, bool editing);
    // OK's checks; true with the figures in result() when all are acceptable.
    bool usrValidate();
    const AssetTransValues& result() const { return m_values; }

    // The boxes of the page shown (tests and the window's look).
    QLineEdit* numberBox() const;      // on a reorganisation page: after, or new shares
    QLineEdit* sharePriceBox() const;  // none on the dividend page
    QLineEdit* amountBox() const;
    QLineEdit* taxCreditBox() const;   // the dividend page only
    DateBox* dateBox() const;
    QLineEdit* rebaseBox() const { return m_rebase; }
    QLabel* rebaseLabel() const { return m_rebaseLabel; }
    QLineEdit* holdingBox() const { return m_holding; }
    QPushButton* sellAllButton() const { return m_sellAll; }
    QCheckBox* ledgerBox() const { return m_ledger; }
    QPushButton* okButton() const { return m_ok; }
    // The reorganisation pages: the ratio's two numbers and the holding before.
    QLineEdit* ratioFirstBox() const { return page().ratioFirst; }
    QLineEdit* ratioSecondBox() const { return page().ratioSecond; }
    QLineEdit* holdingBeforeBox() const { return page().before; }

private:
    struct Page {
        QWidget* widget = nullptr;
        QLineEdit* share = nullptr;
        QLineEdit* number = nullptr;      // none on the dividend page
        QLineEdit* sharePrice = nullptr;  // pence; none on the dividend page
        QLineEdit* amount = nullptr;      // pounds: gross cost, net return or dividend
        QLineEdit* taxCredit = nullptr;   // pounds; the dividend page only
        DateBox* date = nullptr;
        QLineEdit* ratioFirst = nullptr;   // reorganisations only
        QLineEdit* ratioSecond = nullptr;
        QLineEdit* before = nullptr;       // the holding before the date
    };

    QWidget* buildPurchasePage();
    QWidget* buildSalePage();
    QWidget* buildDividendPage();
    QWidget* buildReorganisationPage(AssetTransMode mode);
    void prepareReorganisation(const AssetTransValues& values, bool editing);
    bool validateReorganisation(AssetTransValues& checked);
    // The live figures of a reorganisation page.
    void ratioEdited(QLineEdit* edited);
    void reorganisationDateChanged(const QDate& date);
    DateBox* makeDateBox(QWidget* parent);
    const Page& page() const;
    void showRebaseFor(const QDate& date);
    void onOk();

    Page m_pages[6];
    HoldingAtDate m_holdingAt;
    bool m_preparing = false;  // boxes are being filled, not typed in
    AssetTransMode m_mode = AssetTransMode::Purchase;
    AssetTransValues m_values;
    QStackedWidget* m_stack = nullptr;
    QLabel* m_rebaseLabel = nullptr;
    QLineEdit* m_rebase = nullptr;
    QLineEdit* m_holding = nullptr;
    QPushButton* m_sellAll = nullptr;
    QCheckBox* m_ledger = nullptr;
    QPushButton* m_ok = nullptr;
    QPushButton* m_cancel = nullptr;
};
