#pragma once
// The Members page: the report year's members (or every member, once the
// treasurer has asked for them on the Apportionment page), each member's tax
// references, written as each box is left, and his address, written
// straight into Members.

#include "ApportionmentProfiles.h"

#include <QWidget>

class QLineEdit;
class QPlainTextEdit;
class QTableWidget;

class MembersPage : public QWidget {
    Q_OBJECT
public:
    MembersPage(ClubDatabase& database, ApportionmentSession& apportionment, QWidget* parent = nullptr);

    void refresh();
    QTableWidget* grid() const { return m_grid; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void aceMemberDetailUpdate();
    void saveDetail(int box);
    void saveAddress();
    bool currentMember(qint64& id) const;

    ClubDatabase& m_database;
    ApportionmentSession& m_apportionment;
    std::vector<ApportionmentRow> m_rows;
    QTableWidget* m_grid = nullptr;
    QLineEdit* m_details[4] = {};
    QPlainTextEdit* m_address = nullptr;
    qint64 m_shownMember = -1;
};
