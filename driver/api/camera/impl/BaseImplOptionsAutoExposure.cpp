// Option codes of the automatic exposure's tuning (policy, threshold, percentile, damping, over-exposure
// policy) and of the continuous white balance.
#include "driver/api/camera/BaseImpl.h"
#include "driver/core/Log.h"
#include "driver/core/ModelInfo.h"
#include "driver/device/Cam.h"
#include "driver/device/PlBase.h"

namespace {

// The unsigned limits let one comparison refuse values that are too large and negative ones: -1
// cast to uint32_t is 4294967295, which exceeds them all. The signed limits below need a check at
// both ends.
constexpr uint32_t kLastAePolicy = 3;
constexpr int32_t kSmallestAeThreshold = 2;
constexpr int32_t kLargestAeThreshold = 15;
constexpr int32_t kLargestAeThldTrigger = 64;
constexpr uint32_t kLargestAePercent = 100;
constexpr uint32_t kLargestAeDamp = 1000;
constexpr uint32_t kLargestOverPolicy = 1000;
// Device capability: the device measures the exposure percentile itself.
constexpr uint32_t kCapsDeviceAePercent = 0x80;

// The log mask is tested here, so callers needn't do it. The arguments are still evaluated when
// logging is off, so they should have no side effects.
void LogAeOption(const char* format, auto... args) {
    if (LogOn(LOGMASK_DEBUG)) LogPrintf(format, args...);
}

// Maps an option code to its tuning for GetAeOption.
ExposureControl::Tuning TuningOf(uint32_t option) {
    switch (option) {
        case ZENVOYCAM_OPTION_AUTOEXP_POLICY:
            return ExposureControl::kPolicy;
        case ZENVOYCAM_OPTION_AUTOEXP_THRESHOLD:
            return ExposureControl::kThreshold;
        case ZENVOYCAM_OPTION_AUTOEXP_THLD_TRIGGER:
            return ExposureControl::kThldTrigger;
        case ZENVOYCAM_OPTION_AUTOEXPOSURE_PERCENT:
            return ExposureControl::kPercent;
        case ZENVOYCAM_OPTION_AUTOEXP_EXPOTIME_DAMP:
            return ExposureControl::kTimeDamp;
        case ZENVOYCAM_OPTION_AUTOEXP_GAIN_DAMP:
            return ExposureControl::kGainDamp;
        // Of the codes GetAeOption passes in, only the over-exposure policy gets here. A code
        // added there without its own case would silently read that policy.
        default:
            return ExposureControl::kOverPolicy;
    }
}

}  // namespace

static HRESULT PutAePolicyOption(PlBase* params, const ModelInfo* model, int32_t value) {
    const auto policy = static_cast<uint32_t>(value);
    // Without a gain range there is nothing to choose between. With gainMax equal to gainMin, 0
    // counts as already set and gives S_FALSE, any other policy is refused, and nothing is stored.
    if (model->gainMax <= model->gainMin) return policy == 0 ? S_FALSE : E_INVALIDARG;
    // Policies 0 to 3 pass; 4 and every negative value are refused.
    if (policy > kLastAePolicy) {
        LogAeOption("%s: autoexp policy, invalidarg, %d", "putOption", value);
        return E_INVALIDARG;
    }
    const HRESULT hr = params->exposure.SetTuning(ExposureControl::kPolicy, policy);
    // S_FALSE is passed to the caller as it is and only logged differently.
    if (hr == S_FALSE) {
        LogAeOption("%s: autoexp policy, sfalse, %d", "putOption", value);
        return hr;
    }
    LogAeOption("%s: autoexp policy = %d", "putOption", value);
    return hr;
}

static HRESULT PutAeThresholdOption(PlBase* params, int32_t value) {
    // Both ends are allowed: 2 and 15 pass, 1 and 16 don't. As the check precedes the cast, a
    // negative value can't turn into a large threshold.
    if (value < kSmallestAeThreshold || value > kLargestAeThreshold) {
        LogAeOption("%s: autoexp threshold, out of range, %d, [%d, %d]", "putOption", value,
                    kSmallestAeThreshold, kLargestAeThreshold);
        return E_INVALIDARG;
    }
    LogAeOption("%s: autoexp threshold = %d", "putOption", value);
    LogAeOption("%s: %d", "SetAeThreshold", value);
    return params->exposure.SetTuning(ExposureControl::kThreshold, static_cast<uint32_t>(value));
}

