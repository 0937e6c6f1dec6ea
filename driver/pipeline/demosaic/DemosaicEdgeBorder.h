// DemosaicEdgeBorder.h - the border pass's pixels of one frame row, for the bilinear border pass and the
// edge-directed pieces, which do them row by row beside the row's interior: each other colour the truncated
// mean of its neighbours in the frame, gathered in three groups (along the row, across it, diagonal) whose
// sums stay in registers.
#pragma once

#include <algorithm>
#include <cstdint>

#include "driver/pipeline/demosaic/PlaneFrame.h"

namespace {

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

// What a pixel of one column parity takes: the colours it writes besides its own, and for each the groups
// (along, across, diagonal) that count towards it, as masks of their sums, and the reciprocal of their count,
// with both row neighbours inside the frame or, in the first or the last column, one (its groups keep their
// colours, as the colour codes repeat every two columns).
struct EdgeBorderPlan {
    int own;
    int outputs;
    int colour[kEdgeBorderColours - 1];
    int mask[kEdgeBorderColours - 1][kEdgeBorderGroups];
    uint64_t reciprocal[kEdgeBorderColours - 1];
    uint64_t endReciprocal[kEdgeBorderColours - 1];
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
        const int endCounts[kEdgeBorderGroups] = {1, across, across};
        plan.own = f.Code(r, parity);
        plan.outputs = 0;
        for (int k = 0; k < kEdgeBorderColours; ++k) {
            int count = 0, endCount = 0;
            for (int g = 0; g < kEdgeBorderGroups; ++g) {
                count += codes[g] == k ? counts[g] : 0;
                endCount += codes[g] == k ? endCounts[g] : 0;
            }
            // A row always has a row above or below it, so the end count is zero exactly when the count is.
            if (k == plan.own || count == 0) continue;
            const int i = plan.outputs++;
            plan.colour[i] = k;
            for (int g = 0; g < kEdgeBorderGroups; ++g)
                plan.mask[i][g] = codes[g] == k ? -1 : 0;
            plan.reciprocal[i] = kEdgeBorderReciprocals.of[count];
            plan.endReciprocal[i] = kEdgeBorderReciprocals.of[endCount];
        }
    }
}

// The border pass's pixels of frame row r: every pixel of the two rows at the top and at the bottom,
// columns 0, 1, width - 2 and width - 1 of the others; `plans` those of EdgeBorderPlans for the row, when
// the caller keeps them. Needs a frame with an interior (five rows and columns at least).
template <typename T>
void EdgeBorderRow(const PlaneFrame<T>& f, int r, const EdgeBorderPlan* plans = nullptr) {
    const T* row = f.RawRow(r);
    // A missing row above or below reads the row itself under a mask of 0, which keeps the pixels free of
    // branches.
    const int upMask = r > 0 ? -1 : 0, downMask = r + 1 < f.height ? -1 : 0;
    const T* up = upMask ? f.RawRow(r - 1) : row;
    const T* down = downMask ? f.RawRow(r + 1) : row;
    const auto column = [&](int c) { return (int{up[c]} & upMask) + (int{down[c]} & downMask); };
    T* out = f.OutRow(r);
    // Every pixel takes the plan of its column parity: the caller's, read in place for a row's four end
    // pixels, or the full rows' own, in locals that the sample stores cannot alias (the frame's numbers too),
    // which would otherwise be read again at every pixel.
    EdgeBorderPlan rowPlans[2];
    if (!plans) EdgeBorderPlans(f, r, rowPlans);
    const EdgeBorderPlan* plan = plans ? plans : rowPlans;
    const int max = f.max;
    const auto channels = static_cast<size_t>(f.channels);
    // The pixel at column c from the sums of its groups and the reciprocals of their counts.
    const auto pixel = [&](const EdgeBorderPlan& p, int c, const int(&sums)[kEdgeBorderGroups], bool end) {
        T* px = out + static_cast<size_t>(c) * channels;
        px[p.own] = row[c];
        for (int i = 0; i < p.outputs; ++i) {
            int sum = 0;
            for (int g = 0; g < kEdgeBorderGroups; ++g)
                sum += sums[g] & p.mask[i][g];
            const uint64_t reciprocal = end ? p.endReciprocal[i] : p.reciprocal[i];
            const auto mean = static_cast<int>((static_cast<uint64_t>(sum) * reciprocal) >> 32);
            px[p.colour[i]] = static_cast<T>(std::min(mean, max));
        }
    };
    const auto inner = [&](const EdgeBorderPlan& p, int c) {
        pixel(p, c, {row[c - 1] + row[c + 1], column(c), column(c - 1) + column(c + 1)}, false);
    };
    // The first and last columns have their one row neighbour, and the column beside it, at `inside`.
    const auto end = [&](int c, int inside) {
        pixel(plan[c & 1], c, {row[inside], column(c), column(inside)}, true);
    };
    const bool whole = r < kBorderRows || r >= f.height - kBorderRows;
    end(0, 1);
    if (whole) {
        // Two columns a pass, each with the plan of its parity.
        int c = 1;
        for (; c + 1 <= f.width - 2; c += 2) {
            inner(plan[1], c);
            inner(plan[0], c + 1);
        }
        if (c <= f.width - 2) inner(plan[1], c);
    } else {
        inner(plan[1], 1);
        inner(plan[(f.width - 2) & 1], f.width - 2);
    }
    end(f.width - 1, f.width - 2);
}

}  // namespace
