// ExposureControl.cpp - the exposure part's defaults and its record of the time the device was given.
#include "driver/device/exposure/ExposureControl.h"

#include <algorithm>

void ExposureControl::InitFromModel(uint32_t expoMin, uint32_t expoMax, uint32_t expoDef, uint16_t gainMin,
                                    uint16_t gainMax) {
    limits_.maxGain = std::min(kDefaultAeMaxGain, gainMax);
    limits_.minGain = std::min(kDefaultAeMinGain, gainMin);
    limits_.maxTime = std::min(kDefaultAeMaxTime, expoMax);
    limits_.minTime = expoMin;
    time_.store(expoDef);
    modeTime_[0] = expoDef;
    modeTime_[1] = std::min(kLongestTriggerModeTime, expoMax);
}

bool ExposureControl::ApplyTime(uint32_t real) {
    const bool changed = real != appliedTime_;
    appliedTime_ = real;
    return changed;
}
