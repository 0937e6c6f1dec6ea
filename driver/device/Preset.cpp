// Loading and saving the preset list as a blob in the camera's settings store.
#include "driver/device/Preset.h"

#include "driver/core/CfgStore.h"
#include "driver/core/Log.h"
#include "driver/device/PresetBlob.h"

const char* Preset::BlobKey() const {
    return cfg && cfg->tempTint ? "pgt" : "pgt@WBRGB";
}

int Preset::Load() {
    if (!cfg) return -1;
    const std::vector<uint8_t> blob = cfg->GetHex(BlobKey());
    if (blob.empty()) return -1;
    const int result = ReadPresetBlob(blob.data(), blob.size(), name, presets);
    if (LogOn(LOGMASK_DEBUG)) LogPrintf("%s: %zu, %d", "PresetLoad", presets.size(), result);
    return result;
}

int Preset::Save() {
    if (!cfg) return -1;
    if (presets.empty()) {
        cfg->PutHex(BlobKey(), nullptr, 0);
        return 0;
    }
    const std::vector<uint8_t> blob = PresetFile::Write(presets, name);
    if (blob.empty()) return -1;
    cfg->PutHex(BlobKey(), blob.data(), blob.size());
    return 0;
}
