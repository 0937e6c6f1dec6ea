// The firmware-updater device: boot-loader recognition by path, chip identification and FPGA version.
#include "driver/device/CFwUpdater.h"

#include <chrono>
#include <thread>

#include "driver/core/Log.h"
#include "driver/device/usb/UsbPath.h"

namespace {

constexpr uint8_t kUpdaterBulkIn = 2;
constexpr uint16_t kUpdaterChipId = 0x331B;
constexpr uint16_t kUpdaterRegChipId = 0xFF00;
constexpr uint16_t kUpdaterRegFpgaVersion = 0xFE00;
constexpr uint16_t kBootVendor = 0x04B4;
constexpr uint16_t kBootProduct = 0x00E1;
constexpr auto kUpdaterIdentifyTime = std::chrono::milliseconds(1999);

}  // namespace

CFwUpdater::CFwUpdater(const ModelInfo* model, CfgStore* store, const char16_t* path)
    : CUsb(&resolution, kUpdaterBulkIn, model, store, path), PlUsb<CFwUpdater>(model, store) {
    device = this;
}

HRESULT CFwUpdater::CheckDevice() {
    UsbPathParts parts;
    // The parse must succeed before the ids are compared. On this branch fpgaVersion is not read.
    if (ParseUsbDevicePath(path, parts) && parts.vid == kBootVendor && parts.pid == kBootProduct)
        return bOpenUSB(false);
    const HRESULT opened = bOpenUSB(false);
    if (Failed(opened)) return opened;
    const auto start = std::chrono::steady_clock::now();
    uint16_t chip = 0;
    for (;;) {
        // The pause precedes each read, the first included, so the chip gets 100 ms after opening
        // and the loop makes roughly twenty attempts.
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        // A failed read counts as a mismatch and is retried; clearing chip keeps an earlier value
        // out of the comparison and the log.
        if (Failed(ReadRegister(kUpdaterRegChipId, &chip))) chip = 0;
        // The BARE_DEVICE flag accepts any chip id, even after a failed read. The result of the
        // version read then becomes the result of CheckDevice.
        if (chip == kUpdaterChipId || (logFlags.load() & BARE_DEVICE))
            return ReadRegister(kUpdaterRegFpgaVersion, &fpgaVersion);
        // Tested after the comparison, so a matching id is accepted even when its read ends past
        // the limit.
        if (std::chrono::steady_clock::now() - start > kUpdaterIdentifyTime) break;
        if (LogOn(LOGMASK_DEBUG))
            LogPrintf("%s: chipid mismatch, chipid = 0x%04hx, id = 0x%04hx", "OpenUSB", chip, kUpdaterChipId);
    }
    if (LogOn(LOGMASK_ERROR))
        LogPrintf("%s: chipid timeout, chipid = 0x%04hx, id = 0x%04hx", "OpenUSB", chip, kUpdaterChipId);
    return HR_DEVICE_FAILURE;
}

HRESULT CFwUpdater::GetFpgaVersion(uint16_t* version) {
    // A null pointer is allowed and still answers S_OK.
    if (version) *version = fpgaVersion;
    return S_OK;
}
