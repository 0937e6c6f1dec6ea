// Features, defaults and data blocks of the camera reached by name; names the camera object does not
// know go to the device.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string_view>

#include "driver/api/camera/BaseImpl.h"
#include "driver/core/Log.h"
#include "driver/core/ModelInfo.h"
#include "driver/core/Options.h"
#include "driver/device/PlBase.h"
#include "driver/device/usb/CUsb.h"

namespace {

// Maps text names to model data, live counters and device calls through three entry points with
// different fallbacks. query_Feature answers from the model, the capability bits and params, and
// rejects a name it does not know. ReadPtr and WritePtr handle their own names first and hand the
// rest to the device's GetInfo and PutInfo. Neither is given a buffer size, so each name implies
// how many bytes the caller must provide.
constexpr uint64_t kNamedNetworkBits = uint64_t{3} << 51;
// Four flag bits, 45 to 48; a model with one of them set has its production date read from the
// device.
constexpr uint64_t kNamedNetworkFamilies = uint64_t{0xF} << 45;

// Reduces a 64-bit mask result to 0 or 1. A plain cast to int32_t would drop bits such as 51 and
// 52 and report 0 for a set flag.
int32_t YesNo(uint64_t bits) {
    return bits != 0 ? 1 : 0;
}

}  // namespace

// The answer is both returned and stored, so value may be null when the caller needs just the
// return value.
int32_t BaseImpl::query_Feature(const char* name, int32_t* value) {
    if (name == nullptr) return E_INVALIDARG;
    const std::string_view key(name);
    const ModelInfo& m = *model;
    const uint64_t caps = device->GetCaps();
    // Stays in place when no name matches, so an unknown name is reported as an invalid argument.
    int32_t answer = E_INVALIDARG;
    // Names are compared case-sensitively and in full. Most defaults come from the model table,
    // while the HDR and voltage bias defaults are read from params.
    if (key == "triggermix")
        answer = YesNo(caps & 0x2);
    else if (key == "nosupportbandwidth")
        answer = YesNo(m.flag & kNamedNetworkBits);
    else if (key == "supportbandwidth")
        answer = (m.flag & kNamedNetworkBits) == 0 ? 1 : 0;
    else if (key == "issupportgain")
        answer = m.gainMax > m.gainMin ? 1 : 0;
    else if (key == "islooptriggersupport")
        answer = YesNo(caps & 0x40);
    else if (key == "supportenisp")
        answer = 0;
    else if (key == "usm")
        answer = YesNo(caps & 0x8);
    else if (key == "usecpulut")
        answer = YesNo(caps & 0x4);
    else if (key == "defres")
        answer = m.defResolution;
    else if (key == "defpixelformat")
        answer = m.defPixelFormat;
    else if (key == "deflownoise")
        answer = YesNo(m.defLowNoise);
    else if (key == "defhighfullwell")
        answer = m.defHighFullwell;
    else if (key == "deflowpower")
        answer = YesNo(m.defLowPower);
    else if (key == "lowpowertime")
        answer = static_cast<int32_t>(m.lowPowerTime);
    else if (key == "deftec")
        answer = YesNo(m.defTec);
    else if (key == "defskip")
        answer = YesNo(m.defSkip);
    else if (key == "defdenoise")
        answer = m.defDenoise;
    else if (key == "defcg")
        answer = m.defCg;
    else if (key == "defspeed")
        answer = m.defSpeed;
    else if (key == "defAntiShutter")
        answer = m.defAntiShutter;
    else if (key == "defReadout")
        answer = m.defReadout;
    else if (key == "deftriggercancelmode")
        answer = m.defTriggerCancel;
    else if (key == "defusm")
        answer = m.defUsm;
    else if (key == "deffanspeed")
        answer = m.defFan;
    else if (key == "defHdrK")
        answer = params->hdrKDefault;
    else if (key == "defHdrB")
        answer = params->hdrBDefault;
    else if (key == "defHdrThreshold")
        answer = params->hdrThresholdDefault;
    else if (key == "deftectarget")
        answer = static_cast<float>(optDefTecTarget) >= -2730.0f ? optDefTecTarget : m.tecTargetDef;
    else if (key == "defCDS")
        answer = m.defCds;
    else if (key == "maxCDS")
        answer = m.cdsMax;
    else if (key == "defAntiBlooming")
        answer = m.defAntiBlooming;
    else if (key == "isepf")
        answer = 0;
    else if (key == "voltagebiasdef")
        answer = m.voltageBiasMax == 0 ? E_NOTIMPL : params->voltageBiasDefault;
    // An error code is returned without touching the caller's variable.
    if (value != nullptr && answer >= 0) *value = answer;
    return answer;
}

void BaseImpl::GetStatRecord(uint8_t record[64]) {
    // The sixteen words fill the 64-byte record exactly. Words without a counter stay 0, as does
    // word 4 (bytes 16 to 19) when there is no usbDevice.
    uint32_t fields[16] = {grabOk, grabRetry, grabErrors, lastSequenceGap};
    if (usbDevice) fields[4] = usbDevice->retryCount;
    std::memcpy(record, fields, sizeof fields);
}

