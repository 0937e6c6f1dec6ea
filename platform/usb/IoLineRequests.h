// The vendor requests and register of a camera's I/O lines, shared by the device class and the simulator.
#pragma once

#include <cstdint>

namespace usb {

// OUT: writes one I/O setting; index = line, value = control code, data = the value, 4 bytes little-endian.
inline constexpr uint8_t kRequestIoWrite = 0xE6;
// IN: reads one I/O setting; index = line, value = control code, answers 4 bytes little-endian.
inline constexpr uint8_t kRequestIoRead = 0xE7;
// The I/O features the device offers, read as a register: bit 0 the UART, bit 1 the exposure-active output.
inline constexpr uint16_t kRegIoFeatures = 0xE600;
inline constexpr uint16_t kIoFeatureUart = 0x1;
inline constexpr uint16_t kIoFeatureExposureActive = 0x2;
inline constexpr uint32_t kIoValueBytes = 4;

}  // namespace usb
