#include "sim/SimIdentity.h"

#include <array>

namespace sim {
namespace {

using usb::UsbSpeed;

constexpr uint16_t kZg410Chip = 0x410C;
constexpr uint16_t kZc620Chip = 0x620C;
constexpr uint16_t kUpdaterChip = 0x331B;

SimIdentity camera(uint16_t pid, uint16_t chip, UsbSpeed speed, uint16_t w, uint16_t h, const char* hw) {
    return {kVendorId, pid, 0x0120, chip, 0x81, speed, w, h, "3.1.20251116", hw};
}

SimIdentity accessory(uint16_t pid, uint16_t chip, uint8_t bulkIn, const char* hw) {
    return {kVendorId, pid, 0x0120, chip, bulkIn, UsbSpeed::Full, 0, 0, "1.4.20251116", hw};
}

const std::array<SimIdentity, 14>& table() {
    static const std::array<SimIdentity, 14> rows = {
        camera(0x14C8, kZg410Chip, UsbSpeed::Super, 3840, 2160, "ZG410"),
        camera(0xB4C8, kZg410Chip, UsbSpeed::Super, 3840, 2160, "ZG410"),
        camera(0x14C9, kZg410Chip, UsbSpeed::High, 3840, 2160, "ZG410"),
        camera(0xB4C9, kZg410Chip, UsbSpeed::High, 3840, 2160, "ZG410"),
        camera(0x1625, kZc620Chip, UsbSpeed::Super, 6224, 4168, "ZC620"),
        camera(0xB625, kZc620Chip, UsbSpeed::Super, 6224, 4168, "ZC620"),
        camera(0x1626, kZc620Chip, UsbSpeed::High, 6224, 4168, "ZC620"),
        camera(0xB626, kZc620Chip, UsbSpeed::High, 6224, 4168, "ZC620"),
        accessory(0x14D4, 0, 0x82, "LEDLIGHTSOURCE"),
        accessory(0x158E, kUpdaterChip, 0x82, "FwUpdater"),
        accessory(0x14AD, 0, 0x81, "ZF100"),
        accessory(0xBF10, 0, 0x81, "FILTERWHEEL"),
        SimIdentity{kBootVendorId, kBootProductId, 0x0001, 0, 0x82, UsbSpeed::High, 0, 0, "", ""},
        accessory(0x00E1, kUpdaterChip, 0x82, "FwUpdater"),
    };
    return rows;
}

}  // namespace

std::optional<SimIdentity> SimIdentityFor(uint16_t vendorId, uint16_t productId) {
    for (const auto& row : table()) {
        if (row.vendorId == vendorId && row.productId == productId) return row;
    }
    return std::nullopt;
}

}  // namespace sim
