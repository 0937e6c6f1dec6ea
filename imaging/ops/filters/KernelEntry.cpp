// KernelEntry.cpp - kernel rectangle checks and kernels built from cell grids.
#include "imaging/ops/filters/KernelEntry.h"

#include <algorithm>
#include <cstdlib>
#include <numeric>

// Tests taps against the kernel's rectangle and builds kernels from text grids. KernelFromGrid
// collects taps and weights side by side, WithTapOrder rearranges both together, and WithRowOrder
// works out an order by dy and passes it on. Offsets count from the anchor with dy pointing up, so
// a height of 3 with anchorY 0 allows dy from -2 to 0.
bool KernelEntry::Contains(KernelTap tap) const {
    return tap.dx >= -anchorX && tap.dx <= width - 1 - anchorX && tap.dy >= -(height - 1 - anchorY) &&
           tap.dy <= anchorY;
}

bool KernelEntry::TapsInside() const {
    return std::all_of(taps.begin(), taps.end(), [this](KernelTap t) { return Contains(t); });
}

int64_t KernelEntry::WeightSum() const {
    return std::accumulate(weights.begin(), weights.end(), int64_t{0});
}

KernelEntry KernelFromGrid(std::u16string name, int anchorX, int anchorY, std::string_view grid, int bias) {
    KernelEntry kernel;
    kernel.name = std::move(name);
    kernel.anchorX = anchorX;
    kernel.anchorY = anchorY;
    kernel.bias = bias;
    int row = 0;
    int column = 0;
    size_t at = 0;
    while (at < grid.size()) {
        if (grid[at] == ' ') {
            ++at;
            continue;
        }
        // find returns npos for the last cell, which min cuts to the grid's length.
        const size_t end = std::min(grid.find(' ', at), grid.size());
        const std::string_view cell = grid.substr(at, end - at);
        at = end;
        if (cell == "/") {
            kernel.width = std::max(kernel.width, column);
            ++row;
            column = 0;
            continue;
        }
        if (cell != ".") {
            // Needs the anchor set above: with anchor (1, 1), column 0 of row 0 becomes (-1, 1).
            kernel.taps.push_back(kernel.TapOfCell(column, row));
            kernel.weights.push_back(cell == "x" ? 0 : std::atoi(std::string(cell).c_str()));
        }
        ++column;
    }
    // No slash follows the last row, so it is counted here.
    kernel.width = std::max(kernel.width, column);
    kernel.height = row + 1;
    return kernel;
}

KernelEntry WithTapOrder(KernelEntry kernel, const std::vector<KernelTap>& order) {
    std::vector<int32_t> weights;
    for (const KernelTap tap : order) {
        // Each listed tap must exist in the kernel, as the position found becomes the index of its
        // weight.
        const auto at = std::find(kernel.taps.begin(), kernel.taps.end(), tap);
        weights.push_back(kernel.weights[size_t(at - kernel.taps.begin())]);
    }
    kernel.taps = order;
    kernel.weights = std::move(weights);
    return kernel;
}

KernelEntry WithRowOrder(KernelEntry kernel, const std::vector<int>& rows) {
    std::vector<KernelTap> order;
    for (const int dy : rows)
        for (const KernelTap tap : kernel.taps)
            if (tap.dy == dy) order.push_back(tap);
    return WithTapOrder(std::move(kernel), order);
}
