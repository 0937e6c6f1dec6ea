// BitmapWhiteBalance.cpp - white balance of an RGB bitmap in place from a rectangle's channel means.
#include "driver/api/camera/BitmapWhiteBalance.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace {

template <typename Sample>
size_t RowBytes(int32_t width) {
    return (static_cast<size_t>(width) * 3 * sizeof(Sample) + 3) & ~size_t{3};
}

template <typename Sample>
Sample* Row(void* image, int32_t width, int32_t height, int32_t y) {
    // Row y from the top is stored height - 1 - y rows from the start.
    auto* bytes =
        static_cast<uint8_t*>(image) + RowBytes<Sample>(width) * static_cast<size_t>(height - 1 - y);
    return reinterpret_cast<Sample*>(bytes);
}

template <typename Sample>
int32_t Balance(void* image, int32_t width, int32_t height, const BitmapRect& r, uint32_t maxValue) {
    std::array<double, 3> sum{};
    for (int32_t y = r.top; y < r.bottom; ++y) {
        const Sample* row = Row<Sample>(image, width, height, y);
        for (int32_t x = r.left; x < r.right; ++x)
            for (int c = 0; c < 3; ++c)
                sum[c] += row[x * 3 + c];
    }
    std::array<std::vector<Sample>, 3> lut;
    for (int c = 0; c < 3; ++c) {
        // A channel without light keeps its values: there is nothing to scale it by.
        const double gain = sum[c] > 0 ? sum[1] / sum[c] : 1.0;
        lut[c].resize(maxValue + 1);
        for (uint32_t v = 0; v <= maxValue; ++v)
            lut[c][v] = static_cast<Sample>(std::min<double>(maxValue, std::lround(v * gain)));
    }
    for (int32_t y = 0; y < height; ++y) {
        Sample* row = Row<Sample>(image, width, height, y);
        for (int32_t x = 0; x < width; ++x)
            for (int c = 0; c < 3; ++c)
                row[x * 3 + c] = lut[c][std::min<uint32_t>(row[x * 3 + c], maxValue)];
    }
    return 0;
}

}  // namespace

int32_t WhiteBalanceBitmap(void* image, int32_t width, int32_t height, BitmapRect rect, int32_t bits) {
    if (image == nullptr || width <= 0 || height <= 0) return 1;
    const BitmapRect r{std::clamp(rect.left, 0, width), std::clamp(rect.top, 0, height),
                       std::clamp(rect.right, 0, width), std::clamp(rect.bottom, 0, height)};
    if (r.left >= r.right || r.top >= r.bottom) return 1;
    if (bits <= 8) return Balance<uint8_t>(image, width, height, r, 255);
    const int32_t depth = std::min(bits, 16);
    return Balance<uint16_t>(image, width, height, r, (1u << depth) - 1);
}
