// PixelFormats.h - the pixel format codes of the parameter layer: sizes, kinds and support.
#pragma once

#include <cstdint>

// Pixel format codes 0..19 of the parameter layer ("RAW8" ... "RAW10PACK"); names and sample bits are
// the pipeline's pixel kinds (PixelKinds.h).
inline constexpr uint8_t kPixelFormatCount = 20;

// Bytes per delivered pixel of a format code (2 for unknown codes).
uint8_t PixelFormatBytes(uint8_t code);

// Codes 14 to 18.
bool IsHdrFormat(uint8_t code);
// Codes 5, 6, 7 and 11.
bool IsYuvFormat(uint8_t code);

// Marks the formats whose model flag bits are set; returns how many it marked.
uint8_t SupportedFormatsFromFlags(uint64_t modelFlags, uint8_t supported[kPixelFormatCount]);
