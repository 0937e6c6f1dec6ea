// Option codes kept by the camera object, the parameter layer and the device that need no restart: time-outs,
// thread priority, queue lengths and counters, upside down, the colour switches, the heater, the cooler's
// ranges, and the codes without meaning.
#include "driver/api/camera/BaseImpl.h"
#include "driver/core/Log.h"
#include "driver/core/ModelInfo.h"
#include "driver/core/Options.h"
#include "driver/device/Cam.h"
#include "driver/device/PlBase.h"

namespace {

// The values are the option numbers callers pass in, so they must not be renumbered. The enum is
// unscoped with a fixed uint32_t base, which lets its names serve as case labels and be compared
// directly with the plain option argument. A new code needs handling in both PutStateOption and
// GetStateOption, otherwise the two disagree on whether it belongs here.
enum StateOption : uint32_t {
    kOptNoFrameTimeout = 1,
    kOptThreadPriority = 2,
    kOptHistogram = 5,
    kOptColorMatrix = 13,
    kOptTecVoltage = 32,
    kOptTecVoltageMax = 33,
    kOptWbGain = 14,
    kOptUpsideDown = 35,
    kOptTestPattern = 40,
    kOptNoPacketTimeout = 43,
    kOptCallbackThread = 48,
    kOptFrontendLength = 49,
    kOptHeatMax = 54,
    kOptHeat = 55,
    kOptBackendLength = 65,
    kOptFrontendFree = 69,
    kOptBackendReady = 70,
    kOptAutoExpoTrigger = 81,
    kOptTecVoltageRange = 84,
    kOptTecTargetRange = 109,
    kOptLowPowerExpoTime = 111,
    kOptZeroPadding = 120,
    kOptFrontendOverflow = 132,
    kOptBackendOverflow = 133,
};

// The 64-bit literal is required: bit 39 lies beyond a 32-bit integer, where the shift would be
// undefined.
constexpr uint64_t kHeaterFlag = 1ULL << 39;

// The format must hold exactly one %s, filled with "putOption", followed by one 32-bit conversion
// for the value. Messages with other arguments call LogPrintf directly.
void LogStateOption(const char* format, int32_t value) {
    if (LogOn(LOGMASK_DEBUG)) LogPrintf(format, "putOption", value);
}

// Codes without a row: refused as arguments, or not available, in both directions.
bool IsMeaninglessOption(uint32_t option) {
    return option == 3 || option == 38 || option == 60 || option == 89;
}
bool IsUnavailableOption(uint32_t option) {
    return option == 90 || (option >= 113 && option <= 115) || option == 4103 || option == 4104;
}
// Get-only codes the device answers; no device class of this library knows them.
bool IsUnansweredDeviceOption(uint32_t option) {
    return option == 57 || option == 76 || option == 77;
}

// Any non-zero value is folded to 1 before the comparison, so putting 5 over a stored 1 returns
// S_FALSE and writes nothing. S_OK therefore means the flag really changed, which the colour
// switches use to decide whether to recompute.
template <typename V>
HRESULT StoreFlag(V& stored, int32_t value) {
    const V flag = value != 0 ? 1 : 0;
    if (stored == flag) return S_FALSE;
    stored = flag;
    return S_OK;
}

}  // namespace