// The threshold automatic exposure uses in trigger mode alone.
static HRESULT PutAeThldTriggerOption(PlBase* params, int32_t value) {
    // The lower end is shared with the normal threshold, but the upper end is 64. A value of 40 is
    // accepted here and refused by PutAeThresholdOption.
    if (value < kSmallestAeThreshold || value > kLargestAeThldTrigger) {
        LogAeOption("%s: autoexp thld trigger, out of range, %d, [%d, %d]", "putOption", value,
                    kSmallestAeThreshold, kLargestAeThldTrigger);
        return E_INVALIDARG;
    }
    LogAeOption("%s: autoexp thld trigger = %d", "putOption", value);
    LogAeOption("%s: %d", "SetAeThldTrigger", value);
    LogAeOption("%s: %d", "PL_SetAeThldTrigger", value);
    return params->exposure.SetTuning(ExposureControl::kThldTrigger, static_cast<uint32_t>(value));
}

// The percentile the automatic exposure measures; a device that measures it itself is told too.
static HRESULT PutAePercentOption(PlBase* params, Cam* device, bool started, int32_t value) {
    // The cast makes negative values large, so the single check below keeps the percentile within
    // 0 to 100.
    const auto percent = static_cast<uint32_t>(value);
    if (percent > kLargestAePercent) {
        LogAeOption("%s: autoexposure percent, out of range, %hhu, [%d, %d]", "putOption",
                    static_cast<uint8_t>(value), 0, static_cast<int>(kLargestAePercent));
        return E_INVALIDARG;
    }
    LogAeOption("%s: autoexposure percent = %hhu", "putOption", static_cast<uint8_t>(percent));
    LogAeOption("%s: %hhu", "SetAePercent", static_cast<uint8_t>(percent));
    // Without a pipeline only the device takes the percentile.
    params->exposure.SetTuning(ExposureControl::kPercent, percent);
    // For a device that doesn't measure the percentile itself the work is done. The answer is S_OK
    // even if the value was the same as before, because the result of SetTuning isn't used.
    if (!(device->GetCaps() & kCapsDeviceAePercent)) return S_OK;
    // The device is told only while the camera runs. Before that the tuning already has the new
    // value, and S_FALSE tells the caller that the device hasn't been given it.
    if (!started) return S_FALSE;
    // The cast loses nothing, as the percentile is at most 100 here.
    return device->bSetAePercent(static_cast<uint8_t>(percent));
}

// Serves both dampings, which share the range 0 to 1000; `time` picks the exposure time's texts
// and tuning, otherwise the gain's are used.
static HRESULT PutAeDampOption(PlBase* params, bool time, int32_t value) {
    const auto damp = static_cast<uint32_t>(value);
    if (damp > kLargestAeDamp) {
        LogAeOption(time ? "%s: autoexp expotime damp, out of range, %d, [%d, %d]"
                         : "%s: autoexp gain damp, out of range, %d, [%d, %d]",
                    "putOption", value, 0, static_cast<int>(kLargestAeDamp));
        return E_INVALIDARG;
    }
    LogAeOption(time ? "%s: autoexp expotime damp = %d" : "%s: autoexp gain damp = %d", "putOption", value);
    LogAeOption("%s: %u", time ? "SetExpoTimeDamp" : "SetExpoGainDamp", damp);
    return params->exposure.SetTuning(time ? ExposureControl::kTimeDamp : ExposureControl::kGainDamp, damp);
}

