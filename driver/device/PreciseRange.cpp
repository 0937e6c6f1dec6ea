// PreciseRange.cpp - the precise frame-rate range from the device's figures, and speed bandwidth.
#include "driver/device/PreciseRange.h"

PreciseRange PreciseRange::FromDevice(uint32_t deviceMin, uint32_t deviceMax) {
    PreciseRange r{deviceMin ? deviceMin : 1, deviceMax};
    if (r.max <= r.min) r.max = r.min + 1;
    return r;
}

uint32_t BandwidthOfSpeed(uint32_t speed, uint32_t maxSpeed) {
    return (speed + 1) * 100 / (maxSpeed + 1);
}
