// Option codes with tables and sub-indices: the sequencer, timed triggers, motor positions and hardware
// events.
#include <ctime>

#include "driver/api/camera/BaseImpl.h"
#include "driver/core/Log.h"
#include "driver/core/ModelInfo.h"
#include "driver/device/Cam.h"
#include "driver/device/PlBase.h"

namespace {

constexpr uint32_t kCapsSequencerOption = 0x10000000;
constexpr uint32_t kCapsTimedTrigger = 0x80000000;
constexpr uint32_t kCapsSeqTimestamp = 0x00800000 | 0x40000000;
constexpr uint32_t kMaxSequencerSteps = 255;
constexpr uint32_t kMaxMotors = 20;
constexpr uint32_t kMaxMotorPosition = 702;
// A sub-indexed code: the family in the high byte, the entry in the low 24 bits.
constexpr uint32_t kFamilyMask = 0xFF000000;
constexpr uint32_t kSubIndexMask = 0x00FFFFFF;

void LogTableOption(const char* format, uint32_t a, uint32_t b = 0) {
    if (LogOn(LOGMASK_DEBUG)) LogPrintf(format, "putOption", a, b);
}

bool IsHwEventType(uint32_t type) {
    return (type >= 0x4000 && type <= 0x4004) || type == 0xF001;
}

// Splits a UTC time in nanoseconds into the device's nine fields; false when the year does not fit.
bool FormatNsTime(uint64_t ns, uint16_t fields[9]) {
    const std::time_t seconds = static_cast<std::time_t>(ns / 1000000000ULL);
    std::tm utc{};
    if (gmtime_r(&seconds, &utc) == nullptr) return false;
    const int year = utc.tm_year + 1900;
    if (year < 2000 || year > 2000 + 0xFFFF) return false;
    const uint32_t fraction = static_cast<uint32_t>(ns % 1000000000ULL);
    fields[0] = static_cast<uint16_t>(year);
    fields[1] = static_cast<uint16_t>(utc.tm_mon + 1);
    fields[2] = static_cast<uint16_t>(utc.tm_mday);
    fields[3] = static_cast<uint16_t>(utc.tm_hour);
    fields[4] = static_cast<uint16_t>(utc.tm_min);
    fields[5] = static_cast<uint16_t>(utc.tm_sec);
    fields[6] = static_cast<uint16_t>(fraction / 1000000);
    fields[7] = static_cast<uint16_t>(fraction / 1000 % 1000);
    fields[8] = static_cast<uint16_t>(fraction % 1000);
    return true;
}

}  // namespace

HRESULT BaseImpl::PutSequencerOption(uint32_t family, uint32_t step, int32_t value) {
    const uint32_t v = static_cast<uint32_t>(value);
    const bool hasCaps = (device->GetCaps() & kCapsSequencerOption) != 0;
    if (family == 0) {
        if (v < 1 || v > kMaxSequencerSteps) {
            if (LogOn(LOGMASK_DEBUG))
                LogPrintf("%s: sequencer number, out of range, %d, [%d, %d]", "putOption", value, 1, 255);
            return E_INVALIDARG;
        }
        if (!hasCaps) {
            if (LogOn(LOGMASK_DEBUG)) LogPrintf("%s: sequencer number, notimpl", "putOption");
            return E_NOTIMPL;
        }
        LogTableOption("%s: sequencer number = %d", v);
        if (LogOn(LOGMASK_DEBUG)) LogPrintf("%s: %u", "SetSequencerNumber", v);
        return params->SetSequencerCount(static_cast<uint16_t>(v));
    }
    const bool time = family == ZENVOYCAM_OPTION_SEQUENCER_EXPOTIME;
    if (!time && model->gainMax <= model->gainMin) {
        if (LogOn(LOGMASK_DEBUG)) LogPrintf("%s: sequencer expogain, notimpl", "putOption");
        return E_NOTIMPL;
    }
    LogTableOption(time ? "%s: sequencer expotime = %u, %u" : "%s: sequencer expogain = %u, %u", step, v);
    const bool inRange = time ? v >= params->exposure.Range().min && v <= params->exposure.Range().max
                              : v >= model->gainMin && v <= model->gainMax;
    if (step > kMaxSequencerSteps || !inRange) return E_INVALIDARG;
    if (!hasCaps) return E_NOTIMPL;
    if (step == 0)
        return time ? params->exposure.SetTime(v) : params->exposure.SetGain(static_cast<uint16_t>(v));
    if (LogOn(LOGMASK_DEBUG))
        LogPrintf("%s: %u, %u", time ? "SetSequencerExpotime" : "SetSequencerExpogain", step, v);
    return params->SetSequencerStep(time, step, v);
}

