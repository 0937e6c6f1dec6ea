// DemosaicEdgeBorder.h - the border pass's pixels of one frame row, for the bilinear border pass and the
// edge-directed pieces, which do them row by row beside the row's interior: each other colour the truncated
// mean of its neighbours in the frame, gathered in three groups (along the row, across it, diagonal) whose
// sums stay in registers.
#pragma once

#include <algorithm>
#include <cstdint>

#include "driver/pipeline/demosaic/PlaneFrame.h"

namespace {

// The neighbours of one border pixel that share a position relative to it, and so a colour code.
struct EdgeBorderGroup {
    int code;
    int sum;
    int count;
};

constexpr int kEdgeBorderColours = 3;
constexpr int kEdgeBorderGroups = 3;
constexpr int kEdgeBorderMaxCount = 8;

// ceil(2^32 / n): (x * it) >> 32 is x / n truncated for every x below 2^29 (the error stays below x / 2^32,
// under 1 / n), far above any sum of eight samples; a division would wait for the divider at every sample.
constexpr auto kEdgeBorderReciprocals = [] {
    struct {
        uint64_t of[kEdgeBorderMaxCount + 1];
    } r{};
    for (int n = 1; n <= kEdgeBorderMaxCount; ++n)
        r.of[n] = ((uint64_t{1} << 32) + static_cast<uint64_t>(n) - 1) / static_cast<uint64_t>(n);
    return r;
}();

// What a pixel of one column parity with both row neighbours inside the frame takes: which of the three
// groups (along, across, diagonal) count towards each colour, and the reciprocal of their count.
struct EdgeBorderPlan {
    int own;
    bool write[kEdgeBorderColours];
    bool uses[kEdgeBorderColours][kEdgeBorderGroups];
    uint64_t reciprocal[kEdgeBorderColours];
};

// The plans of both column parities of frame row r, which depend only on the row's parity and on whether
// it has a row above and a row below.
template <typename T>
void EdgeBorderPlans(const PlaneFrame<T>& f, int r, EdgeBorderPlan plans[2]) {
    const int across = (r > 0 ? 1 : 0) + (r + 1 < f.height ? 1 : 0);
    for (int parity = 0; parity < 2; ++parity) {
        EdgeBorderPlan& plan = plans[parity];
        const int codes[kEdgeBorderGroups] = {f.Code(r, parity + 1), f.Code(r + 1, parity),
                                              f.Code(r + 1, parity + 1)};
        const int counts[kEdgeBorderGroups] = {2, across, 2 * across};
        plan.own = f.Code(r, parity);
        for (int k = 0; k < kEdgeBorderColours; ++k) {
            int count = 0;
            for (int g = 0; g < kEdgeBorderGroups; ++g) {
                plan.uses[k][g] = codes[g] == k;
                count += plan.uses[k][g] ? counts[g] : 0;
            }
            plan.write[k] = k != plan.own && count != 0;
            plan.reciprocal[k] = kEdgeBorderReciprocals.of[count];
        }
    }
}

// The border pass's pixels of frame row r: every pixel of the two rows at the top and at the bottom,
// columns 0, 1, width - 2 and width - 1 of the others; `plans` those of EdgeBorderPlans for the row, when
// the caller keeps them. Needs a frame with an interior (five rows and columns at least).
template <typename T>
void EdgeBorderRow(const PlaneFrame<T>& f, int r, const EdgeBorderPlan* plans = nullptr) {
    const T* row = f.RawRow(r);
    const T* up = r > 0 ? f.RawRow(r - 1) : nullptr;
    const T* down = r + 1 < f.height ? f.RawRow(r + 1) : nullptr;
    const int across = (up ? 1 : 0) + (down ? 1 : 0);
    const auto column = [&](int c) { return (up ? int{up[c]} : 0) + (down ? int{down[c]} : 0); };
    T* out = f.OutRow(r);
    const auto write = [&](T* px, int k, int sum, uint64_t reciprocal) {
        const auto mean = static_cast<int>((static_cast<uint64_t>(sum) * reciprocal) >> 32);
        px[k] = static_cast<T>(std::min(mean, f.max));
    };
    // Any pixel, the first and last columns included.
    const auto pixel = [&](int c) {
        const bool left = c > 0, right = c + 1 < f.width;
        const int along = (left ? 1 : 0) + (right ? 1 : 0);
        const int neighbour = left ? c - 1 : c + 1;  // a column of the row's other code
        const EdgeBorderGroup groups[kEdgeBorderGroups] = {
            {f.Code(r, neighbour), (left ? int{row[c - 1]} : 0) + (right ? int{row[c + 1]} : 0), along},
            {f.Code(r + 1, c), column(c), across},
            {f.Code(r + 1, neighbour), (left ? column(c - 1) : 0) + (right ? column(c + 1) : 0),
             along * across}};
        T* px = out + static_cast<size_t>(c) * f.channels;
        const int own = f.Code(r, c);
        px[own] = row[c];
        for (int k = 0; k < kEdgeBorderColours; ++k) {
            int sum = 0, count = 0;
            for (const EdgeBorderGroup& g : groups) {
                const bool ofK = g.code == k;
                sum += ofK ? g.sum : 0;
                count += ofK ? g.count : 0;
            }
            if (k != own && count != 0) write(px, k, sum, kEdgeBorderReciprocals.of[count]);
        }
    };
    // Pixels with both row neighbours inside take the plan of their column parity.
    EdgeBorderPlan rowPlans[2];
    if (!plans) {
        EdgeBorderPlans(f, r, rowPlans);
        plans = rowPlans;
    }
    const auto inner = [&](int c) {
        const EdgeBorderPlan& plan = plans[c & 1];
        const int sums[kEdgeBorderGroups] = {row[c - 1] + row[c + 1], column(c),
                                             column(c - 1) + column(c + 1)};
        T* px = out + static_cast<size_t>(c) * f.channels;
        px[plan.own] = row[c];
        for (int k = 0; k < kEdgeBorderColours; ++k) {
            if (!plan.write[k]) continue;
            int sum = 0;
            for (int g = 0; g < kEdgeBorderGroups; ++g)
                sum += plan.uses[k][g] ? sums[g] : 0;
            write(px, k, sum, plan.reciprocal[k]);
        }
    };
    const bool whole = r < kBorderRows || r >= f.height - kBorderRows;
    pixel(0);
    if (whole) {
        for (int c = 1; c <= f.width - 2; ++c)
            inner(c);
    } else {
        inner(1);
        inner(f.width - 2);
    }
    pixel(f.width - 1);
}

}  // namespace
