// ExposureAutoLimits.cpp - the exposure part's automatic exposure: its switch, target and light frequency
// in the pipeline, and its limits, checked, kept, stored and handed to the pipeline.
#include <mutex>

#include "driver/core/CfgStore.h"
#include "driver/device/exposure/ExposureControl.h"
#include "driver/device/exposure/ExposureKeys.h"
#include "driver/device/exposure/ExposureLog.h"

namespace {

// Checks the automatic exposure's limits, keeps them in limits_ and passes them to the pipeline,
// and sets its switch, target and light frequency directly in the pipeline's settings. The limits
// are kept even when no pipeline exists: the setter then returns E_UNEXPECTED, and SendAutoRange
// can deliver them later. The settings held by the pipeline need one to exist and are changed
// under its settingsLock. Gain limits count only on a model whose gain range is not empty.
constexpr uint32_t kLongestAeMaxTime = 5000000;
constexpr uint16_t kLargestAeMaxGain = 5000;
constexpr uint16_t kSmallestAeGain = 100;
constexpr uint8_t kLowestAeTarget = 16;
constexpr uint8_t kHighestAeTarget = 220;
constexpr uint8_t kLightFrequencyCodes = 3;
// The range a stored maximum time is taken from.
constexpr uint32_t kStoredAeMaxTimeMin = 10000;  // microseconds
constexpr uint32_t kStoredAeMaxTimeMax = 5000000;

}  // namespace

HRESULT ExposureControl::SetAutoRange(uint32_t maxTime, uint32_t minTime, uint16_t maxGain,
                                      uint16_t minGain) {
    ExposureDebug("%s: %u, %u, %hu, %hu", "SetAutoExpoRange", maxTime, minTime, maxGain, minGain);
    // Zero is replaced before the comparisons, so they see the real limit: maxTime 0 with minTime
    // 400000 is refused, because 350000 is below 400000.
    if (maxTime == 0) maxTime = kDefaultAeMaxTime;
    if (maxTime > kLongestAeMaxTime) return E_INVALIDARG;
    if (HasGainRange()) {
        if (maxGain == 0) maxGain = kDefaultAeMaxGain;
        if (minGain == 0) minGain = kDefaultAeMinGain;
        // The defaults are already in place here, so a zero gain passes, while an explicit gain of
        // 50 is refused.
        if (maxGain < kSmallestAeGain || maxGain > kLargestAeMaxGain || minGain < kSmallestAeGain)
            return E_INVALIDARG;
        if (maxTime < minTime || maxGain < minGain) {
            ExposureError("%s: bad range, %u, %u, %hu, %hu", "SetAutoExpoRange", maxTime, minTime, maxGain,
                          minGain);
            return E_INVALIDARG;
        }
    } else if (maxTime < minTime) {
        ExposureError("%s: bad range, %u, %u", "SetAutoExpoRange", maxTime, minTime);
        return E_INVALIDARG;
    }
    // Nothing is kept until every check has passed, so a refused call leaves all four limits as
    // they were.
    limits_.maxTime = maxTime;
    limits_.minTime = minTime;
    if (HasGainRange()) {
        limits_.maxGain = maxGain;
        limits_.minGain = minGain;
    }
    if (!host_.PipelineExists()) return E_UNEXPECTED;
    host_.PipelineAutoRange(maxTime, minTime, maxGain, minGain);
    return S_OK;
}

HRESULT ExposureControl::SetAutoMax(uint32_t maxTime, uint16_t maxGain) {
    ExposureDebug("%s: %u, %hu", "SetMaxAutoExpoTimeGain", maxTime, maxGain);
    if (maxTime > kLongestAeMaxTime) return E_INVALIDARG;
    if (maxTime == 0) maxTime = kDefaultAeMaxTime;
    const bool gainRange = HasGainRange();
    if (gainRange) {
        if (maxGain > kLargestAeMaxGain) return E_INVALIDARG;
        if (maxGain == 0) maxGain = kDefaultAeMaxGain;
        // The new maxima are compared with the kept minima; equal values are allowed.
        if (maxTime < limits_.minTime || maxGain < limits_.minGain) {
            ExposureError("%s: min = %u, %hu, set = %u, %hu", "SetMaxAutoExpoTimeGain", limits_.minTime,
                          limits_.minGain, maxTime, maxGain);
            return E_INVALIDARG;
        }
    } else if (maxTime < limits_.minTime) {
        ExposureError("%s: min = %u, set = %u", "SetMaxAutoExpoTimeGain", limits_.minTime, maxTime);
        return E_INVALIDARG;
    }
    CfgStore* store = host_.ExposureStore();
    limits_.maxTime = maxTime;
    // The key is written before the pipeline test, so a call that returns E_UNEXPECTED has still
    // changed the kept and the stored maximum. Without a store only the kept one changes.
    if (store) store->PutUInt(kAeMaxTimeKey, maxTime);
    if (gainRange) {
        limits_.maxGain = maxGain;
        if (store) store->PutUShort(kAeMaxGainKey, maxGain);
    }
    if (!host_.PipelineExists()) return E_UNEXPECTED;
    // The minima are passed as 0 here rather than as the kept values; SetAutoMin does the same
    // with the maxima.
    host_.PipelineAutoRange(maxTime, 0, gainRange ? maxGain : 0, 0);
    return S_OK;
}

