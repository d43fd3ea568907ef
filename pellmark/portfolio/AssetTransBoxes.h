#pragma once
// What the pages of the share transaction dialog are built from: which page
// a mode shows, and the boxes and rows every page lays out the same way.

#include "portfolio/AssetTransactions.h"

class QGridLayout;
class QLineEdit;
class QString;
class QWidget;

// The page of a mode in the dialog's stack: purchase, sale, dividend, then
// split or consolidation, rights issue, bonus issue.
int usrAssetTransPage(AssetTransMode mode);
bool usrIsReorganisationPage(AssetTransMode mode);

// The width of every figure and date box, in pixels.
inline constexpr int kAssetTransFigureWidth = 110;

// A right-aligned box for a figure, of the one width every figure has.
QLineEdit* usrFigureBox(QWidget* parent, const char* name);
// The share's name, shown and never typed in.
QLineEdit* usrShareBox(QWidget* parent);
// A page's grid: captions in the first column, boxes in the second.
QGridLayout* usrPageGrid(QWidget* page);
// A caption and its box (and something beside it) as the grid's next row.
void usrAddPageRow(QGridLayout* grid, const QString& label, QWidget* field, QWidget* extra = nullptr);
