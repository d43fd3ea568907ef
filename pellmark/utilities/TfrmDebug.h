#pragma once
// The diagnostics window, "Debug Utilities": the program's folders and
// versions, its logs, the registry snapshot, the settings file and the forms
// and tables it holds open, over the texts of DebugPages.h.

#include <QWidget>
#include <functional>

class QPlainTextEdit;
class QLabel;
class QTabWidget;

class TfrmDebug : public QWidget {
    Q_OBJECT
public:
    // The forms the Forms and Tables pages list; the frame's windows.
    using FormLister = std::function<QList<struct DebugForm>()>;

    explicit TfrmDebug(FormLister forms, QWidget* parent = nullptr);

    QTabWidget* pages() const { return m_pages; }

    // Every page read afresh.
    void fillPages();

private:
    struct LogPage {
        QString path;  // empty for the import log page before any import
        QString clearQuestion;
        QLabel* heading = nullptr;
        QPlainTextEdit* text = nullptr;
    };
    QWidget* makeLogPage(LogPage& page, const QString& name);
    QWidget* makeListPage(QPlainTextEdit*& text, const QString& name, const QString& printQuestion,
                          const std::function<void()>& getList);
    void loadLogs();
    void saveLog(LogPage& page, bool ask);
    void printText(const QString& question, const QPlainTextEdit* text);
    void listForms();
    void listTables();
    void showRegistry(bool rereadFirst);
    void showIni();

    FormLister m_forms;
    QTabWidget* m_pages = nullptr;
    QPlainTextEdit* m_info = nullptr;
    LogPage m_errorLog;
    LogPage m_backupLog;
    LogPage m_importLog;
    QPlainTextEdit* m_formList = nullptr;
    QPlainTextEdit* m_tableList = nullptr;
    QPlainTextEdit* m_registry = nullptr;
    QPlainTextEdit* m_ini = nullptr;
};
