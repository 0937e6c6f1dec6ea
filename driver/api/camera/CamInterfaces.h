// CamInterfaces.h - the interface identifiers and the companion interfaces the camera object offers.
#pragma once

#include <array>
#include <cstdint>

#include "driver/device/AfCtl.h"
#include "driver/include/zenvoycam.h"

// An interface identifier in its 16-byte memory layout (first three fields little-endian).
using InterfaceId = std::array<uint8_t, 16>;

namespace Iid {
extern const InterfaceId Unknown;
extern const InterfaceId Cam;
extern const InterfaceId StillImage;
extern const InterfaceId SerialNumber;
extern const InterfaceId Internal;
extern const InterfaceId Preset;
extern const InterfaceId Update;
extern const InterfaceId Version;
extern const InterfaceId ST4;
}  // namespace Iid

// The camera interface as the object implements it: every operation of ICam, each still pure here.
class ImplBase : public ICam {
  protected:
    ~ImplBase() = default;
};

// Firmware-update requests of the camera: flash blocks, erase, busy query, bank select, reset and reboot.
class IUpdate : public ZenvoycamUnknown {
  public:
    virtual int32_t UpdateWrite(uint32_t bank, const uint8_t* data, uint32_t length, uint32_t address) = 0;
    // S_OK when idle, 0x8000000A while busy.
    virtual int32_t UpdateQuery(uint32_t bank) = 0;
    virtual int32_t UpdateSelect(uint32_t bank) = 0;
    virtual int32_t UpdateDeviceOp() = 0;
    virtual int32_t UpdateReboot() = 0;
    // The number of bytes read, 0 on failure.
    virtual int32_t UpdateRead(uint32_t bank, uint8_t* buffer, uint32_t length, uint32_t index) = 0;
    // Erases one 64 KiB sector.
    virtual int32_t UpdateCommand(uint32_t bank, uint32_t sector) = 0;
    virtual int32_t fw_Write(uint32_t length, const uint8_t* data) = 0;
    virtual int32_t fw_Read(uint32_t length, uint8_t* buffer) = 0;
    // Runs an action of the FPGA's serial programming engine with the programming image.
    virtual int32_t UpdateProgram(uint32_t action, const uint8_t* image, uint32_t length,
                                  void (*progress)(uint32_t percent, void* context), void* context) = 0;

  protected:
    ~IUpdate() = default;
};

// The command interface the autofocus controller talks to the device through: the camera's registers.
class IAF : public AfChannel {
  protected:
    ~IAF() = default;
};

// Notifications from the parameter layer and the pipeline to the camera object.
class ImplCallback {
  public:
    virtual void OnExpoChanged() = 0;
    virtual void OnRawEvent(uint32_t a, uint32_t b) = 0;
    virtual void OnWbChanged(const int32_t* gains) = 0;
    virtual void OnChromeChanged() = 0;
    virtual void OnBlackChanged(const int16_t* values) = 0;
    virtual void OnEvent9() = 0;
    virtual void OnEvent10() = 0;
    virtual void OnEvent15() = 0;

  protected:
    ~ImplCallback() = default;
};
