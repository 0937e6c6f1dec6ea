// SimIdentity.h - what a simulated product reports about itself before the driver tells it anything.
#pragma once

#include <cstdint>
#include <optional>

#include "platform/usb/UsbDeviceInfo.h"

namespace sim {

inline constexpr uint16_t kVendorId = 0x0547;
inline constexpr uint16_t kBootVendorId = 0x04B4;
inline constexpr uint16_t kBootProductId = 0x00E1;
// The endpoint a camera with a lens sends its device events on.
inline constexpr uint8_t kLensEventPipe = 0x82;
// The trailer of a camera whose image processor reports the level range.
inline constexpr uint32_t kLevelTrailerBytes = 2176;

// What a simulated product reports about itself before the driver has told it anything.
struct SimIdentity {
    uint16_t vendorId = kVendorId;
    uint16_t productId = 0;
    uint16_t bcdDevice = 0x0100;
    uint16_t chipId = 0;
    uint8_t bulkIn = 0x81;
    usb::UsbSpeed speed = usb::UsbSpeed::Super;
    uint16_t width = 0;  // full sensor size; 0 for accessories
    uint16_t height = 0;
    const char* firmware = "";
    const char* hardware = "";
    bool lens = false;  // a lens on the camera's mount, driven through registers 0x3001 to 0x3116
    // Bytes behind each frame: the frame stamp, or with an image processor that finds the level range, its
    // figures first (low level at 2112, high at 2120, bit 0 of 2129 valid).
    uint32_t trailerBytes = 68;
    uint8_t sampleBits = 12;  // significant bits of the 16-bit samples
    uint32_t ioLines = 0;     // programmable I/O lines; with any, the UART and the exposure-active output too
    bool focusMotor = false;  // a focus motor moved by its own vendor requests
};

// Identity of every product id the driver's model table knows (its shipped rows and any row a test
// registers), and of the boot loader; nothing for a foreign id.
std::optional<SimIdentity> SimIdentityFor(uint16_t vendorId, uint16_t productId);

}  // namespace sim