// Returns true when the option belongs to this group, with the outcome in result. False means the
// code is not handled here, and result is then left untouched. Refused codes are sorted out first,
// so the switch sees only those that can be set or are unknown.
bool BaseImpl::PutStateOption(uint32_t option, int32_t value, HRESULT& result) {
    // The get-only codes are split over two refusals: limits, ranges and overflow counters answer
    // E_INVALIDARG here, while the queue counts and the voltage reading answer E_NOTIMPL below.
    // Callers can tell the two apart, so keep a code in its group.
    if (IsMeaninglessOption(option) || option == kOptHeatMax || option == kOptFrontendOverflow ||
        option == kOptBackendOverflow || option == kOptTecVoltageRange || option == kOptTecTargetRange) {
        result = E_INVALIDARG;
        return true;
    }
    if (IsUnavailableOption(option) || IsUnansweredDeviceOption(option) || option == kOptFrontendFree ||
        option == kOptBackendReady || option == kOptTecVoltage) {
        result = E_NOTIMPL;
        return true;
    }
    switch (option) {
        case kOptNoFrameTimeout:
            // Accepted are 0, 1 and everything from 500 up; 499 is refused, 500 is stored.
            if (value < 0 || (value > 1 && value < 500)) {
                LogStateOption("%s: noframe timeout, invalidarg, %d", value);
                result = E_INVALIDARG;
                return true;
            }
            LogStateOption("%s: noframe timeout = %d", value);
            // The comparison must come before the assignment, or each call would report S_FALSE.
            result = noFrameTimeout == static_cast<uint32_t>(value) ? S_FALSE : S_OK;
            noFrameTimeout = static_cast<uint32_t>(value);
            return true;
        case kOptThreadPriority:
            // The unsigned cast lets one comparison check both ends of 0 to 3: -1 becomes
            // 4294967295 and is refused as well.
            if (static_cast<uint32_t>(value) > 3) {
                if (LogOn(LOGMASK_DEBUG)) LogPrintf("%s: thread priority, invalidarg", "putOption");
                result = E_INVALIDARG;
                return true;
            }
            LogStateOption("%s: thread priority = %d", value);
            if (value == params->threadPriority) {
                result = S_FALSE;
                return true;
            }
            // The priority is kept in the parameters first and then given to threads already
            // running. The result is S_OK even if the system refuses it for one of them.
            params->SetThreadPriority(value);
            ApplyPriorityToThreads(value);
            result = S_OK;
            return true;
        case kOptHistogram:
            LogStateOption("%s: histogram = %d", value);
            histogramOption = value != 0;
            result = S_OK;
            return true;
        case kOptColorMatrix:
        case kOptWbGain: {
            // Monochrome models accept the put as a no-op with S_FALSE, whereas reading the same
            // option answers E_NOTIMPL.
            if (model->isMono()) {
                result = S_FALSE;
                return true;
            }
            const bool matrix = option == kOptColorMatrix;
            LogStateOption(matrix ? "%s: colormatix = %d" : "%s: wbgain = %d", value);
            // Both fields have the same type, so the conditional yields the chosen field itself
            // and StoreFlag can write through the reference.
            result = StoreFlag(matrix ? params->colorMatrixEnable : params->wbGainEnable, value);
            // The dependent colour data is rebuilt only after a real change; S_FALSE skips that
            // work.
            if (result == S_OK) matrix ? params->ApplyColorMatrix() : params->RefreshWbLut();
            return true;
        }
        case kOptUpsideDown:
            LogStateOption("%s: upside down = %d", value);
            // Equality is tested before the running state, so repeating the current setting while
            // started gives S_FALSE, and only a real change is refused with E_UNEXPECTED.
            if ((value != 0 ? 1 : 0) == params->upsideDown) {
                result = S_FALSE;
            } else if (started) {
                if (LogOn(LOGMASK_DEBUG)) LogPrintf("%s: upside down, unexpected", "putOption");
                result = E_UNEXPECTED;
            } else {
                result = StoreFlag(params->upsideDown, value);
            }
            return true;
        case kOptTestPattern:
            LogStateOption("%s: testpattern = %d", value);
            if (LogOn(LOGMASK_DEBUG)) LogPrintf("%s: %d", "SetTestPattern", value);
            if (params->testPattern == static_cast<uint32_t>(value)) {
                result = S_FALSE;
                return true;
            }
            params->testPattern = static_cast<uint32_t>(value);
            // With the device closed the pattern is only remembered, and S_FALSE tells the caller
            // that nothing was sent.
            result = device->IsOpen() ? device->SetTestPattern(static_cast<uint16_t>(value)) : S_FALSE;
            return true;
        case kOptNoPacketTimeout:
            // The signed comparison also rejects negative values, so the casts to unsigned below
            // lose nothing. Unlike the no-frame time-out, 0 and 1 are not accepted.
            if (value < 500) {
                LogStateOption("%s: nopacket timeout, out of range, %d", value);
                result = E_INVALIDARG;
                return true;
            }
            LogStateOption("%s: nopacket timeout = %d", value);
            result = device->noPacketTimeout == static_cast<uint32_t>(value) ? S_FALSE : S_OK;
            device->noPacketTimeout = static_cast<uint32_t>(value);
            return true;
        case kOptCallbackThread:
            LogStateOption("%s: callback thread = %d", value);
            // As with upside down, an unchanged setting is answered before the started check, and
            // a change is possible only while stopped.
            if ((value != 0) == callbackThreadEnabled) {
                result = S_FALSE;
            } else if (started) {
                if (LogOn(LOGMASK_DEBUG)) LogPrintf("%s: callback thread, unexpected", "putOption");
                result = E_UNEXPECTED;
            } else {
                callbackThreadEnabled = value != 0;
                result = S_OK;
            }
            return true;
        case kOptFrontendLength:
        case kOptBackendLength: {
            const char* name = option == kOptFrontendLength ? "frontend" : "backend";
            if (value < 2 || value > 1024) {
                if (LogOn(LOGMASK_DEBUG))
                    LogPrintf("%s: %s deque length, out of range, %d, [%d, %d]", "putOption", name, value, 2,
                              1024);
                result = E_INVALIDARG;
                return true;
            }
            if (LogOn(LOGMASK_DEBUG)) LogPrintf("%s: %s deque length = %d", "putOption", name, value);
            // A reference to the chosen length lets the comparison, the started check and the
            // store serve both queues. The length can change only while the camera is stopped.
            uint32_t& length = option == kOptFrontendLength ? frontEnd : backEnd;
            if (length == static_cast<uint32_t>(value)) {
                result = S_FALSE;
            } else if (started) {
                if (LogOn(LOGMASK_DEBUG)) LogPrintf("%s: %s deque length, unexpected", "putOption", name);
                result = E_UNEXPECTED;
            } else {
                length = static_cast<uint32_t>(value);
                result = S_OK;
            }
            return true;
        }
        case kOptHeat:
            result = PutHeatOption(value);
            return true;
        case kOptTecVoltageMax:
            result = PutTecVoltageMaxOption(value);
            return true;
        case kOptAutoExpoTrigger:
            LogStateOption("%s: autoexpo trigger = %d", value);
            result = StoreFlag(params->autoExpoTrigger, value);
            return true;
        case kOptLowPowerExpoTime:
            // A zero in the model entry marks the option as unsupported, for put and get alike.
            if (model->lowPowerTime == 0) {
                LogStateOption("%s: low power expotime, notimpl", value);
                result = E_NOTIMPL;
                return true;
            }
            LogStateOption("%s: low power expotime = %d", value);
            result = params->lowPowerTime == static_cast<uint32_t>(value) ? S_FALSE : S_OK;
            params->lowPowerTime = static_cast<uint32_t>(value);
            return true;
        case kOptZeroPadding:
            LogStateOption("%s: zero padding = %d", value);
            result = StoreFlag(params->zeroPadding, value);
            return true;
        default:
            return false;
    }
}

