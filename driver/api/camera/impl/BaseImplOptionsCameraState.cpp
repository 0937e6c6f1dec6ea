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

// The text "putOption" fills the first placeholder, so a format has to begin with %s and may then
// use one number.
void LogStateOption(const char* format, int32_t value) {
    if (LogOn(LOGMASK_DEBUG)) LogPrintf(format, "putOption", value);
}

// Codes without a row: refused as arguments, or not available, in both directions.
bool IsMeaninglessOption(uint32_t option) {
    // Bare numbers, as these codes have no name here. Reading one gives E_INVALIDARG, or E_POINTER
    // when the pointer is null.
    return option == 3 || option == 38 || option == 60 || option == 89;
}
bool IsUnavailableOption(uint32_t option) {
    return option == 90 || (option >= 113 && option <= 115) || option == 4103 || option == 4104;
}
// Get-only codes the device answers; no device class of this library knows them.
bool IsUnansweredDeviceOption(uint32_t option) {
    // GetStateOption handles these in its default branch, and PutStateOption refuses them with
    // E_NOTIMPL.
    return option == 57 || option == 76 || option == 77;
}

}  // namespace

// Refusals come first: the meaningless codes and those that can only be read are sorted by the
// error they give, E_INVALIDARG or E_NOTIMPL. The switch then handles the codes that can be set,
// and false passes an unknown code to the next group.
bool BaseImpl::PutStateOption(uint32_t option, int32_t value, HRESULT& result) {
    if (IsMeaninglessOption(option) || option == ZENVOYCAM_OPTION_HEAT_MAX ||
        option == ZENVOYCAM_OPTION_FRONTEND_OVERFLOW || option == ZENVOYCAM_OPTION_BACKEND_OVERFLOW ||
        option == ZENVOYCAM_OPTION_TEC_VOLTAGE_RANGE || option == ZENVOYCAM_OPTION_TECTARGET_RANGE) {
        result = E_INVALIDARG;
        return true;
    }
    if (IsUnavailableOption(option) || IsUnansweredDeviceOption(option) ||
        option == ZENVOYCAM_OPTION_FRONTEND_FREE || option == ZENVOYCAM_OPTION_BACKEND_READY ||
        option == ZENVOYCAM_OPTION_TEC_VOLTAGE) {
        result = E_NOTIMPL;
        return true;
    }
    switch (option) {
        case ZENVOYCAM_OPTION_NOFRAME_TIMEOUT:
            // Allowed are 0, 1 and everything from 500 up. A value of 300 is refused, as is every
            // negative one.
            if (value < 0 || (value > 1 && value < 500)) {
                LogStateOption("%s: noframe timeout, invalidarg, %d", value);
                result = E_INVALIDARG;
                return true;
            }
            LogStateOption("%s: noframe timeout = %d", value);
            // The comparison has to come before the assignment below, otherwise the old and new
            // values would always be equal and the answer always S_FALSE.
            result = noFrameTimeout == static_cast<uint32_t>(value) ? S_FALSE : S_OK;
            noFrameTimeout = static_cast<uint32_t>(value);
            return true;
        case ZENVOYCAM_OPTION_THREAD_PRIORITY:
            // The cast lets one comparison keep the range 0 to 3; -1 becomes a huge number and is
            // refused.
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
            // The value is stored first and then applied to the threads that already run. The
            // answer is S_OK even if a thread couldn't be given the priority.
            params->SetThreadPriority(value);
            ApplyPriorityToThreads(value);
            result = S_OK;
            return true;
        case ZENVOYCAM_OPTION_HISTOGRAM:
            LogStateOption("%s: histogram = %d", value);
            // This switch may change while the camera runs, and it answers S_OK even when nothing
            // changes.
            histogramOption = value != 0;
            result = S_OK;
            return true;
        case ZENVOYCAM_OPTION_COLORMATRIX:
        case ZENVOYCAM_OPTION_WBGAIN: {
            // Setting a colour switch on a mono model is harmlessly ignored with S_FALSE, while
            // reading it gives E_NOTIMPL.
            if (model->isMono()) {
                result = S_FALSE;
                return true;
            }
            const bool matrix = option == ZENVOYCAM_OPTION_COLORMATRIX;
            LogStateOption(matrix ? "%s: colormatix = %d" : "%s: wbgain = %d", value);
            result = matrix ? params->colour.EnableColourMatrix(value != 0)
                            : params->colour.EnableInitialGains(value != 0);
            return true;
        }
        case ZENVOYCAM_OPTION_UPSIDE_DOWN:
            LogStateOption("%s: upside down = %d", value);
            // The value is reduced to 0 or 1 to match the stored form. Equality is tested before
            // `started`, so repeating the current orientation on a running camera gives S_FALSE
            // and only a real change gives E_UNEXPECTED.
            if ((value != 0 ? 1 : 0) == params->upsideDown) {
                result = S_FALSE;
            } else if (started) {
                if (LogOn(LOGMASK_DEBUG)) LogPrintf("%s: upside down, unexpected", "putOption");
                result = E_UNEXPECTED;
            } else {
                result = params->SetUpsideDown(value != 0);
            }
            return true;
        case ZENVOYCAM_OPTION_TESTPATTERN:
            LogStateOption("%s: testpattern = %d", value);
            if (LogOn(LOGMASK_DEBUG)) LogPrintf("%s: %d", "SetTestPattern", value);
            result = params->SetTestPattern(static_cast<uint32_t>(value));
            return true;
        case ZENVOYCAM_OPTION_NOPACKET_TIMEOUT:
            // Unlike the no-frame time-out, this one has no special small values: 0 and 1 are
            // refused, and 500 is the least allowed. Negative values fail the same comparison.
            if (value < 500) {
                LogStateOption("%s: nopacket timeout, out of range, %d", value);
                result = E_INVALIDARG;
                return true;
            }
            LogStateOption("%s: nopacket timeout = %d", value);
            // As with the no-frame time-out, the old value must be compared before it is
            // overwritten. The device object holds this one, and GetStateOption reads it from
            // there.
            result = device->noPacketTimeout == static_cast<uint32_t>(value) ? S_FALSE : S_OK;
            device->noPacketTimeout = static_cast<uint32_t>(value);
            return true;
        case ZENVOYCAM_OPTION_CALLBACK_THREAD:
            LogStateOption("%s: callback thread = %d", value);
            // The same order as for upside down: an unchanged value gives S_FALSE at any time, and
            // a change needs a stopped camera.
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
        case ZENVOYCAM_OPTION_FRONTEND_DEQUE_LENGTH:
        case ZENVOYCAM_OPTION_BACKEND_DEQUE_LENGTH: {
            const char* name = option == ZENVOYCAM_OPTION_FRONTEND_DEQUE_LENGTH ? "frontend" : "backend";
            // Both queues take 2 to 1024 entries, ends included.
            if (value < 2 || value > 1024) {
                if (LogOn(LOGMASK_DEBUG))
                    LogPrintf("%s: %s deque length, out of range, %d, [%d, %d]", "putOption", name, value, 2,
                              1024);
                result = E_INVALIDARG;
                return true;
            }
            if (LogOn(LOGMASK_DEBUG)) LogPrintf("%s: %s deque length = %d", "putOption", name, value);
            // A reference, not a copy: the assignment below must reach the member of the chosen
            // queue.
            uint32_t& length = option == ZENVOYCAM_OPTION_FRONTEND_DEQUE_LENGTH ? frontEnd : backEnd;
            if (length == static_cast<uint32_t>(value)) {
                // An unchanged length is accepted even while running; a new one has to wait until
                // the camera is stopped.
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
        case ZENVOYCAM_OPTION_HEAT:
            result = PutHeatOption(value);
            return true;
        case ZENVOYCAM_OPTION_TEC_VOLTAGE_MAX:
            result = PutTecVoltageMaxOption(value);
            return true;
        case ZENVOYCAM_OPTION_AUTOEXPO_TRIGGER:
            LogStateOption("%s: autoexpo trigger = %d", value);
            result = params->SetAutoExpoTrigger(value != 0);
            return true;
        case ZENVOYCAM_OPTION_LOW_POWER_EXPOTIME:
            // A model time of 0 marks a model without this feature. The getter uses the same test.
            if (model->lowPowerTime == 0) {
                LogStateOption("%s: low power expotime, notimpl", value);
                result = E_NOTIMPL;
                return true;
            }
            LogStateOption("%s: low power expotime = %d", value);
            result = params->SetLowPowerTime(static_cast<uint32_t>(value));
            return true;
        case ZENVOYCAM_OPTION_ZERO_PADDING:
            LogStateOption("%s: zero padding = %d", value);
            result = params->SetZeroPadding(value != 0);
            return true;
        default:
            return false;
    }
}

// A running thread the system refuses a raised priority keeps its own; that is logged, not an error.
void BaseImpl::ApplyPriorityToThreads(int32_t value) {
    // The table holds references, since a std::thread can't be copied and the ids must be read as
    // they are now. It lives only for this call, while the members it refers to belong to the
    // object.
    const struct {
        std::thread& thread;
        std::atomic<int32_t>& tid;
        const char* name;
    } threads[] = {{grabThread, grabTid, "grab"}, {pipelineThread, pipelineTid, "pipeline"}};
    for (const auto& t : threads) {
        // A thread that was never started or is already joined isn't joinable, and an id of 0
        // can't be used to find a thread. Either way that thread is skipped and the other is still
        // tried.
        if (!t.thread.joinable() || t.tid == 0) continue;
        if (!SetThreadPriorityOf(t.tid, value) && LogOn(LOGMASK_DEBUG))
            LogPrintf("%s: thread priority %d not applied to the %s thread", "putOption", value, t.name);
    }
}

// The limit must lie in the model's cooler-voltage range: minimum in the low, maximum in the high 16 bits.
HRESULT BaseImpl::PutTecVoltageMaxOption(int32_t value) {
    if (!(model->flag & ModelFlag::kTec)) return E_NOTIMPL;
    const auto limit = static_cast<uint32_t>(value);
    // Equality is tested before the range, so the current limit gives S_FALSE without being
    // checked again.
    if (limit == params->tecVoltageLimit) return S_FALSE;
    LogStateOption("%s: tec voltage max = %u", value);
    // With a tecVoltageMax of 0x00C80032 the low half is 50 and the high half 200, so 49 and 201
    // are refused, 50 and 200 pass. A negative value is huge after the cast and fails the upper
    // test. What passes fits 16 bits, so the cast below loses nothing.
    if (limit < (model->tecVoltageMax & 0xFFFF) || limit > (model->tecVoltageMax >> 16)) return E_INVALIDARG;
    return params->SetTecVoltageLimit(static_cast<uint16_t>(limit));
}

// The cooler's voltage reading, refused while frames flow (the reading would disturb them).
HRESULT BaseImpl::GetTecVoltageOption(int32_t* value) {
    if (!(model->flag & ModelFlag::kTec)) return E_NOTIMPL;
    if (value == nullptr) return E_POINTER;
    // All three conditions must hold for a refusal. A device that isn't on USB can be read while
    // running, and so can a USB device as long as grabOk is 0.
    if (usbDevice != nullptr && started && grabOk != 0) return E_UNEXPECTED;
    const HRESULT opened = EnsureOpen();
    if (Failed(opened)) return opened;
    uint16_t reading = 0;
    const HRESULT hr = device->GetTecReading(&reading);
    // E_NOTIMPL is kept apart so that the caller can tell a device without this reading from a
    // failed one. Every other failure becomes E_FAIL, and so does a reading of 0xFFFF, which isn't
    // taken as a voltage. `value` is written only on success.
    if (hr == E_NOTIMPL) return hr;
    if (Failed(hr) || reading == 0xFFFF) return E_FAIL;
    *value = reading;
    return S_OK;
}

HRESULT BaseImpl::PutHeatOption(int32_t value) {
    if (!(model->flag & ModelFlag::kHeater)) {
        LogStateOption("%s: heat, notimpl", value);
        return E_NOTIMPL;
    }
    // Both 0 and heatMax are allowed. The check on the full 32-bit value comes before the casts to
    // 16 bits, where 65536 would otherwise turn into 0.
    if (value < 0 || value > model->heatMax) {
        if (LogOn(LOGMASK_DEBUG))
            LogPrintf("%s: heat, out of range, %d, [0, %hu]", "putOption", value, model->heatMax);
        return E_INVALIDARG;
    }
    LogStateOption("%s: heat = %d", value);
    // An unchanged value is skipped only while the camera runs. When it is stopped, the value is
    // sent again even if it equals the stored one.
    if (started && static_cast<uint16_t>(value) == params->heat) return S_FALSE;
    // The heater can be set before the camera is started, so the device may still have to be
    // opened here.
    const HRESULT opened = EnsureOpen();
    if (Failed(opened)) return opened;
    if (LogOn(LOGMASK_DEBUG)) LogPrintf("%s: %hd", "SetHeat", static_cast<int16_t>(value));
    return params->SetHeat(static_cast<uint16_t>(value));
}

// Most cases only put their reading into `answer` and break; the end of the method then checks the
// pointer and writes the value. Cases that refuse set `result` and return at once, leaving `value`
// untouched.
bool BaseImpl::GetStateOption(uint32_t option, int32_t* value, HRESULT& result) {
    // These give E_NOTIMPL even for a null pointer, whereas the meaningless codes below report the
    // null pointer first.
    if (IsUnavailableOption(option)) {
        result = E_NOTIMPL;
        return true;
    }
    if (IsMeaninglessOption(option)) {
        result = value == nullptr ? E_POINTER : E_INVALIDARG;
        return true;
    }
    // Kept out of the switch because this reading may have to open the device and can fail in
    // several ways.
    if (option == ZENVOYCAM_OPTION_TEC_VOLTAGE) {
        result = GetTecVoltageOption(value);
        return true;
    }
    int32_t answer = 0;
    switch (option) {
        case ZENVOYCAM_OPTION_TEC_VOLTAGE_MAX:
            // A missing cooler is reported before a null pointer, as the pointer is checked only
            // at the end.
            if (!(model->flag & ModelFlag::kTec)) {
                result = E_NOTIMPL;
                return true;
            }
            answer = params->tecVoltageLimit;
            break;
        case ZENVOYCAM_OPTION_NOFRAME_TIMEOUT:
            answer = static_cast<int32_t>(noFrameTimeout);
            break;
        case ZENVOYCAM_OPTION_THREAD_PRIORITY:
            answer = params->threadPriority;
            break;
        case ZENVOYCAM_OPTION_HISTOGRAM:
            answer = histogramOption ? 1 : 0;
            break;
        case ZENVOYCAM_OPTION_COLORMATRIX:
        case ZENVOYCAM_OPTION_WBGAIN:
            // Here the pointer comes first: on a mono model a null pointer gives E_POINTER, not
            // E_NOTIMPL.
            if (value == nullptr) {
                result = E_POINTER;
                return true;
            }
            if (model->isMono()) {
                result = E_NOTIMPL;
                return true;
            }
            answer = option == ZENVOYCAM_OPTION_COLORMATRIX ? params->colour.ColourMatrixEnabled()
                                                            : params->colour.InitialGainsEnabled();
            break;
        case ZENVOYCAM_OPTION_UPSIDE_DOWN:
            answer = params->upsideDown;
            break;
        case ZENVOYCAM_OPTION_TESTPATTERN:
            answer = static_cast<int32_t>(params->testPattern);
            break;
        case ZENVOYCAM_OPTION_NOPACKET_TIMEOUT:
            answer = static_cast<int32_t>(device->noPacketTimeout);
            break;
        case ZENVOYCAM_OPTION_CALLBACK_THREAD:
            answer = callbackThreadEnabled ? 1 : 0;
            break;
        case ZENVOYCAM_OPTION_FRONTEND_DEQUE_LENGTH:
            answer = static_cast<int32_t>(frontEnd);
            break;
        case ZENVOYCAM_OPTION_BACKEND_DEQUE_LENGTH:
            answer = static_cast<int32_t>(backEnd);
            break;
        case ZENVOYCAM_OPTION_HEAT_MAX:
        case ZENVOYCAM_OPTION_HEAT:
            // Both heater codes need a heater; the largest value comes from the model, the current
            // one from the parameter layer.
            if (!(model->flag & ModelFlag::kHeater)) {
                result = E_NOTIMPL;
                return true;
            }
            answer = option == ZENVOYCAM_OPTION_HEAT ? params->heat : model->heatMax;
            break;
        case ZENVOYCAM_OPTION_FRONTEND_FREE:
            answer = static_cast<int32_t>(freeCount);
            break;
        case ZENVOYCAM_OPTION_BACKEND_READY:
            answer = static_cast<int32_t>(delivery.back.LiveCount());
            break;
        case ZENVOYCAM_OPTION_AUTOEXPO_TRIGGER:
            answer = params->autoExpoTrigger;
            break;
        case ZENVOYCAM_OPTION_TEC_VOLTAGE_RANGE:
        case ZENVOYCAM_OPTION_TECTARGET_RANGE:
            if (!(model->flag & ModelFlag::kTec)) {
                result = E_NOTIMPL;
                return true;
            }
            if (option == ZENVOYCAM_OPTION_TEC_VOLTAGE_RANGE) {
                // The model already holds the range packed, with the minimum in the low half and
                // the maximum in the high half, so it is passed on as it is.
                answer = static_cast<int32_t>(model->tecVoltageMax);
            } else {
                // An opt limit below -2730 counts as not set, and the model's limit takes its
                // place. The two ends are decided separately, so one may come from the options and
                // the other from the model.
                const int32_t low = optMinTecTarget >= -2730 ? optMinTecTarget : model->tecTargetMin;
                const int32_t high = optMaxTecTarget >= -2730 ? optMaxTecTarget : model->tecTargetMax;
                // Packs two signed 16-bit numbers. For a low of -400 and a high of 300 the halves
                // are 0xFE70 and 0x012C, giving 0x012CFE70. Without the mask the sign bits of a
                // negative low would overwrite the high half. The caller has to read each half as
                // signed.
                answer = static_cast<int32_t>(static_cast<uint32_t>(high) << 16 |
                                              (static_cast<uint32_t>(low) & 0xFFFF));
            }
            break;
        case ZENVOYCAM_OPTION_LOW_POWER_EXPOTIME:
            if (model->lowPowerTime == 0) {
                result = E_NOTIMPL;
                return true;
            }
            answer = static_cast<int32_t>(params->lowPowerTime);
            break;
        case ZENVOYCAM_OPTION_ZERO_PADDING:
            answer = params->zeroPadding;
            break;
        case ZENVOYCAM_OPTION_FRONTEND_OVERFLOW:
            answer = static_cast<int32_t>(frontOverflows);
            break;
        case ZENVOYCAM_OPTION_BACKEND_OVERFLOW:
            answer = static_cast<int32_t>(delivery.back.OverflowCount());
            break;
        default:
            // A code that isn't one of these belongs to another group, so false is returned with
            // `result` untouched.
            if (!IsUnansweredDeviceOption(option)) return false;
            result = value == nullptr ? E_POINTER : E_NOTIMPL;
            return true;
    }
    // Shared end of all cases that broke out of the switch: a null pointer is noticed only now,
    // after the feature checks.
    if (value == nullptr) {
        result = E_POINTER;
        return true;
    }
    *value = answer;
    result = S_OK;
    return true;
}
