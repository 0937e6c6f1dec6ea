// LightFrequency.cpp - rounds exposure times to whole half-periods of mains light.
#include "driver/pipeline/LightFrequency.h"

namespace {

// Half-periods are `unit` / `parts` us long; n counts them, a remainder of half a period rounds up.
uint32_t roundToPeriods(uint32_t t, uint64_t unit, uint64_t parts, uint32_t expoMax) {
    uint64_t scaled = uint64_t{t} * parts;
    uint64_t n = scaled / unit;
    if (scaled % unit >= unit / 2) ++n;
    if (n == 0) n = 1;
    if (n * unit / parts > expoMax) --n;
    return static_cast<uint32_t>(n * unit / parts);
}

}  // namespace

uint32_t RoundExpoToLight(uint8_t lightFrequency, uint32_t t, uint32_t expoMax) {
    switch (lightFrequency) {
        case kLight60Hz:
            return roundToPeriods(t, 25000, 3, expoMax);
        case kLight50Hz:
            return roundToPeriods(t, 10000, 1, expoMax);
        default:
            return t;
    }
}