// A running thread the system refuses a raised priority keeps its own; that is logged, not an error.
void BaseImpl::ApplyPriorityToThreads(int32_t value) {
    // The rows hold references because neither std::thread nor std::atomic can be copied. A
    // further thread that should follow the priority option needs a row here.
    const struct {
        std::thread& thread;
        std::atomic<int32_t>& tid;
        const char* name;
    } threads[] = {{grabThread, grabTid, "grab"}, {pipelineThread, pipelineTid, "pipeline"}};
    for (const auto& t : threads) {
        // Threads that are not running, or whose id is still 0, are skipped, since there is no id
        // to hand to the system.
        if (!t.thread.joinable() || t.tid == 0) continue;
        // The priority call stands left of the && so that it runs whether or not debug logging is
        // on.
        if (!SetThreadPriorityOf(t.tid, value) && LogOn(LOGMASK_DEBUG))
            LogPrintf("%s: thread priority %d not applied to the %s thread", "putOption", value, t.name);
    }
}

// The limit must lie in the model's cooler-voltage range: minimum in the low, maximum in the high 16 bits.
HRESULT BaseImpl::PutTecVoltageMaxOption(int32_t value) {
    if (!(model->flag & ModelFlag::kTec)) return E_NOTIMPL;
    const auto limit = static_cast<uint32_t>(value);
    // A limit equal to the stored one returns before the range check and without a log line.
    if (limit == params->tecVoltageLimit) return S_FALSE;
    LogStateOption("%s: tec voltage max = %u", value);
    // With tecVoltageMax at 0x00C80032 the low half gives 50 and the high half 200, so 49 and 201
    // are refused. A negative value wraps to a huge unsigned number and fails the upper bound.
    // Passing also guarantees that the limit fits the 16-bit casts below.
    if (limit < (model->tecVoltageMax & 0xFFFF) || limit > (model->tecVoltageMax >> 16)) return E_INVALIDARG;
    if (LogOn(LOGMASK_DEBUG)) LogPrintf("%s: %u", "bSetTecVoltageMax", limit);
    // The device is asked first and the limit stored only on success, so after a failure the old
    // value stands and the same request is sent again instead of ending in S_FALSE.
    const HRESULT hr = device->bSetTecVoltageMax(static_cast<uint16_t>(limit));
    if (Failed(hr)) return hr;
    params->tecVoltageLimit = static_cast<uint16_t>(limit);
    return S_OK;
}

