// CZG410Io.h - a ZG410 camera with programmable I/O lines, a UART and an exposure-active output.
#pragma once

#include "driver/device/CIo.h"
#include "driver/device/models/CZG410.h"

// The ZG410 with I/O lines: each I/O setting travels as one vendor request, and the device tells by a
// register which of the UART and the exposure-active output it has.
class CZG410Io : public CZG410, public CIo {
  public:
    CZG410Io(const ModelInfo* model, CfgStore* store, const char16_t* path);

    uint64_t GetCaps() override;
    // RAW8 and RAW12.
    uint32_t DevicePixelFormats(const int32_t** codes) override;
    // 1x1 and 2x2, by averaging or adding; the sensor bins the window it reads.
    uint32_t BinningValues(const char* const** values) override;
    uint32_t BinningMethods(const char* const** methods) override;
    HRESULT Control(uint32_t line, uint32_t code, int32_t value, int32_t* out) override;
};
