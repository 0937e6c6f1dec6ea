// ZoomSteps.cpp - the zoom step table, and clamping and stepping a zoom ratio through it.
#include "view/geometry/ZoomSteps.h"

#include <cstdint>

// Holds the ratios in ascending order and answers range and neighbour queries against them. The
// order is essential: ClampZoom takes the two ends as limits, and the step functions scan from
// opposite ends and stop at the first match.
const std::array<ZoomRatio, 30> kZoomSteps = {
    {{1, 20}, {1, 10}, {1, 8}, {1, 5}, {1, 4},  {3, 10}, {1, 3},  {4, 10}, {1, 2},  {6, 10},
     {2, 3},  {7, 10}, {3, 4}, {4, 5}, {9, 10}, {1, 1},  {3, 2},  {2, 1},  {3, 1},  {4, 1},
     {5, 1},  {6, 1},  {7, 1}, {8, 1}, {10, 1}, {12, 1}, {13, 1}, {14, 1}, {15, 1}, {16, 1}}};

ZoomRatio ClampZoom(ZoomRatio ratio) {
    const ZoomRatio first = kZoomSteps.front();
    const ZoomRatio last = kZoomSteps.back();
    if (int64_t(ratio.num) * first.den < int64_t(ratio.den) * first.num) return first;
    if (int64_t(ratio.num) * last.den > int64_t(ratio.den) * last.num) return last;
    return ratio;
}

// The comparison is strict and by value, so an unreduced 2/4 counts as 1/2 and steps to 6/10.
std::optional<ZoomRatio> ZoomStepIn(ZoomRatio ratio) {
    for (const ZoomRatio& step : kZoomSteps)
        if (int64_t(step.num) * ratio.den > int64_t(ratio.num) * step.den) return step;
    return std::nullopt;
}

// Ratios off the table work too: 5/2 skips 3/1 and returns 2/1.
std::optional<ZoomRatio> ZoomStepOut(ZoomRatio ratio) {
    for (auto it = kZoomSteps.rbegin(); it != kZoomSteps.rend(); ++it)
        if (int64_t(it->num) * ratio.den < int64_t(ratio.num) * it->den) return *it;
    return std::nullopt;
}