HRESULT BaseImpl::PutTimedTriggerOption(uint32_t family, uint32_t index, int32_t value) {
    const char* const names[] = {"%s: timed trigger num, notimpl", "%s: timed trigger low, notimpl",
                                 "%s: timed trigger high, notimpl"};
    const int which = family == 0 ? 0 : family == ZENVOYCAM_OPTION_TIMED_TRIGGER_LOW ? 1 : 2;
    if (!(device->GetCaps() & kCapsTimedTrigger)) {
        if (LogOn(LOGMASK_DEBUG)) LogPrintf(names[which], "putOption");
        return E_NOTIMPL;
    }
    auto& table = params->timedTriggers;
    const uint32_t v = static_cast<uint32_t>(value);
    if (family == 0) {
        LogTableOption("%s: timed trigger num = %u", v);
        if (value < 0) return E_INVALIDARG;
        table.resize(v, 0);
        return device->SetTimedTriggerNum(v);
    }
    LogTableOption(family == ZENVOYCAM_OPTION_TIMED_TRIGGER_LOW ? "%s: timed trigger low = %u"
                                                                : "%s: timed trigger high = %u",
                   v);
    if (index >= table.size()) return E_INVALIDARG;
    if (family == ZENVOYCAM_OPTION_TIMED_TRIGGER_LOW) {
        table[index] = v;
        return S_OK;
    }
    table[index] |= static_cast<uint64_t>(v) << 32;
    const uint64_t when = table[index];
    uint16_t record[9] = {};
    if (when == 0) {
        if (LogOn(LOGMASK_DEBUG)) LogPrintf("%s: [%u] = 0", "SetTimedTriggerHigh", index);
    } else {
        if (!FormatNsTime(when, record)) {
            if (LogOn(LOGMASK_DEBUG))
                LogPrintf("%s: invalidarg, %llu", "SetTimedTriggerHigh",
                          static_cast<unsigned long long>(when));
            return E_INVALIDARG;
        }
        if (LogOn(LOGMASK_DEBUG))
            LogPrintf("%s: [%u] = %04hu%02hu%02huT%02hu:%02hu:%02hu.%03hu.%03hu.%03hu", "SetTimedTriggerHigh",
                      index, record[0], record[1], record[2], record[3], record[4], record[5], record[6],
                      record[7], record[8]);
        record[0] = static_cast<uint16_t>(record[0] - 2000);
    }
    return device->SetTimedTrigger(index, record);
}

HRESULT BaseImpl::PutMotorOption(uint32_t family, uint32_t index, int32_t value) {
    const uint32_t v = static_cast<uint32_t>(value);
    if (family == 0) {
        if (v < 1 || v > kMaxMotors) return E_INVALIDARG;
        LogTableOption("%s: motor number = %d", v);
        return params->SetMotorCount(static_cast<uint16_t>(v));
    }
    if (index > kMaxMotors || v < 1 || v > kMaxMotorPosition) return E_INVALIDARG;
    LogTableOption("%s: motor pos = %u, %u", index, v);
    return params->SetMotorPosition(index, v);
}

