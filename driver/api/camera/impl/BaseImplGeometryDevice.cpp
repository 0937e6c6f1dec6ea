// Geometry the device class decides: the raw data format, hardware binning, the sensor origin and ROI mode,
// the device's own pixel-format list; and the raw vendor request and hardware events.
#include <algorithm>

#include "driver/api/camera/BaseImpl.h"
#include "driver/api/camera/DeliveryHeader.h"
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

// No device class of this library bins in hardware or takes a sensor origin or a ROI mode: the binning
// lists are empty and the rest is not available.
int32_t BaseImpl::get_BinningNumber() {
    return 0;
}

int32_t BaseImpl::get_BinningValue(uint32_t, const char**) {
    return E_NOTIMPL;
}

int32_t BaseImpl::get_BinningMethod(uint32_t, const char**) {
    return E_NOTIMPL;
}

int32_t BaseImpl::get_Binning(const char**, const char**) {
    return E_NOTIMPL;
}

int32_t BaseImpl::put_Binning(const char*, const char*) {
    return E_NOTIMPL;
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
