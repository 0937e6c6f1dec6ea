// CZG410Sensor.h - a ZG410 camera with sensor readout options: readout mode, CDS, lanes, shutters, lamp, HDR.
#pragma once

#include "driver/device/models/CZG410.h"

// The ZG410 whose sensor also takes a readout mode, a CDS level, a lane count of 1, 2 or 4, a global reset,
// an anti-shutter effect, a mechanical shutter, bin or skip, an anti-blooming level, a voltage bias and a
// lamp level: each setting is written to a register of its own on the camera's FPGA. It also switches its
// conversion gain, denoises in the camera and offers a two-gain HDR format of its own (HDR12HL), whose
// factors K and B and switching threshold travel in registers as well. Its sensor clock runs up to three
// overclock levels faster, which shortens the line and so the frame.
class CZG410Sensor : public CZG410 {
  public:
    CZG410Sensor(const ModelInfo* model, CfgStore* store, const char16_t* path);

    uint64_t GetCaps() override;
    HRESULT SetReadoutMode(uint8_t mode) override;
    HRESULT bSetCds(uint8_t value) override;
    HRESULT bSetLane(uint8_t lane) override;
    CamList* GetLaneList(CamList* list) override;
    HRESULT bSetGlobalReset(uint8_t value) override;
    HRESULT bSetAntiShutter(uint8_t value) override;
    HRESULT SetMechanicalShutter(uint8_t value) override;
    HRESULT bSetBinSkip(uint8_t skip) override;
    HRESULT bSetAntiBlooming(uint8_t value) override;
    HRESULT bSetVoltageBias(uint16_t bias) override;
    HRESULT bSetLightSource(uint16_t level) override;
    // HDR12HL, the device's own format.
    uint32_t DevicePixelFormats(const int32_t** codes) override;
    CamList* GetValueList(CamList* list) override;
    HRESULT bSetCG(uint8_t cg) override;
    HRESULT bSetDenoise(uint8_t value) override;
    HRESULT SetHdrKb(double k, uint16_t b) override;
    HRESULT SetHdrThreshold(uint16_t threshold) override;
    uint8_t GetMaxOverclock() override;
    HRESULT bSetOverclock(uint32_t level) override;
    HRESULT bSetSpeed(uint16_t level) override;

  private:
    uint32_t overclock_ = 0;
};
