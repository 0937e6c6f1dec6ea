// FrameMotion.h - the engine's motion data: which parts of the live picture changed between two frames.
#pragma once

#include <array>
#include <cstdint>

// Compares each live frame with the one before at a fixed grid of sample points, grouped into cells: a
// cell where several points changed their level by much counts as moved. A few thousand points keep the
// cost small, so every frame of every source can be measured on the engine thread, and single noisy
// pixels do not count.
class FrameMotion {
  public:
    static constexpr int kCells = 8;          // per side; one bit of the mask per cell, row by row
    static constexpr int kPointsPerCell = 8;  // per side

    // 24-bit BGR rows of `stride` bytes; the mask of the cells that moved since the previous frame of the
    // same size (0 for the first frame and after a size change).
    uint64_t Measure(const uint8_t* bits, int width, int height, int stride);

  private:
    static constexpr int kPoints = kCells * kPointsPerCell;
    std::array<uint8_t, kPoints * kPoints> last_{};
    int width_ = 0;
    int height_ = 0;
};
