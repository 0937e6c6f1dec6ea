// Whole-frame conversions of raw frames: unpacking of the packed formats, dark-table subtraction and the
// repair of listed defect pixels in YUV and RGB888 frames. None keeps state or reports an error.
#pragma once

#include <cstddef>
#include <cstdint>

#include "driver/pipeline/calibration/DefectCache.h"

// RAW10PACK (4 samples in 5 bytes, the first sample in the low bits of the last byte) to 16-bit samples in
// place, from the last group backwards; samples behind the last whole group of four stay unconverted.
// `trailing` bytes that followed the packed data (rounded up to 16 bytes) move behind the samples.
void UnpackRaw10(uint8_t* buffer, uint32_t trailing, uint32_t width, uint32_t height);
// RAW12PACK (2 samples in 3 bytes) likewise; the sample count is even.
void UnpackRaw12(uint8_t* buffer, uint32_t trailing, uint32_t width, uint32_t height, bool simd);

// sample - table entry, limited to 0 ... 2^bitDepth - 1 (255 for 8-bit samples).
void SubtractDark16(uint32_t width, uint32_t height, uint16_t* samples, const int32_t* table, int bitDepth);
void SubtractDark8(uint32_t width, uint32_t height, uint8_t* samples, const int32_t* table);

// A region is left, top, right, bottom; with one the addressing width is right - left and the list's
// coordinates are already relative to it. The list names no pixel whose neighbours leave the frame.
// Two-byte-per-pixel YUV: only items with the four direct neighbours are repaired.
void PL_FixDefectsByTable(const DefectCacheEntry& list, uint32_t width, uint8_t* frame,
                          const int32_t* region);
// RGB888: each byte of the pixel from the same byte of its listed or four direct neighbours.
void PL_FixDefectsRgb888(const DefectCacheEntry& list, uint32_t width, uint8_t* frame, const int32_t* region);
