// LiveGrid.cpp - where the automatic grid over the live video puts its lines.
#include "app/live/LiveGrid.h"

#include <cmath>

#include "view/geometry/GridGeometry.h"
#include "view/geometry/RulerScale.h"

// Chooses a grid step and turns it into rounded pixel offsets along one axis. An unusable video
// size or zoom gives an empty list, and a missing calibration hands the work to AutoGridOffsets.
// Otherwise ComputeCalibratedGridStep picks a step in length units, and the local function at()
// converts its multiples to zoomed pixels until they pass the picture's edge.
std::vector<int> LiveGridOffsets(const LiveVideoGeometry& g, bool vertical, double unitsPerMetre, int dpi) {
    std::vector<int> offsets;
    const int extent = vertical ? GetZoomedVideoWidth(g) : GetZoomedVideoHeight(g);
    if (GetVideoWidth(g) < 1 || GetVideoHeight(g) < 1 || extent < 1 || g.zoomNum <= 0 || g.zoomDen <= 0)
        return offsets;
    const bool calibrated = unitsPerMetre > 0 && std::isfinite(unitsPerMetre) && g.fullWidth &&
                            g.fullHeight && g.videoWidth && g.videoHeight && g.pixelsPerMetre > 0 &&
                            std::isfinite(g.pixelsPerMetre);
    if (!calibrated) return AutoGridOffsets(extent, {g.zoomNum, g.zoomDen}, 0, 0, dpi);
    auto at = [&](double length) {
        return vertical ? LivePixelLengthX(g, length, unitsPerMetre, 0)
                        : LivePixelLengthY(g, length, unitsPerMetre, 0);
    };
    // The step is chosen on the displayed video's own pixels per metre (binning and resolution ratio
    // applied).
    const double shownPixelsPerMetre = at(unitsPerMetre) * g.zoomDen / g.zoomNum;
    // The step comes back as a mantissa and a power of ten: 5 with power -1 means 0.5 units.
    int power = 0;
    const int m =
        ComputeCalibratedGridStep(&power, unitsPerMetre, shownPixelsPerMetre, g.zoomNum, g.zoomDen, 1.0, dpi);
    const double step = m * std::pow(10.0, power);
    // Written as a negation so that NaN also leaves here; a step that never advanced would keep
    // the loop below from ending.
    if (!(at(step) >= 1)) return offsets;
    for (int k = 1;; ++k) {
        // Multiplying by k keeps rounding errors from adding up. With 33.4 pixels a step, the
        // lines fall at 33, 67 and 100.
        const double x = at(k * step) + 0.5;
        if (!(x < extent)) break;
        if (x >= 1) offsets.push_back(int(x));
    }
    return offsets;
}
