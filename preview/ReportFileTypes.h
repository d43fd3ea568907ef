#pragma once
// The report file types, numbered as the Save As and Open dialogs list them:
// 1 archive ".RAF", 2 PDF ".PDF", 3 web page ".HTM", 4 rich text ".RTF",
// 5 the older product's saved reports ".QRP", 6 all formats. The club's
// files and settings have always used these numbers, so a type added later
// takes the next free one: 7 the rows and columns of a tabular report as
// ".CSV".

#include <QString>

namespace pell::report {

enum ReportFileType : int {
    kNoFileType = 0,
    kArchiveFile = 1,
    kPdfFile = 2,
    kHtmlFile = 3,
    kRtfFile = 4,
    kLegacyFile = 5,
    kAllFormats = 6,
    kCsvFile = 7,
};

// ".RAF", ".PDF", ".HTM", ".RTF", ".QRP" or ".CSV"; empty for any other number.
QString reportTypeExtension(int type);

// The type a file's extension names, compared without regard to case, with
// ".html" counting as ".htm"; kNoFileType for no extension or another one.
int reportTypeOfFile(const QString& path);

// The path with the extension of its file name replaced, or added when it
// has none. Dots in folder names are left alone.
QString replaceExtension(const QString& path, const QString& extension);

// The folder of a file, with one trailing "/".
QString folderOf(const QString& path);

}  // namespace pell::report
