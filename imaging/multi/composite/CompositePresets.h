// CompositePresets.h - colour composite presets and their stored byte form (profile value and .ccp).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/picfile/Codec.h"

struct CompositePresetChannel {
    int32_t colour = 0;
    int32_t brightness = 0, contrast = 0, gamma = 0;
    int32_t offsetX = 0, offsetY = 0;
    int32_t background = 0;
    int32_t autoExposure = 0, exposureTime = 0, gain = 0;
    std::string dyeName;  // UTF-8
    bool operator==(const CompositePresetChannel&) const = default;
};

struct CompositePreset {
    std::string name;  // UTF-8, at most kLongestPresetName characters
    int32_t brightness = 0, contrast = 0, gamma = 0, offsetX = 0, offsetY = 0;
    std::vector<CompositePresetChannel> channels;
    bool operator==(const CompositePreset&) const = default;
};

constexpr size_t kMostPresets = 32;
constexpr size_t kLongestPresetName = 63;
// Levels are read into the range the dialog's sliders give, 0 to 100; shifts into plus or minus the
// longest side a picture may have: a channel shifted further has left the composite anyway.
constexpr int32_t kPresetLevelTop = 100;
constexpr int32_t kPresetMostShift = int32_t(kMaxSide);

// The version-3 byte form: signature, MD5 digest of what follows offset 32, count, presets.
std::vector<uint8_t> SerializeCompositePresets(const std::vector<CompositePreset>& presets);
// Reads versions 1 to 3. Empty for an unknown signature, a wrong digest, fewer than 36 bytes or a
// count the bytes cannot hold; every count and length is checked against the bytes left before
// anything is allocated. A list that ends early keeps what was read; more than 32 presets keep the
// first 32; names are cut to 63 characters; levels and shifts outside their ranges are clamped into
// them.
std::vector<CompositePreset> ParseCompositePresets(const uint8_t* bytes, size_t size);