HRESULT BaseImpl::PutHwEventOption(uint32_t type, int32_t value) {
    if (!(model->flag & ModelFlag::kEvent)) {
        if (LogOn(LOGMASK_DEBUG)) LogPrintf("%s: event hardware, notimpl", "putOption");
        return E_NOTIMPL;
    }
    if (LogOn(LOGMASK_DEBUG))
        LogPrintf("%s: event hardware, type = 0x%x, value = %d", "putOption", type, value);
    if (type == 0) {
        if (started) {
            if (LogOn(LOGMASK_DEBUG)) LogPrintf("%s: event hardware, unexpected", "putOption");
            return E_UNEXPECTED;
        }
        hardwareEvents = value != 0;
        return S_OK;
    }
    if (!IsHwEventType(type)) {
        if (LogOn(LOGMASK_DEBUG)) LogPrintf("%s: event hardware, invalidarg", "putOption");
        return E_INVALIDARG;
    }
    return device->SetHwEvent(static_cast<uint16_t>(type), value != 0 ? 1 : 0);
}

bool BaseImpl::PutTableOption(uint32_t option, int32_t value, HRESULT& result) {
    const uint32_t family = option & kFamilyMask;
    const uint32_t index = option & kSubIndexMask;
    if (family == ZENVOYCAM_OPTION_SEQUENCER_EXPOTIME || family == ZENVOYCAM_OPTION_SEQUENCER_EXPOGAIN ||
        option == ZENVOYCAM_OPTION_SEQUENCER_NUMBER) {
        result = PutSequencerOption(family, index, value);
    } else if (family == ZENVOYCAM_OPTION_TIMED_TRIGGER_LOW ||
               family == ZENVOYCAM_OPTION_TIMED_TRIGGER_HIGH ||
               option == ZENVOYCAM_OPTION_TIMED_TRIGGER_NUM) {
        result = PutTimedTriggerOption(family, index, value);
    } else if (family == ZENVOYCAM_OPTION_MOTOR_POS || option == ZENVOYCAM_OPTION_MOTOR_NUMBER) {
        result = PutMotorOption(family, index, value);
    } else if (family == ZENVOYCAM_OPTION_EVENT_HARDWARE) {
        result = PutHwEventOption(index, value);
    } else if (option == ZENVOYCAM_OPTION_SEQUENCER_ONOFF) {
        if (!(device->GetCaps() & kCapsSequencerOption)) {
            LogTableOption("%s: sequencer onoff, notimpl", 0);
            result = E_NOTIMPL;
        } else {
            LogTableOption("%s: sequencer onoff = %d", static_cast<uint32_t>(value));
            result = device->SetSequencer(value != 0 ? 1 : 0);
        }
    } else if (family != 0 && option != ZENVOYCAM_OPTION_BLACKLEVEL_SENSOR) {
        result = E_INVALIDARG;  // an unknown family
    } else {
        return false;
    }
    return true;
}

HRESULT BaseImpl::GetFamilyOption(uint32_t family, uint32_t index, int32_t* value) {
    const bool sequencer = (device->GetCaps() & kCapsSequencerOption) != 0;
    bool supported = true;
    switch (family) {
        case ZENVOYCAM_OPTION_SEQUENCER_EXPOTIME:
            supported = sequencer;
            break;
        case ZENVOYCAM_OPTION_SEQUENCER_EXPOGAIN:
            supported = sequencer && model->gainMax > model->gainMin;
            break;
        case ZENVOYCAM_OPTION_EVENT_HARDWARE:
            supported = (model->flag & ModelFlag::kEvent) != 0;
            break;
        case ZENVOYCAM_OPTION_TIMED_TRIGGER_LOW:
        case ZENVOYCAM_OPTION_TIMED_TRIGGER_HIGH:
            supported = (device->GetCaps() & kCapsSeqTimestamp) != 0;
            break;
        default:
            break;
    }
    if (!supported) return E_NOTIMPL;
    if (value == nullptr) return E_POINTER;
    return GetFamilyEntry(family, index, value);
}

