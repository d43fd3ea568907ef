#include "FailingPrinter.h"

#include <QPageLayout>
#include <QPageSize>

#include <climits>

namespace pell::report::test {

FailingEngine::FailingEngine(PrinterFailure failure) : QPaintEngine(QPaintEngine::AllFeatures), m_failure(failure)
{
    // A resolution of 72 and an A4 portrait layout with no margins give QPrinter page geometry
    // that matches the sizes metric() reports.
    m_properties[PPK_Resolution] = 72;
    m_properties[PPK_QPageLayout] = QVariant::fromValue(
        QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(0, 0, 0, 0)));
}

bool FailingEngine::begin(QPaintDevice*)
{
    m_state = QPrinter::Active;
    return true;
}

bool FailingEngine::end()
{
    switch (m_failure) {
    case PrinterFailure::ErrorAtEnd:
        // end() returns true here, so the failure shows only to a caller that checks
        // printerState() afterwards.
        m_state = QPrinter::Error;
        return true;
    case PrinterFailure::CannotFinish:
        m_state = QPrinter::Idle;
        return false;
    default:
        m_state = QPrinter::Idle;
        return true;
    }
}

bool FailingEngine::newPage()
{
    // Every newPage() call is refused. A job's first page needs no newPage(), so a one-page job
    // gets through.
    if (m_failure == PrinterFailure::RefusesSecondPage)
        return false;
    return true;
}

bool FailingEngine::abort()
{
    m_state = QPrinter::Aborted;
    return true;
}

int FailingEngine::metric(QPaintDevice::PaintDeviceMetric metric) const
{
    switch (metric) {
    // 595 by 842 is A4 at 72 dpi: 210 mm / 25.4 × 72 ≈ 595.3 and 297 mm / 25.4 × 72 ≈ 841.9.
    case QPaintDevice::PdmWidth: return 595;
    case QPaintDevice::PdmHeight: return 842;
    case QPaintDevice::PdmWidthMM: return 210;
    case QPaintDevice::PdmHeightMM: return 297;
    case QPaintDevice::PdmNumColors: return INT_MAX;
    case QPaintDevice::PdmDepth: return 32;
    case QPaintDevice::PdmDpiX:
    case QPaintDevice::PdmDpiY:
    case QPaintDevice::PdmPhysicalDpiX:
    case QPaintDevice::PdmPhysicalDpiY: return 72;
    case QPaintDevice::PdmDevicePixelRatio: return 1;
    case QPaintDevice::PdmDevicePixelRatioScaled: return int(QPaintDevice::devicePixelRatioFScale());
    }
    // Any metric not listed above is reported as 0.
    return 0;
}

FailingPrinter::FailingPrinter(PrinterFailure failure)
    : detail::EngineHolder{std::make_unique<FailingEngine>(failure)}
{
    // The EngineHolder keeps ownership of the engine; QPrinter is only given pointers to it.
    setEngines(engine.get(), engine.get());
}

}  // namespace pell::report::test
