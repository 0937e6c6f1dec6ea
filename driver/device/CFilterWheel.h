// The filter wheel accessory: 5, 7 or 8 slots, moves to a slot, reports the slot reached.
#pragma once

#include <cstdint>

#include "driver/device/usb/CUsb.h"
#include "driver/device/usb/PlUsb.h"

// The wheel as the camera object's options reach it.
class IFILTERWHEEL {
  public:
    // -1 homes the wheel; else bits 0-7 the slot, bit 8 the direction.
    virtual HRESULT SetPosition(int32_t value) = 0;
    // The slot reached, -1 while moving or elsewhere than commanded, or a negative result.
    virtual int32_t GetPosition() = 0;
    virtual HRESULT SetSlot(int32_t count) = 0;
    virtual int32_t GetSlot() = 0;

  protected:
    ~IFILTERWHEEL() = default;
};

class CFilterWheel : public CUsb, public PlUsb<CFilterWheel>, public IFILTERWHEEL {
  public:
    CFilterWheel(const ModelInfo* model, CfgStore* store, const char16_t* path);

    HRESULT CheckDevice() override;
    HRESULT StartDevice(uint8_t) { return S_OK; }
    void SendStopRequests() {}
    HRESULT SetPosition(int32_t value) override;
    int32_t GetPosition() override;
    HRESULT SetSlot(int32_t count) override { return SetSlotCount(count, true); }
    int32_t GetSlot() override { return slotCount_; }
    // The name record would overwrite the slot count record at EEPROM byte 0.
    HRESULT PutInfo(const char* name, const void* argument) override;

  private:
    HRESULT Command(uint16_t index, uint16_t value);
    HRESULT SetSlotCount(int32_t count, bool save);
    HRESULT Reset();

    int32_t slotCount_ = 7;
    int32_t target_ = 0;
};
