// Exposure time, gain, automatic-exposure switch, target and limits, and the light frequency of the
// parameter layer. The exposure time is kept by the exposure part, which hands the pipeline its copy; the
// other setters store their value in the pipeline. The resulting real value goes to the device only
// while the camera is started; pipeline start sends everything again.
#include <algorithm>
#include <mutex>

#include "driver/core/CfgStore.h"
#include "driver/core/Log.h"
#include "driver/core/ModelInfo.h"
#include "driver/device/Cam.h"
#include "driver/device/CapabilityBits.h"
#include "driver/device/PlBase.h"
#include "driver/pipeline/ExposureSetters.h"

namespace {

// Checks exposure requests against the model and device ranges, keeps the accepted values, and
// works out what the sensor is really given. A setter stores its value first, then an Apply method
// derives the real time or gain, compares it with the last applied one and calls the device write
// only for a change or when forced. Times pass through the pipeline's anti-flicker step on the
// way, so the applied time can differ from the requested one. Pipeline settings are changed under
// settingsLock, and the automatic limits live in the exposure part as well as in the pipeline.
// Most entry points answer E_UNEXPECTED while no pipeline exists.
constexpr uint32_t kLongestAeMaxTime = 5000000;
constexpr uint32_t kLongestStoredVideoTime = 5000000;
constexpr uint16_t kLargestAeMaxGain = 5000;
// Capability bit of devices that take time and gain in one call; ApplyExpoBoth chooses its path by
// it.
constexpr uint32_t kCapsSetBoth = 0x80;

const char* boolText(bool b) {
    return b ? "true" : "false";
}

// The mask is tested before formatting, but the arguments are evaluated by the caller either way,
// so they should stay cheap and free of side effects.
void debug(const char* format, auto... args) {
    if (LogOn(LOGMASK_DEBUG)) LogPrintf(format, args...);
}

}  // namespace

// Equal bounds mean the gain is fixed; the automatic-exposure setters then leave the stored gain
// limits alone.
bool PlBase::HasGainRange() const {
    return model->gainMin < model->gainMax;
}

uint16_t PlBase::ClampGain(uint16_t g) const {
    // std::clamp requires an upper bound no lower than the lower one. The inner max guarantees
    // that even when the model's gainMax is below gainMin, in which case the result is gainMin.
    return std::clamp(g, model->gainMin, std::max(model->gainMin, model->gainMax));
}

// Derives the time for the sensor from the kept time: the pipeline's anti-flicker step first, the
// clamp to the device range last, so the result stays in range whatever the adjustment did.
// Callers check HasPipeline beforehand.
uint32_t PlBase::RealExpoTime() {
    const uint32_t time = exposure.Time();
    const uint32_t t = WithPipeline([time](auto& p) { return SetExpoTimeAntiFlicker(p, time); });
    return std::clamp(t, expoMin, std::max(expoMin, expoMax));
}

void PlBase::NotifyExposureChanged() {
    if (exposureChanged) exposureChanged();
}

// Rejects a time outside the current range, then narrows it to the range of the pipeline, stores
// it in the exposure part and the pipeline, and finally applies it. Storing must come first
// because ApplyExpoTime reads the time back through RealExpoTime.
HRESULT PlBase::SetExpoTime(uint32_t t) {
    if (t < expoMin || t > expoMax) {
        debug("%s: out of range, %u, [%u, %u]", "SetExpoTime", t, expoMin, expoMax);
        return E_INVALIDARG;
    }
    debug("%s: %u", "SetExpoTime", t);
    if (!HasPipeline()) return E_UNEXPECTED;
    // The part keeps the time within the range the pipeline was made with, and hands the pipeline its copy.
    const uint32_t kept =
        WithPipeline([t](auto& p) { return std::clamp(t, p.expoMin, std::max(p.expoMin, p.expoMax)); });
    exposure.SetTime(kept);
    const HRESULT hr = WithPipeline([kept](auto& p) { return PL_SetExpoTime(p, kept); });
    if (Failed(hr)) return hr;
    // The mode time receives the requested t, not the narrowed value, and is filed under trigger
    // or video mode. With no device it counts as video.
    exposure.SetModeTime(device && device->TriggerMode(), t);
    const HRESULT applied = ApplyExpoTime(false);
    return Failed(applied) ? applied : hr;
}

