// VendorRequests.h - the vendor request codes of the family's cameras, shared by the device classes and the
// simulator (the I/O-line and focus-motor requests have their own headers).
#pragma once

#include <cstdint>

namespace usb {

// The older command set: start and end of a session (value = the start's argument, index 0x000F).
inline constexpr uint8_t kRequestLegacyInit = 0x01;
inline constexpr uint8_t kRequestLegacyFini = 0x17;
// Guarded register access (RegisterGuard): IN read of 2 bytes, write (an IN request in the older set).
inline constexpr uint8_t kRequestRegisterRead = 0x0A;
inline constexpr uint8_t kRequestRegisterWrite = 0x0B;
// IN: an unguarded register read of 4 bytes; index 0xFFFF answers the chip id.
inline constexpr uint8_t kRequestPlainRead = 0x0C;
// A command of an accessory's controller: the focuser's and the filter wheel's.
inline constexpr uint8_t kRequestAccessoryCommand = 0x0D;
// IN: the firmware's and the hardware's version texts.
inline constexpr uint8_t kRequestFirmwareVersion = 0x1E;
inline constexpr uint8_t kRequestHardwareVersion = 0x1F;
// The device memory, at (index << 16) | value: IN read, OUT write.
inline constexpr uint8_t kRequestMemoryRead = 0x20;
inline constexpr uint8_t kRequestMemoryWrite = 0x21;
// OUT: a list of hardware register triples.
inline constexpr uint8_t kRequestHardwareList = 0x22;
// OUT: the host's OS version.
inline constexpr uint8_t kRequestHostVersion = 0x23;
// OUT: the sensor's start-up sequence.
inline constexpr uint8_t kRequestSensorInit = 0x26;
// Firmware in pieces at an offset: IN read back, OUT write.
inline constexpr uint8_t kRequestFirmwareRead = 0x28;
inline constexpr uint8_t kRequestFirmwareWrite = 0x29;
// OUT: drops the frame in flight.
inline constexpr uint8_t kRequestResetStream = 0x2A;
// IN: the EEPROM's size, 2 bytes.
inline constexpr uint8_t kRequestEepromSize = 0x2B;
// OUT: resets the device.
inline constexpr uint8_t kRequestDeviceReset = 0x30;
// The configuration flash, and the FPGA's serial port in programming mode: OUT block write (index = the
// address unit), IN read back, IN sector erase, IN busy status, OUT bank select (index 1 the FPGA's bank,
// in programming mode 1 enters and 0 leaves it).
inline constexpr uint8_t kRequestFlashWrite = 0x31;
inline constexpr uint8_t kRequestFlashRead = 0x32;
inline constexpr uint8_t kRequestFlashErase = 0x33;
inline constexpr uint8_t kRequestFlashStatus = 0x34;
inline constexpr uint8_t kRequestFlashBank = 0x35;
// OUT: wakes a read waiting on the event pipe.
inline constexpr uint8_t kRequestEventWake = 0x36;
// ST4 guide port: IN whether a pulse runs; OUT a pulse on direction d is request kRequestGuideFirst + d
// (value = duration / 30 ms, index the rest); kRequestGuideStop ends it.
inline constexpr uint8_t kRequestGuideState = 0x81;
inline constexpr uint8_t kRequestGuideFirst = 0x82;
inline constexpr uint8_t kRequestGuideStop = 0x86;
// OUT with value and index 0: the device restarts into its boot loader (the second guide direction's
// code, which a pulse never sends with both zero).
inline constexpr uint8_t kRequestBootEnter = 0x83;
// The newer command set: open and close of a session, pause (value non-zero) and stream start and stop.
inline constexpr uint8_t kRequestOpen = 0x87;
inline constexpr uint8_t kRequestClose = 0x88;
inline constexpr uint8_t kRequestPause = 0x89;
inline constexpr uint8_t kRequestStreamStart = 0x8A;
inline constexpr uint8_t kRequestStreamStop = 0x8B;
// The heartbeat period: OUT write, IN read of 2 bytes.
inline constexpr uint8_t kRequestHeartbeatWrite = 0x92;
inline constexpr uint8_t kRequestHeartbeatRead = 0x93;
// A hardware event's switch, the type guarded as a register: OUT write, IN read of 1 byte.
inline constexpr uint8_t kRequestHwEventWrite = 0x94;
inline constexpr uint8_t kRequestHwEventRead = 0x95;
// OUT: a block to the boot loader's memory (value and index carry the biased address).
inline constexpr uint8_t kRequestBootWrite = 0xA0;
// OUT: image-processor tables (the gamma table in pieces) and the page data of the camera's flash.
inline constexpr uint8_t kRequestTableData = 0xD9;
// OUT: a list of sensor register pairs.
inline constexpr uint8_t kRequestRegisterList = 0xDA;
// OUT: the boot loader leaves and the device starts its firmware.
inline constexpr uint8_t kRequestBootLeave = 0xE0;
// The serial port beside the I/O lines: IN read, OUT write.
inline constexpr uint8_t kRequestUartRead = 0xEB;
inline constexpr uint8_t kRequestUartWrite = 0xEC;
// OUT: an LED's state (index = led * 256 + state, value = the blink period).
inline constexpr uint8_t kRequestLed = 0xED;
// The EEPROM at an address: OUT write, IN read.
inline constexpr uint8_t kRequestEepromWrite = 0xEE;
inline constexpr uint8_t kRequestEepromRead = 0xEF;
// OUT: restarts the device after a firmware update.
inline constexpr uint8_t kRequestReboot = 0xFE;

}  // namespace usb
