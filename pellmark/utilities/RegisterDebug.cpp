#include "RegisterDebug.h"

#include "DebugPages.h"
#include "ErrorLog.h"
#include "TfrmDebug.h"
#include "TfrmMain.h"

#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>

namespace {

// The program's forms: the frame, its child windows and every other
// top-level window. None holds a table open between commands (windows keep
// their rows in models), so their table lists are empty.
QList<DebugForm> programForms(TfrmMain& mainWindow)
{
    QList<DebugForm> forms;
    const auto add = [&forms](const QWidget* w) {
        const QString name = w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className())
                                                        : w->objectName();
        forms.append({name, w->isVisible(), {}});
    };
    add(&mainWindow);
    for (const QMdiSubWindow* sub : mainWindow.mdiArea()->subWindowList())
        add(sub->widget() ? sub->widget() : sub);
    for (const QWidget* w : QApplication::topLevelWidgets())
        if (w != &mainWindow && w->isWindow() && !w->inherits("QMenu"))
            add(w);
    return forms;
}

}  // namespace

void usrRegisterDebugWindow(TfrmMain& mainWindow)
{
    static QPointer<TfrmDebug> open;
    mainWindow.setHandler(Command::DebugLogsAndUtilities, [&mainWindow] {
        usrManageLogSizes();
        if (open) {
            open->raise();
            open->activateWindow();
            return;
        }
        open = new TfrmDebug([&mainWindow] { return programForms(mainWindow); }, &mainWindow);
        const QRect frame = mainWindow.frameGeometry();
        open->move(frame.center() - open->rect().center());
        open->show();
    });
}
