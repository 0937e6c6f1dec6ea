// FrameBytes.h - transfer sizes of frames by pixel format, and the trailer sizes of the cameras.
#pragma once

#include <cstdint>

// Pixel-format codes whose frames the transfer sizes treat apart.
inline constexpr uint8_t kFormatRaw8 = 0;
inline constexpr uint8_t kFormatVuyy = 6;
inline constexpr uint8_t kFormatYuv444 = 7;
inline constexpr uint8_t kFormatRgb888 = 8;
inline constexpr uint8_t kFormatUyvy = 11;
inline constexpr uint8_t kFormatRaw12Pack = 12;
inline constexpr uint8_t kFormatRaw10Pack = 19;

// Trailer of the cameras whose image processor finds the level range: its figures, then the frame stamp
// (sequence and clock at 20 and 12 bytes before the end, as in the short trailer of the others).
inline constexpr uint32_t kStampTrailerBytes = 68;
inline constexpr uint32_t kLevelRangeTrailerBytes = 2176;

// Bytes one frame of `pixels` pixels takes on the wire in the pixel format, plus the device's
// trailer: packed formats round their data up to whole 16-byte words.
uint32_t FrameTransferBytes(uint8_t pixelFormat, uint32_t pixels, uint32_t trailer);

// Bytes of the packed data alone (RAW12PACK, RAW10PACK), the offset of the trailer behind it.
uint32_t PackedDataBytes(uint8_t pixelFormat, uint32_t pixels);
