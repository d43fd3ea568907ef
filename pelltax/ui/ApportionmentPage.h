#pragma once
// The Apportionment page: each member's share of the club's tax liability,
// its total, and the profiles saved by name. The rules live in the
// ApportionmentSession this page owns; the page shows it and forwards.

#include "ApportionmentProfiles.h"

#include <QWidget>
#include <memory>

class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QTableWidget;
class TaxMainSession;

class ApportionmentPage : public QWidget {
    Q_OBJECT
public:
    explicit ApportionmentPage(TaxMainSession& session, QWidget* parent = nullptr);

    ApportionmentSession& apportionment() { return *m_apportionment; }
    void refresh();
    // Leaving the page stores what is still in the "Tax Liability" box.
    void postPendingEdit();

    QTableWidget* grid() const { return m_grid; }
    QLineEdit* percentBox() const { return m_percent; }
    QLineEdit* nameBox() const { return m_name; }
    QListWidget* profileList() const { return m_profiles; }
    QLabel* totalPanel() const { return m_total; }
    QCheckBox* restoreBox() const { return m_restore; }

    void btnSaveClick();
    void btnRestoreClick();
    void btnDeleteClick();
    void btnResetClick();

private:
    void showCurrentMember();
    void edtMemberPercentExit();
    QString selectedProfile() const;

    TaxMainSession& m_session;
    std::unique_ptr<ApportionmentSession> m_apportionment;
    std::vector<ApportionmentRow> m_rows;
    QTableWidget* m_grid = nullptr;
    QLabel* m_memberName = nullptr;
    QLineEdit* m_percent = nullptr;
    QLabel* m_total = nullptr;
    QLineEdit* m_name = nullptr;
    QListWidget* m_profiles = nullptr;
    QCheckBox* m_restore = nullptr;
    qint64 m_shownMember = -1;
    QString m_shownPercent;
    bool m_refreshing = false;
};
