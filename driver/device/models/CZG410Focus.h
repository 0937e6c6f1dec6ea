// CZG410Focus.h - a ZG410 camera with a focus motor driven by vendor requests.
#pragma once

#include "driver/device/models/CZG410.h"

// The ZG410 with a focus motor: a move and a position read each travel as one vendor request, and the
// parameter layer reads the motor's description from the device.
class CZG410Focus : public CZG410 {
  public:
    CZG410Focus(const ModelInfo* model, CfgStore* store, const char16_t* path);

    HRESULT SetFocusPos(int32_t position) override;
    HRESULT GetFocusPos(int32_t* position) override;
    uint16_t GetFocusPosition() override;
    HRESULT GetFocusMotor(int32_t* record) override;

  private:
    // Reads `words` 32-bit words of the focus read `what`.
    HRESULT ReadFocusWords(uint16_t what, int32_t* out, uint32_t words);
};
