#pragma once
// The tax form printer's own window, shown only by dllPrintDlg: a way to
// look at the older layouts of both sides from the form files as they lie,
// without the tax utility. It resolves no folders and loads no settings:
// it reads the files where the last side call found them (the library's
// own folder before any).

#include <QDialog>

class TfrmMain : public QDialog {
    Q_OBJECT
public:
    explicit TfrmMain(QWidget* parent = nullptr);

private:
    void btnPrintSide1Click();
    void btnPrintSide2Click();
};
