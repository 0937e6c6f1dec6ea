// RawFrame.h - the in-place work on a front buffer's raw frame before the pipeline sees it.
#pragma once

#include <cstdint>

class PlBase;
struct FrameRecord;

// In-place work on the raw frame of a front buffer before the pipeline sees it.

// Moves the region of regionWidth x regionHeight samples at (x, y) of a width x height frame to the start
// of the buffer and moves the `trailer` bytes that followed the frame behind it.
void CropInPlace(uint8_t* data, uint32_t width, uint32_t height, uint32_t regionWidth, uint32_t regionHeight,
                 uint32_t x, uint32_t y, uint32_t bytesPerSample, uint32_t trailer);

// A complementary-colour mosaic of w x h samples to an RGGB Bayer mosaic of the same size (w, h >= 4).
void GmcyToBayer8(const uint8_t* source, uint8_t* target, uint32_t w, uint32_t h);
void GmcyToBayer16(const uint16_t* source, uint16_t* target, uint32_t w, uint32_t h);

// True for models whose sensor has a complementary-colour mosaic.
bool HasGmcySensor(uint64_t modelFlags);

// Unpacks a RAW12PACK or RAW10PACK frame of width x height in place to 16-bit samples (the trailer moves
// behind them) and repairs the listed defect pixels; other formats are left alone. True when it unpacked.
bool UnpackPackedFrame(PlBase& params, FrameRecord& frame, uint32_t width, uint32_t height);

// Software binning of the frame by its binning byte (factor and method); with `widen`, samples of 9 to 15
// bits are then moved up to span 16 bits when the parameter layer's zero padding is on.
void PostProcessRaw(PlBase& params, FrameRecord& frame, uint32_t width, uint32_t height, bool widen);
