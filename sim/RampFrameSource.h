// RampFrameSource.h - a diagonal ramp that moves one step per frame, so tests can predict every sample.
#pragma once

#include "sim/FrameSource.h"

namespace sim {

// A diagonal ramp that moves by one step per frame: every sample is predictable for tests.
class RampFrameSource : public FrameSource {
  public:
    static uint16_t sample(uint32_t x, uint32_t y, uint32_t sequence, bool highBitDepth);

    void render(uint8_t* pixels, uint32_t width, uint32_t height, bool highBitDepth,
                uint32_t sequence) override;
};

}  // namespace sim
