// RoiGrid.cpp - checks that rectangles form a grid and splits it into column and row extents.
#include "driver/device/RoiGrid.h"

#include "driver/core/Log.h"

namespace {

struct Rect {
    uint32_t x, y, w, h;
};

Rect At(const uint32_t* rects, uint32_t i) {
    return {rects[4 * i], rects[4 * i + 1], rects[4 * i + 2], rects[4 * i + 3]};
}

}  // namespace

HRESULT GenTLRoiN(const uint32_t* rects, uint32_t count, std::vector<uint32_t>& columns,
                  std::vector<uint32_t>& rows) {
    columns.clear();
    rows.clear();
    if (count == 0) return S_OK;
    const Rect first = At(rects, 0);
    uint32_t c = 1;
    while (c < count) {
        const Rect r = At(rects, c);
        // A rectangle belongs to the first row when it has that row's y extent; matching the offset or the
        // height alone would take the next row of an evenly spaced grid into the first.
        if (r.y != first.y || r.h != first.h) break;
        ++c;
    }
    if (count % c != 0) return E_INVALIDARG;
    for (uint32_t i = 0; i < c; ++i) {
        const Rect r = At(rects, i);
        columns.insert(columns.end(), {r.x, r.w});
    }
    for (uint32_t i = 0; i < count; i += c) {
        const Rect r = At(rects, i);
        rows.insert(rows.end(), {r.y, r.h});
    }
    for (uint32_t i = 0; i < count; ++i) {
        const Rect r = At(rects, i);
        const Rect top = At(rects, i % c);
        const Rect rowFirst = At(rects, i - i % c);
        if (i >= c && (r.x != top.x || r.w != top.w)) {
            if (LogOn(LOGMASK_DEBUG)) LogPrintf("%s: row mismatch", "GenTLRoiN");
            return E_INVALIDARG;
        }
        if (i % c != 0 && (r.y != rowFirst.y || r.h != rowFirst.h)) {
            if (LogOn(LOGMASK_DEBUG)) LogPrintf("%s: col mismatch", "GenTLRoiN");
            return E_INVALIDARG;
        }
    }
    if (LogOn(LOGMASK_DEBUG))
        LogPrintf("%s: ok, row = %u, col = %u", "GenTLRoiN", static_cast<uint32_t>(columns.size() / 2),
                  static_cast<uint32_t>(rows.size() / 2));
    return S_OK;
}
