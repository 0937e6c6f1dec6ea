// PixelKinds.h - the raw pixel kinds a pipeline is told about, and the output formats.
#pragma once

#include <cstdint>

// Raw pixel kinds a pipeline is told about (the parameter layer's pixel-format codes 0..19).
enum class PixelGroup : uint8_t { BayerRaw, ComplementaryRaw, PackedYuv, Rgb, Unknown };

inline constexpr uint8_t kPixelKindCount = 20;

// Name as the library prints it ("RAW8" ... "RAW10PACK"), or "bad" for an unknown kind.
const char* PixelKindName(uint8_t kind);

// Bits per sample of a kind (8 for unknown kinds).
uint8_t PixelKindBits(uint8_t kind);

PixelGroup PixelKindGroup(uint8_t kind);

// Output formats a caller may ask for.
enum OutputFormat : uint32_t { kRgb24 = 0, kRgb48 = 1, kRgb32 = 2, kGray8 = 3, kGray16 = 4, kRgb64 = 5 };

// "rgb24" ... "rgb64", or "bad".
const char* OutputFormatName(uint32_t format);

// Samples per output pixel: 1 for the grey formats, 4 for rgb32 and rgb64, else 3.
uint8_t OutputComponents(uint32_t format);
