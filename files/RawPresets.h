// The header of RAW files: which numbers precede the samples, in which width, and the stored
// default layout (profile value Settings\traw).
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

enum RawHeaderFieldKind : uint8_t {
    kRawWidth,
    kRawHeight,
    kRawBayer,
    kRawBitDepth,
    kRawExpoTime,
    kRawExpoGain
};

struct RawHeaderEntry {
    uint8_t kind = kRawWidth;
    uint8_t bytes = 0;  // 0 not written, 1, 2 or 4
};

struct RawHeaderOptions {
    int32_t stretch = 1;    // deep samples shifted up to 16 bits
    int32_t byteOrder = 0;  // 0 little-endian, 1 big-endian
    std::array<RawHeaderEntry, 6> layout = DefaultRawLayout();

    static std::array<RawHeaderEntry, 6> DefaultRawLayout();
};

// The entries of a "traw" blob (MD5 of the text, then a JSON array); empty when the blob is 16
// bytes or shorter, its digest differs, or the text is not an array of objects with "e" and "b".
std::vector<RawHeaderEntry> LoadRawPresets(const std::vector<uint8_t>& blob);
std::vector<uint8_t> BuildRawPresetsBlob(const std::array<RawHeaderEntry, 6>& layout);

// Start-up: byte order and stretch as read, the layout from the blob when it holds exactly six
// entries, else the default layout.
RawHeaderOptions MakeRawHeaderOptions(int byteOrder, int stretch,
                                      const std::optional<std::vector<uint8_t>>& traw);
