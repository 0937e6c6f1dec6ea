// A flat-field calibration file built from frames of an even light source, without a camera.
#pragma once

#include <cstdint>

// Sums `count` frames of width x height samples (16-bit above 8 bits, else 8-bit; rows tightly packed) and
// writes one gain per pixel (units of 1/4096, capped at 0xFFFFFFFF >> bits) that evens out each colour
// class of the Bayer cell `fourcc` (any other code: monochrome). 0; E_INVALIDARG for frames without light
// or a file that cannot be created ("bad data", "bad file"); E_FAIL on a short write, the target untouched.
int32_t FfcFile(const void* const* frames, uint32_t count, uint32_t width, uint32_t height, uint32_t fourcc,
                uint8_t bits, const char* path);
