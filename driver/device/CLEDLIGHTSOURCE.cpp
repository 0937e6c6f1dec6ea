// CLEDLIGHTSOURCE.cpp - the LED light source: chip identification and FPGA version.
#include "driver/device/CLEDLIGHTSOURCE.h"

#include <chrono>
#include <thread>

#include "driver/core/Log.h"
#include "platform/usb/VendorRequests.h"

namespace {

constexpr uint8_t kLightBulkIn = 2;
constexpr uint16_t kLightChipId = 0x326A;
constexpr auto kLightIdentifyTime = std::chrono::milliseconds(2000);

}  // namespace

CLEDLIGHTSOURCE::CLEDLIGHTSOURCE(const ModelInfo* model, CfgStore* store, const char16_t* path)
    : CUsb(&resolution, kLightBulkIn, model, store, path), PlUsb<CLEDLIGHTSOURCE>(model, store) {
    device = this;
}

// Polls for the chip id until it matches or time runs out. A failed request, a bad status byte and
// a wrong id are handled alike: chip differs from the expected id and the loop tries again.
HRESULT CLEDLIGHTSOURCE::CheckDevice() {
    const HRESULT opened = bOpenUSB(true);
    if (Failed(opened)) return opened;
    const auto start = std::chrono::steady_clock::now();
    for (;;) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        // Declared inside the loop so that no attempt sees bytes or an id from the one before.
        uint8_t answer[4] = {};
        uint16_t chip = 0;
        if (Succeeded(VenReq(VenRequest{1, usb::kRequestPlainRead, 0, 0xFFFF}, answer, sizeof answer, nullptr,
                             true))) {
            // Byte 2 must be 8 for the answer to count, except in bridge mode, where it is not
            // checked.
            if (bridgeMode || answer[2] == 8) {
                // The high byte comes first: 0x32 and 0x6A give 0x326A.
                chip = static_cast<uint16_t>(answer[0] << 8 | answer[1]);
            } else if (LogOn(LOGMASK_ERROR)) {
                LogPrintf("%s: err, 0x%02hhx", "bReadFPGA", answer[0]);
            }
        }
        // Comes before the time test, so a late but correct answer still succeeds. BARE_DEVICE
        // skips the id requirement.
        if (chip == kLightChipId || (logFlags.load() & BARE_DEVICE)) break;
        if (std::chrono::steady_clock::now() - start >= kLightIdentifyTime) {
            if (LogOn(LOGMASK_ERROR))
                LogPrintf("%s: chipid timeout, chipid = 0x%04hx, id = 0x%04hx", "OpenUSB", chip,
                          kLightChipId);
            return HR_DEVICE_FAILURE;
        }
        // Reached only when another attempt follows; the last mismatch is logged as a timeout
        // instead.
        if (LogOn(LOGMASK_DEBUG))
            LogPrintf("%s: chipid mismatch, chipid = 0x%04hx, id = 0x%04hx", "OpenUSB", chip, kLightChipId);
    }
    // Identification alone is not enough: a failed version read fails CheckDevice.
    return bReadFPGA(0xFEFF, &fpgaVersion);
}

HRESULT CLEDLIGHTSOURCE::GetFpgaVersion(uint16_t* version) {
    // The version is the one stored by CheckDevice; a null pointer is skipped.
    if (version) *version = fpgaVersion;
    return S_OK;
}
