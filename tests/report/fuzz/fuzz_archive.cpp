// Fuzz entry point for the ".raf" archive reader: any bytes, whole files and
// bare bodies, must be either read or refused with a PellError. Whatever is
// read must write out and read back to the same pages.

#include "PellError.h"
#include "ReportArchive.h"

#include <cstdint>
#include <cstdlib>

using namespace pell::report;

namespace {

void checkRoundTrip(const ReportDocument& document)
{
    if (decodeReportArchive(encodeReportArchive(document)) != document)
        std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArrayView bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    try {
        checkRoundTrip(decodeReportArchive(bytes));
    } catch (const PellError&) {
    }
    // The checksum keeps almost every mutated file from the parser: feed
    // the same bytes to the body parser as well.
    try {
        checkRoundTrip(decodeReportArchiveBody(bytes));
    } catch (const PellError&) {
    }
    return 0;
}
