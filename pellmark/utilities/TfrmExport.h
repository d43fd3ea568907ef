#pragma once
// File > "Data Export": the dialog over ExportSession. It shows the options
// and the target file and hands the Export button to the session.

#include "ExportSession.h"

#include <QDialog>
#include <map>

class QCheckBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

class TfrmExport : public QDialog {
    Q_OBJECT
public:
    explicit TfrmExport(ClubDatabase& database, QWidget* parent = nullptr);

    ExportSession& session() { return m_session; }
    // The file dialog of Browse; replaced in tests. Empty when cancelled.
    std::function<QString(const QString& startFolder)> askFile;

private:
    void readOptions();
    void browse();
    void showTargetFile();
    void exportData();

    ExportSession m_session;
    std::map<ExportList, QRadioButton*> m_lists;
    QRadioButton* m_comma = nullptr;
    QRadioButton* m_tab = nullptr;
    QCheckBox* m_quote = nullptr;
    QCheckBox* m_titles = nullptr;
    QLineEdit* m_file = nullptr;
};
