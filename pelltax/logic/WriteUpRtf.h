#pragma once
// The tax utility's write-ups (the capital gains calculation of a share, the
// taper relief of a member) as rich-text files: flowing lines in a fixed-
// pitch font, so the figures stand in their columns in any word processor,
// with bold, underlined and red lines. The report engine's RTF writer places
// every text at a position on a page and needs the fonts of a GUI session;
// these are plain running text, written from the lines alone, so the
// headless run writes them too.

#include <QDate>
#include <QString>
#include <vector>

struct WriteUpLine;

struct RtfLine {
    QString text;
    bool bold = false;
    bool underline = false;
    bool red = false;
};

QByteArray usrWriteUpRtf(const std::vector<RtfLine>& lines);
std::vector<RtfLine> usrRtfLines(const std::vector<WriteUpLine>& lines);

// Replaces the file. Raises PellError "Cannot write \"...\": ..." on failure.
void usrSaveWriteUpRtf(const std::vector<RtfLine>& lines, const QString& path);

// Only letters A-Z and a-z, digits and spaces of a name go into a file name,
// so a name never reaches outside the write-up folder ("/", "..").
QString usrWriteUpFileNamePart(const QString& name);

// "2007-08": the four-digit year of the report year's start and the last two
// digits of its end's year.
QString usrReportYearLabel(const QDate& start, const QDate& end);
