// The ST4 guide connection: opening, guide pulses and the pulse state over a camera or the HID adapter.
#include "driver/api/camera/GuideConnection.h"

#include <atomic>
#include <memory>
#include <vector>

#include "driver/api/camera/DeviceList.h"
#include "driver/core/HResult.h"
#include "driver/core/Log.h"
#include "driver/core/ModelInfo.h"
#include "driver/device/usb/CUsb.h"
#include "platform/hid/HidDevices.h"

namespace {

// Keeps one guide connection for the whole process, either a camera with a guide port or a HID
// adapter. GuideConnect fills the slot, trying cameras first, and GuidePulse and GuidePulseActive
// then use the camera if there is one, else the adapter.
constexpr uint16_t kAdapterVendor = 0x10C4;
constexpr uint16_t kAdapterProduct = 0x82CD;
constexpr uint8_t kPulseReportId = 3;
constexpr uint8_t kStateReportId = 5;

// The device is given the address of `resolution`. Members are destroyed in reverse order, so
// `resolution` must stay declared first to outlive the device.
struct GuideCamera {
    std::atomic<uint8_t> resolution{0};
    std::unique_ptr<CUsb> device;
};

struct GuideSlot {
    GuideCamera camera;
    std::unique_ptr<hid::HidDevice> adapter;
    bool Connected() const { return camera.device || adapter; }
};

GuideSlot& Slot() {
    static GuideSlot slot;
    return slot;
}

bool ConnectCamera(GuideSlot& slot) {
    // EnumSorted receives a bare pointer, so the list is sized for the full kMaxDevices
    // beforehand.
    std::vector<DeviceEntry> list(kMaxDevices);
    const uint32_t n = EnumSorted(list.data());
    for (uint32_t i = 0; i < n && i < kMaxDevices; ++i) {
        if (!list[i].model || !(list[i].model->flag & ModelFlag::kGuidePort)) continue;
        auto device = std::make_unique<CUsb>(&slot.camera.resolution, list[i].id);
        // A camera that does not open is released at the end of this pass, and the next one is
        // tried.
        if (Succeeded(device->NewHandle())) {
            slot.camera.device = std::move(device);
            return true;
        }
    }
    return false;
}

bool ConnectAdapter(GuideSlot& slot) {
    for (const hid::HidDeviceInfo& info : hid::EnumerateHid()) {
        if (info.vendorId != kAdapterVendor || info.productId != kAdapterProduct) continue;
        slot.adapter = hid::OpenHid(info.path);
        // Only the first matching adapter is tried, even when opening it fails.
        break;
    }
    return slot.adapter != nullptr;
}

// Direction 4 is valid with duration 0, since it stops a pulse; direction 0 with duration 0 and
// direction 5 are not.
bool PulseArgumentsValid(uint32_t direction, uint32_t duration) {
    return direction <= 4 && (direction == 4 || duration != 0);
}

}  // namespace

int32_t GuideConnect(int32_t connect) {
    GuideSlot& slot = Slot();
    if (connect == 0) {
        if (slot.camera.device) slot.camera.device->DelHandle();
        slot.camera.device.reset();
        slot.adapter.reset();
        return 1;
    }
    if (slot.Connected()) return 1;
    if (ConnectCamera(slot)) return 1;
    return ConnectAdapter(slot) ? 1 : 0;
}

int32_t GuidePulse(uint32_t direction, uint32_t duration) {
    GuideSlot& slot = Slot();
    // A direction past 4 would send unrelated requests (5 opens the camera's stream).
    const bool valid = PulseArgumentsValid(direction, duration);
    if (slot.camera.device) return valid ? slot.camera.device->ST4Guide(direction, duration) : E_INVALIDARG;
    if (!slot.adapter || !valid) return 0;
    // The duration travels low byte first: direction 2 for 1000 ms (0x03E8) gives 3, 0x84, 0xE8,
    // 0x03.
    const uint8_t report[4] = {kPulseReportId, static_cast<uint8_t>(0x82 + direction),
                               static_cast<uint8_t>(duration & 0xFF),
                               static_cast<uint8_t>((duration >> 8) & 0xFF)};
    return slot.adapter->SetOutputReport(report, sizeof report) ? 1 : 0;
}

int32_t GuidePulseActive() {
    GuideSlot& slot = Slot();
    if (slot.camera.device) return slot.camera.device->ST4GuideState() == 1 ? 1 : 0;
    if (!slot.adapter) return 0;
    // The first byte selects the report to read; the pulse state comes back in the second.
    uint8_t report[2] = {kStateReportId, 0};
    return slot.adapter->GetInputReport(report, sizeof report) && report[1] != 0 ? 1 : 0;
}