// The cooler's voltage reading, refused while frames flow (the reading would disturb them).
HRESULT BaseImpl::GetTecVoltageOption(int32_t* value) {
    if (!(model->flag & ModelFlag::kTec)) return E_NOTIMPL;
    if (value == nullptr) return E_POINTER;
    // All three conditions must hold: a USB device, a started camera and at least one counted
    // frame. A camera that has started but not yet counted a frame may still be read.
    if (usbDevice != nullptr && started && grabOk != 0) return E_UNEXPECTED;
    const HRESULT opened = EnsureOpen();
    if (Failed(opened)) return opened;
    uint16_t reading = 0;
    const HRESULT hr = device->GetTecReading(&reading);
    // E_NOTIMPL passes through so callers can recognise a missing feature. Other failures, and a
    // reading of 0xFFFF, become E_FAIL, and the caller's value stays unwritten.
    if (hr == E_NOTIMPL) return hr;
    if (Failed(hr) || reading == 0xFFFF) return E_FAIL;
    *value = reading;
    return S_OK;
}

// Checks run from the model's heater flag through the range to the device, so an unsupported or
// out-of-range request never opens the camera.
HRESULT BaseImpl::PutHeatOption(int32_t value) {
    if (!(model->flag & kHeaterFlag)) {
        LogStateOption("%s: heat, notimpl", value);
        return E_NOTIMPL;
    }
    if (value < 0 || value > model->heatMax) {
        if (LogOn(LOGMASK_DEBUG))
            LogPrintf("%s: heat, out of range, %d, [0, %hu]", "putOption", value, model->heatMax);
        return E_INVALIDARG;
    }
    LogStateOption("%s: heat = %d", value);
    // An unchanged value is skipped only while started; when stopped, it is sent to the device
    // again.
    if (started && params->heat == static_cast<uint16_t>(value)) return S_FALSE;
    const HRESULT opened = EnsureOpen();
    if (Failed(opened)) return opened;
    if (LogOn(LOGMASK_DEBUG)) LogPrintf("%s: %hd", "SetHeat", static_cast<int16_t>(value));
    // The store follows EnsureOpen, so a failed open leaves the previous setting. The range check
    // above ensures the value fits 16 bits.
    params->heat = static_cast<uint16_t>(value);
    return device->bSetHeat(params->heat);
}