HRESULT BaseImpl::GetFamilyEntry(uint32_t family, uint32_t index, int32_t* value) {
    switch (family) {
        case ZENVOYCAM_OPTION_SEQUENCER_EXPOTIME:
        case ZENVOYCAM_OPTION_SEQUENCER_EXPOGAIN: {
            // Step 0 is the camera's own exposure; the tables hold steps 1 to N-1.
            const bool time = family == ZENVOYCAM_OPTION_SEQUENCER_EXPOTIME;
            if (index > kMaxSequencerSteps) return E_INVALIDARG;
            if (index == 0) {
                uint32_t us = 0;
                uint16_t gain = 0;
                const HRESULT hr = time ? get_ExpoTime(&us) : get_ExpoAGain(&gain);
                if (Failed(hr)) return hr;
                *value = static_cast<int32_t>(time ? us : gain);
                return S_OK;
            }
            if (index > params->seqExpoTimes.size()) return E_INVALIDARG;
            *value =
                static_cast<int32_t>(time ? params->seqExpoTimes[index - 1] : params->seqGains[index - 1]);
            return S_OK;
        }
        case ZENVOYCAM_OPTION_EVENT_HARDWARE: {
            if (index == 0) {
                *value = hardwareEvents ? 1 : 0;
                return S_OK;
            }
            if (!IsHwEventType(index)) return E_INVALIDARG;
            const HRESULT on = device->GetHwEvent(static_cast<uint16_t>(index));
            if (Failed(on)) return on;
            *value = on != 0 ? 1 : 0;
            return S_OK;
        }
        case ZENVOYCAM_OPTION_MOTOR_POS:
            if (index > kMaxMotors || index >= params->motorPositions.size()) return E_INVALIDARG;
            *value = static_cast<int32_t>(params->motorPositions[index]);
            return S_OK;
        default: {
            if (index >= params->timedTriggers.size()) return E_INVALIDARG;
            const uint64_t when = params->timedTriggers[index];
            *value = static_cast<int32_t>(family == ZENVOYCAM_OPTION_TIMED_TRIGGER_LOW ? when : when >> 32);
            return S_OK;
        }
    }
}

bool BaseImpl::GetTableOption(uint32_t option, int32_t* value, HRESULT& result) {
    const uint32_t family = option & kFamilyMask;
    if (family == ZENVOYCAM_OPTION_SEQUENCER_EXPOTIME || family == ZENVOYCAM_OPTION_SEQUENCER_EXPOGAIN ||
        family == ZENVOYCAM_OPTION_EVENT_HARDWARE || family == ZENVOYCAM_OPTION_MOTOR_POS ||
        family == ZENVOYCAM_OPTION_TIMED_TRIGGER_LOW || family == ZENVOYCAM_OPTION_TIMED_TRIGGER_HIGH) {
        result = GetFamilyOption(family, option & kSubIndexMask, value);
        return true;
    }
    int32_t answer = 0;
    if (option == ZENVOYCAM_OPTION_SEQUENCER_ONOFF) {
        if (!(device->GetCaps() & kCapsSequencerOption)) {
            result = E_NOTIMPL;
            return true;
        }
        if (value == nullptr) {
            result = E_POINTER;
            return true;
        }
        uint8_t on = 0;
        result = device->GetSequencerOn(&on);
        if (Succeeded(result)) {
            *value = on ? 1 : 0;
            result = S_OK;
        }
        return true;
    }
    if (option == ZENVOYCAM_OPTION_SEQUENCER_NUMBER) {
        if (!(device->GetCaps() & kCapsSequencerOption)) {
            result = E_NOTIMPL;
            return true;
        }
        answer = static_cast<int32_t>(params->seqExpoTimes.size() + 1);
    } else if (option == ZENVOYCAM_OPTION_TIMED_TRIGGER_NUM) {
        if (!(device->GetCaps() & kCapsSeqTimestamp)) {
            result = E_NOTIMPL;
            return true;
        }
        answer = static_cast<int32_t>(params->timedTriggers.size());
    } else if (option == ZENVOYCAM_OPTION_MOTOR_NUMBER) {
        answer = static_cast<int32_t>(params->motorPositions.size());
    } else {
        return false;
    }
    result = value == nullptr ? E_POINTER : S_OK;
    if (value != nullptr) *value = answer;
    return true;
}
