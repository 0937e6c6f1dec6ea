// Geometry the device class decides: the raw data format, hardware binning, the sensor origin and ROI mode,
// the device's own pixel-format list; and the raw vendor request and hardware events.
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "driver/api/camera/BaseImpl.h"
#include "driver/api/camera/DeliveryHeader.h"
#include "driver/core/Log.h"
#include "driver/core/ModelInfo.h"
#include "driver/device/Cam.h"
#include "driver/device/PlBase.h"
#include "driver/device/usb/CUsb.h"
#include "platform/usb/RegisterGuard.h"

int32_t BaseImpl::get_RawFormat(uint32_t* fourcc, uint32_t* bits) {
    const uint32_t code = RawFourCC(0, 0);
    if (code == 0) return E_UNEXPECTED;
    if (fourcc != nullptr) *fourcc = code;
    if (bits != nullptr) *bits = PixelFormatRawBits(params->pixelFormat);
    return S_OK;
}

namespace {

// The factors a hardware binning value may carry.
constexpr unsigned kHwBinFactorMax = 8;

// The index of `text` in a device list: 0 for an empty text, -1 when the list does not hold it.
int32_t BinningIndexIn(const char* const* list, uint32_t count, const char* text) {
    if (*text == '\0') return 0;
    for (uint32_t i = 0; i < count; ++i)
        if (std::strcmp(list[i], text) == 0) return static_cast<int32_t>(i);
    return -1;
}

const char* BinningLogText(const char* text) {
    return text != nullptr ? text : "(null)";
}

// The horizontal and vertical factor of a value text "HxV", each 1 to 8; false for any other text.
bool ParseHwBinFactors(const char* text, uint8_t& x, uint8_t& y) {
    unsigned h = 0, v = 0;
    char tail = '\0';
    if (std::sscanf(text, "%ux%u%c", &h, &v, &tail) != 2) return false;
    if (h < 1 || h > kHwBinFactorMax || v < 1 || v > kHwBinFactorMax) return false;
    x = static_cast<uint8_t>(h);
    y = static_cast<uint8_t>(v);
    return true;
}

}  // namespace

// The hardware binning lists are the device class's; the camera object keeps the chosen indexes and the
// frame geometry that follows them.
int32_t BaseImpl::get_BinningNumber() {
    const char* const* values = nullptr;
    return static_cast<int32_t>(std::min(device->BinningValues(&values), kBinningListMax));
}

int32_t BaseImpl::get_BinningValue(uint32_t index, const char** value) {
    const char* const* values = nullptr;
    const uint32_t count = std::min(device->BinningValues(&values), kBinningListMax);
    if (count == 0) return E_NOTIMPL;
    if (index >= count) return E_INVALIDARG;
    if (value == nullptr) return E_POINTER;
    *value = values[index];
    return S_OK;
}

int32_t BaseImpl::get_BinningMethod(uint32_t index, const char** method) {
    const char* const* methods = nullptr;
    const uint32_t count = std::min(device->BinningMethods(&methods), kBinningListMax);
    if (count == 0) return E_NOTIMPL;
    if (index >= count) return E_INVALIDARG;
    if (method == nullptr) return E_POINTER;
    *method = methods[index];
    return S_OK;
}

int32_t BaseImpl::get_Binning(const char** value, const char** method) {
    const char* const* values = nullptr;
    const char* const* methods = nullptr;
    if (std::min(device->BinningValues(&values), kBinningListMax) == 0) return E_NOTIMPL;
    const uint32_t methodCount = std::min(device->BinningMethods(&methods), kBinningListMax);
    if (value != nullptr) *value = values[device->binValue];
    if (method != nullptr) *method = device->binMethod < methodCount ? methods[device->binMethod] : "";
    return S_OK;
}

