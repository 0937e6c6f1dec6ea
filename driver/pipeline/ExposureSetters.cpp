// ExposureSetters.cpp - the pipeline's exposure time, auto-exposure limits and real exposure.
#include "driver/pipeline/ExposureSetters.h"

#include <algorithm>
#include <mutex>

#include "driver/core/Log.h"
#include "driver/pipeline/LightFrequency.h"

// Stores the exposure time and the automatic exposure's limits, and works out the time the camera
// can really take. A time set by hand is written as both the current and the last exposure, so
// PL_AutoExposure compares against it and does not report it as a change of its own. Limits are
// checked against the pipeline's exposure range and the model's gain range. Flicker rounding comes
// before the device hook, which has the last word.
template <typename T>
HRESULT PL_SetExpoTime(Pipeline<T>& p, uint32_t time) {
    if (LogOn(LOGMASK_DEBUG)) LogPrintf("%s: %u", "PL_SetExpoTime", time);
    // std::clamp needs its lower bound not above its upper one. If expoMax is below expoMin, the
    // inner max makes both bounds expoMin, and that is the time set.
    time = std::clamp(time, p.expoMin, std::max(p.expoMin, p.expoMax));
    std::lock_guard lock(p.settingsLock);
    p.lastExpo = time;
    p.settings.expoTime = time;
    p.aeSkip = 0;
    p.aeState = 0;
    return S_OK;
}

template <typename T>
void PL_SetAutoExpoRange(Pipeline<T>* p, uint32_t maxTime, uint32_t minTime, uint16_t maxGain,
                         uint16_t minGain) {
    if (!p) return;
    const ModelInfo* m = p->modelInfo;
    const bool gainRange = m && m->gainMin < m->gainMax;
    if (maxTime) {
        // A maximum above expoMax is cut down to it; one below expoMin leaves the old limit. With
        // a range of 100 to 5000, 9000 becomes 5000 and 50 is ignored. The minimums below mirror
        // this.
        uint32_t t = std::min(maxTime, p->expoMax);
        if (t >= p->expoMin) p->aeExpoMax = t;
    }
    if (gainRange && maxGain) {
        uint16_t g = std::min(maxGain, m->gainMax);
        if (g >= m->gainMin) p->aeGainMax = g;
    }
    if (minTime) {
        uint32_t t = std::max(minTime, p->expoMin);
        if (t <= p->expoMax) p->aeExpoMin = t;
    }
    if (gainRange && minGain) {
        uint16_t g = std::max(minGain, m->gainMin);
        if (g <= m->gainMax) p->aeGainMin = g;
    }
    if (LogOn(LOGMASK_DEBUG))
        LogPrintf("%s: %u, %u, %hu, %hu", "PL_SetAutoExpoRange", p->aeExpoMax, p->aeExpoMin, p->aeGainMax,
                  p->aeGainMin);
}

template <typename T>
uint32_t SetExpoTimeAntiFlicker(Pipeline<T>& p, uint32_t t) {
    const uint32_t rounded = RoundExpoToLight(p.settings.lightFrequency, t, p.expoMax);
    if (t == 1 || !p.hooks.expoTime) return rounded;
    return p.hooks.expoTime(rounded);
}

#define INSTANTIATE_EXPOSURE_SETTERS(T)                                                         \
    template HRESULT PL_SetExpoTime<T>(Pipeline<T>&, uint32_t);                                 \
    template void PL_SetAutoExpoRange<T>(Pipeline<T>*, uint32_t, uint32_t, uint16_t, uint16_t); \
    template uint32_t SetExpoTimeAntiFlicker<T>(Pipeline<T>&, uint32_t);

INSTANTIATE_EXPOSURE_SETTERS(uint8_t)
INSTANTIATE_EXPOSURE_SETTERS(uint16_t)