// The caller must size the buffer by name: 64 bytes for "stat", 12 for "triggertimeout", 16 for
// "fpgaversion" and 9 for "productiondate". The value argument matters to "adoffset", "fpga" and
// "defect" alone.
int32_t BaseImpl::ReadPtr(const char* name, void* buffer, uint32_t value) {
    if (name == nullptr) return E_INVALIDARG;
    const std::string_view key(name);
    const ModelInfo& m = *model;
    auto* out = static_cast<uint8_t*>(buffer);
    // Gathers the names that always need a buffer, so one null check covers them. Names outside
    // this list and without a check of their own reach GetInfo even with a null buffer.
    const bool blockName = key == "cls" || key == "stat" || key == "colormatrix" || key == "wbgain" ||
                           key == "triggertimeout" || key == "fpgaversion" || key == "productiondate";
    if (blockName && out == nullptr) return E_POINTER;
    if (key == "cls") {
        // The extra byte copies the terminating zero, so the caller gets a complete C string.
        std::memcpy(out, m.code, std::strlen(m.code) + 1);
        return S_OK;
    }
    if (key == "stat") {
        GetStatRecord(out);
        return S_OK;
    }
    if (key == "colormatrix") {
        std::memcpy(out, m.colorMatrix, sizeof m.colorMatrix);
        return S_OK;
    }
    if (key == "wbgain") {
        std::memcpy(out, m.wbGain, sizeof m.wbGain);
        return S_OK;
    }
    if (key == "triggertimeout") {
        const uint32_t words[3] = {m.triggerTimeout[0], m.triggerTimeout[1], m.triggerTimeout[2]};
        std::memcpy(out, words, sizeof words);
        return S_OK;
    }
    if (key == "fpgaversion") {
        if (!usbDevice) return device->GetInfo(name, buffer);
        uint16_t word = 0;
        const HRESULT hr = usbDevice->GetFpgaVersion(&word);
        // The high byte is the first number and the low byte the second: 0x0203 becomes "2.3". The
        // longest text, "255.255", fits the 16 bytes.
        if (hr >= 0) std::snprintf(reinterpret_cast<char*>(out), 16, "%hu.%hu", word >> 8, word & 0xFF);
        return hr;
    }
    if (key == "productiondate") {
        if (m.flag & kNamedNetworkFamilies) return device->GetInfo(name, buffer);
        if (params->snLen <= 0) return E_NOTIMPL;
        // Builds an eight-digit date from the serial number: characters 2 to 7 holding "240315"
        // give "20240315", followed by the terminator in byte 8.
        std::memcpy(out, "20", 2);
        std::memcpy(out + 2, params->sn + 2, 6);
        out[8] = 0;
        return S_OK;
    }
    if (key == "adoffset") {
        if (out == nullptr) return E_POINTER;
        return device->ReadAdOffset(out, value & 0xFF);
    }
    if (key == "fpga") {
        if (out == nullptr) return E_POINTER;
        uint16_t word = 0;
        const HRESULT hr = device->ReadRegister(static_cast<uint16_t>(value), &word);
        // Copied bytewise because the caller's buffer need not be aligned for a 16-bit value; it
        // stays unchanged when the register read fails.
        if (hr >= 0) std::memcpy(out, &word, sizeof word);
        return hr;
    }
    if (key == "defect") {
        if (out == nullptr) return E_POINTER;
        return device->bReadDefect(value, out);
    }
    // A success code, so a caller testing just for failure will not notice that nothing was
    // written to the buffer.
    if (key == "checkepf") return S_FALSE;
    if (key == "epf" || key == "ispoffset") return E_NOTIMPL;
    return device->GetInfo(name, buffer);
}

int32_t BaseImpl::WritePtr(const char* name, const void* buffer, uint32_t value) {
    if (name == nullptr) return E_INVALIDARG;
    const std::string_view key(name);
    if (key == "framerate") {
        // This switch belongs to the class, not to one camera, so setting it through one object
        // affects every camera in the process. The buffer is not used and may be null.
        CFrameRate::passAll = value != 0;
        return S_OK;
    }
    if (key == "adoffset" || key == "~adoffset") {
        if (buffer == nullptr) return E_POINTER;
        const auto* data = static_cast<const uint8_t*>(buffer);
        const int32_t hr = device->WriteAdOffset(data, value & 0xFF);
        // The "~" form also puts a two-byte offset into effect on the sensor.
        if (key == "adoffset" || hr < 0) return hr;
        // Just a two-byte offset forms the 16-bit word that ApplyAdOffset takes; for other sizes
        // the write above is all that happens.
        if (value != 2) return S_OK;
        uint16_t word = 0;
        std::memcpy(&word, data, sizeof word);
        return device->ApplyAdOffset(word);
    }
    if (key == "defect") {
        if (buffer == nullptr) return E_POINTER;
        return device->bWriteDefect(value, static_cast<const uint8_t*>(buffer));
    }
    if (key == "fpga") {
        if (buffer == nullptr) return E_POINTER;
        // The buffer must hold four bytes: two 16-bit words, passed to WriteRegister in that
        // order. The value argument is ignored here.
        uint16_t words[2];
        std::memcpy(words, buffer, sizeof words);
        return device->WriteRegister(words[0], words[1]);
    }
    // Unlike ReadPtr, an unknown name with a null buffer is refused here and never reaches the
    // device.
    if (buffer == nullptr) return E_POINTER;
    return device->PutInfo(name, buffer);
}
