// WatermarkBitmap.h - turning a BMP file into the 32-bit watermark bitmap the engine draws.
#pragma once

// A watermark bitmap is a 40-byte info header followed by 32-bit BGRA pixels, bottom-up rows. 24-bit
// files get an alpha from the transparency (0: the top-left pixel's colour becomes fully transparent).

#include <cstdint>
#include <vector>

enum class WatermarkLoad {
    Ok,
    Unreadable,     // not a BMP the engine can use: refused with the file-open message
    NotTrueColour,  // neither 24 nor 32 bits per pixel
};

// `file` is the whole BMP file; `transparency` 0..99 per cent.
WatermarkLoad WatermarkFromBmp(const std::vector<uint8_t>& file, int transparency,
                               std::vector<uint8_t>* block);
