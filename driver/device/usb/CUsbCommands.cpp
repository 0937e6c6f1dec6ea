// Region of interest and the small commands every device of the family answers alike.
#include <vector>

#include "driver/core/Log.h"
#include "driver/core/ModelInfo.h"
#include "driver/device/usb/CUsb.h"
#include "platform/usb/RegisterGuard.h"
#include "platform/usb/VendorRequests.h"

namespace {

constexpr uint32_t kEventRoiWritten = 0xB;

int32_t DownToEven(int32_t v) {
    // Clearing the lowest bit rounds towards minus infinity, so -3 becomes -4 and 5 becomes 4.
    return v & ~1;
}
int32_t UpToEven(int32_t v) {
    return (v + 1) & ~1;
}

}  // namespace

void CUsb::AlignRoi(CamRect& out, const CamRect& rect) {
    if (!model || !(model->flag & ModelFlag::kRoiHardware)) {
        // Without region hardware the caller gets a value-initialised rectangle, not a copy of its
        // own.
        out = CamRect{};
        return;
    }
    // The edges move outwards, so the result encloses the request: 3, 5, 9, 11 becomes 2, 4, 10,
    // 12.
    out = CamRect{DownToEven(rect.left), DownToEven(rect.top), UpToEven(rect.right), UpToEven(rect.bottom)};
}

HRESULT CUsb::bWriteRoi(const CamRect& rect) {
    if (LogDebugOn())
        LogPrintf("%s: %d, %d, %d, %d", "bWriteRoi", rect.left, rect.top, rect.right, rect.bottom);
    const bool deviceLevels = model && (model->flag & ModelFlag::kLevelRangeHardware);
    // The level range is off while the region changes, then is written again and switched back on.
    if (deviceLevels) bEnableLevelRange(0);
    // CUsb's own WriteRoi does nothing; a device class overrides it to send the region. The event
    // and S_OK follow either way.
    WriteRoi(rect);
    if (deviceLevels) {
        bWriteLevelRange(0xFFFF, nullptr, nullptr, nullptr);
        bEnableLevelRange(1);
    }
    if (LogDebugOn()) LogPrintf("%s: evt = 0x%x", "bEvtCallback", kEventRoiWritten);
    if (evtCallback) evtCallback(kEventRoiWritten, 0, 0);
    return S_OK;
}

HRESULT CUsb::bWriteRoi(const CamRect* rects, uint32_t count, const CamRect& real) {
    if (LogDebugOn()) {
        LogPrintf("%s: real = [%d, %d, %d, %d]", "bWriteRoi", real.left, real.top, real.right, real.bottom);
        for (uint32_t i = 0; i < count; ++i)
            LogPrintf("%s: %u = [%d, %d, %d, %d]", "bWriteRoi", i, rects[i].left, rects[i].top,
                      rects[i].right, rects[i].bottom);
    }
    const bool deviceLevels = model && (model->flag & ModelFlag::kLevelRangeHardware);
    if (deviceLevels) bEnableLevelRange(0);
    // The list goes to the device class as given; real is used only for the log.
    WriteRoiList(rects, count);
    if (deviceLevels) {
        bWriteLevelRange(0xFFFF, nullptr, nullptr, nullptr);
        bEnableLevelRange(1);
    }
    if (LogDebugOn()) LogPrintf("%s: evt = 0x%x", "bEvtCallback", kEventRoiWritten);
    if (evtCallback) evtCallback(kEventRoiWritten, 0, 0);
    return S_OK;
}

HRESULT CUsb::DeviceReset() {
    return VenReq(VenRequest{0, usb::kRequestDeviceReset, 0, 0}, nullptr, 0, nullptr, true);
}

HRESULT CUsb::SetDdrRealtime(uint8_t realtime) {
    return WriteRegister(0xB000, realtime);
}

HRESULT CUsb::Reload() {
    if (TriggerMode() == 0) return WriteRegister(0xB400, 0);
    // In a trigger mode the same register is written 0 and then 1, in that order; the count of 4
    // is in words, not pairs.
    const uint16_t pairs[4] = {0xB400, 0, 0xB400, 1};
    return WriteRegList(pairs, 4);
}

HRESULT CUsb::GetSequencerOn(uint8_t* on) {
    uint16_t value = 0;
    const HRESULT hr = ReadRegister(0xEA50, &value);
    if (Failed(hr)) return hr;
    *on = value & 1;
    return S_OK;
}

HRESULT CUsb::SetSequencerNumber(uint16_t n) {
    // The register counts from zero: 1 is written as 0, and 0 wraps to 0xFFFF.
    return WriteRegister(0xEC51, static_cast<uint16_t>(n - 1));
}

