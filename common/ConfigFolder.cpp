/*
 * Works out the suite's configuration folder from XDG_CONFIG_HOME or the home folder, and creates
 * it on demand.
 */
#include "ConfigFolder.h"

#include "PellError.h"

#include <QDir>
#include <QFileInfo>

namespace pell {

QString configFolder()
{
    // The XDG rule: a relative XDG_CONFIG_HOME is ignored, as if unset.
    QString base = qEnvironmentVariable("XDG_CONFIG_HOME");
    if (base.isEmpty() || QDir::isRelativePath(base))
        base = QDir::homePath() + QStringLiteral("/.config");
    // Trailing slashes are trimmed, so "/x/" and "/x" both give "/x/Pellmark/".
    while (base.size() > 1 && base.endsWith(QLatin1Char('/')))
        base.chop(1);
    return base + QStringLiteral("/Pellmark/");
}

void makeConfigFolder()
{
    const QString folder = configFolder();
    // The isDir check makes a path that exists but is not a folder fail as well.
    if (!QDir().mkpath(folder) || !QFileInfo(folder).isDir())
        throw PellError(QStringLiteral("Cannot create folder \"%1\"").arg(folder));
}

}  // namespace pell