// Sends the real time if it changed or if force is set. ApplyTime runs before force is looked at,
// so the exposure part learns the applied time on both paths.
HRESULT PlBase::ApplyExpoTime(bool force) {
    if (!HasPipeline()) return E_UNEXPECTED;
    const uint32_t real = RealExpoTime();
    debug("%s: %u, force = %s", "ExpoTime", real, boolText(force));
    const bool changed = exposure.ApplyTime(real);
    if (!force && !changed) return S_OK;
    debug("%s: real = %u", "ExpoTime", real);
    const HRESULT hr = PSetExpoTime(real);
    if (Failed(hr)) return hr;
    NotifyExposureChanged();
    return S_OK;
}

HRESULT PlBase::SetExpoGain(uint16_t g) {
    if (g < model->gainMin || g > model->gainMax) {
        debug("%s: out of range, %hu, [%hu, %hu]", "SetExpoGain", g, model->gainMin, model->gainMax);
        return E_INVALIDARG;
    }
    debug("%s: %hu", "SetExpoGain", g);
    debug("%s", "PL_SetExpoGain");
    if (!HasPipeline()) return E_UNEXPECTED;
    const uint16_t clamped = ClampGain(g);
    // The gain and the automatic-exposure state change together under the lock. The guard ends
    // with the lambda, so the device write below happens without holding settingsLock.
    WithPipeline([clamped](auto& p) {
        std::lock_guard lock(p.settingsLock);
        p.settings.gain = clamped;
        p.lastGain = clamped;
        p.aeSkip = 0;
        p.aeState = 0;
    });
    const HRESULT hr = ApplyExpoGain(g, false);
    return Failed(hr) ? hr : S_OK;
}

// Compares against expoGain, the last applied gain, and returns early if nothing changed.
// CallExpoBoth passes force to have the gain sent even though the cached value already matches.
HRESULT PlBase::ApplyExpoGain(uint16_t g, bool force) {
    debug("%s: %hu, force = %s", "ExpoGain", g, boolText(force));
    g = ClampGain(g);
    if (!force && g == expoGain) return S_OK;
    expoGain = g;
    debug("%s: %hu", "ExpoGain", g);
    const HRESULT hr = PSetExpoGain(g);
    if (Failed(hr)) return hr;
    NotifyExposureChanged();
    return S_OK;
}

HRESULT PlBase::ApplyExpoBoth(uint16_t g) {
    if (!HasPipeline()) return E_UNEXPECTED;
    return ApplyExpoBoth(RealExpoTime(), g);
}

