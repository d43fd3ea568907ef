/*
 * Builds the parts that the share transaction dialog's pages share: the stack index for each mode,
 * right-aligned figure boxes of one width, a read-only share box, and grid rows of caption and
 * field. A page first gets its grid from usrPageGrid, and each usrAddPageRow call then appends one
 * row, so rows appear in call order.
 */
#include "portfolio/AssetTransBoxes.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

// The indexes follow the enum's order, and -1 comes back only for a value outside the enum.
int usrAssetTransPage(AssetTransMode mode)
{
    switch (mode) {
    case AssetTransMode::Purchase:
        return 0;
    case AssetTransMode::Sale:
        return 1;
    case AssetTransMode::Dividend:
        return 2;
    case AssetTransMode::SplitConsolidation:
        return 3;
    case AssetTransMode::RightsIssue:
        return 4;
    case AssetTransMode::BonusIssue:
        return 5;
    }
    return -1;
}

bool usrIsReorganisationPage(AssetTransMode mode)
{
    // The reorganisation pages are those from 3 up. For example, RightsIssue gives 4, which is
    // true, and Dividend gives 2, which is false; the -1 of an unknown mode is false too.
    return usrAssetTransPage(mode) >= 3;
}

QLineEdit* usrFigureBox(QWidget* parent, const char* name)
{
    auto* box = new QLineEdit(parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setFixedWidth(kAssetTransFigureWidth);
    box->setAlignment(Qt::AlignRight);
    return box;
}

QLineEdit* usrShareBox(QWidget* parent)
{
    auto* box = new QLineEdit(parent);
    box->setObjectName(QStringLiteral("edtShare"));
    box->setReadOnly(true);
    box->setFocusPolicy(Qt::NoFocus);
    box->setMinimumWidth(200);
    return box;
}

void usrAddPageRow(QGridLayout* grid, const QString& label, QWidget* field, QWidget* extra)
{
    // The new row is the grid's current row count. Without an extra widget the field spans columns
    // 1 and 2, so the row leaves no gap.
    const int row = grid->rowCount();
    auto* caption = new QLabel(label, field->parentWidget());
    caption->setBuddy(field);
    grid->addWidget(caption, row, 0);
    grid->addWidget(field, row, 1, 1, extra ? 1 : 2, Qt::AlignLeft);
    if (extra)
        grid->addWidget(extra, row, 2, Qt::AlignLeft);
}

QGridLayout* usrPageGrid(QWidget* page)
{
    auto* grid = new QGridLayout(page);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(12);
    // Column 3 takes all spare width, so columns 0 to 2 keep their natural sizes and stay on the
    // left.
    grid->setColumnStretch(3, 1);
    return grid;
}
