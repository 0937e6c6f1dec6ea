// Option codes of the sensor modes the parameter layer keeps: low noise, global reset, high full well, HDR,
// overclock, low power, readout, tail light, CDS, trigger cancel, mechanical shutter, bit range, sequence
// time stamps, lanes, voltage bias, automatic black level and anti blooming.
#include "driver/api/camera/BaseImpl.h"
#include "driver/core/CfgStore.h"
#include "driver/core/Log.h"
#include "driver/core/ModelInfo.h"
#include "driver/device/Cam.h"
#include "driver/device/CapabilityBits.h"
#include "driver/device/PlBase.h"

namespace {

constexpr uint64_t kCapsTaillight = 0x10;
constexpr uint64_t kCapsGlobalReset = 0x400;
constexpr uint64_t kCapsLowPower = 0x1000;
constexpr uint64_t kCapsReadout = 0x2000;
constexpr uint64_t kCapsHdr = 0x4000;
constexpr uint64_t kCapsCds = 0x100000;
constexpr uint64_t kCapsTriggerCancel = 0x1000000;
constexpr uint64_t kCapsBitRange = 0x8000000;
constexpr uint64_t kCapsModeSeqTimestamp = 0x40800000;
constexpr uint32_t kLargestBitRange = 8;
constexpr uint32_t kLargestHdrK = 25500;
constexpr uint32_t kLargestHdrThreshold = 4094;
constexpr int32_t kDefaultValue = -1;

template <typename... A>
void LogSensorOption(const char* format, A... args) {
    if (LogOn(LOGMASK_DEBUG)) LogPrintf(format, "putOption", args...);
}

HRESULT Refuse(const char* format) {
    LogSensorOption(format);
    return E_NOTIMPL;
}

}  // namespace

bool BaseImpl::HasSensorCaps(uint64_t caps) {
    return (device->GetCaps() & caps) != 0;
}

bool BaseImpl::HasHdrOption() {
    return ((model->flag & ModelFlag::kCgHdr) || params->HasHdrFormat()) && HasSensorCaps(kCapsHdr);
}

HRESULT BaseImpl::PutHdrOption(uint32_t option, int32_t value) {
    const bool kb = option == ZENVOYCAM_OPTION_HDR_KB;
    if (!HasHdrOption()) return Refuse(kb ? "%s: hdr kb, notimpl" : "%s: hdr threshold, notimpl");
    if (!kb) {
        const uint32_t threshold =
            value == kDefaultValue ? params->hdrThresholdDefault : static_cast<uint32_t>(value);
        LogSensorOption("%s: hdr threshold = %u", threshold);
        if (LogOn(LOGMASK_DEBUG)) LogPrintf("%s: %d", "SetHdrThreshold", value);
        if (threshold > kLargestHdrThreshold) return E_INVALIDARG;
        return params->PSetHdrThreshold(static_cast<uint16_t>(threshold));
    }
    uint32_t k = static_cast<uint32_t>(value) >> 16;
    uint32_t b = static_cast<uint32_t>(value) & 0xFFFF;
    if (value == kDefaultValue) {
        k = params->hdrKDefault;
        b = params->hdrBDefault;
    }
    LogSensorOption("%s: hdr kb = %hu, %hu", static_cast<uint16_t>(k), static_cast<uint16_t>(b));
    if (LogOn(LOGMASK_DEBUG)) LogPrintf("%s: %d", "SetHdrKb", value);
    if (k < 1 || k > kLargestHdrK) return E_INVALIDARG;
    return params->PSetHdrKb(static_cast<uint16_t>(k), static_cast<uint16_t>(b));
}

HRESULT BaseImpl::PutCdsOption(int32_t value) {
    if (!HasSensorCaps(kCapsCds)) return Refuse("%s: cds, notimpl");
    LogSensorOption("%s: cds = %d", value);
    if (value == kDefaultValue) {
        value = model->defCds;
        LogSensorOption("%s: cds, def = %d", value);
    } else if (value < 0 || value > model->cdsMax) {
        LogSensorOption("%s: cds, out of range, %d, [%d, %d]", value, 0, static_cast<int32_t>(model->cdsMax));
        return E_INVALIDARG;
    }
    LogSensorOption("%s: cds, %d", value);
    if (value == params->cds) return S_FALSE;
    return params->SetCDS(static_cast<uint8_t>(value));
}