// Applies time and gain as a pair, in one device call where the device can do so and otherwise in
// up to two. S_FALSE tells the caller that both already matched and nothing was sent or notified.
HRESULT PlBase::ApplyExpoBoth(uint32_t time, uint16_t g) {
    if (!HasPipeline()) return E_UNEXPECTED;
    time = std::clamp(time, expoMin, std::max(expoMin, expoMax));
    g = ClampGain(g);
    // Both comparisons have to be made before ApplyTime and the assignment to expoGain overwrite
    // the old values.
    const bool timeChanged = time != exposure.AppliedTime();
    const bool gainChanged = g != expoGain;
    if (!timeChanged && !gainChanged) return S_FALSE;
    exposure.ApplyTime(time);
    expoGain = g;
    // Without a device caps stays 0, so the combined branch is entered only with a device and can
    // use the pointer directly.
    const uint64_t caps = device ? device->GetCaps() : 0;
    if (caps & kCapsSetBoth) {
        debug("%s: both = %u, %hu", "ExpoBoth", time, g);
        debug("%s: %u, %hu", "SetExpoBoth", time, g);
        if (started) {
            HRESULT hr = device->bSetExpoBoth(time, g);
            // Devices with the sequencer capability also get the pair through the sequencer calls.
            // Each write runs only if the one before it succeeded.
            if (Succeeded(hr) && (caps & kCapsSequencer)) hr = device->bSetSeqExpoTime(0, time);
            if (Succeeded(hr) && (caps & kCapsSequencer)) hr = device->bSetSeqExpoGain(0, g);
            if (Failed(hr)) return hr;
        }
    } else {
        // Only the value that changed is sent, time before gain, and a failed time write returns
        // before the gain is tried.
        if (timeChanged) {
            debug("%s: time, real = %u", "ExpoBoth", time);
            const HRESULT hr = PSetExpoTime(time);
            if (Failed(hr)) return hr;
        }
        if (gainChanged) {
            debug("%s: gain = %hu", "ExpoBoth", g);
            const HRESULT hr = PSetExpoGain(g);
            if (Failed(hr)) return hr;
        }
    }
    NotifyExposureChanged();
    return S_OK;
}

// Sends time and gain again even if the cached values match. The gain comes from the pipeline's
// settings rather than from expoGain, and is not sent if the time fails.
HRESULT PlBase::CallExpoBoth() {
    debug("%s", "CallExpoBoth");
    debug("%s", "CallExpoTime");
    const HRESULT hr = ApplyExpoTime(true);
    if (Failed(hr)) return hr;
    debug("%s", "CallExpoGain");
    if (!HasPipeline()) return E_UNEXPECTED;
    const uint16_t gain = WithPipeline([](auto& p) { return p.settings.gain; });
    return ApplyExpoGain(gain, true);
}

HRESULT PlBase::SetAutoExpoEnable(int32_t mode) {
    debug("%s: %d", "SetAutoExpoEnable", mode);
    if (!HasPipeline()) return E_UNEXPECTED;
    debug("%s: %d", "PL_SetAutoExpoEnable", mode);
    // An autoExpoStep of 3 gives a skip of 2. The cast comes before the subtraction, so a step of
    // 0 gives -1 and not a huge unsigned number.
    const int32_t skip = static_cast<int32_t>(model->autoExpoStep) - 1;
    WithPipeline([mode, skip](auto& p) {
        std::lock_guard lock(p.settingsLock);
        // The state and skip count are set only when switching on; switching off leaves them as
        // they are.
        if (mode) {
            p.aeState = 0;
            p.aeSkip = skip;
        }
        p.settings.aeEnable = mode;
    });
    // The unforced call recomputes the real time under the new setting and writes to the device
    // only if it differs from the last applied one.
    return ApplyExpoTime(false);
}

// Accepts targets from 16 to 220. Setting the present target again returns S_FALSE and leaves
// aeState and aeSkip undisturbed; the comparison sits inside the lock so that test and store are
// one step.
HRESULT PlBase::SetAutoExpoTarget(uint8_t t) {
    if (t < 16 || t > 220) {
        debug("%s: out of range, %hhu, [%d, %d]", "SetAutoExpoTarget", t, 16, 220);
        return E_INVALIDARG;
    }
    debug("%s: %hhu", "SetAutoExpoTarget", t);
    if (!HasPipeline()) return E_UNEXPECTED;
    debug("%s: %hhu", "PL_SetAutoExpoTarget", t);
    const int32_t skip = static_cast<int32_t>(model->autoExpoStep) - 1;
    return WithPipeline([t, skip](auto& p) {
        std::lock_guard lock(p.settingsLock);
        if (p.settings.aeTarget == t) return S_FALSE;
        p.aeState = 0;
        p.aeSkip = skip;
        p.settings.aeTarget = t;
        return S_OK;
    });
}

