// LiveCalibrationCheck.cpp - whether the live video may be calibrated as it is shown now.
#include "capture/LiveCalibrationCheck.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>

LiveCalibrationVerdict CheckLiveCalibration(const LiveVideoGeometry& g, bool notFullSize) {
    if (notFullSize) return {kLiveCalibrationNotFullSize, 0};
    if (g.digitalBin > 1 || g.hwBinX > 1 || g.hwBinY > 1)
        return {kLiveCalibrationBinned, std::max(g.hwBinX * g.digitalBin, g.hwBinY * g.digitalBin)};
    if (g.zoomDen != 0) {
        // Rounded to nearest, as the percentage shown elsewhere.
        const int64_t den = std::abs(int64_t(g.zoomDen));
        const int64_t num = int64_t(g.zoomNum) * 100 * (g.zoomDen < 0 ? -1 : 1);
        const auto percent = static_cast<int>((num >= 0 ? num + den / 2 : num - den / 2) / den);
        if (percent < 100) return {kLiveCalibrationAskZoom, percent};
    }
    return {};
}
