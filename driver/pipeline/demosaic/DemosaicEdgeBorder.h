// DemosaicEdgeBorder.h - the border pass's pixels of one frame row for the edge-directed pieces, which do
// them row by row beside the row's interior: each other colour the truncated mean of its neighbours in the
// frame, gathered in three groups (along the row, across it, diagonal) whose sums stay in registers.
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

// The border pass's pixels of frame row r: every pixel of the two rows at the top and at the bottom,
// columns 0, 1, width - 2 and width - 1 of the others. Needs a frame of at least two rows and columns.
template <typename T>
void EdgeBorderRow(const PlaneFrame<T>& f, int r) {
    const T* row = f.RawRow(r);
    const T* up = r > 0 ? f.RawRow(r - 1) : nullptr;
    const T* down = r + 1 < f.height ? f.RawRow(r + 1) : nullptr;
    const int across = (up ? 1 : 0) + (down ? 1 : 0);
    const auto column = [&](int c) { return (up ? int{up[c]} : 0) + (down ? int{down[c]} : 0); };
    T* out = f.OutRow(r);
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
            if (k != own && count != 0) px[k] = static_cast<T>(std::min(sum / count, f.max));
        }
    };
    const bool whole = r < kBorderRows || r >= f.height - kBorderRows;
    for (int c = 0; c < f.width; ++c) {
        if (!whole && c == kBorderRows) c = f.width - kBorderRows;
        pixel(c);
    }
}

}  // namespace