// Sets all four automatic limits at once. A maxTime of 0 selects the default, while a minTime of 0
// is taken literally. On models with a gain range, zero gains also become defaults and must then
// lie at 100 or above, with the maximum no higher than 5000.
HRESULT PlBase::SetAutoExpoRange(uint32_t maxTime, uint32_t minTime, uint16_t maxGain, uint16_t minGain) {
    debug("%s: %u, %u, %hu, %hu", "SetAutoExpoRange", maxTime, minTime, maxGain, minGain);
    if (maxTime == 0) maxTime = kDefaultAeMaxTime;
    if (maxTime > kLongestAeMaxTime) return E_INVALIDARG;
    if (HasGainRange()) {
        if (maxGain == 0) maxGain = kDefaultAeMaxGain;
        if (minGain == 0) minGain = kDefaultAeMinGain;
        if (maxGain < 100 || maxGain > kLargestAeMaxGain || minGain < 100) return E_INVALIDARG;
        if (maxTime < minTime || maxGain < minGain) {
            if (LogOn(LOGMASK_ERROR))
                LogPrintf("%s: bad range, %u, %u, %hu, %hu", "SetAutoExpoRange", maxTime, minTime, maxGain,
                          minGain);
            return E_INVALIDARG;
        }
    } else if (maxTime < minTime) {
        if (LogOn(LOGMASK_ERROR)) LogPrintf("%s: bad range, %u, %u", "SetAutoExpoRange", maxTime, minTime);
        return E_INVALIDARG;
    }
    // The limits are stored before the pipeline is tested, so they are kept even when the call
    // ends in E_UNEXPECTED.
    AutoExposureLimits& ae = exposure.Limits();
    ae.maxTime = maxTime;
    ae.minTime = minTime;
    if (HasGainRange()) {
        ae.maxGain = maxGain;
        ae.minGain = minGain;
    }
    if (!HasPipeline()) return E_UNEXPECTED;
    WithPipeline([&](auto& p) { PL_SetAutoExpoRange(&p, maxTime, minTime, maxGain, minGain); });
    return S_OK;
}

// Changes only the upper limits and checks them against the stored lower ones. Zeros become
// defaults before that comparison, so a request of 0 still fails if the stored minimum lies above
// the default.
HRESULT PlBase::SetMaxAutoExpoTimeGain(uint32_t maxTime, uint16_t maxGain) {
    debug("%s: %u, %hu", "SetMaxAutoExpoTimeGain", maxTime, maxGain);
    if (maxTime > kLongestAeMaxTime) return E_INVALIDARG;
    if (maxTime == 0) maxTime = kDefaultAeMaxTime;
    const bool gainRange = HasGainRange();
    AutoExposureLimits& ae = exposure.Limits();
    if (gainRange) {
        if (maxGain > kLargestAeMaxGain) return E_INVALIDARG;
        if (maxGain == 0) maxGain = kDefaultAeMaxGain;
        if (maxTime < ae.minTime || maxGain < ae.minGain) {
            if (LogOn(LOGMASK_ERROR))
                LogPrintf("%s: min = %u, %hu, set = %u, %hu", "SetMaxAutoExpoTimeGain", ae.minTime,
                          ae.minGain, maxTime, maxGain);
            return E_INVALIDARG;
        }
    } else if (maxTime < ae.minTime) {
        if (LogOn(LOGMASK_ERROR))
            LogPrintf("%s: min = %u, set = %u", "SetMaxAutoExpoTimeGain", ae.minTime, maxTime);
        return E_INVALIDARG;
    }
    ae.maxTime = maxTime;
    // Both maxima are written to the settings store as well, and this happens before the pipeline
    // test.
    if (store) store->PutUInt("AeMaxTime", maxTime);
    if (gainRange) {
        ae.maxGain = maxGain;
        if (store) store->PutUShort("AeMaxGain", maxGain);
    }
    if (!HasPipeline()) return E_UNEXPECTED;
    WithPipeline([&](auto& p) {
        PL_SetAutoExpoRange(&p, maxTime, 0, gainRange ? maxGain : 0, 0);
        debug("%s: %u, %hu", "PL_SetMaxAutoExpoTimeGain", p.aeExpoMax, p.aeGainMax);
    });
    return S_OK;
}

