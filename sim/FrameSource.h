// FrameSource.h - the picture content of the simulated cameras' frames.
#pragma once

#include <cstdint>

namespace sim {

// Picture content of the simulated cameras' frames; the sensor emulation replaces the simple source.
class FrameSource {
  public:
    virtual ~FrameSource() = default;

    // Fills width × height samples: one byte each, or two little-endian bytes with high bit depth.
    virtual void render(uint8_t* pixels, uint32_t width, uint32_t height, bool highBitDepth,
                        uint32_t sequence) = 0;
};

}  // namespace sim
