// Option codes the device answers itself: focus position, reload, flush, light source, heartbeat, packet
// count, exposure and line delays, sensor reset, image processor, sequence time-stamp reset, line length,
// scan direction, user sets, digital and HDR gain, hardware fixed-pattern correction.
#include "driver/api/camera/BaseImpl.h"
#include "driver/core/CfgStore.h"
#include "driver/core/Log.h"
#include "driver/core/ModelInfo.h"
#include "driver/device/Cam.h"
#include "driver/device/PlBase.h"
#include "driver/device/usb/CUsb.h"

namespace {

// The kCaps values are bits tested against the device's GetCaps, while other features in this
// group depend on the model's flags. An option may rely on either source, so the setter and getter
// of a code must test the same one.
constexpr uint32_t kCapsReload = 0x1;
constexpr uint32_t kCapsDelays = 0x200;
constexpr uint32_t kCapsFpncHw = 0x8000;
constexpr uint32_t kCapsSeqTimestampReset = 0x800000;
// Only the two lowest bits of a flush value count.
constexpr uint32_t kFlushMask = 3;
// A heartbeat of 0 is accepted as well, outside this range. The upper limit fits the 16 bits in
// which the period is passed to the device.
constexpr int32_t kLeastHeartbeat = 100;
constexpr int32_t kLargestHeartbeat = 10000;

// Adds "putOption" as the first argument, so each format has to begin with %s, followed by
// placeholders that match the remaining arguments.
template <typename... A>
void LogDeviceOption(const char* format, A... args) {
    if (LogOn(LOGMASK_DEBUG)) LogPrintf(format, "putOption", args...);
}

}  // namespace

// The device is asked first, and the delay is remembered in the device object only if that
// succeeded. GetDeviceOption reads the remembered fields, so after a failed call it still reports
// the last delay the device accepted.
HRESULT BaseImpl::PutDelayOption(uint32_t option, int32_t value) {
    const auto us = static_cast<uint32_t>(value);
    const char* name = option == ZENVOYCAM_OPTION_EXPOSURE_PRE_DELAY    ? "exposure pre delay"
                       : option == ZENVOYCAM_OPTION_EXPOSURE_POST_DELAY ? "exposure post delay"
                       : option == ZENVOYCAM_OPTION_LINE_PRE_DELAY      ? "line pre delay"
                                                                        : "line post delay";
    if (LogOn(LOGMASK_DEBUG)) LogPrintf("%s: %s = %u", "putOption", name, us);
    // One capability bit covers all four delays.
    if (!(device->GetCaps() & kCapsDelays)) return E_NOTIMPL;
    HRESULT hr = E_NOTIMPL;
    switch (option) {
        case ZENVOYCAM_OPTION_EXPOSURE_PRE_DELAY:
            hr = device->SetExposurePreDelay(us);
            if (Succeeded(hr)) device->exposurePreDelay = us;
            break;
        case ZENVOYCAM_OPTION_EXPOSURE_POST_DELAY:
            hr = device->SetExposurePostDelay(us);
            if (Succeeded(hr)) device->exposurePostDelay = us;
            break;
        case ZENVOYCAM_OPTION_LINE_PRE_DELAY:
            hr = device->SetLinePreDelay(us);
            if (Succeeded(hr)) device->linePreDelay = us;
            break;
        // Only the line post delay gets here, as PutDeviceOption calls this method for the four
        // delay codes alone.
        default:
            hr = device->SetLinePostDelay(us);
            if (Succeeded(hr)) device->linePostDelay = us;
            break;
    }
    // Success codes other than S_OK are reduced to S_OK; failures are passed on.
    return Failed(hr) ? hr : S_OK;
}

// Follows the same steps as PutHeatOption: feature, range, unchanged value, opening the device,
// and only then the setting itself.
HRESULT BaseImpl::PutLightSourceOption(int32_t value) {
    if (!(model->flag & ModelFlag::kLedLight)) {
        LogDeviceOption("%s: lightsource, notimpl");
        return E_NOTIMPL;
    }
    // The range is checked on the full 32-bit value, so the later cast to 16 bits can't change it.
    if (value < 0 || value > model->lightSourceMax) {
        LogDeviceOption("%s: lightsource, out of range, %d, [0, %hu]", value, model->lightSourceMax);
        return E_INVALIDARG;
    }
    LogDeviceOption("%s: lightsource = %d", value);
    // An unchanged value is skipped only while running. A stopped camera gets it sent again, after
    // being opened if need be.
    if (started && value == params->lightSource) return S_FALSE;
    const HRESULT opened = EnsureOpen();
    if (Failed(opened)) return opened;
    return params->SetLightSource(static_cast<uint16_t>(value));
}

