// The firmware-updater device: the dedicated updater product, or a camera switched to its boot loader.
// It is only opened and identified here; the update sequence writes through the camera object.
#pragma once

#include <cstdint>

#include "driver/device/usb/CUsb.h"
#include "driver/device/usb/PlUsb.h"

class CFwUpdater : public CUsb, public PlUsb<CFwUpdater> {
  public:
    CFwUpdater(const ModelInfo* model, CfgStore* store, const char16_t* path);

    // The boot loader is opened without identification; the updater waits up to 2 s for its chip id,
    // then reads its FPGA version.
    HRESULT CheckDevice() override;
    HRESULT StartDevice(uint8_t) { return S_OK; }
    void SendStopRequests() {}
    HRESULT GetFpgaVersion(uint16_t* version) override;
};
