#include "EmfDcState.h"

namespace hobb {

QTransform EmfDcState::logicalToDevice(QSizeF devicePxPerMm) const
{
    double sx = 1.0;
    double sy = 1.0;
    auto fixedUnit = [&](double mmPerUnit) {
        // These modes count y upwards from the origin.
        sx = mmPerUnit * devicePxPerMm.width();
        sy = -mmPerUnit * devicePxPerMm.height();
    };
    switch (mapMode) {
    case kMmLoMetric: fixedUnit(0.1); break;
    case kMmHiMetric: fixedUnit(0.01); break;
    case kMmLoEnglish: fixedUnit(0.254); break;
    case kMmHiEnglish: fixedUnit(0.0254); break;
    case kMmTwips: fixedUnit(25.4 / 1440.0); break;
    case kMmIsotropic:
    case kMmAnisotropic:
        sx = double(viewportExt.width()) / windowExt.width();
        sy = double(viewportExt.height()) / windowExt.height();
        if (mapMode == kMmIsotropic) {
            // One unit is as long across as down: the smaller scale wins.
            const double scale = std::min(std::abs(sx), std::abs(sy));
            sx = std::copysign(scale, sx);
            sy = std::copysign(scale, sy);
        }
        break;
    default: break;  // MM_TEXT: a logical unit is a device pixel
    }
    return QTransform(sx, 0, 0, sy, viewportOrg.x() - windowOrg.x() * sx, viewportOrg.y() - windowOrg.y() * sy);
}

}  // namespace hobb
