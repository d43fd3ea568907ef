#pragma once
// The ".raf" report archive: the finished pages of a report in a file, to be
// shown and printed again without the data that produced them.
//
// The file is our own little-endian binary:
//   magic "PELLRAF" + 0x1A (8 bytes), format version (u16), reserved (u16),
//   CRC-32 of the body (u32), body length (u64), body.
// The body holds the title, a table of the fonts used, and the pages with
// their items; see ReportArchive.cpp for the layout. Every count and length
// is checked against the bytes that are really there before anything is
// allocated, so a short, damaged or foreign file is refused with a reason
// and never crashes or hangs the program.

#include "ReportModel.h"

#include <QByteArrayView>

namespace pell::report {

inline constexpr quint16 kArchiveVersion = 1;

// No report comes near this; a larger file is refused before it is read.
inline constexpr qint64 kLargestArchiveBytes = qint64(1) << 30;

QByteArray encodeReportArchive(const ReportDocument& document);

// Throws PellError with the reason when the bytes are not a report archive
// this program can read.
ReportDocument decodeReportArchive(QByteArrayView bytes);

// The body alone (no header, no checksum): what the checksum protects. Open
// so that the fuzz tests reach the parser with bytes a checksum would refuse.
ReportDocument decodeReportArchiveBody(QByteArrayView body);

// Writes the archive file; the old file of the name stays until the new one
// is complete. Throws PellError.
void writeReportArchive(const ReportDocument& document, const QString& path);

// Reads an archive file; only a regular file is read. Throws PellError.
ReportDocument readReportArchive(const QString& path);

}  // namespace pell::report