HRESULT BaseImpl::PutFlushOption(int32_t value) {
    // Higher bits are dropped without an error as long as one of the low two is set: 7 becomes 3
    // and 6 becomes 2, but 4 becomes 0 and is refused.
    const uint32_t mask = static_cast<uint32_t>(value) & kFlushMask;
    if (mask == 0) {
        LogDeviceOption("%s: flush, invalidarg, %d", value);
        return E_INVALIDARG;
    }
    LogDeviceOption("%s: flush = %d", value);
    const auto flushed = static_cast<HRESULT>(FlushMode(mask));
    // The caller learns only whether the device was busy; every other answer of FlushMode is
    // reported as S_OK.
    return flushed == HR_DEVICE_BUSY ? HR_DEVICE_BUSY : S_OK;
}

// Each known code sets `result` and breaks to the common `return true`; the default returns false
// so that put_Option goes on. Several cases hand the value to the device unchecked and return its
// answer as it is.
bool BaseImpl::PutDeviceOption(uint32_t option, int32_t value, HRESULT& result) {
    const auto v = static_cast<uint32_t>(value);
    switch (option) {
        case ZENVOYCAM_OPTION_FOCUSPOS:
            if (!(model->flag & ModelFlag::kFocusMotor)) {
                result = E_NOTIMPL;
                break;
            }
            LogDeviceOption("%s: focuspos = %d", value);
            result = device->SetFocusPos(value);
            break;
        case ZENVOYCAM_OPTION_RELOAD:
            if (!(device->GetCaps() & kCapsReload)) {
                LogDeviceOption("%s: reload, notimpl");
                result = E_NOTIMPL;
            } else if (device->TriggerMode() == 0) {
                LogDeviceOption("%s: reload, unexpected");
                result = E_UNEXPECTED;
            } else {
                LogDeviceOption("%s: reload");
                result = device->Reload();
            }
            break;
        case ZENVOYCAM_OPTION_FLUSH:
            result = PutFlushOption(value);
            break;
        case ZENVOYCAM_OPTION_LIGHTSOURCE:
            result = PutLightSourceOption(value);
            break;
        case ZENVOYCAM_OPTION_HEARTBEAT:
            if (!(model->flag & ModelFlag::kEvent)) {
                LogDeviceOption("%s: heartbeat, notimpl");
                result = E_NOTIMPL;
                break;
            }
            LogDeviceOption("%s: heartbeat = %d", value);
            // 0 skips the range test and goes to the device. Otherwise 100 to 10000 is allowed, so
            // 50 gives E_INVALIDARG and the device isn't called.
            result = value != 0 && (value < kLeastHeartbeat || value > kLargestHeartbeat)
                         ? E_INVALIDARG
                         : device->SetHeartbeat(static_cast<uint16_t>(value));
            break;
        case ZENVOYCAM_OPTION_EXPOSURE_PRE_DELAY:
        case ZENVOYCAM_OPTION_EXPOSURE_POST_DELAY:
        case ZENVOYCAM_OPTION_LINE_PRE_DELAY:
        case ZENVOYCAM_OPTION_LINE_POST_DELAY:
            result = PutDelayOption(option, value);
            break;
        case ZENVOYCAM_OPTION_RESET_SENSOR:
            LogDeviceOption("%s: reset sensor");
            result = device->ResetSensor();
            break;
        case ZENVOYCAM_OPTION_ISP:
            LogDeviceOption("%s: isp = %d", value);
            if (!(model->flag & ModelFlag::kIsp)) {
                result = E_NOTIMPL;
            } else if (started) {
                if (LogOn(LOGMASK_DEBUG)) LogPrintf("%s: unexpected", "IspEnable");
                result = E_UNEXPECTED;
            } else {
                // The answer has to be worked out before the assignment overwrites the old value.
                // The value is kept as given, not reduced to 0 or 1, so 1 followed by 2 counts as
                // a change.
                result = settings->ispEnable == value ? S_FALSE : S_OK;
                settings->ispEnable = value;
            }
            break;
        case ZENVOYCAM_OPTION_RESET_SEQ_TIMESTAMP:
            if (!(device->GetCaps() & kCapsSeqTimestampReset)) {
                LogDeviceOption("%s: reset seq timestamp, notimpl");
                result = E_NOTIMPL;
                break;
            }
            LogDeviceOption("%s: reset seq timestamp, %d", value);
            result = device->ResetSeqTimestamp(value);
            break;
        case ZENVOYCAM_OPTION_LINE_LENGTH:
            // The current length gives S_FALSE in any state.
            if (v == device->GetLineLength()) {
                result = S_FALSE;
            } else if (!started) {
                LogDeviceOption("%s: line length, unexpected");
                result = E_UNEXPECTED;
            } else {
                LogDeviceOption("%s: line length = %u", v);
                result = device->SetLineLength(v);
            }
            break;
        case ZENVOYCAM_OPTION_SCAN_DIRECTION:
            LogDeviceOption("%s: scan direction = %u", v);
            result = device->SetScanDirection(v);
            break;
        case ZENVOYCAM_OPTION_USER_SET:
            // A count of 0 means that the device has no user sets. The getter makes the same test.
            if (device->GetUserSetCount() == 0) {
                LogDeviceOption("%s: user set, notimpl");
                result = E_NOTIMPL;
                break;
            }
            LogDeviceOption("%s: user set = %u", v);
            result = device->PutUserSet(v);
            break;
        case ZENVOYCAM_OPTION_DIGITAL_GAIN:
            LogDeviceOption("%s: digital gain = %d", value);
            result = device->SetDigitalGain(value);
            break;
        case ZENVOYCAM_OPTION_FPNC_HW:
            if (!(device->GetCaps() & kCapsFpncHw)) {
                LogDeviceOption("%s: fpnc hw, notimpl");
                result = E_NOTIMPL;
                break;
            }
            LogDeviceOption("%s: fpnc hw = %d", value);
            result = device->SetFpncHw(value);
            break;
        case ZENVOYCAM_OPTION_HDR_GAIN: {
            // One value carries two gains: 0x00020003 gives a high of 2 and a low of 3. The cast
            // to 16 bits removes the sign bits that shifting a negative value brings in.
            const auto high = static_cast<uint16_t>(value >> 16);
            const auto low = static_cast<uint16_t>(value & 0xFFFF);
            LogDeviceOption("%s: hdr gain = %hu, %hu", high, low);
            result = device->SetHdrGain(high, low);
            break;
        }
        // These two can only be read; GetDeviceOption answers them.
        case ZENVOYCAM_OPTION_LIGHTSOURCE_MAX:
        case ZENVOYCAM_OPTION_PACKET_COUNT:
            result = E_NOTIMPL;
            break;
        default:
            return false;
    }
    return true;
}

