// hobbview: shows and prints the saved reports (".qrp") of the older product.
// With exactly one argument that file is opened at once; otherwise the
// window opens empty.

#include "BoxMessenger.h"
#include "Messenger.h"
#include "TfrmRepPreview.h"
#include "TrappingApplication.h"
#include "ViewerSession.h"

#include <QTimer>

namespace {
const QString kProgramTitle = QStringLiteral("HOBB2000 Report Viewer");
}

int main(int argc, char** argv)
{
    TrappingApplication app(argc, argv, [](const QString& message) { usrShowError(message); });
    QApplication::setApplicationName(QStringLiteral("hobbview"));
    QApplication::setApplicationDisplayName(kProgramTitle);
    QApplication::setDesktopFileName(QStringLiteral("hobbview"));
    BoxMessenger boxes(kProgramTitle);
    installMessenger(&boxes);

    hobb::ViewerSession session;
    hobb::TfrmRepPreview window(session);
    window.show();
    // Opened once the window has its size, so that the page is fitted to it.
    const QStringList arguments = QApplication::arguments();
    QTimer::singleShot(0, &window, [&window, arguments] { window.openAtStart(arguments); });
    return app.exec();
}