HRESULT CUsb::GetHeartbeat(uint16_t* heartbeat) {
    // High byte first: 0x01, 0x2C reads as 300. A failure leaves the caller's value untouched.
    uint8_t reply[2] = {};
    const HRESULT hr = VenReq(VenRequest{1, usb::kRequestHeartbeatRead, 0, 0}, reply, 2, nullptr, true);
    if (Failed(hr)) return hr;
    *heartbeat = static_cast<uint16_t>(reply[0] * 256 + reply[1]);
    return S_OK;
}

HRESULT CUsb::SetHeartbeat(uint16_t heartbeat) {
    return VenReq(VenRequest{0, usb::kRequestHeartbeatWrite, heartbeat, 0}, nullptr, 0, nullptr, true);
}

HRESULT CUsb::GetHwEvent(uint16_t type) {
    const auto f = usb::RegisterGuard::read(guardWord, type);
    uint8_t reply = 0;
    const HRESULT hr =
        VenReq(VenRequest{1, usb::kRequestHwEventRead, f.value, f.index}, &reply, 1, nullptr, true);
    if (Failed(hr)) return hr;
    // Both answers are success codes, so callers must compare the value and not just test for
    // failure.
    return reply != 0 ? 1 : 0;
}

HRESULT CUsb::SetHwEvent(uint16_t type, uint8_t on) {
    const auto f = usb::RegisterGuard::write(guardWord, type, on);
    return VenReq(VenRequest{0, usb::kRequestHwEventWrite, f.value, f.index}, nullptr, 0, nullptr, true);
}

HRESULT CUsb::SetTestPattern(uint16_t pattern) {
    return WriteRegister(0x1C00, pattern);
}

HRESULT CUsb::SetHdrKb(double k, uint16_t b) {
    // The scaled factor loses its fraction, so 2.5 gives 3.2 and is sent as 3. Going through
    // int32_t keeps a negative k defined, where a direct conversion to uint16_t would not be.
    const uint16_t pairs[4] = {0x1F0C, static_cast<uint16_t>(static_cast<int32_t>(k * 1.28)), 0x1F0D, b};
    return bWriteRegBulk(sizeof pairs, pairs);
}

HRESULT CUsb::SetHdrThreshold(uint16_t threshold) {
    return WriteRegister(0x1F0E, threshold);
}

HRESULT CUsb::SetReadoutMode(uint8_t mode) {
    return WriteRegister(0x2F03, mode);
}

HRESULT CUsb::bSetLed(uint8_t led, uint8_t state, uint16_t period) {
    // The index packs the light in its high byte and the state in its low byte: 2 and 1 give
    // 0x0201.
    return VenReq(VenRequest{0, usb::kRequestLed, period, static_cast<uint16_t>(led * 256 + state)}, nullptr,
                  0, nullptr, true);
}

int32_t CUsb::bWriteUart(const uint8_t* bytes, uint32_t length) {
    // Refused before the copy: a length one request cannot carry would only cost memory.
    if (length > kMaxControlBytes) return E_INVALIDARG;
    // VenReq takes a writable pointer, so the caller's const bytes are copied.
    std::vector<uint8_t> copy(bytes, bytes + length);
    uint32_t sent = 0;
    const HRESULT hr = VenReq(VenRequest{0, usb::kRequestUartWrite, 0, 0}, copy.data(), length, &sent, true);
    return Failed(hr) ? hr : static_cast<int32_t>(sent);
}

int32_t CUsb::bReadUart(uint8_t* bytes, uint32_t length) {
    uint32_t received = 0;
    const HRESULT hr = VenReq(VenRequest{1, usb::kRequestUartRead, 0, 0}, bytes, length, &received, true);
    return Failed(hr) ? hr : static_cast<int32_t>(received);
}

HRESULT CUsb::ST4Guide(uint32_t direction, uint32_t durationMs) {
    const auto request = static_cast<uint8_t>((direction + usb::kRequestGuideFirst) % 256);
    // The duration is split as value times 30 plus index: 1000 ms goes out as 33 and 10. Value
    // holds 16 bits, so the split is exact up to 1966079 ms.
    return VenReq(VenRequest{0, request, static_cast<uint16_t>(durationMs / 30),
                             static_cast<uint16_t>(durationMs % 30)},
                  nullptr, 0, nullptr, true);
}

HRESULT CUsb::ST4GuideState() {
    uint8_t reply = 0;
    // A failed request is reported as 0, the same as an idle answer.
    if (Failed(VenReq(VenRequest{1, usb::kRequestGuideState, 0, 0}, &reply, 1, nullptr, true))) return 0;
    return reply != 0 ? 1 : 0;
}
