/*
 * Turns write-up lines into an RTF document with one Courier New paragraph per line, each carrying
 * its bold, underline and colour marks, and replaces a file with it. usrRtfLines copies
 * WriteUpLines into RtfLines, usrWriteUpRtf wraps each one, and rtfText escapes its text. Two
 * helpers build a file-name part and a year label.
 */
#include "WriteUpRtf.h"

#include "PellError.h"
#include "ShareGains.h"

#include <QDate>
#include <QSaveFile>

namespace {

// Characters beyond 7-bit ASCII as \u escapes (with "?" for readers that
// cannot show them); RTF's own markers escaped.
QByteArray rtfText(const QString& text)
{
    QByteArray out;
    // QString gives UTF-16 units, so a character outside the basic plane becomes two escapes.
    // Control characters other than tab, newlines among them, are dropped.
    for (const QChar c : text) {
        const ushort u = c.unicode();
        if (u == '\\' || u == '{' || u == '}') {
            out += '\\';
            out += char(u);
        } else if (u == '\t') {
            out += "\\tab ";
        } else if (u >= 32 && u < 127) {
            out += char(u);
        } else if (u >= 127) {
            out += "\\u" + QByteArray::number(qint16(u)) + '?';
        }
    }
    return out;
}

}  // namespace

QByteArray usrWriteUpRtf(const std::vector<RtfLine>& lines)
{
    // Courier New 10 point (20 half-points), as the write-ups have always
    // been shown; a system without it shows its fixed-pitch stand-in.
    QByteArray out = "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fmodern\\fcharset0 Courier New;}}"
                     "{\\colortbl;\\red0\\green0\\blue0;\\red255\\green0\\blue0;}\r\n"
                     "\\f0\\fs20\r\n";
    for (const RtfLine& line : lines) {
        out += "\\pard\\plain\\f0\\fs20";
        if (line.bold)
            out += "\\b";
        if (line.underline)
            out += "\\ul";
        // The colour table opens with an empty entry, so colour 1 is black and colour 2 red.
        out += line.red ? "\\cf2 " : "\\cf1 ";
        out += rtfText(line.text);
        out += "\\par\r\n";
    }
    out += "}\r\n";
    return out;
}

std::vector<RtfLine> usrRtfLines(const std::vector<WriteUpLine>& lines)
{
    std::vector<RtfLine> out;
    out.reserve(lines.size());
    for (const WriteUpLine& l : lines)
        out.push_back(RtfLine{l.text, l.bold, l.underline, l.red});
    return out;
}

void usrSaveWriteUpRtf(const std::vector<RtfLine>& lines, const QString& path)
{
    QSaveFile file(path);
    // QSaveFile renames its temporary file only on commit, so a failed open, write or commit
    // leaves any existing file as it was.
    if (!file.open(QIODevice::WriteOnly) || file.write(usrWriteUpRtf(lines)) < 0 || !file.commit())
        throw PellError(QStringLiteral("Cannot write \"%1\": %2").arg(path, file.errorString()));
}

QString usrWriteUpFileNamePart(const QString& name)
{
    QString out;
    for (const QChar c : name) {
        const ushort u = c.unicode();
        // "O'Brien & Co." gives "OBrien  Co"; a name with none of these characters gives an empty
        // string.
        if ((u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || (u >= '0' && u <= '9') || u == ' ')
            out += c;
    }
    return out;
}

QString usrReportYearLabel(const QDate& start, const QDate& end)
{
    // A start in 2019 and end in 2020 give "2019-20"; an end in 2000 gives "…-00".
    return QStringLiteral("%1-%2").arg(start.year(), 4, 10, QLatin1Char('0')).arg(end.year() % 100, 2, 10, QLatin1Char('0'));
}
