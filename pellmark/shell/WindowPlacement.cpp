#include "WindowPlacement.h"

#include "ProgramSettings.h"

#include <QByteArray>
#include <QWidget>

namespace {
const QString kWindows = QStringLiteral("WINDOWS");
}

bool usrRestoreWindowPlacement(QWidget& window, const char* key)
{
    const QString stored = iniReadString(kWindows, QString::fromLatin1(key));
    if (stored.isEmpty())
        return false;
    // Qt's own record of the geometry: it also brings a window that was on a
    // screen no longer connected back onto one that is.
    return window.restoreGeometry(QByteArray::fromBase64(stored.toLatin1()));
}

void usrSaveWindowPlacement(const QWidget& window, const char* key)
{
    iniWriteString(kWindows, QString::fromLatin1(key), QString::fromLatin1(window.saveGeometry().toBase64()));
}
