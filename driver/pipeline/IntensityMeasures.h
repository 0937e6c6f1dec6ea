// IntensityMeasures.h - brightness of a frame rectangle on the 8-bit scale, for automatic exposure.
#pragma once

#include <cstdint>

// Brightness of a rectangle of one frame on the 8-bit scale (0..255), for automatic exposure. The
// rectangle is left, top, right, bottom (exclusive), clipped to the frame; an empty one gives -1. Image
// row y lies at memory row height - 1 - y; rows are packed.
namespace zv {

int32_t AvgIntensityByte(int width, int height, const int32_t rect[4], const uint8_t* samples);
int32_t AvgIntensityUshort(int width, int height, const int32_t rect[4], uint8_t bitDepth,
                           const uint16_t* samples);

// Mean of the brightest `percent` (1..99) of the samples; `counts` holds 2^bitDepth counters.
int32_t PeakAverageIntensityByte(int width, int height, const int32_t rect[4], uint8_t percent,
                                 const uint8_t* samples, uint32_t* counts);
int32_t PeakAverageIntensityUshort(int width, int height, const int32_t rect[4], uint8_t percent,
                                   uint8_t bitDepth, const uint16_t* samples, uint32_t* counts);

// Packed VUYY (pixel format 6) or UYVY (11) frames: mean of the table values of the luma bytes.
int32_t AvgIntensityYuv(int width, int height, const int32_t rect[4], const uint8_t* frame,
                        const int32_t table[256], uint8_t pixelFormat);

// GMCY8 bytes: the mean times 3 / 2.
int32_t AvgIntensityGmcy(int width, int height, const int32_t rect[4], const uint8_t* samples);

// Frames of a device that sums its pixels itself: the red, green and blue sums (signed 64-bit,
// little-endian) stand right behind the frame's pixel data; their luma over the rectangle's area, scaled
// from the statistics bit depth to 8 bits. A negative luma gives a negative level.
int32_t GetAverageIntensityIsp(int width, int height, const int32_t rect[4], uint8_t bitDepth,
                               const uint8_t* frame, uint8_t pixelFormat);
int32_t GetAverageIntensityIsp(int width, int height, const int32_t rect[4], uint8_t bitDepth,
                               const uint16_t* frame, uint8_t pixelFormat);

// Entry i = (i - 16) x 1.164, truncated toward zero.
void FillYuvIntensityTable(int32_t table[256]);

}  // namespace zv