// Accepts 0 to 1000. Unlike the automatic exposure's policy, this one doesn't depend on the model
// having a gain range.
static HRESULT PutOverPolicyOption(PlBase* params, int32_t value) {
    const auto policy = static_cast<uint32_t>(value);
    if (policy > kLargestOverPolicy) {
        LogAeOption("%s: overexp policy, invalidarg, %d", "putOption", value);
        return E_INVALIDARG;
    }
    const HRESULT hr = params->exposure.SetTuning(ExposureControl::kOverPolicy, policy);
    // S_FALSE and S_OK each get their own log line; any other answer is returned without one.
    if (hr == S_FALSE) LogAeOption("%s: overexp policy, sfalse, %d", "putOption", value);
    if (hr == S_OK) LogAeOption("%s: overexp policy = %u", "putOption", policy);
    return hr;
}

static HRESULT PutAwbContinuousOption(PlBase* params, const ModelInfo* model, int32_t value) {
    // White balance needs colour channels, so a mono model refuses the option whatever the value.
    if (model->isMono()) {
        LogAeOption("%s: awb continuous, notimpl", "putOption");
        return E_NOTIMPL;
    }
    LogAeOption("%s: awb continuous = %d", "putOption", value);
    // No range is checked here; the value goes on unchanged and the answer is the colour part's.
    return params->colour.SetWhiteBalanceContinuous(value);
}

// True means the code belongs to this group and `result` holds the answer, which may be a failure.
// False leaves `result` untouched, and put_Option tries the next group.
bool BaseImpl::PutAeOption(uint32_t option, int32_t value, HRESULT& result) {
    switch (option) {
        case ZENVOYCAM_OPTION_AUTOEXP_POLICY:
            result = PutAePolicyOption(params, model, value);
            return true;
        case ZENVOYCAM_OPTION_AUTOEXP_THRESHOLD:
            result = PutAeThresholdOption(params, value);
            return true;
        case ZENVOYCAM_OPTION_AUTOEXP_THLD_TRIGGER:
            result = PutAeThldTriggerOption(params, value);
            return true;
        case ZENVOYCAM_OPTION_AUTOEXPOSURE_PERCENT:
            result = PutAePercentOption(params, device, started, value);
            return true;
        case ZENVOYCAM_OPTION_AUTOEXP_EXPOTIME_DAMP:
        case ZENVOYCAM_OPTION_AUTOEXP_GAIN_DAMP:
            // One handler serves both codes; the comparison turns the code into its `time`
            // argument.
            result = PutAeDampOption(params, option == ZENVOYCAM_OPTION_AUTOEXP_EXPOTIME_DAMP, value);
            return true;
        case ZENVOYCAM_OPTION_OVEREXP_POLICY:
            result = PutOverPolicyOption(params, value);
            return true;
        case ZENVOYCAM_OPTION_AWB_CONTINUOUS:
            result = PutAwbContinuousOption(params, model, value);
            return true;
        default:
            return false;
    }
}

bool BaseImpl::GetAeOption(uint32_t option, int32_t* value, HRESULT& result) {
    // This list decides which codes the group owns, and it must be complete before TuningOf is
    // called, since that method has no answer for a foreign code.
    if (option != ZENVOYCAM_OPTION_AUTOEXP_POLICY && option != ZENVOYCAM_OPTION_AUTOEXP_THRESHOLD &&
        option != ZENVOYCAM_OPTION_AUTOEXPOSURE_PERCENT && option != ZENVOYCAM_OPTION_AUTOEXP_EXPOTIME_DAMP &&
        option != ZENVOYCAM_OPTION_AUTOEXP_GAIN_DAMP && option != ZENVOYCAM_OPTION_OVEREXP_POLICY &&
        option != ZENVOYCAM_OPTION_AWB_CONTINUOUS && option != ZENVOYCAM_OPTION_AUTOEXP_THLD_TRIGGER)
        return false;
    // The mono check precedes any use of `value`, so a mono model gives E_NOTIMPL for a null
    // pointer too.
    if (option == ZENVOYCAM_OPTION_AWB_CONTINUOUS && model->isMono()) {
        result = E_NOTIMPL;
        return true;
    }
    // White balance is kept by the colour part and everything else by the exposure control.
    // TuningOf is evaluated only in the second case, so it never sees the white balance code.
    result = option == ZENVOYCAM_OPTION_AWB_CONTINUOUS ? params->colour.GetWhiteBalanceContinuous(value)
                                                       : params->exposure.GetTuning(TuningOf(option), value);
    return true;
}
