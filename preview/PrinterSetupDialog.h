#pragma once
#include "ProgramSettings.h"

#include <QDialog>

class QButtonGroup;
class QComboBox;

// The printer set-up dialog of File > "Printer Setup": the printer, its
// paper and the orientation, with "OK" and "Cancel". Nothing is printed; the
// caller keeps the choice for later prints when the user presses OK.
class PrinterSetupDialog : public QDialog {
    Q_OBJECT
public:
    explicit PrinterSetupDialog(const PrinterChoice& choice, QWidget* parent = nullptr);

    PrinterChoice choice() const;

private:
    void listPapers(const QString& selectedPaper);

    QComboBox* cboPrinter = nullptr;
    QComboBox* cboPaper = nullptr;
    QButtonGroup* m_orientation = nullptr;
};
