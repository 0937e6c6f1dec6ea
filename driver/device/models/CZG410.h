// CZG410.h - the ZG410 camera class: its device commands and parameter layer in one object.
#pragma once

#include <cstdint>

#include "driver/device/models/CSonyCmos.h"
#include "driver/device/usb/PlUsb.h"

// The ZG410 camera (3840 x 2160 CMOS sensor, resolutions 3840 x 2160 and 1920 x 1080 binned): the
// device and its parameter layer in one object. Its sensor is written directly through the sensor
// target of the hardware register lists, the FPGA through guarded writes.
class CZG410 : public CSonyCmos, public PlUsb<CZG410> {
  public:
    static constexpr uint16_t kChipId = 0x410C;

    // path: the device path of the USB layer.
    CZG410(const ModelInfo* model, CfgStore* store, const char16_t* path);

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
    void bSetBitDepth(uint8_t ignored) override;
    void bSetTriggerMode(uint8_t previous) override;
    HRESULT bTrigger(uint16_t count) override;
    HRESULT bSetBlackLevel(uint16_t level) override;
    void AlignRoi(CamRect& out, const CamRect& in) override;
    HRESULT GetFpgaVersion(uint16_t* version) override;
    void WriteRoi(const CamRect& rect) override;
    void StillReadout(uint8_t res) override;
    void PreviewReadout() override;

  private:
    bool HighBitDepth() const { return CSonyCmos::HighBitDepth(pixelFormat); }
    HRESULT StartSensor();
    void SetSensorMode();
    void SetWindow(uint16_t w, uint16_t h, uint16_t x, uint16_t y);
    HRESULT SetFrameMemoryLayout(uint32_t w, uint32_t h);
    HRESULT StreamGate(uint16_t run);
    HRESULT Bracket(uint16_t value);
};
