// LiveScaleBarUpdate.cpp - the live frame hands the capture engine its scale bar and ruler tick.
#include <algorithm>
#include <cmath>

#include "app/live/LiveScaleBar.h"
#include "app/live/VideoFrame.h"
#include "capture/LiveVideoGeometry.h"
#include "measure/layers/LengthUnits.h"
#include "measure/layers/MagnificationTable.h"
#include "platform/framehub/FramehubMarkers.h"
#include "view/geometry/RulerScale.h"

namespace {

constexpr int kScaleTickDpi = 96;

}  // namespace

// Works out the tick and the bar separately, then hands both to the engine. An uncalibrated
// picture still gets a tick, counted in pixels.
void CVideoFrame::UpdateScaleBar() {
    const LiveVideoGeometry& g = TheLiveVideoGeometry();
    // Unit 0 is the pixel unit. Its scale is replaced by 0, which makes calibrated false and
    // FormatLiveScaleText return an empty bar.
    const bool pixelUnit = CurrentLengthUnit() == 0;
    const double unitsPerMetre = pixelUnit ? 0 : CurrentLengthUnitEntry().scale;
    const bool calibrated = !state_.astronomy() && unitsPerMetre > 0 && g.fullWidth > 0 && g.videoWidth > 0 &&
                            g.pixelsPerMetre > 0;
    int tick = 0;
    if (calibrated) {
        const bool ratio = g.ratioNum != 0 && g.ratioDen != 0;
        const int r = ratio ? g.ratioNum : g.fullWidth, t = ratio ? g.ratioDen : g.videoWidth;
        // Binning lowers the pixels per metre: a digital bin of 2 with a hardware bin of 2 divides
        // them by 4. A bin of 0 counts as 1.
        const double binned = double(std::max(1, g.digitalBin)) * std::max(1, g.hwBinX);
        int exponent = 0;
        const int step = ComputeCalibratedGridStep(&exponent, unitsPerMetre, g.pixelsPerMetre / binned,
                                                   t * g.zoomNum, r * g.zoomDen, 1, kScaleTickDpi);
        // The tick is a tenth of the grid step: step 5 with exponent 1 is 50 units, giving a tick
        // of 5.
        const double length = std::pow(10.0, exponent) * step / 10.0;
        tick = static_cast<int>(std::lround(LivePixelLengthX(g, length, unitsPerMetre, 0)));
    } else {
        // Multiplying before the integer division matters: a step of 100 at zoom 1/2 gives 50,
        // while 1/2 alone would truncate to 0.
        tick = ComputePixelGridStep(ZoomRatio{g.zoomNum, g.zoomDen}, kScaleTickDpi) * g.zoomNum /
               std::max(1, g.zoomDen);
    }
    const LiveScaleText scale =
        FormatLiveScaleText(g, state_.astronomy(), unitsPerMetre, CurrentLengthUnitEntry().abbreviation,
                            GetUnitDisplaySettings().space);
    if (!capture_) return;
    const std::u16string magnification = GetCurrentMagnificationName().value_or(std::u16string());
    framehub_set_scale(capture_, scale.videoLength, scale.videoText.c_str(), scale.stillLength,
                       scale.stillText.c_str(), magnification.c_str());
    framehub_set_tick(capture_, tick);
}