// Stored first; the device hears it now only when it is open, else at its next open.
HRESULT BaseImpl::PutStoredSensorOption(uint32_t option, int32_t value) {
    const auto low = static_cast<uint8_t>(value);
    switch (option) {
        case ZENVOYCAM_OPTION_HIGH_FULLWELL: {
            if (!(model->flag & ModelFlag::kHighFullwell)) return Refuse("%s: high fullwel, notimpl");
            LogSensorOption("%s: high fullwell = %d", value);
            const uint8_t on = value != 0 ? 1 : 0;
            if (on == params->highFullwell) return S_FALSE;
            if (LogOn(LOGMASK_DEBUG)) LogPrintf("%s: %d", "SetHighFullwell", on);
            return params->SetHighFullwell(on);
        }
        case ZENVOYCAM_OPTION_TAILLIGHT: {
            if (!HasSensorCaps(kCapsTaillight)) return Refuse("%s: taillight, notimpl");
            LogSensorOption("%s: taillight = %d", value);
            if (value == params->taillight) return S_FALSE;
            const uint8_t on = value != 0 ? 1 : 0;
            if (LogOn(LOGMASK_DEBUG)) LogPrintf("%s: %hhu", "SetTaillight", on);
            return params->SetTaillight(on);
        }
        case ZENVOYCAM_OPTION_MECHANICAL_SHUTTER:
            if (!HasSensorCaps(kCapsMechanicalShutter)) return Refuse("%s: mechanical shutter, notimpl");
            LogSensorOption("%s: mechanical shutter = %d", value);
            if (low == params->mechanicalShutter) return S_FALSE;
            if (LogOn(LOGMASK_DEBUG)) LogPrintf("%s: %hhu", "SetMechanicalShutter", low);
            return params->SetMechanicalShutter(low);
        default:  // the mode of sequence time stamps
            if (!HasSensorCaps(kCapsModeSeqTimestamp)) return Refuse("%s: mode seq timestamp, notimpl");
            LogSensorOption("%s: mode seq timestamp = %u", static_cast<uint32_t>(value));
            if (static_cast<uint32_t>(value) == params->modeSeqTimestamp) return S_FALSE;
            if (LogOn(LOGMASK_DEBUG)) LogPrintf("%s: %hhu", "SetModeSeqTimestamp", low);
            return params->SetModeSeqTimestamp(low);
    }
}

// The modes with a model maximum: overclock, voltage bias and anti blooming.
HRESULT BaseImpl::PutRangedSensorOption(uint32_t option, int32_t value) {
    if (option == ZENVOYCAM_OPTION_OVERCLOCK) {
        const uint8_t most = device->GetMaxOverclock();
        if (most == 0) return Refuse("%s: overclock, notimpl");
        if (value < 0 || value > most) {
            LogSensorOption("%s: overclock, out of range, %d, [0, %hhu]", value, most);
            return E_INVALIDARG;
        }
        LogSensorOption("%s: overclock = %u", static_cast<uint32_t>(value));
        if (value == params->overclock) return S_FALSE;
        return params->SetOverclock(static_cast<uint8_t>(value));
    }
    if (option == ZENVOYCAM_OPTION_VOLTAGE_BIAS) {
        if (model->voltageBiasMax == 0) return Refuse("%s: voltage bias, notimpl");
        if (value < model->voltageBiasMin || value > model->voltageBiasMax) {
            LogSensorOption("%s: voltage bias, out of range, %d, [%hu, %hu]", value, model->voltageBiasMin,
                            model->voltageBiasMax);
            return E_INVALIDARG;
        }
        LogSensorOption("%s: voltage bias, %d", value);
        if (value == params->voltageBias) return S_FALSE;
        return params->SetVoltageBias(static_cast<uint16_t>(value));
    }
    if (model->antiBloomingMax == 0) return Refuse("%s: anti blooming, notimpl");
    if (value < 0 || value > model->antiBloomingMax) {
        LogSensorOption("%s: anti blooming, out of range, %d, [0, %hhu]", value, model->antiBloomingMax);
        return E_INVALIDARG;
    }
    LogSensorOption("%s: anti blooming, %d", value);
    if (value == params->antiBlooming) return S_FALSE;
    return params->SetAntiBlooming(static_cast<uint8_t>(value));
}

