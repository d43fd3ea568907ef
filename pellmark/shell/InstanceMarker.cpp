/*
 * Tries the lock once and turns only a failure to open it into a shown warning, two log lines and
 * false.
 */
#include "InstanceMarker.h"

#include "ErrorLog.h"
#include "InstanceLock.h"
#include "Messenger.h"
#include "Version.h"

bool usrInstanceMarkerUsable(InstanceLock& lock)
{
    const InstanceLock::Attempt attempt = lock.tryAcquire();
    // Any other outcome, including another copy holding the marker, is left for the caller to
    // report.
    if (attempt.outcome != InstanceLock::Outcome::CannotOpen)
        return true;
    const QString text = QStringLiteral("Cannot check whether %1 is already open:").arg(pell::kProductTitle);
    usrShowWarning(text + QStringLiteral("\r\n") + attempt.reason);
    usrWriteToLog(text + QLatin1Char(' ') + attempt.reason);
    usrWriteToLog(QStringLiteral("%1 shutdown, instance marker not opened").arg(pell::kProductTitle));
    return false;
}
