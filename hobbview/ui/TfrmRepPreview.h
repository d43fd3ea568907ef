#pragma once
// The legacy report viewer's one window, "Legacy Report Viewer": the zoom
// and page controls on top, the page view, and Open, Print with its copies
// and Close below. It binds a ViewerSession and decides nothing itself.

#include "ViewerSession.h"

#include <QWidget>

class QPrinter;
class QPushButton;
class QSpinBox;

namespace hobb {

class QrpPageView;

class TfrmRepPreview : public QWidget {
    Q_OBJECT
public:
    // Prints the session's report; the program's prints to the default printer.
    using PrintAction = std::function<void(const QrpDocument& document, int copies)>;

    explicit TfrmRepPreview(ViewerSession& session, QWidget* parent = nullptr);

    // The Open dialog; tests hand in their own choice.
    void setFileAsker(ViewerSession::FileAsker asker) { m_askFile = std::move(asker); }
    void setPrintAction(PrintAction print) { m_print = std::move(print); }

    // The start-up rule: the file named on the command line, if any, is opened.
    void openAtStart(const QStringList& arguments);

    void usrFitWidth();
    void usrFitWindow();

private:
    void buildControls();
    void bindSession();
    void acePrint();
    void usrDocumentShown();

    ViewerSession& m_session;
    ViewerSession::FileAsker m_askFile;
    PrintAction m_print;

    QSpinBox* m_edtSpinScale;
    QPushButton* m_btnScale100;
    QPushButton* m_btnFitWindow;
    QPushButton* m_btnFitWidth;
    QSpinBox* m_edtSpinPage;
    QPushButton* m_btnBack;
    QPushButton* m_btnNext;
    QrpPageView* m_view;
    QPushButton* m_btnOpen;
    QPushButton* m_btnPrint;
    QSpinBox* m_edtSpinCopies;
    QPushButton* m_btnClose;
};

// The Open dialog: "Open report", legacy files only, an existing file.
std::optional<QString> usrAskReportFile(QWidget* parent, const QString& currentFile);

// Prints to the default printer; failures are shown.
void usrPrintToDefaultPrinter(const QrpDocument& document, int copies);

}  // namespace hobb
