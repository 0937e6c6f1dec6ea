// PreciseRange.h - the precise frame rates a device takes, and the bandwidth share of a speed level.
#pragma once

#include <cstdint>

// The precise frame rates a device can be given: its reported minimum (1 when it reports 0) up to
// its maximum, which is kept above the minimum.
struct PreciseRange {
    uint32_t min;
    uint32_t max;

    static PreciseRange FromDevice(uint32_t deviceMin, uint32_t deviceMax);
    uint32_t Clamp(uint32_t rate) const { return rate < min ? min : rate > max ? max : rate; }
};

// USB bandwidth share (percent) of a speed level on a model with levels 0..maxSpeed.
uint32_t BandwidthOfSpeed(uint32_t speed, uint32_t maxSpeed);
