// LightFrequency.h - light-frequency codes that keep exposure times free of mains flicker.
#pragma once

#include <cstdint>

// Light-frequency codes of the pipeline settings: exposure times are kept to whole half-periods of
// mains-powered light so that it does not flicker from frame to frame.
inline constexpr uint8_t kLight60Hz = 0;  // multiples of 25000/3 us
inline constexpr uint8_t kLight50Hz = 1;  // multiples of 10000 us
inline constexpr uint8_t kLightDc = 2;    // no rounding

// Rounds t (us) to the nearest whole number of half-periods for the light-frequency code, at least
// one and none beyond expoMax; any code but 0 and 1 keeps t.
uint32_t RoundExpoToLight(uint8_t lightFrequency, uint32_t t, uint32_t expoMax);
