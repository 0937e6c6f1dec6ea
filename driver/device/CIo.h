// CIo.h - the I/O-line interface of a device class whose camera has programmable I/O lines.
#pragma once

#include <cstdint>

#include "driver/core/HResult.h"

// A device class with I/O lines derives from this interface; the camera object finds it by a run-time cast.
class CIo {
  public:
    virtual ~CIo() = default;
    // One I/O setting: the line is already checked and mapped, a written value already range-checked.
    // Odd codes read into `out`, even codes write `value`.
    virtual HRESULT Control(uint32_t line, uint32_t code, int32_t value, int32_t* out) = 0;
};
