// PixelFormatPort.h - what the pixel-format groups need of a camera: the sample format it delivers and the
// formats it offers.
#pragma once

#include <cstdint>

class PixelFormatPort {
  public:
    virtual ~PixelFormatPort() = default;
    // The camera's answers (negative on failure).
    virtual int32_t GetPixelFormat(int32_t* code) const = 0;
    virtual int32_t SetPixelFormat(int32_t code) = 0;
    // The formats the sensor itself offers, by index; the count at the count index.
    virtual int32_t GetDevicePixelFormat(int32_t index, int32_t* code) const = 0;
    // Whether the camera takes the format.
    virtual bool TakesPixelFormat(int32_t code) const = 0;
    // Whether the formats it takes may change when its live video restarts.
    virtual bool PixelFormatsFollowRestart() const = 0;
};
