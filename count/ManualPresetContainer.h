// ManualPresetContainer.h - the binary container of the manual counting presets: signature, digest
// and length-prefixed records of presets and their categories.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// One category of a manual counting preset; marks are never stored.
struct CountManualSaveV2 {
    std::u16string name;
    uint32_t colour = 0;  // 0x00BBGGRR
    uint8_t size = 0;     // marker size level, 1 to 7
    uint8_t shape = 0;    // 0 square, 1 circle, 2 to 5 triangles, 6 diamond

    bool operator==(const CountManualSaveV2&) const = default;
};

struct CountManualPreset {
    std::u16string name;
    std::vector<CountManualSaveV2> categories;

    bool operator==(const CountManualPreset&) const = default;
};

// Signature, digest and count take this many bytes; an empty list is just these.
constexpr size_t kManualContainerHead = 36;
// The signature and the digest alone.
constexpr size_t kManualContainerSeal = 32;
// The marker size of categories from a version-1 container, which kept none.
constexpr uint8_t kVersion1MarkerSize = 3;

// Always the current version.
std::string WritePresetContainer(const std::vector<CountManualPreset>& presets);
// Empty when the signature or the digest is wrong, the input too short, or a count promises more
// records than the bytes left can hold. A name or field cut off by the end stops the reading: what
// was read so far is kept, the rest of the promised records stay empty. At most kMostCountPresets.
std::vector<CountManualPreset> ReadPresetContainer(std::string_view bytes);
