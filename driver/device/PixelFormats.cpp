// PixelFormats.cpp - bytes per pixel of the format codes and the formats a model's flags announce.
#include "driver/device/PixelFormats.h"

namespace {

constexpr uint8_t kBytes[kPixelFormatCount] = {1, 2, 2, 2, 2, 2, 2, 3, 3, 1, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2};

// Model flag bit and the format code it announces, in the order the model table lists them.
struct FlagFormat {
    uint8_t bit;
    uint8_t code;
};
constexpr FlagFormat kFlagFormats[] = {{31, 0},  {12, 1}, {55, 13}, {13, 2},  {53, 12},
                                       {57, 19}, {14, 3}, {15, 4},  {27, 5},  {28, 6},
                                       {29, 7},  {30, 8}, {32, 9},  {33, 10}, {34, 11}};

}  // namespace

uint8_t PixelFormatBytes(uint8_t code) {
    return code < kPixelFormatCount ? kBytes[code] : 2;
}

bool IsHdrFormat(uint8_t code) {
    return code >= 14 && code <= 18;
}

bool IsYuvFormat(uint8_t code) {
    return code == 5 || code == 6 || code == 7 || code == 11;
}

uint8_t SupportedFormatsFromFlags(uint64_t modelFlags, uint8_t supported[kPixelFormatCount]) {
    uint8_t count = 0;
    for (const FlagFormat& entry : kFlagFormats) {
        if (!(modelFlags & (uint64_t{1} << entry.bit))) continue;
        supported[entry.code] = 1;
        ++count;
    }
    return count;
}