// Codes whose value the device reads into `value` itself; false for the others.
bool BaseImpl::GetDeviceReadOption(uint32_t option, int32_t* value, HRESULT& result) {
    switch (option) {
        case ZENVOYCAM_OPTION_FOCUSPOS:
            if (!(model->flag & ModelFlag::kFocusMotor)) {
                result = E_NOTIMPL;
                return true;
            }
            result = value == nullptr ? E_POINTER : device->GetFocusPos(value);
            return true;
        case ZENVOYCAM_OPTION_HEARTBEAT: {
            if (!(model->flag & ModelFlag::kEvent)) {
                result = E_NOTIMPL;
                return true;
            }
            if (value == nullptr) {
                result = E_POINTER;
                return true;
            }
            // The device delivers 16 bits while the caller's variable has 32, so the period goes
            // through a local and is copied only on success. After a failure `value` is unchanged.
            uint16_t period = 0;
            result = device->GetHeartbeat(&period);
            if (Succeeded(result)) *value = period;
            return true;
        }
        case ZENVOYCAM_OPTION_SCAN_DIRECTION:
            result = value == nullptr ? E_POINTER : device->GetScanDirection(value);
            return true;
        case ZENVOYCAM_OPTION_DIGITAL_GAIN:
            result = value == nullptr ? E_POINTER : device->GetDigitalGain(value);
            return true;
        case ZENVOYCAM_OPTION_USER_SET:
            if (device->GetUserSetCount() == 0) {
                result = E_NOTIMPL;
            } else if (started) {
                result = E_UNEXPECTED;
            } else if (value == nullptr) {
                result = E_POINTER;
            } else {
                LogDeviceOption("%s: user set = %u", static_cast<uint32_t>(*value));
                // Here `value` is an input: the caller must fill it before the call, as its
                // content is passed to the device. Nothing is written back to it.
                result = device->GetUserSet(static_cast<uint32_t>(*value));
            }
            return true;
        case ZENVOYCAM_OPTION_RELOAD:
            // Reading this code only asks whether the device can reload. The answer is the return
            // code; `value` isn't used and may be null.
            result = (device->GetCaps() & kCapsReload) ? S_OK : E_NOTIMPL;
            return true;
        case ZENVOYCAM_OPTION_RESET_SEQ_TIMESTAMP:
            result = (device->GetCaps() & kCapsSeqTimestampReset) ? E_NOTIMPL : E_INVALIDARG;
            return true;
        case ZENVOYCAM_OPTION_FPNC_HW:
            result = (device->GetCaps() & kCapsFpncHw) ? E_INVALIDARG : E_NOTIMPL;
            return true;
        case ZENVOYCAM_OPTION_RESET_SENSOR:
            result = E_INVALIDARG;
            return true;
        case ZENVOYCAM_OPTION_FLUSH:
        // These are actions or settings that can't be read back, so a valid pointer gives
        // E_INVALIDARG.
        case ZENVOYCAM_OPTION_HDR_GAIN:
            result = value == nullptr ? E_POINTER : E_INVALIDARG;
            return true;
        default:
            return false;
    }
}

