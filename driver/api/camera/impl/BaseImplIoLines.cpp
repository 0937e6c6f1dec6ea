// The camera's I/O lines: each control code checked against its row, passed to the device's I/O-line
// interface and, when kept, stored for the next open, which gives the lines their stored settings back.
#include <cstdio>

#include "driver/api/camera/BaseImpl.h"
#include "driver/api/camera/IoControlTable.h"
#include "driver/core/CfgStore.h"
#include "driver/core/Log.h"
#include "driver/core/ModelInfo.h"
#include "driver/device/CIo.h"
#include "driver/device/Cam.h"
#include "driver/device/PlBase.h"

namespace {

constexpr const char* kIoTag = "IoControl";

struct IoKeyText {
    char text[32];
};

IoKeyText IoKeyOf(uint32_t line, uint32_t code) {
    IoKeyText key{};
    std::snprintf(key.text, sizeof key.text, "Io%ux%u", line, code);
    return key;
}

}  // namespace

int32_t BaseImpl::IoControl(uint32_t line, uint32_t code, int32_t value, int32_t* out) {
    if (model->ioctrol == 0 || io == nullptr) return E_NOTIMPL;
    const uint64_t needed = IoCodeCapability(code);
    // A code that needs no capability gives 0 and passes. When several bits are needed, having one
    // of them is enough.
    if (needed != 0 && (device->GetCaps() & needed) == 0) return E_NOTIMPL;
    // The two trigger delay codes may name kIoTriggerDelayLine even when that number is not below
    // the model's line count.
    const bool delayOnExtraLine =
        line == kIoTriggerDelayLine && (code == kIoTriggerDelayRead || code == kIoTriggerDelayWrite);
    if (line >= model->ioctrol && !delayOnExtraLine) {
        if (LogOn(LOGMASK_DEBUG)) LogPrintf("%s: bad, line = %u", kIoTag, line);
        return E_INVALIDARG;
    }
    if (IsCameraWideIoCode(code)) line = 0;
    // Odd codes read and even codes write. A read has no row, so it skips the range checks and is
    // not stored.
    const bool read = (code & 1) != 0;
    const IoControlRow* row = read ? nullptr : FindIoControlRow(code);
    if (read) {
        if (out == nullptr) return E_POINTER;
    } else {
        const char* name = row ? row->name : "";
        const auto unsignedValue = static_cast<uint32_t>(value);
        // The comparison is unsigned: -1 becomes 4294967295 and fails against any smaller maximum.
        // A write code without a row goes to the device unchecked.
        if (row && (unsignedValue < row->min || unsignedValue > row->max)) {
            if (LogOn(LOGMASK_DEBUG))
                LogPrintf("%s: out of range, line = %u, type = %u(%s), out = %d, range = [%d, %d]", kIoTag,
                          line, code, name, value, static_cast<int32_t>(row->min),
                          static_cast<int32_t>(row->max));
            return E_INVALIDARG;
        }
        // This limit comes from the current exposure range, so it is tested apart from the fixed
        // range in the row.
        if (IsExposureBoundIoCode(code) && unsignedValue > params->exposure.Range().max) {
            if (LogOn(LOGMASK_DEBUG))
                LogPrintf("%s: max exposure time, line = %u, type = %u(%s), out = %d > %d", kIoTag, line,
                          code, name, value, static_cast<int32_t>(params->exposure.Range().max));
            return E_INVALIDARG;
        }
        if (LogOn(LOGMASK_DEBUG))
            LogPrintf("%s: line = %u, type = %u(%s), out = %d", kIoTag, line, code, name, value);
    }
    const HRESULT hr = io->Control(line, code, value, out);
    // Stored after the device has accepted the value, so a refused one does not come back at the
    // next open.
    if (settings->tree && !Failed(hr) && row && row->kept) settings->PutInt(IoKeyOf(line, code).text, value);
    if (const char* counter = read ? IoCounterName(code) : nullptr; counter && LogOn(LOGMASK_DEBUG)) {
        // Reading *out is valid here because a counter name exists for reads alone, and those have
        // already refused a null out.
        if (!Failed(hr))
            LogPrintf("%s: %s, line = %u, val = %d", kIoTag, counter, line, *out);
        else
            LogPrintf("%s: %s, line = %u, hr = 0x%08x", kIoTag, counter, line, static_cast<uint32_t>(hr));
    }
    return hr;
}

void BaseImpl::RestoreIoLines() {
    if (!settings->tree || model->ioctrol == 0 || io == nullptr) return;
    // The trigger source goes straight to the device interface, ahead of the rows and without
    // IoControl's checks; the limits given to GetUChar bound it instead.
    const uint8_t source = settings->GetUChar(IoKeyOf(0, kIoTriggerSourceWrite).text, kIoTriggerSourceDefault,
                                              0, kIoTriggerSourceMax);
    io->Control(0, kIoTriggerSourceWrite, source, nullptr);
    uint32_t count = 0;
    const IoControlRow* rows = IoControlRows(&count);
    for (uint32_t line = 0; line < model->ioctrol; ++line) {
        for (uint32_t r = 0; r < count; ++r) {
            const IoControlRow& row = rows[r];
            if (!row.kept || (line != 0 && IsCameraWideIoCode(row.code))) continue;
            // The row's minimum doubles as the default when nothing is stored. IoControl then
            // stores the value it sent, so the key exists afterwards.
            const uint32_t value = settings->GetUInt(IoKeyOf(line, row.code).text, row.min, row.min, row.max);
            // A failure gives up the remaining rows of this line; the next line is still tried.
            if (Failed(IoControl(line, row.code, static_cast<int32_t>(value), nullptr))) break;
        }
    }
}
