/*
 * Maps the numbered report file types to and from file extensions, and does the path work the file
 * actions need. Extensions are held upper case and matched without regard to case.
 */
#include "ReportFileTypes.h"

#include <QFileInfo>

namespace pell::report {

QString reportTypeExtension(int type)
{
    switch (type) {
    case kArchiveFile: return QStringLiteral(".RAF");
    case kPdfFile: return QStringLiteral(".PDF");
    case kHtmlFile: return QStringLiteral(".HTM");
    case kRtfFile: return QStringLiteral(".RTF");
    case kLegacyFile: return QStringLiteral(".QRP");
    case kCsvFile: return QStringLiteral(".CSV");
    default: return {};
    }
}

namespace {

// Where the extension of the file name starts (its last "."), or -1.
qsizetype extensionStart(const QString& path)
{
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    const qsizetype dot = path.lastIndexOf(QLatin1Char('.'));
    // Only a dot after the last "/" counts. "reports/week.1.rtf" gives the index of ".rtf", while
    // "reports.v1/week" gives -1 because its dot comes before the slash.
    return dot > slash ? dot : -1;
}

}  // namespace

int reportTypeOfFile(const QString& path)
{
    const qsizetype start = extensionStart(path);
    if (start < 0)
        return kNoFileType;
    QString extension = path.mid(start);
    // ".html" is folded to ".htm" before the lookup, since the table holds only ".HTM".
    if (extension.compare(QLatin1String(".html"), Qt::CaseInsensitive) == 0)
        extension = QStringLiteral(".htm");
    // kAllFormats is not in the list, so no extension maps to it.
    for (const int type : {kArchiveFile, kPdfFile, kHtmlFile, kRtfFile, kLegacyFile, kCsvFile}) {
        if (extension.compare(reportTypeExtension(type), Qt::CaseInsensitive) == 0)
            return type;
    }
    return kNoFileType;
}

QString replaceExtension(const QString& path, const QString& extension)
{
    const qsizetype start = extensionStart(path);
    // The extension is expected with its dot; it is appended as given, with no change of case.
    return (start < 0 ? path : path.left(start)) + extension;
}

QString folderOf(const QString& path)
{
    QString folder = QFileInfo(path).absolutePath();
    // absolutePath has no trailing slash except at a root, so the check keeps a root from ending
    // in two slashes.
    if (!folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    return folder;
}

}  // namespace pell::report
