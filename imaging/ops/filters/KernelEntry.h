// KernelEntry.h - a convolution kernel or structuring element, and building one from a cell grid.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// One tap of a kernel: the pixel dx columns to the right of and dy rows above the pixel computed.
struct KernelTap {
    int32_t dx = 0;
    int32_t dy = 0;
    bool operator==(const KernelTap&) const = default;
};

// A kernel of the user's library or a built-in one. Convolution reads the weights; the flat
// morphology reads only the taps. Every tap lies inside the width x height rectangle around the
// anchor, which the filters rely on.
struct KernelEntry {
    int32_t width = 0;
    int32_t height = 0;
    int32_t anchorX = 0;
    int32_t anchorY = 0;
    int32_t bias = 0;
    std::vector<KernelTap> taps;
    std::u16string name;
    std::vector<int32_t> weights;  // one per tap, in tap order

    bool operator==(const KernelEntry&) const = default;
    // The kernel cell in column c and row r from the top-left corner.
    KernelTap TapOfCell(int column, int row) const { return {column - anchorX, anchorY - row}; }
    bool Contains(KernelTap tap) const;
    bool TapsInside() const;
    // Summed wide: weights read from a file may be any 32-bit values.
    int64_t WeightSum() const;
};

using KernelList = std::vector<KernelEntry>;

// A kernel from its cells, rows from the top separated by "/", cells by blanks: a number is the
// weight of a tap, "x" a tap of weight 0, "." a cell without a tap. Taps are stored row by row
// from the top, left to right.
KernelEntry KernelFromGrid(std::u16string name, int anchorX, int anchorY, std::string_view grid,
                           int bias = 0);
// The same kernel with its taps (and their weights) in the given order; every tap listed once.
KernelEntry WithTapOrder(KernelEntry kernel, const std::vector<KernelTap>& order);
// The same kernel with its taps ordered by rows in the given order of dy, left to right in a row.
KernelEntry WithRowOrder(KernelEntry kernel, const std::vector<int>& rows);
