#pragma once
// "About Pellmark": the version, and on request where the program and its
// data are.

#include <QDialog>

class AboutBox : public QDialog {
    Q_OBJECT
public:
    explicit AboutBox(QWidget* parent = nullptr);

    // The three lines "Info" shows.
    static QString infoText();
};
