#pragma once
// The main window's tabbed notebook, with the say before a page changes that
// QTabWidget does not give: every way of changing page (a click on a tab, the
// arrow keys on the tab bar, Ctrl+Tab and Ctrl+Page Up/Down, a call of
// usrRequestPage) asks the guard first, and a refusal leaves the page as it
// is, never shown even for a moment.

#include <QTabWidget>
#include <functional>

class TaxNotebook : public QTabWidget {
    Q_OBJECT
public:
    explicit TaxNotebook(QWidget* parent = nullptr);

    // Asked with the page about to be shown; false keeps the current page.
    std::function<bool(int target)> pageChangeGuard;

    // Goes to the page when the guard allows; true when it is shown.
    bool usrRequestPage(int target);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    int stepFrom(int index, int step) const;
};
