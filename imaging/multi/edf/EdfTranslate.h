// EdfTranslate.h - moving a 24-bit image by a fraction of a pixel, as the processing component's bilinear
// translation with replicated borders moves it.
#pragma once

#include <cstddef>
#include <cstdint>

// Writes into `to` the image `from` (24-bit rows of `rowLength` bytes) moved so that pixel (x, y) takes the
// image at (x + dx, y + dy): source positions rounded to 1/1024 pixel, then to steps of 1/32, bilinear
// weights of those steps, positions outside the image taking the nearest border pixel. The same bytes as
// the component's translation, without its copies. False when a shift is not finite.
bool TranslateEdfImage(const uint8_t* from, uint8_t* to, int width, int height, size_t rowLength, double dx,
                       double dy);
// True when that translation gives back every byte as it is: no whole pixel and no step of a fraction in
// either direction, so that the image itself can stand for its moved copy.
bool EdfTranslationKeepsImage(int width, int height, double dx, double dy);
