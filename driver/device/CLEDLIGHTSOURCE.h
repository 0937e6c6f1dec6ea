// The LED light source accessory: opened like a camera, identified by its FPGA chip id, reached through
// the camera object's generic operations.
#pragma once

#include <cstdint>

#include "driver/device/usb/CUsb.h"
#include "driver/device/usb/PlUsb.h"

class CLEDLIGHTSOURCE : public CUsb, public PlUsb<CLEDLIGHTSOURCE> {
  public:
    CLEDLIGHTSOURCE(const ModelInfo* model, CfgStore* store, const char16_t* path);

    // Opens the device, waits up to 2 s for its chip id, then reads its FPGA version.
    HRESULT CheckDevice() override;
    HRESULT StartDevice(uint8_t) { return S_OK; }
    void SendStopRequests() {}
    HRESULT GetFpgaVersion(uint16_t* version) override;
};
