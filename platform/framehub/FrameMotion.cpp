// FrameMotion.cpp - grey levels of a live frame's sample points compared with those of the frame before.
#include "platform/framehub/FrameMotion.h"

#include <cstdlib>

namespace {

// A point whose level (of 255) moved by more than this changed; less is noise or flicker.
constexpr int kChangedLevels = 32;
// A cell moved when at least this many of its points changed, so that one noisy pixel is no motion.
constexpr int kChangedPoints = 2;

}  // namespace

uint64_t FrameMotion::Measure(const uint8_t* bits, int width, int height, int stride) {
    if (!bits || width < kPoints || height < kPoints) return 0;
    const bool comparable = width == width_ && height == height_;
    width_ = width;
    height_ = height;
    std::array<int, kCells * kCells> changed{};
    for (int py = 0; py < kPoints; ++py) {
        // Each point sits in the middle of its share of the picture.
        const uint8_t* row =
            bits + static_cast<size_t>(stride) * static_cast<size_t>((2 * py + 1) * height / (2 * kPoints));
        for (int px = 0; px < kPoints; ++px) {
            const uint8_t* pixel = row + 3 * ((2 * px + 1) * width / (2 * kPoints));
            const auto grey = static_cast<uint8_t>((pixel[0] + pixel[1] + pixel[2]) / 3);
            uint8_t& before = last_[static_cast<size_t>(py * kPoints + px)];
            if (comparable && std::abs(int(grey) - int(before)) > kChangedLevels)
                ++changed[static_cast<size_t>(py / kPointsPerCell * kCells + px / kPointsPerCell)];
            before = grey;
        }
    }
    uint64_t moved = 0;
    for (int cell = 0; cell < kCells * kCells; ++cell)
        if (changed[static_cast<size_t>(cell)] >= kChangedPoints) moved |= uint64_t{1} << cell;
    return moved;
}
