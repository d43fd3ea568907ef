#pragma once
// The report preview window, shared by the main program, the tax utility and
// the tax form printer: pages a report, zooms it, prints it, saves it as an
// archive, PDF, web page or rich text (and a tabular report as CSV), and
// opens reports saved earlier.
//
// The window is modal. It takes its remembered size, place and zoom from the
// program's PreviewSession and leaves the new ones there when it closes
// (settingsRemembered is sent at the same moment); the program stores them
// in its settings file as its profile says.

#include "PreviewProfile.h"
#include "ReportModel.h"

#include <QDialog>

#include <functional>

class QLineEdit;
class QPushButton;
class QStatusBar;
class QToolButton;

namespace pell::report {
class ReportPageView;
}

class TfrmRBPreview : public QDialog {
    Q_OBJECT
public:
    TfrmRBPreview(PreviewSession& session, const PreviewProfile& profile, QWidget* parent = nullptr);
    ~TfrmRBPreview() override;

    // Shows a report in a new window and returns when the window has closed.
    static void usrShowReport(pell::report::ReportDocument document, PreviewSession& session,
                              const PreviewProfile& profile, QWidget* parent = nullptr);

    void setReport(pell::report::ReportDocument document);
    const pell::report::ReportDocument& report() const { return m_document; }

    // A report that offers a data search dialog shows the search button,
    // which calls handler; without one the button stays hidden.
    void setSearchHandler(std::function<void()> handler);

    bool isBusy() const { return m_busy; }
    pell::report::ReportPageView* pageView() const { return m_view; }

    // Every way of closing ends here: the settings are remembered, the
    // current archive file is forgotten. While busy it cancels instead.
    void done(int result) override;

Q_SIGNALS:
    void settingsRemembered(const PreviewSettings& settings);

public Q_SLOTS:
    void usrPrint();
    void usrSaveAs();
    void usrOpen();

protected:
    bool event(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildControls();
    QToolButton* addToolButton(const char* name, const QString& hint, const QString& text);
    void applyRememberedPlacement();
    void showZoomMode(int mode);
    void showZoomPercent(int percent);
    void showPage(int pageNumber);
    void applyTypedPercentage();
    void applyTypedPage();
    bool handleKey(QKeyEvent* event);
    void setBusy(bool busy);
    bool busyProgress(const QString& picture, int done, int total);
    void closeClicked();

    PreviewSession& m_session;
    PreviewProfile m_profile;
    // The window width that shows the widest page whole at the zoom.
    int widthForWholePage();
    pell::report::ReportDocument m_document;
    std::function<void()> m_search;
    bool m_busy = false;
    bool m_cancelRequested = false;
    bool m_placed = false;

    QWidget* m_toolbar = nullptr;
    pell::report::ReportPageView* m_view = nullptr;
    QStatusBar* m_statusBar = nullptr;

    QToolButton* spbPreviewPrint = nullptr;
    QToolButton* spbAutoSearch = nullptr;
    QToolButton* spbPreviewWhole = nullptr;
    QToolButton* spbPreviewWidth = nullptr;
    QToolButton* spbPreview100Percent = nullptr;
    QLineEdit* mskPreviewPercentage = nullptr;
    QToolButton* spbPreviewFirst = nullptr;
    QToolButton* spbPreviewPrior = nullptr;
    QLineEdit* mskPreviewPage = nullptr;
    QToolButton* spbPreviewNext = nullptr;
    QToolButton* spbPreviewLast = nullptr;
    QPushButton* btnSave = nullptr;
    QPushButton* btnOpen = nullptr;
    QPushButton* btnClose = nullptr;
};