HRESULT ExposureControl::SetAutoMin(uint32_t minTime, uint16_t minGain) {
    ExposureDebug("%s: %u, %hu", "SetMinAutoExpoTimeGain", minTime, minGain);
    const bool gainRange = HasGainRange();
    // With a kept maximum of 350000, a minimum of 350000 passes and 350001 is refused. Lowering
    // both limits below the present minimum therefore needs the minimum set first.
    if (minTime > limits_.maxTime || minGain > limits_.maxGain) {
        if (gainRange) {
            ExposureError("%s: max = %u, %hu, set = %u, %hu", "SetMinAutoExpoTimeGain", limits_.maxTime,
                          limits_.maxGain, minTime, minGain);
        } else {
            ExposureError("%s: max = %u, set = %u", "SetMinAutoExpoTimeGain", limits_.maxTime, minTime);
        }
        return E_INVALIDARG;
    }
    limits_.minTime = minTime;
    if (gainRange) limits_.minGain = minGain;
    if (!host_.PipelineExists()) return E_UNEXPECTED;
    host_.PipelineAutoRange(0, minTime, 0, gainRange ? minGain : 0);
    return S_OK;
}

// Passes all four kept limits in one call, including those set while there was no pipeline.
void ExposureControl::SendAutoRange() {
    host_.PipelineAutoRange(limits_.maxTime, limits_.minTime, limits_.maxGain, limits_.minGain);
}

void ExposureControl::ReadStoredAutoMax() {
    CfgStore* store = host_.ExposureStore();
    if (store == nullptr || !store->tree) return;
    // Both start from the kept limits, so SetAutoMax gets a usable maximum gain even on a model
    // where that key is not read.
    uint32_t maxTime = limits_.maxTime;
    uint16_t maxGain = limits_.maxGain;
    store->GetUIntStrict(kAeMaxTimeKey, maxTime, kStoredAeMaxTimeMin, kStoredAeMaxTimeMax);
    if (HasGainRange()) store->GetAeMaxGain(maxGain);
    // Going through SetAutoMax checks the stored values against the kept minima as well and writes
    // the accepted ones back. The result is dropped: a refused pair leaves the limits unchanged.
    SetAutoMax(maxTime, maxGain);
}

HRESULT ExposureControl::SetAutoEnable(int32_t mode) {
    ExposureDebug("%s: %d", "SetAutoExpoEnable", mode);
    if (!host_.PipelineExists()) return E_UNEXPECTED;
    ExposureDebug("%s: %d", "PL_SetAutoExpoEnable", mode);
    const int32_t skip = autoSkip_;
    host_.OnPipeline([mode, skip](ExposurePipeline& p) {
        std::lock_guard lock(p.settingsLock);
        // Only switching on restarts the controller; switching off leaves its state and skip count
        // untouched.
        if (mode) {
            p.aeState = 0;
            p.aeSkip = skip;
        }
        p.settings.aeEnable = mode;
    });
    // Runs after the lambda has ended and released settingsLock.
    return SendTime(false);
}

HRESULT ExposureControl::SetAutoTarget(uint8_t t) {
    if (t < kLowestAeTarget || t > kHighestAeTarget) {
        ExposureDebug("%s: out of range, %hhu, [%d, %d]", "SetAutoExpoTarget", t, kLowestAeTarget,
                      kHighestAeTarget);
        return E_INVALIDARG;
    }
    ExposureDebug("%s: %hhu", "SetAutoExpoTarget", t);
    if (!host_.PipelineExists()) return E_UNEXPECTED;
    ExposureDebug("%s: %hhu", "PL_SetAutoExpoTarget", t);
    const int32_t skip = autoSkip_;
    HRESULT hr = S_OK;
    host_.OnPipeline([t, skip, &hr](ExposurePipeline& p) {
        std::lock_guard lock(p.settingsLock);
        // Setting the target it already has must not restart the controller, so this returns
        // before the state and skip count are reset.
        if (p.settings.aeTarget == t) {
            hr = S_FALSE;
            return;
        }
        p.aeState = 0;
        p.aeSkip = skip;
        p.settings.aeTarget = t;
    });
    return hr;
}

HRESULT ExposureControl::SetLightFrequency(uint8_t code) {
    if (code >= kLightFrequencyCodes) return E_INVALIDARG;
    if (!host_.PipelineExists()) return E_UNEXPECTED;
    ExposureDebug("%s: %hhu", "PL_SetLightFrquency", code);
    bool same = false;
    host_.OnPipeline([code, &same](ExposurePipeline& p) {
        std::lock_guard lock(p.settingsLock);
        // Compared and written under one lock, so no other holder of settingsLock can change the
        // code in between.
        same = p.settings.lightFrequency == code;
        p.settings.lightFrequency = code;
    });
    if (same) return S_FALSE;
    // The real time is rounded to the light frequency, so a new code can change it although the
    // kept time is the same. A failed send is not reported.
    SendTime(false);
    return S_OK;
}
