// CountPagePresets.h - the presets of the colour-cube, Otsu and histogram method pages and of the
// counting options, and their sealed JSON blobs.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "count/CountCategory.h"

// The profile value of the method pages' presets, in each page's own section.
constexpr const char* kPagePresetValue = "preset1";

// One colour-cube preset: its own name, the category's name, the bits per pixel of the image it was
// made on, the category colour, options and colour table.
struct CountColorCubeSave {
    std::u16string name;
    std::u16string category;
    int32_t bits = 24;
    uint32_t color = 0;
    CountOptions extra;
    std::vector<ColorRangeEntry> vec;
};

// One Otsu or watershed preset: it fits every method of the page and every image.
struct CountOtsuSave {
    std::u16string name;
    std::u16string category;
    uint32_t color = 0;
    CountOptions extra;
};

// One histogram preset: the bounds by channel index (blue or hue first).
struct CountHistogramSave {
    std::u16string name;
    std::u16string category;
    int32_t bits = 24;
    uint32_t color = 0;
    std::array<uint16_t, 3> low{};
    std::array<uint16_t, 3> high{};
    CountOptions extra;
};

// One counting options preset: the category colour and options.
struct CountOptionsSave {
    std::u16string name;
    uint32_t color = 0;
    CountOptions extra;
};

// Each reader gives an empty list on any fault: digest, syntax, a missing key, a value of the wrong
// kind or range; at most kMostCountPresets are kept. Keys the record has no use for are passed over.
std::string WriteColorCubePresetBlob(const std::vector<CountColorCubeSave>& presets);
std::vector<CountColorCubeSave> ReadColorCubePresetBlob(std::string_view blob);
std::string WriteOtsuPresetBlob(const std::vector<CountOtsuSave>& presets);
std::vector<CountOtsuSave> ReadOtsuPresetBlob(std::string_view blob);
std::string WriteHistogramPresetBlob(const std::vector<CountHistogramSave>& presets);
std::vector<CountHistogramSave> ReadHistogramPresetBlob(std::string_view blob);
std::string WriteCountOptionsPresetBlob(const std::vector<CountOptionsSave>& presets);
std::vector<CountOptionsSave> ReadCountOptionsPresetBlob(std::string_view blob);
