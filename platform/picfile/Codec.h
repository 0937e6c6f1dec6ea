// Codec.h - the format readers and writers behind picfile and what they hand back.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "platform/picfile/DibLayout.h"

// What one format reader hands back: the image, the embedded layer data when the file has any,
// or an error text.
struct DecodedImage {
    DibBuffer dib;
    std::vector<uint8_t> layers;
    bool hasLayers = false;
    bool isDng = false;
    std::u16string error;
};

// What a format writer gets: a checked image, the format's option value, and the layer data to
// embed (empty when none or when the format does not carry it).
struct EncodeRequest {
    const uint8_t* dib = nullptr;
    int32_t option = 0;
    std::span<const uint8_t> layers;
};

inline const char16_t* kCorruptText = u"The file is damaged or truncated.";
inline const char16_t* kUnsupportedText = u"The file uses a variant of its format that is not supported.";
inline const char16_t* kWriteText = u"The file could not be written.";

DecodedImage DecodeBmp(const uint8_t* data, size_t size);
DecodedImage DecodePng(const uint8_t* data, size_t size);
DecodedImage DecodeJpeg(const uint8_t* data, size_t size);
DecodedImage DecodeTiff(const uint8_t* data, size_t size);

// Each writer takes ownership of `fd` and closes it; true when every byte was written.
bool EncodeBmp(int fd, const EncodeRequest& request);
bool EncodePng(int fd, const EncodeRequest& request);
bool EncodeJpeg(int fd, const EncodeRequest& request);
bool EncodeTiff(int fd, const EncodeRequest& request);
bool EncodeDng(int fd, const EncodeRequest& request);

// Pointer to the stored row that shows picture row `y` (0 = top).
uint8_t* PictureRow(uint8_t* dib, uint32_t y);
const uint8_t* PictureRow(const uint8_t* dib, uint32_t y);

// Pixel limits of the readers: no more than this many pixels per side.
constexpr uint32_t kMaxSide = 1u << 17;