bool BaseImpl::PutSensorOption(uint32_t option, int32_t value, HRESULT& result) {
    const uint8_t on = value != 0 ? 1 : 0;
    const auto low = static_cast<uint8_t>(value);
    switch (option) {
        case ZENVOYCAM_OPTION_LOW_NOISE:
            if (!(model->flag & ModelFlag::kLowNoise)) {
                result = Refuse("%s: low noise, notimpl");
                break;
            }
            LogSensorOption("%s: low noise = %d", value);
            result = on == params->GetLowNoise() ? S_FALSE : params->SetLowNoise(on, 1);
            break;
        case ZENVOYCAM_OPTION_GLOBAL_RESET:
            LogSensorOption("%s: global reset = %d", value);
            result = params->SetGlobalReset(on);
            break;
        case ZENVOYCAM_OPTION_HDR_KB:
        case ZENVOYCAM_OPTION_HDR_THRESHOLD:
            result = PutHdrOption(option, value);
            break;
        case ZENVOYCAM_OPTION_OVERCLOCK:
        case ZENVOYCAM_OPTION_VOLTAGE_BIAS:
        case ZENVOYCAM_OPTION_ANTI_BLOOMING:
            result = PutRangedSensorOption(option, value);
            break;
        case ZENVOYCAM_OPTION_HIGH_FULLWELL:
        case ZENVOYCAM_OPTION_TAILLIGHT:
        case ZENVOYCAM_OPTION_MECHANICAL_SHUTTER:
        case ZENVOYCAM_OPTION_MODE_SEQ_TIMESTAMP:
            result = PutStoredSensorOption(option, value);
            break;
        case ZENVOYCAM_OPTION_LOW_POWERCONSUMPTION:
            if (!HasSensorCaps(kCapsLowPower)) {
                result = Refuse("%s: low powerconsumption, notimpl");
                break;
            }
            LogSensorOption("%s: low powerconsumption = %d", value);
            result = on == params->lowPower ? S_FALSE : params->SetLowPower(on);
            break;
        case ZENVOYCAM_OPTION_READOUT:
            if (!HasSensorCaps(kCapsReadout)) {
                result = Refuse("%s: readout, notimpl");
                break;
            }
            LogSensorOption("%s: readout = %d", value);
            result = low == params->readoutMode ? S_FALSE : params->SetReadoutMode(low);
            break;
        case ZENVOYCAM_OPTION_CDS:
            result = PutCdsOption(value);
            break;
        case ZENVOYCAM_OPTION_TRIGGER_CANCEL_MODE:
            if (!HasSensorCaps(kCapsTriggerCancel)) {
                result = Refuse("%s: trigger cancel mode, notimpl");
                break;
            }
            LogSensorOption("%s: trigger cancel mode = %d", value);
            result = low == params->triggerCancelMode ? S_FALSE : params->SetTriggerCancelMode(low);
            break;
        case ZENVOYCAM_OPTION_BITRANGE:
            if (!HasSensorCaps(kCapsBitRange)) {
                result = Refuse("%s: bitrange, notimpl");
            } else if (static_cast<uint32_t>(value) > kLargestBitRange) {
                LogSensorOption("%s: bitrange, out of range, %d, [%d,  %d]", value, 0,
                                static_cast<int32_t>(kLargestBitRange));
                result = E_INVALIDARG;
            } else {
                LogSensorOption("%s: bitrange = %u", static_cast<uint32_t>(value));
                result = low == params->bitRange ? S_FALSE : params->SetBitRange(low);
            }
            break;
        case ZENVOYCAM_OPTION_LANE:
            LogSensorOption("%s: lane = %d", value);
            result = value == params->lane ? S_FALSE : params->SetLane(value);
            break;
        case ZENVOYCAM_OPTION_BLACK_LEVEL_AUTO_ADJUST:
            if (!HasSensorCaps(kCapsBlackLevelAuto)) {
                result = Refuse("%s: black level auto adjust, notimpl");
                break;
            }
            LogSensorOption("%s: black level auto adjust = %u", static_cast<uint32_t>(value));
            result = on == params->blackLevelAuto ? S_FALSE : params->SetBlacklevelAuto(on);
            break;
        case ZENVOYCAM_OPTION_OVERCLOCK_MAX:
        case ZENVOYCAM_OPTION_VOLTAGE_BIAS_RANGE:
            result = E_NOTIMPL;
            break;
        case ZENVOYCAM_OPTION_ANTI_BLOOMING_MAX:
        case ZENVOYCAM_OPTION_CDS_MAX:
            result = E_INVALIDARG;
            break;
        default:
            return false;
    }
    return true;
}

