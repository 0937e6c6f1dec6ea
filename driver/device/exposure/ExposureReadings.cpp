// ExposureReadings.cpp - the exposure part's readers of the pipeline's gain and automatic-exposure
// settings, state and rectangle, the switch that draws the rectangle, and the automatic exposure's tuning.
#include <algorithm>
#include <iterator>
#include <mutex>
#include <type_traits>

#include "driver/device/PlBase.h"
#include "driver/device/exposure/ExposureControl.h"

HRESULT ExposureControl::GetGain(uint16_t* gain) {
    if (gain == nullptr) return E_POINTER;
    if (!layer_.HasPipeline()) return E_UNEXPECTED;
    *gain = layer_.WithPipeline([](auto& p) { return p.settings.gain; });
    return S_OK;
}

HRESULT ExposureControl::GetAutoEnable(int32_t* mode) {
    if (mode == nullptr) return E_POINTER;
    if (!layer_.HasPipeline()) return E_UNEXPECTED;
    *mode = layer_.WithPipeline([](auto& p) { return p.settings.aeEnable; });
    return S_OK;
}

HRESULT ExposureControl::GetAutoTarget(uint16_t* target) {
    if (target == nullptr) return E_POINTER;
    if (!layer_.HasPipeline()) return E_FAIL;
    *target = layer_.WithPipeline([](auto& p) { return p.settings.aeTarget; });
    return S_OK;
}

bool ExposureControl::AutoOn() {
    return layer_.HasPipeline() && layer_.WithPipeline([](auto& p) { return p.settings.aeEnable != 0; });
}

int32_t ExposureControl::AutoStable() {
    if (!layer_.HasPipeline()) return 0;
    return static_cast<int32_t>(layer_.WithPipeline([](auto& p) { return p.aeStable; }));
}

int32_t ExposureControl::LightFrequency() {
    return layer_.HasPipeline() ? layer_.WithPipeline([](auto& p) { return p.settings.lightFrequency; }) : 0;
}

HRESULT ExposureControl::SetRectDisplay(bool on) {
    if (!layer_.HasPipeline()) return E_UNEXPECTED;
    layer_.WithPipeline([on](auto& p) { p.aeRectDisplay = on; });
    return S_OK;
}

HRESULT ExposureControl::GetRectDisplay(int32_t* on) {
    if (on == nullptr) return E_POINTER;
    if (!layer_.HasPipeline()) return E_UNEXPECTED;
    *on = layer_.WithPipeline([](auto& p) { return p.aeRectDisplay ? 1 : 0; });
    return S_OK;
}

HRESULT ExposureControl::GetAuxRect(int32_t rect[4]) {
    if (!layer_.HasPipeline()) return E_UNEXPECTED;
    layer_.WithPipeline([rect](auto& p) { std::copy(std::begin(p.aeRectPx), std::end(p.aeRectPx), rect); });
    return S_OK;
}

namespace {

// Runs `body` on the settings field that holds the tuning value `which`.
template <typename Settings, typename Body>
auto OnTuningField(Settings& s, ExposureControl::Tuning which, Body body) {
    switch (which) {
        case ExposureControl::kPolicy:
            return body(s.aePolicy);
        case ExposureControl::kThreshold:
            return body(s.aeThreshold);
        case ExposureControl::kThldTrigger:
            return body(s.aeThldTrigger);
        case ExposureControl::kPercent:
            return body(s.aePercent);
        case ExposureControl::kTimeDamp:
            return body(s.expoTimeDamp);
        case ExposureControl::kGainDamp:
            return body(s.expoGainDamp);
        default:
            return body(s.overexposure);
    }
}

}  // namespace

HRESULT ExposureControl::SetTuning(Tuning which, uint32_t value) {
    if (!layer_.HasPipeline()) return E_UNEXPECTED;
    return layer_.WithPipeline([which, value](auto& p) {
        std::lock_guard lock(p.settingsLock);
        if (which == kThreshold) {
            if (p.settings.aeThreshold == value && p.settings.aeThldTrigger == value) return S_FALSE;
            p.settings.aeThreshold = value;
            p.settings.aeThldTrigger = value;
            p.aeThresholdNow = value;
            return S_OK;
        }
        return OnTuningField(p.settings, which, [value](auto& stored) {
            if (static_cast<uint32_t>(stored) == value) return S_FALSE;
            stored = static_cast<std::remove_reference_t<decltype(stored)>>(value);
            return S_OK;
        });
    });
}

HRESULT ExposureControl::GetTuning(Tuning which, int32_t* value) {
    if (value == nullptr) return E_POINTER;
    if (!layer_.HasPipeline()) return E_UNEXPECTED;
    *value = layer_.WithPipeline([which](auto& p) {
        return OnTuningField(p.settings, which,
                             [](const auto& stored) { return static_cast<int32_t>(stored); });
    });
    return S_OK;
}
