#pragma once
// A saved report that looks like one of the club's: a title, a heading rule,
// a boxed table of members and figures in Arial and Times New Roman, a
// logo bitmap and a page footer. The screenshot, the fuzz seeds and the
// printing test use it.

#include <QByteArray>

namespace hobbtest {

QByteArray sampleReportPage(int pageNumber, int pageCount);
QByteArray sampleReport(int pageCount, int headerBytes = 128, bool compressed = false);

}  // namespace hobbtest
