#pragma once

#include <vector>

#include "driver/device/PresetRecord.h"

class CfgStore;

// The camera's named parameter presets.
class Preset {
  public:
    static constexpr size_t kNameLength = 64;  // including the terminator

    CfgStore* cfg = nullptr;
    // The model's display name, with "@WBRGB" appended when white balance is kept as RGB gains.
    char16_t name[kNameLength] = {};
    std::vector<PresetRecord> presets;
};
