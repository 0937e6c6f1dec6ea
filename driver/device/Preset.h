// The camera's named parameter presets and their place in the settings store.
#pragma once

#include <string>
#include <vector>

#include "driver/device/PresetRecord.h"

class CfgStore;

// The camera's named parameter presets.
class Preset {
  public:
    static constexpr size_t kNameLength = 64;  // including the terminator

    // Fills the list from the store's blob: 0, -1 nothing stored, -5 bad blob, or the name check's
    // -6, -7, -8. On failure the list is left as it was.
    int Load();
    // Writes the list to the store as one blob (an empty list as an empty value); 0, or -1.
    int Save();
    // The store key of the blob: "pgt", or "pgt@WBRGB" while white balance is kept as RGB gains.
    const char* BlobKey() const;

    CfgStore* cfg = nullptr;
    // The model's display name, with "@WBRGB" appended when white balance is kept as RGB gains.
    char16_t name[kNameLength] = {};
    std::vector<PresetRecord> presets;
    std::u16string currentName;  // of the preset last added or loaded
};
