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
// The reorganisation modes (split or consolidation, rights issue, bonus
// issue) have no page yet: usrAssetTrans refuses them.

#include "portfolio/AssetTransactions.h"

#include <QDialog>

class QCheckBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QStackedWidget;

class TfrmAssetTrans : public QDialog {
    Q_OBJECT
public:
    explicit TfrmAssetTrans(QWidget* parent = nullptr);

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
    QLineEdit* numberBox() const;
    QLineEdit* sharePriceBox() const;  // none on the dividend page
    QLineEdit* amountBox() const;
    QLineEdit* taxCreditBox() const;   // the dividend page only
    QDateEdit* dateBox() const;
    QLineEdit* rebaseBox() const { return m_rebase; }
    QLabel* rebaseLabel() const { return m_rebaseLabel; }
    QLineEdit* holdingBox() const { return m_holding; }
    QPushButton* sellAllButton() const { return m_sellAll; }
    QCheckBox* ledgerBox() const { return m_ledger; }
    QPushButton* okButton() const { return m_ok; }

private:
    struct Page {
        QWidget* widget = nullptr;
        QLineEdit* share = nullptr;
        QLineEdit* number = nullptr;      // none on the dividend page
        QLineEdit* sharePrice = nullptr;  // pence; none on the dividend page
        QLineEdit* amount = nullptr;      // pounds: gross cost, net return or dividend
        QLineEdit* taxCredit = nullptr;   // pounds; the dividend page only
        QDateEdit* date = nullptr;
    };

    QWidget* buildPurchasePage();
    QWidget* buildSalePage();
    QWidget* buildDividendPage();
    QDateEdit* makeDateBox(QWidget* parent);
    const Page& page() const;
    void showRebaseFor(const QDate& date);
    void onOk();

    Page m_pages[3];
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
