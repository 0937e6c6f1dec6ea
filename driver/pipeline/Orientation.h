// Orientation.h - flips and rotations of output frames, pixel by pixel.
#pragma once

#include <cstddef>
#include <cstdint>

// Flips and rotations of output frames (1, 3 or 4 samples per pixel, rows padded as in FrameLayout.h,
// row 0 first). Every sample of a pixel moves with it; padding is never moved.
namespace zv {

// Flip flags: bit 0 mirrors each row left to right, bit 1 reverses the order of the rows.
constexpr uint8_t kFlipHorizontal = 1;
constexpr uint8_t kFlipVertical = 2;

// With `fastMirror` (the pipeline's switch for the optimised mirror) a frame with both bits set and a
// sample count other than 1, 3 or 4 is left unchanged, as that mirror knows no such pixel; otherwise
// both paths give the same frame.
void Flip8(uint8_t flags, int width, int height, uint8_t* frame, int comp, bool fastMirror);
void Flip16(uint8_t flags, int width, int height, uint16_t* frame, int comp, bool fastMirror);

// Row i swaps with row height - 1 - i, whole padded rows at a time.
void FlipRows8(int width, int height, uint8_t* frame, int comp);
void FlipRows16(int width, int height, uint16_t* frame, int comp);

// Bytes of the rotation scratch buffer: the largest frame of the model's maximum size and of the current
// size, in either orientation.
size_t RotateScratchBytes(int maxWidth, int maxHeight, int width, int height, int comp, size_t sampleBytes);

// 90 and 270 degrees, clockwise and counter-clockwise as the top-down frame is shown: the frame is copied to
// the scratch buffer (at least width x height padded) and written back height pixels wide and width rows
// high, with the padding of that new width; the frame buffer must hold the larger of the two layouts.
void Rotate90_8(uint8_t* frame, uint8_t* scratch, int width, int height, int comp);
void Rotate90_16(uint16_t* frame, uint16_t* scratch, int width, int height, int comp);
void Rotate270_8(uint8_t* frame, uint8_t* scratch, int width, int height, int comp);
void Rotate270_16(uint16_t* frame, uint16_t* scratch, int width, int height, int comp);

// 180 degrees in place.
void Rotate180_8(uint8_t* frame, int width, int height, int comp);
void Rotate180_16(uint16_t* frame, int width, int height, int comp);

}  // namespace zv
