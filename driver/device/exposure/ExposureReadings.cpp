// ExposureReadings.cpp - the exposure part's readers of the pipeline's automatic-exposure settings, state
// and rectangle, the switch that draws the rectangle, and the automatic exposure's tuning.
#include <algorithm>
#include <iterator>
#include <mutex>
#include <type_traits>

#include "driver/device/exposure/ExposureControl.h"

// Gives access to the automatic exposure's settings and state, which live in the pipeline and not
// in this part. The methods pass a small lambda to the host's OnPipeline, which runs it on an
// ExposurePipeline record. Since OnPipeline needs a pipeline, they ask PipelineExists first:
// without one, those returning HRESULT fail, while the plain readers answer zero or false.
// SetTuning and GetTuning share OnTuningField, which picks the settings field for a tuning value.
HRESULT ExposureControl::GetAutoEnable(int32_t* mode) {
    if (mode == nullptr) return E_POINTER;
    if (!host_.PipelineExists()) return E_UNEXPECTED;
    host_.OnPipeline([mode](ExposurePipeline& p) { *mode = p.settings.aeEnable; });
    return S_OK;
}

// A missing pipeline gives E_FAIL here, where the other HRESULT methods of this part's readers
// give E_UNEXPECTED, so a caller must not test for one code alone.
HRESULT ExposureControl::GetAutoTarget(uint16_t* target) {
    if (target == nullptr) return E_POINTER;
    if (!host_.PipelineExists()) return E_FAIL;
    host_.OnPipeline([target](ExposurePipeline& p) { *target = p.settings.aeTarget; });
    return S_OK;
}

// A missing pipeline reads as automatic exposure off; the caller cannot tell the two apart.
bool ExposureControl::AutoOn() {
    bool on = false;
    if (host_.PipelineExists())
        host_.OnPipeline([&on](ExposurePipeline& p) { on = p.settings.aeEnable != 0; });
    return on;
}

int32_t ExposureControl::AutoStable() {
    int32_t stable = 0;
    if (host_.PipelineExists())
        host_.OnPipeline([&stable](ExposurePipeline& p) { stable = static_cast<int32_t>(p.aeStable); });
    return stable;
}

int32_t ExposureControl::LightFrequency() {
    int32_t code = 0;
    if (host_.PipelineExists())
        host_.OnPipeline([&code](ExposurePipeline& p) { code = p.settings.lightFrequency; });
    return code;
}

HRESULT ExposureControl::SetRectDisplay(bool on) {
    if (!host_.PipelineExists()) return E_UNEXPECTED;
    host_.OnPipeline([on](ExposurePipeline& p) { p.aeRectDisplay = on; });
    return S_OK;
}

HRESULT ExposureControl::GetRectDisplay(int32_t* on) {
    if (on == nullptr) return E_POINTER;
    if (!host_.PipelineExists()) return E_UNEXPECTED;
    host_.OnPipeline([on](ExposurePipeline& p) { *on = p.aeRectDisplay ? 1 : 0; });
    return S_OK;
}

// The parameter is a plain pointer despite its [4], so the caller must provide room for four
// values.
HRESULT ExposureControl::GetAuxRect(int32_t rect[4]) {
    if (!host_.PipelineExists()) return E_UNEXPECTED;
    host_.OnPipeline(
        [rect](ExposurePipeline& p) { std::copy(std::begin(p.aeRectPx), std::end(p.aeRectPx), rect); });
    return S_OK;
}

namespace {

// Runs `body` on the settings field that holds the tuning value `which`.
template <typename Settings, typename Body>
auto OnTuningField(Settings& s, ExposureControl::Tuning which, Body body) {
    // The fields may differ in type, so the body is generic, but it must return one type for all
    // of them because the function's return type is deduced.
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
        // Whatever is not listed above ends at the overexposure field, so a new tuning value needs
        // its own case.
        default:
            return body(s.overexposure);
    }
}

}  // namespace

HRESULT ExposureControl::SetTuning(Tuning which, uint32_t value) {
    if (!host_.PipelineExists()) return E_UNEXPECTED;
    HRESULT hr = S_OK;
    host_.OnPipeline([which, value, &hr](ExposurePipeline& p) {
        // Held across both the comparison and the write, so that the S_FALSE answer matches what
        // was stored.
        std::lock_guard lock(p.settingsLock);
        // The threshold moves three fields together. With a stored threshold of 5 and trigger of
        // 8, setting 5 still writes, because the trigger differs; a second call with 5 returns
        // S_FALSE.
        if (which == kThreshold) {
            if (p.settings.aeThreshold == value && p.settings.aeThldTrigger == value) {
                hr = S_FALSE;
                return;
            }
            p.settings.aeThreshold = value;
            p.settings.aeThldTrigger = value;
            p.aeThresholdNow = value;
            return;
        }
        // kThldTrigger arrives here and changes its own field alone, so it can differ from the
        // threshold until kThreshold is next set.
        hr = OnTuningField(p.settings, which, [value](auto& stored) {
            if (static_cast<uint32_t>(stored) == value) return S_FALSE;
            stored = static_cast<std::remove_reference_t<decltype(stored)>>(value);
            return S_OK;
        });
    });
    return hr;
}

HRESULT ExposureControl::GetTuning(Tuning which, int32_t* value) {
    if (value == nullptr) return E_POINTER;
    if (!host_.PipelineExists()) return E_UNEXPECTED;
    host_.OnPipeline([which, value](ExposurePipeline& p) {
        *value =
            OnTuningField(p.settings, which, [](const auto& stored) { return static_cast<int32_t>(stored); });
    });
    return S_OK;
}
