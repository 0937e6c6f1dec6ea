// CZG410Io.cpp - the I/O-line requests and capability bits of the ZG410 with I/O lines.
#include "driver/device/models/CZG410Io.h"

#include <iterator>

#include "platform/usb/IoLineRequests.h"

namespace {

// Adds I/O lines to the base camera: capability bits read from the device, fixed lists of formats
// and binning choices, and one Control call for line settings. Control's code decides the
// direction of the transfer, and values travel as little-endian bytes.
constexpr uint64_t kCapsTriggerMix = uint64_t{1} << 1;
constexpr uint64_t kCapsExposureActive = uint64_t{1} << 18;
constexpr uint64_t kCapsUart = uint64_t{1} << 29;
constexpr uint8_t kDirectionIn = 1;
constexpr uint8_t kDirectionOut = 0;
// Pixel-format codes of RAW8 and RAW12.
constexpr int32_t kDevicePixelFormats[] = {0, 2};
constexpr const char* kBinningValues[] = {"1x1", "2x2"};
constexpr const char* kBinningMethods[] = {"Average", "Add"};

}  // namespace

CZG410Io::CZG410Io(const ModelInfo* model, CfgStore* store, const char16_t* path)
    : CZG410(model, store, path) {}

uint64_t CZG410Io::GetCaps() {
    uint64_t caps = CZG410::GetCaps() | kCapsTriggerMix;
    uint16_t features = 0;
    // Without the feature register the UART and exposure-active bits stay clear, while the base
    // bits and the trigger-mix bit are still reported.
    if (Failed(ReadRegister(usb::kRegIoFeatures, &features))) return caps;
    if (features & usb::kIoFeatureUart) caps |= kCapsUart;
    if (features & usb::kIoFeatureExposureActive) caps |= kCapsExposureActive;
    return caps;
}

// Hands out a pointer to a static table, as the two binning lists do, so the caller must not free
// it. The return value is the entry count.
uint32_t CZG410Io::DevicePixelFormats(const int32_t** codes) {
    *codes = kDevicePixelFormats;
    return static_cast<uint32_t>(std::size(kDevicePixelFormats));
}

uint32_t CZG410Io::BinningValues(const char* const** values) {
    *values = kBinningValues;
    return static_cast<uint32_t>(std::size(kBinningValues));
}

uint32_t CZG410Io::BinningMethods(const char* const** methods) {
    *methods = kBinningMethods;
    return static_cast<uint32_t>(std::size(kBinningMethods));
}

HRESULT CZG410Io::Control(uint32_t line, uint32_t code, int32_t value, int32_t* out) {
    uint8_t bytes[usb::kIoValueBytes] = {};
    // Odd codes read and even codes write: code 5 fetches a value and ignores the value argument,
    // while code 4 sends it and leaves out alone. A new code must follow this parity.
    const bool read = (code & 1) != 0;
    if (!read) {
        const auto word = static_cast<uint32_t>(value);
        for (uint32_t i = 0; i < usb::kIoValueBytes; ++i)
            bytes[i] = static_cast<uint8_t>(word >> (8 * i));
    }
    const VenRequest req{read ? kDirectionIn : kDirectionOut,
                         read ? usb::kRequestIoRead : usb::kRequestIoWrite, static_cast<uint16_t>(code),
                         static_cast<uint16_t>(line)};
    uint32_t transferred = 0;
    const HRESULT hr = VenReq(req, bytes, usb::kIoValueBytes, &transferred, false);
    if (Failed(hr) || !read) return hr;
    // Checked for reads only, so that a partly filled buffer is never decoded as a value.
    if (transferred != usb::kIoValueBytes) return E_UNEXPECTED;
    uint32_t word = 0;
    for (uint32_t i = 0; i < usb::kIoValueBytes; ++i)
        word |= uint32_t{bytes[i]} << (8 * i);
    // A null out still performs the read and reports its result, which lets a caller probe a line
    // setting without taking the value.
    if (out != nullptr) *out = static_cast<int32_t>(word);
    return S_OK;
}
