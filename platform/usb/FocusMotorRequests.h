// FocusMotorRequests.h - the vendor requests of a camera's focus motor, shared by the device class and the
// simulator.
#pragma once

#include <cstdint>

namespace usb {

// OUT: moves the focus motor; data = the position, 4 bytes little-endian.
inline constexpr uint8_t kRequestFocusWrite = 0xE8;
// IN: value kFocusReadPosition answers the position (4 bytes), kFocusReadMotor the motor's description
// (kFocusMotorWords 32-bit words, little-endian).
inline constexpr uint8_t kRequestFocusRead = 0xE9;
inline constexpr uint16_t kFocusReadPosition = 0;
inline constexpr uint16_t kFocusReadMotor = 1;
inline constexpr uint32_t kFocusValueBytes = 4;
inline constexpr uint32_t kFocusMotorWords = 7;
// The device event a camera sends on its event pipe after each move of the motor.
inline constexpr uint8_t kFocusReportEvent = 5;

}  // namespace usb
