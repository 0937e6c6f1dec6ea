// RampFrameSource.cpp - renders the moving diagonal ramp, sample by sample.
#include "sim/RampFrameSource.h"

namespace sim {

// Derives each sample from position and sequence alone, as x + 3y + 7 * sequence wrapped to 12 or
// 8 bits. For x = 10, y = 2 and sequence 35 the sum is 261, stored as 5 in one byte or as 5, 1 in
// two.
uint16_t RampFrameSource::sample(uint32_t x, uint32_t y, uint32_t sequence, bool highBitDepth) {
    uint32_t v = x + 3 * y + 7 * sequence;
    return static_cast<uint16_t>(highBitDepth ? v & 0x0FFF : v & 0xFF);
}

void RampFrameSource::render(uint8_t* pixels, uint32_t width, uint32_t height, bool highBitDepth,
                             uint32_t sequence) {
    for (uint32_t y = 0; y < height; ++y) {
        for (uint32_t x = 0; x < width; ++x) {
            uint16_t v = sample(x, y, sequence, highBitDepth);
            if (!highBitDepth) {
                *pixels++ = static_cast<uint8_t>(v);
                continue;
            }
            *pixels++ = static_cast<uint8_t>(v);
            *pixels++ = static_cast<uint8_t>(v >> 8);
        }
    }
}

}  // namespace sim
