// CZC620.h - the cooled ZC620 camera class: its device commands and parameter layer in one object.
#pragma once

#include <cstdint>

#include "driver/device/models/CSonyCmos.h"
#include "driver/device/usb/PlUsb.h"

// The cooled ZC620 camera (6224 x 4168 CMOS sensor; resolutions full, bin 2 and bin 3) with cooler,
// fan, heater and tail light: the device and its parameter layer in one object. Every sensor register
// goes through the FPGA's sensor ports.
class CZC620 : public CSonyCmos, public PlUsb<CZC620> {
  public:
    static constexpr uint16_t kChipId = 0x620C;

    CZC620(const ModelInfo* model, CfgStore* store, const char16_t* path);
    ~CZC620() override;

    // Parameter layer.
    HRESULT CheckDevice() override;
    int32_t GrabFrame(FrameRecord* f, uint32_t width, uint32_t height, usb::SyncEvent* stop) override;
    HRESULT StartDevice(uint8_t res);
    void SendStopRequests();

    // Device.
    uint64_t GetCaps() override;
    HRESULT bSetExpoTime(uint32_t us) override;
    HRESULT bSetExpoGain(uint16_t gain) override;
    HRESULT bSetSpeed(uint16_t level) override;
    HRESULT bStartStream() override;
    void bSetBitDepth(uint8_t ignored) override;
    void bSetTriggerMode(uint8_t previous) override;
    HRESULT bTrigger(uint16_t count) override;
    HRESULT bSetLed(uint8_t led, uint8_t state, uint16_t period) override;
    HRESULT bSetTaillight(uint8_t on) override;
    HRESULT bSetHeat(uint16_t level) override;
    HRESULT bSetTec(uint8_t on) override;
    HRESULT bSetTecTarget(int16_t target) override;
    HRESULT bSetFan(uint16_t speed) override;
    HRESULT bSetCG(uint8_t flag) override;
    HRESULT bSetBlackLevel(uint16_t level) override;
    HRESULT bGetTemperature(int16_t* temperature) override;
    void AlignRoi(CamRect& out, const CamRect& in) override;
    HRESULT GetFpgaVersion(uint16_t* version) override;
    uint32_t GetLineTime() override;
    uint32_t GetOption119() override;
    void WriteRoi(const CamRect& rect) override;

  private:
    bool HighBitDepth() const { return CSonyCmos::HighBitDepth(pixelFormat); }
    uint16_t ConversionGain();
    HRESULT InitSensor();
    void LoadModeTables();
    void SetWindow(uint16_t w, uint16_t h, uint16_t x, uint16_t y);
    HRESULT SetFrameMemoryLayout(uint32_t w, uint32_t h);
    void PauseStream();
    void ResumeStream();
    float ReadSensorTemperature();
};