int32_t BaseImpl::put_Binning(const char* value, const char* method) {
    const char* const* values = nullptr;
    const char* const* methods = nullptr;
    const uint32_t valueCount = std::min(device->BinningValues(&values), kBinningListMax);
    const uint32_t methodCount = std::min(device->BinningMethods(&methods), kBinningListMax);
    if (valueCount == 0) return E_NOTIMPL;
    const bool debug = LogOn(LOGMASK_DEBUG);
    if (debug) LogPrintf("%s: %s, %s", "put_Binning", BinningLogText(value), BinningLogText(method));
    if (value == nullptr && method == nullptr) return S_FALSE;
    const int32_t valueIndex =
        value != nullptr ? BinningIndexIn(values, valueCount, value) : device->binValue;
    uint8_t x = 1, y = 1;
    // A factor the frame geometry cannot divide by is refused as an unknown value is.
    if (valueIndex < 0 || !ParseHwBinFactors(values[valueIndex], x, y)) {
        if (debug) LogPrintf("%s: bad, %s", "put_Binning", BinningLogText(value));
        return E_INVALIDARG;
    }
    const int32_t methodIndex =
        method != nullptr ? BinningIndexIn(methods, methodCount, method) : device->binMethod;
    if (methodIndex < 0) {
        if (debug) LogPrintf("%s: bad, %s", "put_Binning", method);
        return E_INVALIDARG;
    }
    if (valueIndex == device->binValue && methodIndex == device->binMethod) {
        if (debug) LogPrintf("%s: sfalse, %hhu, %hhu", "put_Binning", device->binValue, device->binMethod);
        return S_FALSE;
    }
    device->binMethod = static_cast<uint8_t>(methodIndex);
    if (valueIndex != device->binValue) {
        const auto state = LockState();
        if (!state.owns_lock() || started || grabThread.joinable() || pipelineThread.joinable() ||
            callbackThread.joinable()) {
            if (LogOn(LOGMASK_ERROR)) LogPrintf("%s: unexpected", "put_Binning");
            return E_UNEXPECTED;
        }
        // A region belongs to the binning it was set in; the one stored for the new binning comes back.
        device->roiRecord = CamRect{};
        device->roi = CamRect{};
        device->binValue = static_cast<uint8_t>(valueIndex);
        device->binX = x;
        device->binY = y;
        if (debug) LogPrintf("%s: bin = %hhux%hhu", "SetHwBin", x, y);
        params->PLInit(params->pixelFormat);
        RestoreRoi();
    }
    if (debug) LogPrintf("%s: ok, %s, %s", "put_Binning", BinningLogText(value), BinningLogText(method));
    return S_OK;
}

int32_t BaseImpl::put_XY(int32_t, int32_t) {
    return E_NOTIMPL;
}

int32_t BaseImpl::put_RoiMode(int32_t, uint32_t, uint32_t) {
    return E_NOTIMPL;
}

int32_t BaseImpl::get_RoiMode(int32_t*, uint32_t*, uint32_t*) {
    return E_NOTIMPL;
}

// The index is a signed byte: 255 asks for the count as -1 does.
constexpr int8_t kDevicePixelFormatCountIndex = -1;

int32_t BaseImpl::get_DevicePixelFormat(int32_t index, int32_t* format) {
    const int32_t* codes = nullptr;
    const uint32_t count = std::min(device->DevicePixelFormats(&codes), kDevicePixelFormatsMax);
    if (count == 0) return E_NOTIMPL;
    if (format == nullptr) return E_POINTER;
    const auto i = static_cast<int8_t>(index);
    if (i == kDevicePixelFormatCountIndex) {
        *format = static_cast<int32_t>(count);
        return S_OK;
    }
    if (i < 0 || static_cast<uint32_t>(i) >= count) return E_INVALIDARG;
    *format = codes[i];
    return S_OK;
}

int32_t BaseImpl::SetHwEvent(uint16_t type, uint8_t on) {
    return device->SetHwEvent(type, on != 0 ? 1 : 0);
}

// A guard byte other than 0 scrambles value and index the way the device's guarded requests expect.
int32_t BaseImpl::VenReq(uint16_t guard, uint8_t request, uint8_t direction, uint16_t index, uint16_t value,
                         void* buffer, uint32_t length, uint32_t* transferred) {
    if (usbDevice == nullptr) return E_NOTIMPL;
    VenRequest req{direction, request, value, index};
    if ((guard & 0xFF) != 0) {
        const auto fields = usb::RegisterGuard::write(usbDevice->guardWord, index, value);
        req.value = fields.value;
        req.index = fields.index;
    }
    return usbDevice->VenReq(req, static_cast<uint8_t*>(buffer), length, transferred, false);
}
