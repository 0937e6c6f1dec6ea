// DeviceByPath.h - name and serial-number questions asked of a device path without an open camera.
#pragma once

#include <cstdint>
#include <string>

// Name and serial-number questions about a device that need no open camera: each opens a temporary shared
// device object on the device path, asks, and closes it again, so they work while a camera holds the
// device open elsewhere in the process.

// The user name stored in the device's EEPROM (at most 63 bytes) into `name` (64 bytes, terminated):
// S_OK, S_FALSE for an empty name, 0x80070017 for a missing name record, E_NOTIMPL for a short read, or
// the open or read failure.
int32_t QueryNameByPath(const std::u16string& path, char name[64]);
// Stores "$NAMEV1$" and the name and reads it back: E_INVALIDARG for more than 63 bytes, 0x80070017 when
// the read-back differs, or the open or transfer failure.
int32_t PutNameByPath(const std::u16string& path, const char* name);
// The serial number from the device's factory block into `sn` (32 bytes, terminated): S_OK, or the open
// failure or E_FAIL when the block holds no valid serial number.
int32_t QuerySerialNumberByPath(const std::u16string& path, char sn[32]);