// Follows the same contract as PutStateOption: true means answered, false means the code is not
// handled here. Most cases put their answer in a local and break to the shared null check and
// write at the end; the rest return early with their own result.
bool BaseImpl::GetStateOption(uint32_t option, int32_t* value, HRESULT& result) {
    if (IsUnavailableOption(option)) {
        result = E_NOTIMPL;
        return true;
    }
    // Here a null pointer takes precedence, while the unavailable codes above answer E_NOTIMPL
    // without looking at the pointer.
    if (IsMeaninglessOption(option)) {
        result = value == nullptr ? E_POINTER : E_INVALIDARG;
        return true;
    }
    // Handled apart because it may open the device and read from it, and it makes its own null
    // check.
    if (option == kOptTecVoltage) {
        result = GetTecVoltageOption(value);
        return true;
    }
    int32_t answer = 0;
    switch (option) {
        case kOptTecVoltageMax:
            if (!(model->flag & ModelFlag::kTec)) {
                result = E_NOTIMPL;
                return true;
            }
            answer = params->tecVoltageLimit;
            break;
        case kOptNoFrameTimeout:
            answer = static_cast<int32_t>(noFrameTimeout);
            break;
        case kOptThreadPriority:
            answer = params->threadPriority;
            break;
        case kOptHistogram:
            answer = histogramOption ? 1 : 0;
            break;
        case kOptColorMatrix:
        case kOptWbGain:
            // The pointer is tested before the model here, so a null pointer on a monochrome
            // camera yields E_POINTER; the cooler and heater codes test the model first.
            if (value == nullptr) {
                result = E_POINTER;
                return true;
            }
            if (model->isMono()) {
                result = E_NOTIMPL;
                return true;
            }
            answer = option == kOptColorMatrix ? params->colorMatrixEnable : params->wbGainEnable;
            break;
        case kOptUpsideDown:
            answer = params->upsideDown;
            break;
        case kOptTestPattern:
            answer = static_cast<int32_t>(params->testPattern);
            break;
        case kOptNoPacketTimeout:
            answer = static_cast<int32_t>(device->noPacketTimeout);
            break;
        case kOptCallbackThread:
            answer = callbackThreadEnabled ? 1 : 0;
            break;
        case kOptFrontendLength:
            answer = static_cast<int32_t>(frontEnd);
            break;
        case kOptBackendLength:
            answer = static_cast<int32_t>(backEnd);
            break;
        case kOptHeatMax:
        case kOptHeat:
            if (!(model->flag & kHeaterFlag)) {
                result = E_NOTIMPL;
                return true;
            }
            // The heat answer is the last stored setting, not a reading from the device.
            answer = option == kOptHeat ? params->heat : model->heatMax;
            break;
        case kOptFrontendFree:
            answer = static_cast<int32_t>(freeCount);
            break;
        case kOptBackendReady:
            answer = static_cast<int32_t>(delivery.back.LiveCount());
            break;
        case kOptAutoExpoTrigger:
            answer = params->autoExpoTrigger;
            break;
        case kOptTecVoltageRange:
        case kOptTecTargetRange:
            if (!(model->flag & ModelFlag::kTec)) {
                result = E_NOTIMPL;
                return true;
            }
            if (option == kOptTecVoltageRange) {
                // Already packed in the model entry with the maximum in the high 16 bits, the
                // layout PutTecVoltageMaxOption takes apart.
                answer = static_cast<int32_t>(model->tecVoltageMax);
            } else {
                // Each bound is chosen on its own: an override of -2730 or more wins, and anything
                // lower counts as not set and falls back to the model's bound.
                const int32_t low = optMinTecTarget >= -2730 ? optMinTecTarget : model->tecTargetMin;
                const int32_t high = optMaxTecTarget >= -2730 ? optMaxTecTarget : model->tecTargetMax;
                // The maximum goes in the high half and the minimum in the low half. For 400 and
                // -300 this gives 0x0190FED4. Without the mask, the sign bits of a negative
                // minimum would overwrite the maximum. A reader must sign-extend the low 16 bits
                // to get -300 back.
                answer = static_cast<int32_t>(static_cast<uint32_t>(high) << 16 |
                                              (static_cast<uint32_t>(low) & 0xFFFF));
            }
            break;
        case kOptLowPowerExpoTime:
            if (model->lowPowerTime == 0) {
                result = E_NOTIMPL;
                return true;
            }
            answer = static_cast<int32_t>(params->lowPowerTime);
            break;
        case kOptZeroPadding:
            answer = params->zeroPadding;
            break;
        case kOptFrontendOverflow:
            answer = static_cast<int32_t>(frontOverflows);
            break;
        case kOptBackendOverflow:
            answer = static_cast<int32_t>(delivery.back.OverflowCount());
            break;
        default:
            // The device codes are claimed here with a refusal; any other unknown code returns
            // false with result untouched.
            if (!IsUnansweredDeviceOption(option)) return false;
            result = value == nullptr ? E_POINTER : E_NOTIMPL;
            return true;
    }
    // Because this check comes last, an option the model lacks reports E_NOTIMPL even when the
    // pointer is null, except for the colour switches.
    if (value == nullptr) {
        result = E_POINTER;
        return true;
    }
    *value = answer;
    result = S_OK;
    return true;
}
