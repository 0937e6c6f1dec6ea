// BitmapWhiteBalance.h - white balance of a bottom-up RGB bitmap from the means inside a rectangle.
#pragma once

#include <cstdint>

// A rectangle of a bitmap in top-down coordinates; right and bottom exclusive.
struct BitmapRect {
    int32_t left, top, right, bottom;
};

// White balance of a bottom-up RGB bitmap in place: the channel means inside `rect` (clamped to the
// image) give each channel the gain that brings its mean to the green one, applied through a look-up table
// to every pixel. Depths up to 8 are three bytes per pixel, deeper ones three 16-bit samples holding
// `bits` significant bits; rows are padded to four bytes. Returns 0, or 1 when the rectangle holds no pixel.
int32_t WhiteBalanceBitmap(void* image, int32_t width, int32_t height, BitmapRect rect, int32_t bits);
