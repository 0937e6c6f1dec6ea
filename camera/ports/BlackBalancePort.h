// BlackBalancePort.h - what the black-balance groups need of a camera: the offsets it takes off each colour
// and its one-push measurement of them.
#pragma once

#include <cstdint>

#include "driver/include/zenvoycam.h"

class BlackBalancePort {
  public:
    virtual ~BlackBalancePort() = default;
    // Red, green and blue (a monochrome camera's in green); the camera's answers (negative on failure).
    virtual int32_t GetBlackBalance(uint16_t offsets[3]) const = 0;
    virtual int32_t SetBlackBalance(const uint16_t offsets[3]) = 0;
    // The largest offset the camera's sample width allows.
    virtual int BlackBalanceLimit() const = 0;
    // Measures the offsets once; `done` is called with `context` when they are set.
    virtual int32_t MeasureBlackBalance(ZenvoycamBlackBalanceCallback done, void* context) = 0;
};
