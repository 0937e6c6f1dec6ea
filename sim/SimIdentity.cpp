// SimIdentity.cpp - the identity of each simulated product from the model table and its chip id.
#include "sim/SimIdentity.h"

#include <cstring>

#include "driver/core/ModelTable.h"

namespace sim {
namespace {

using usb::UsbSpeed;

// Chip id the FPGA answers at 0xFF00, by model code; rows of other codes answer 0.
uint16_t chipIdOf(const char* code) {
    struct Chip {
        const char* code;
        uint16_t id;
    };
    static constexpr Chip kChips[] = {{"ZG410", 0x410C},         {"ZG410IO", 0x410C}, {"ZG410FM", 0x410C},
                                      {"ZG410SO", 0x410C},       {"ZC620", 0x620C},   {"FwUpdater", 0x331B},
                                      {"LEDLIGHTSOURCE", 0x326A}};
    for (const Chip& chip : kChips) {
        if (code && std::strcmp(code, chip.code) == 0) return chip.id;
    }
    return 0;
}

SimIdentity bootLoader() {
    return {kBootVendorId, kBootProductId, 0x0001, 0, 0x82, UsbSpeed::High, 0, 0, "", ""};
}

}  // namespace

std::optional<SimIdentity> SimIdentityFor(uint16_t vendorId, uint16_t productId) {
    if (vendorId == kBootVendorId && productId == kBootProductId) return bootLoader();
    if (vendorId != kVendorId) return std::nullopt;
    const ModelEntry* entry = ModelTable::Instance().Find(vendorId, productId);
    if (!entry) return std::nullopt;
    const ModelInfo& m = entry->info;
    SimIdentity id;
    id.productId = productId;
    id.bcdDevice = 0x0120;  // the newer command set
    id.chipId = chipIdOf(m.code);
    if (m.isAccessory()) {
        // The light source and the firmware updater send on endpoint 2, the others on 1.
        id.bulkIn = (m.flag & ModelFlag::kLightSource) ? 0x82 : 0x81;
        id.speed = UsbSpeed::Full;
        id.firmware = "1.4.20251116";
    } else {
        id.speed = (m.flag & ModelFlag::kUsb3) ? UsbSpeed::Super : UsbSpeed::High;
        id.width = static_cast<uint16_t>(m.maxWidth);
        id.height = static_cast<uint16_t>(m.maxHeight);
        id.firmware = "3.1.20251116";
    }
    id.hardware = m.code ? m.code : "";
    id.lens = (m.flag & ModelFlag::kLens) != 0;
    if (m.flag & ModelFlag::kLevelRangeHardware) id.trailerBytes = kLevelTrailerBytes;
    if (m.maxBitDepth > 8) id.sampleBits = m.maxBitDepth;
    id.ioLines = m.ioctrol;
    id.focusMotor = (m.flag & ModelFlag::kFocusMotor) != 0;
    return id;
}

}  // namespace sim
