// ExposureTimeGain.cpp - the exposure part's time and gain: range checks and clamps, the copies handed to
// the pipeline, and the real values sent to the device.
#include <algorithm>
#include <mutex>

#include "driver/device/exposure/ExposureControl.h"
#include "driver/device/exposure/ExposureLog.h"

namespace {

// Checks, stores and sends the exposure time and gain. SetTime and SetGain take a caller's value,
// store it, hand it to the pipeline and then send it; TakeAutoStep stores and sends a pair that is
// already worked out. The stored time is the requested one, while the device gets the real time
// that the pipeline derives from it. Sends compare against appliedTime_ and appliedGain_ and skip
// unchanged values unless forced, and NotifyChanged follows a device write that did not fail.
const char* boolText(bool b) {
    return b ? "true" : "false";
}

}  // namespace

// std::clamp needs an upper bound not below the lower one, hence the std::max: with limits 100 and
// 0, the result is 100 for any input.
uint16_t ExposureControl::ClampGain(uint16_t g) const {
    return std::clamp(g, gainMin_, std::max(gainMin_, gainMax_));
}

uint32_t ExposureControl::ClampTime(uint32_t t) const {
    return std::clamp(t, range_.min, std::max(range_.min, range_.max));
}

// The pipeline's rounding could leave the allowed range, so its result is clamped again before it
// goes to the device.
uint32_t ExposureControl::RealTime() {
    return ClampTime(host_.PipelineRealTime(Time()));
}

void ExposureControl::NotifyChanged() {
    if (changed_) changed_();
}

HRESULT ExposureControl::SetTime(uint32_t t) {
    // A time outside the range is refused, not clamped, and nothing is stored.
    if (t < range_.min || t > range_.max) {
        ExposureDebug("%s: out of range, %u, [%u, %u]", "SetExpoTime", t, range_.min, range_.max);
        return E_INVALIDARG;
    }
    ExposureDebug("%s: %u", "SetExpoTime", t);
    if (!host_.PipelineExists()) return E_UNEXPECTED;
    // The time is kept within the range the pipeline was made with, and the pipeline gets that copy.
    uint32_t kept = t;
    // The pipeline's range can be narrower than range_. If its maximum is 1000000, a request for
    // 2000000 that passed the check above is kept as 1000000.
    host_.OnPipeline(
        [&kept](ExposurePipeline& p) { kept = std::clamp(kept, p.expoMin, std::max(p.expoMin, p.expoMax)); });
    // Stored before SendTime, which takes no time argument and works from the kept value.
    time_.store(kept);
    host_.PipelineTakeTime(kept);
    // The trigger or video mode remembers the time as asked for, not the copy clamped to the
    // pipeline.
    SetModeTime(host_.DeviceTriggerMode(), t);
    return SendTime(false);
}

// Reports the pipeline's rounded time without the clamp that RealTime adds for the device.
HRESULT ExposureControl::GetRealTime(uint32_t* time) {
    if (!host_.PipelineExists()) return E_UNEXPECTED;
    if (time == nullptr) return E_POINTER;
    *time = host_.PipelineRealTime(Time());
    return S_OK;
}

// An unforced call with an unchanged real time returns S_OK without touching the device. Force is
// for when the same time must be written again, as after a change of line length.
HRESULT ExposureControl::SendTime(bool force) {
    if (!host_.PipelineExists()) return E_UNEXPECTED;
    const uint32_t real = RealTime();
    ExposureDebug("%s: %u, force = %s", "ExpoTime", real, boolText(force));
    const bool changed = real != appliedTime_;
    appliedTime_ = real;
    if (!force && !changed) return S_OK;
    ExposureDebug("%s: real = %u", "ExpoTime", real);
    const HRESULT hr = host_.DeviceTime(real);
    // S_FALSE, a deferred write, is no failure: it still notifies and is returned as S_OK.
    if (Failed(hr)) return hr;
    NotifyChanged();
    return S_OK;
}

HRESULT ExposureControl::GetGain(uint16_t* gain) {
    if (gain == nullptr) return E_POINTER;
    if (!host_.PipelineExists()) return E_UNEXPECTED;
    *gain = Gain();
    return S_OK;
}

