// TftContainer.h - the program's own ".tft" container of an image and its layers.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/picfile/Codec.h"
#include "platform/picfile/DibLayout.h"

// The program's own container ".tft": an image with its measurement layers. Three layouts:
// kind 0 a plain bitmap followed by the layer blob, kind 1 the same bitmap plus a length-prefixed
// layer blob inside one bzip2 stream, kind 2 a JPEG behind a 14-byte head, then the layer blob.

struct TftReadResult {
    DibBuffer image;
    std::vector<uint8_t> layers;  // the layer blob, empty when the file has none
    int kind = 0;
    std::string message;  // why there is no image; empty when none (or no reason given)
};

// Where the save record carries the container kind and ratio (after picfile's own 1724 bytes).
constexpr size_t kTftKindOffset = 1724;
constexpr size_t kTftRatioOffset = 1728;

// The container's extension is the program's own: it is not in picfile's extension table, and
// paths ending in ".tft" (any case) are read and written as the container.
bool IsTftPath(const std::string& path);

// The whole file with the container's messages ("Failed to read file", "BitCount not supported",
// "Invalid file size", "Bad syntax", "Bad BITMAPINFOHEADER", "Low memory", "Error code: %d", or
// the system's text when the file does not open). Layers are read only when asked for.
TftReadResult ReadTftFile(const std::string& path, bool wantLayers);

// The image alone, for previews and thumbnails, with the same checks as ReadTftFile; null on any failure.
DibBuffer ReadTftImage(const std::string& path);

// Writes `request` in layout `kind` (0, 1, 2); `ratio` (0 to 100) sets the bzip2 block size of
// kind 1 and the JPEG quality of kind 2. Takes ownership of `fd`.
bool EncodeTft(int fd, const EncodeRequest& request, int kind, int ratio);
// Bit counts the container keeps: 1, 4, 8 and 24 (kinds 0 and 1); kind 2 as JPEG does.
bool CanEncodeTft(const BitmapInfoHeader& h);
