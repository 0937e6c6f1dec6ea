// DeviceEeprom.h - the device's user EEPROM as the settings store reads and writes it.
#pragma once

#include "driver/core/CfgStore.h"
#include "driver/device/Cam.h"

// The device's user EEPROM as the settings store reads and writes its block there.
class DeviceEeprom : public EepromAccess {
  public:
    explicit DeviceEeprom(Cam& device) : device_(device) {}
    virtual ~DeviceEeprom() = default;

    int32_t read_EEPROM(uint32_t address, uint8_t* buffer, uint32_t length) override {
        return device_.bRdEEPROM(address, buffer, length);
    }
    HRESULT write_EEPROM(uint32_t address, const uint8_t* data, uint32_t length) override {
        const int32_t written = device_.bWrEEPROM(address, data, length);
        return written < 0 ? written : S_OK;
    }

  private:
    Cam& device_;
};