HRESULT ExposureControl::SetGain(uint16_t g) {
    if (g < gainMin_ || g > gainMax_) {
        ExposureDebug("%s: out of range, %hu, [%hu, %hu]", "SetExpoGain", g, gainMin_, gainMax_);
        return E_INVALIDARG;
    }
    ExposureDebug("%s: %hu", "SetExpoGain", g);
    ExposureDebug("%s", "PL_SetExpoGain");
    if (!host_.PipelineExists()) return E_UNEXPECTED;
    const uint16_t clamped = ClampGain(g);
    gain_.store(clamped);
    // The gain and the automatic exposure's running state change under one lock, so its next step
    // starts afresh from the new gain.
    host_.OnPipeline([clamped](ExposurePipeline& p) {
        std::lock_guard lock(p.settingsLock);
        p.settings.gain = clamped;
        p.lastGain = clamped;
        p.aeSkip = 0;
        p.aeState = 0;
    });
    const HRESULT hr = SendGain(g, false);
    return Failed(hr) ? hr : S_OK;
}

HRESULT ExposureControl::SendGain(uint16_t g, bool force) {
    ExposureDebug("%s: %hu, force = %s", "ExpoGain", g, boolText(force));
    // Clamped before the comparison, so an excessive gain that clamps to the one already applied
    // causes no write.
    g = ClampGain(g);
    if (!force && g == appliedGain_) return S_OK;
    appliedGain_ = g;
    ExposureDebug("%s: %hu", "ExpoGain", g);
    const HRESULT hr = host_.DeviceGain(g);
    if (Failed(hr)) return hr;
    NotifyChanged();
    return S_OK;
}

HRESULT ExposureControl::SendBoth(uint16_t g) {
    if (!host_.PipelineExists()) return E_UNEXPECTED;
    return SendTimeAndGain(RealTime(), g);
}

// Both times are needed: the first is kept as the requested time, from which later sends derive
// the real one, and the second goes to the device now.
HRESULT ExposureControl::TakeAutoStep(uint32_t time, uint32_t realTime, uint16_t g) {
    time_.store(time);
    gain_.store(g);
    if (!host_.PipelineExists()) return E_UNEXPECTED;
    return SendTimeAndGain(realTime, g);
}

HRESULT ExposureControl::SendTimeAndGain(uint32_t time, uint16_t g) {
    time = ClampTime(time);
    g = ClampGain(g);
    const bool timeChanged = time != appliedTime_;
    const bool gainChanged = g != appliedGain_;
    if (!timeChanged && !gainChanged) return S_FALSE;
    appliedTime_ = time;
    appliedGain_ = g;
    // One combined write carries both values even if only one changed. Otherwise only the changed
    // ones are written, time first, and a failed time write leaves the gain unsent.
    if (host_.DeviceSetsBoth()) {
        ExposureDebug("%s: both = %u, %hu", "ExpoBoth", time, g);
        ExposureDebug("%s: %u, %hu", "SetExpoBoth", time, g);
        const HRESULT hr = host_.DeviceBoth(time, g);
        if (Failed(hr)) return hr;
    } else {
        if (timeChanged) {
            ExposureDebug("%s: time, real = %u", "ExpoBoth", time);
            const HRESULT hr = host_.DeviceTime(time);
            if (Failed(hr)) return hr;
        }
        if (gainChanged) {
            ExposureDebug("%s: gain = %hu", "ExpoBoth", g);
            const HRESULT hr = host_.DeviceGain(g);
            if (Failed(hr)) return hr;
        }
    }
    NotifyChanged();
    return S_OK;
}

// Forces both values out whatever was applied before, time first, and stops at the first failure.
HRESULT ExposureControl::SendAll() {
    ExposureDebug("%s", "CallExpoBoth");
    ExposureDebug("%s", "CallExpoTime");
    const HRESULT hr = SendTime(true);
    if (Failed(hr)) return hr;
    ExposureDebug("%s", "CallExpoGain");
    if (!host_.PipelineExists()) return E_UNEXPECTED;
    return SendGain(Gain(), true);
}
