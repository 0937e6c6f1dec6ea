// NewImageZoom.cpp - the zoom ratio a new image opens at, chosen from the new-image list.
#include "view/geometry/NewImageZoom.h"

#include <cstdint>

namespace {

// Walks a descending ratio list for each axis separately and keeps the smaller result, so the
// picture fits both ways whenever each axis has a listed ratio that fits. Comparisons
// cross-multiply in 64 bits, so no rounding or int overflow can tip a borderline case.
constexpr ZoomRatio kNewImageRatios[] = {{1, 1},  {9, 10},   {4, 5}, {3, 4},    {7, 10}, {2, 3},
                                         {6, 10}, {55, 100}, {1, 2}, {45, 100}, {4, 10}, {1, 3},
                                         {3, 10}, {1, 4},    {1, 5}, {15, 100}};

bool Fits(ZoomRatio r, int extent, int available) {
    return int64_t(available) * r.den >= int64_t(extent) * r.num;
}

bool Smaller(ZoomRatio a, ZoomRatio b) {
    return int64_t(a.num) * b.den < int64_t(b.num) * a.den;
}

}  // namespace

ZoomRatio ChooseZoomRatio(int extent, int available, bool allowSmall) {
    if (allowSmall && int64_t(available) * 10 < extent)
        return int64_t(available) * 20 < extent ? ZoomRatio{1, 20} : ZoomRatio{1, 10};
    // The list descends, so the first fit is the largest: extent 1000 in 700 fails at 3/4 (2800 <
    // 3000) and returns 7/10 (7000 >= 7000).
    for (ZoomRatio r : kNewImageRatios)
        if (Fits(r, extent, available)) return r;
    return {1, 10};
}

ZoomRatio CalcFitZoom(ViewSize available, ViewSize picture, bool allowSmall) {
    if (available.cx <= 0 || available.cy <= 0) return {1, 1};
    ZoomRatio byWidth = ChooseZoomRatio(picture.cx, available.cx, allowSmall);
    ZoomRatio byHeight = ChooseZoomRatio(picture.cy, available.cy, allowSmall);
    return Smaller(byWidth, byHeight) ? byWidth : byHeight;
}
