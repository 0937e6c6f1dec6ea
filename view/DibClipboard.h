// DibClipboard.h - images on the clipboard and in drags as "image/bmp".
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/picfile/DibLayout.h"

// Images on the clipboard and in drags travel as "image/bmp": a 14-byte file header followed by
// the packed image block.
constexpr char kDibTransferFormat[] = "image/bmp";

std::vector<uint8_t> DibToBmpBytes(const uint8_t* dib);
// The image of "image/bmp" bytes (the file header is optional), checked and made fit for a new
// image window; null for anything that is not a usable bitmap.
DibBuffer DibFromBmpBytes(const uint8_t* data, size_t length);

// Puts a copy of the image on the clipboard; false when the clipboard cannot be opened.
bool CopyDibToClipboard(const uint8_t* dib);
bool ClipboardHasDib();
// The clipboard's image, checked; null when there is none or it is not a usable bitmap.
DibBuffer ReadClipboardDib();

// The part of a bottom-up image at (left, top) in picture coordinates, of the same format.
DibBuffer CropDib(const uint8_t* dib, int left, int top, int width, int height);
