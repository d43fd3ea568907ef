#pragma once
// The members of the register as rows of a grid: the name list beside the
// single member (surname and first name) or the member list with every
// figure. Both read the same register, so they list the same members.

#include <QAbstractTableModel>

class MembersRegister;

class MembersModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum class Layout { NameList, Holdings };

    MembersModel(const MembersRegister& members, Layout layout, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    const MembersRegister& m_members;
    Layout m_layout;
};