// The value of a sensor-mode code whose gate passed; false for a code that is not one.
bool BaseImpl::SensorOptionValue(uint32_t option, bool& available, int32_t& answer) {
    switch (option) {
        case ZENVOYCAM_OPTION_LOW_NOISE:
            available = (model->flag & ModelFlag::kLowNoise) != 0;
            if (available) answer = params->GetLowNoise();
            return true;
        case ZENVOYCAM_OPTION_GLOBAL_RESET:
            available = HasSensorCaps(kCapsGlobalReset);
            answer = params->globalReset ? 1 : 0;
            return true;
        case ZENVOYCAM_OPTION_HIGH_FULLWELL:
            available = (model->flag & ModelFlag::kHighFullwell) != 0;
            answer = params->highFullwell;
            return true;
        case ZENVOYCAM_OPTION_HDR_KB:
            available = HasHdrOption();
            answer = static_cast<int32_t>(uint32_t{params->hdrK} << 16 | params->hdrB);
            return true;
        case ZENVOYCAM_OPTION_HDR_THRESHOLD:
            available = HasHdrOption();
            answer = params->hdrThreshold;
            return true;
        case ZENVOYCAM_OPTION_OVERCLOCK_MAX:
        case ZENVOYCAM_OPTION_OVERCLOCK:
            answer = device->GetMaxOverclock();
            available = answer != 0;
            if (option == ZENVOYCAM_OPTION_OVERCLOCK) answer = params->overclock;
            return true;
        case ZENVOYCAM_OPTION_LOW_POWERCONSUMPTION:
            available = HasSensorCaps(kCapsLowPower);
            answer = params->lowPower;
            return true;
        case ZENVOYCAM_OPTION_READOUT:
            available = HasSensorCaps(kCapsReadout);
            answer = params->readoutMode;
            return true;
        case ZENVOYCAM_OPTION_TAILLIGHT:
            available = HasSensorCaps(kCapsTaillight);
            answer = params->taillight;
            return true;
        case ZENVOYCAM_OPTION_CDS:
        case ZENVOYCAM_OPTION_CDS_MAX:
            available = HasSensorCaps(kCapsCds);
            answer = option == ZENVOYCAM_OPTION_CDS ? params->cds : model->cdsMax;
            return true;
        case ZENVOYCAM_OPTION_TRIGGER_CANCEL_MODE:
            available = HasSensorCaps(kCapsTriggerCancel);
            answer = params->triggerCancelMode;
            return true;
        case ZENVOYCAM_OPTION_MECHANICAL_SHUTTER:
            available = HasSensorCaps(kCapsMechanicalShutter);
            answer = params->mechanicalShutter;
            return true;
        case ZENVOYCAM_OPTION_BITRANGE:
            available = HasSensorCaps(kCapsBitRange);
            answer = params->bitRange;
            return true;
        case ZENVOYCAM_OPTION_MODE_SEQ_TIMESTAMP:
            available = HasSensorCaps(kCapsModeSeqTimestamp);
            answer = params->modeSeqTimestamp;
            return true;
        case ZENVOYCAM_OPTION_VOLTAGE_BIAS:
        case ZENVOYCAM_OPTION_VOLTAGE_BIAS_RANGE:
            available = model->voltageBiasMax != 0;
            answer =
                option == ZENVOYCAM_OPTION_VOLTAGE_BIAS
                    ? params->voltageBias
                    : static_cast<int32_t>(uint32_t{model->voltageBiasMax} << 16 | model->voltageBiasMin);
            return true;
        case ZENVOYCAM_OPTION_BLACK_LEVEL_AUTO_ADJUST:
            available = HasSensorCaps(kCapsBlackLevelAuto);
            answer = params->blackLevelAuto ? 1 : 0;
            return true;
        case ZENVOYCAM_OPTION_ANTI_BLOOMING:
        case ZENVOYCAM_OPTION_ANTI_BLOOMING_MAX:
            available = model->antiBloomingMax != 0;
            answer = option == ZENVOYCAM_OPTION_ANTI_BLOOMING ? params->antiBlooming : model->antiBloomingMax;
            return true;
        default:
            return false;
    }
}

bool BaseImpl::GetSensorOption(uint32_t option, int32_t* value, HRESULT& result) {
    if (option == ZENVOYCAM_OPTION_LANE) {
        uint32_t probe = 0;
        if (params->GetLane(&probe) == E_NOTIMPL) {
            result = E_NOTIMPL;
        } else if (value == nullptr) {
            result = E_POINTER;
        } else {
            auto query = static_cast<uint32_t>(*value);
            result = params->GetLane(&query);
            if (Succeeded(result)) *value = static_cast<int32_t>(query);
        }
        return true;
    }
    bool available = false;
    int32_t answer = 0;
    if (!SensorOptionValue(option, available, answer)) return false;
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