// The counterpart for the lower limits: checked against the stored maxima, with no default for 0,
// and not written to the settings store.
HRESULT PlBase::SetMinAutoExpoTimeGain(uint32_t minTime, uint16_t minGain) {
    debug("%s: %u, %hu", "SetMinAutoExpoTimeGain", minTime, minGain);
    const bool gainRange = HasGainRange();
    AutoExposureLimits& ae = exposure.Limits();
    if (minTime > ae.maxTime || minGain > ae.maxGain) {
        if (!LogOn(LOGMASK_ERROR)) return E_INVALIDARG;
        if (gainRange) {
            LogPrintf("%s: max = %u, %hu, set = %u, %hu", "SetMinAutoExpoTimeGain", ae.maxTime, ae.maxGain,
                      minTime, minGain);
        } else {
            LogPrintf("%s: max = %u, set = %u", "SetMinAutoExpoTimeGain", ae.maxTime, minTime);
        }
        return E_INVALIDARG;
    }
    ae.minTime = minTime;
    if (gainRange) ae.minGain = minGain;
    if (!HasPipeline()) return E_UNEXPECTED;
    WithPipeline([&](auto& p) {
        PL_SetAutoExpoRange(&p, 0, minTime, 0, gainRange ? minGain : 0);
        debug("%s: %u, %hu", "PL_SetMinAutoExpoTimeGain", p.aeExpoMin, p.aeGainMin);
    });
    return S_OK;
}

// Codes 0 to 2 are accepted. An unchanged code returns S_FALSE without touching the exposure; a
// new one has the real time derived again, because that passes through the anti-flicker step.
HRESULT PlBase::SetLightFrequencyCode(uint8_t code) {
    if (code >= 3) return E_INVALIDARG;
    if (!HasPipeline()) return E_UNEXPECTED;
    debug("%s: %hhu", "PL_SetLightFrquency", code);
    const bool same = WithPipeline([code](auto& p) {
        std::lock_guard lock(p.settingsLock);
        if (p.settings.lightFrequency == code) return true;
        p.settings.lightFrequency = code;
        return false;
    });
    if (same) return S_FALSE;
    ApplyExpoTime(false);
    return S_OK;
}

// Computes the time afresh from the kept one instead of returning the last applied time, and does
// not clamp it to the device range as RealExpoTime does.
HRESULT PlBase::GetRealExpoTime(uint32_t* time) {
    if (!HasPipeline()) return E_UNEXPECTED;
    if (!time) return E_POINTER;
    const uint32_t kept = exposure.Time();
    *time = WithPipeline([kept](auto& p) { return SetExpoTimeAntiFlicker(p, kept); });
    return S_OK;
}

// The time argument is both the starting value handed to the store and the result. In extended
// mode the answer is always true and the video time is capped at 5000000: with expoMax at 10000000
// a trigger time may reach 10000000, a video time only 5000000. Otherwise the strict read decides
// whether a value was found.
bool PlBase::ReadModeTime(bool trigger, uint32_t& time) {
    if (!store) return false;
    const char* key = trigger ? "TriggerModeTime" : "VideoModeTime";
    if (store->extendedMode) {
        const uint32_t max = trigger ? expoMax : std::min(expoMax, kLongestStoredVideoTime);
        time = store->GetUInt(key, time, expoMin, max);
        return true;
    }
    return store->GetUIntStrict(key, time, expoMin, expoMax);
}
