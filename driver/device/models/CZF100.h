// The focuser accessory: moves, position, temperature and its settings kept in the device's EEPROM.
#pragma once

#include <cstdint>

#include "driver/device/usb/CUsb.h"
#include "driver/device/usb/PlUsb.h"

// The focuser commands of the camera object's AAF operation.
class IAAF {
  public:
    virtual HRESULT AAF(uint32_t code, int32_t value, int32_t* out) = 0;

  protected:
    ~IAAF() = default;
};

// The focuser's settings, also the body of its EEPROM record (32 bytes, little-endian).
struct FocuserRecord {
    int32_t reserved0 = 0;
    int32_t maxPosition = 60000;
    int32_t setting8 = 1000;
    int32_t setting12 = 100;
    int32_t setting16 = 0;
    int32_t reserved20 = 100;
    int32_t position = 0;
    uint8_t reverse = 0;
    uint8_t moveFlag = 0;
    uint8_t reserved30[2] = {};
};
static_assert(sizeof(FocuserRecord) == 32);

class CZF100 : public CUsb, public PlUsb<CZF100>, public IAAF {
  public:
    CZF100(const ModelInfo* model, CfgStore* store, const char16_t* path);
    ~CZF100() override;

    HRESULT CheckDevice() override;
    HRESULT StartDevice(uint8_t) { return S_OK; }
    void SendStopRequests() {}
    HRESULT AAF(uint32_t code, int32_t value, int32_t* out) override;
    // Writes the settings back when they changed, then closes.
    void CloseUSB() override;
    // The name record would overwrite the settings record at EEPROM byte 0.
    HRESULT PutInfo(const char* name, const void* argument) override;

  private:
    HRESULT Command(uint16_t index, uint16_t value);
    int32_t ReadPosition();
    HRESULT SetCurrentPosition(int32_t position);
    HRESULT SetNewPosition(int32_t target);
    HRESULT Temperature(int32_t* out);
    HRESULT Range(uint32_t code, int32_t setting, int32_t* out) const;
    template <typename T>
    HRESULT SetStored(T& field, int32_t value, int32_t maximum);

    FocuserRecord record_;
    FocuserRecord saved_;
    uint8_t tempValid_ = 0;
    uint32_t tempTick_ = 0;
    int32_t tempValue_ = 0;
};