// GetDeviceReadOption gets the first try. The codes left over are answered from stored values or
// simple getters: each case fills `available` and `answer`, and the end of the method turns them
// into a result.
bool BaseImpl::GetDeviceOption(uint32_t option, int32_t* value, HRESULT& result) {
    if (GetDeviceReadOption(option, value, result)) return true;
    bool available = true;
    int32_t answer = 0;
    switch (option) {
        case ZENVOYCAM_OPTION_LIGHTSOURCE_MAX:
        case ZENVOYCAM_OPTION_LIGHTSOURCE:
            available = (model->flag & ModelFlag::kLedLight) != 0;
            // The answer is chosen even when the model has no light source; it is then discarded,
            // because `available` is false.
            answer = option == ZENVOYCAM_OPTION_LIGHTSOURCE ? params->lightSource : model->lightSourceMax;
            break;
        case ZENVOYCAM_OPTION_PACKET_COUNT:
            // The early check makes a null pointer win over a missing feature for this code and
            // the delays. For the others the common end reports the missing feature first.
            if (value == nullptr) {
                result = E_POINTER;
                return true;
            }
            available = usbDevice != nullptr;
            // The counter exists only on a USB device; the pointer is null for others and must not
            // be followed then.
            if (available) answer = static_cast<int32_t>(usbDevice->packetCount);
            break;
        case ZENVOYCAM_OPTION_EXPOSURE_PRE_DELAY:
        case ZENVOYCAM_OPTION_EXPOSURE_POST_DELAY:
        case ZENVOYCAM_OPTION_LINE_PRE_DELAY:
        case ZENVOYCAM_OPTION_LINE_POST_DELAY:
            if (value == nullptr) {
                result = E_POINTER;
                return true;
            }
            available = (device->GetCaps() & kCapsDelays) != 0;
            // These are the delays remembered by PutDelayOption after a successful call; the
            // device itself isn't asked.
            answer = static_cast<int32_t>(
                option == ZENVOYCAM_OPTION_EXPOSURE_PRE_DELAY    ? device->exposurePreDelay
                : option == ZENVOYCAM_OPTION_EXPOSURE_POST_DELAY ? device->exposurePostDelay
                : option == ZENVOYCAM_OPTION_LINE_PRE_DELAY      ? device->linePreDelay
                                                                 : device->linePostDelay);
            break;
        case ZENVOYCAM_OPTION_ISP:
            available = (model->flag & ModelFlag::kIsp) != 0;
            answer = settings->ispEnable;
            break;
        case ZENVOYCAM_OPTION_LINE_LENGTH:
            answer = static_cast<int32_t>(device->GetLineLength());
            // A length of 0 stands for a device that has none to report, and the caller gets
            // E_NOTIMPL instead of the 0.
            available = answer != 0;
            break;
        default:
            return false;
    }
    // A missing feature is reported ahead of a null pointer, and `value` is written only when
    // neither applies.
    if (!available) {
        result = E_NOTIMPL;
    } else if (value == nullptr) {
        result = E_POINTER;
    } else {
        *value = answer;
        result = S_OK;
    }
    return true;
}
