// RoiPresets.h - named regions of interest of a driver camera: their blob, registry values and ".roi" files.
#pragma once

// A driver camera's ROI presets belong to one camera model, one preview resolution and one binning. The
// same blob (signature, model name, resolution index, JSON list) is a profile value of section "Roi" and
// the content of a ".roi" file.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/framehub/CaptureEngineInit.h"

class ICam;
class SettingsStore;

struct RoiPreset {
    int32_t left = 0, top = 0, right = 0, bottom = 0;
    bool def = false;
    std::u16string name;
    bool operator==(const RoiPreset&) const = default;
};
using RoiPresetList = std::vector<RoiPreset>;

// What a list of presets is made for: the model's display name, the preview resolution index with its
// size, and the binning.
struct RoiPresetScope {
    std::u16string model;
    uint32_t resolution = 0;
    int32_t width = 0, height = 0;
    int32_t binX = 1, binY = 1;
};

std::vector<uint8_t> BuildRoiPresetBlob(const RoiPresetList& list, const std::u16string& model,
                                        uint32_t resolution);
// 0, or -5 (not a preset blob, bad JSON), -6 (another model), -8 (another resolution). On success the
// presets that fit the scope replace `out`; on failure `out` is left as it was.
int ParseRoiPresetBlob(const std::vector<uint8_t>& blob, const RoiPresetScope& scope, RoiPresetList& out);
// Whether the rectangle fits a resolution of width x height at binning binX x binY (all zero is valid).
bool IsRoiPresetValid(int32_t width, int32_t height, int32_t binX, int32_t binY, const RoiPreset& preset);

// The profile value name of a scope: the model followed by the resolution index and, unless 1 x 1,
// the binning.
std::string RoiPresetValueName(const RoiPresetScope& scope);
// The presets stored for a scope; an absent or unreadable value gives an empty list.
RoiPresetList ReadRoiPresets(const SettingsStore& store, const RoiPresetScope& scope);
void WriteRoiPresets(SettingsStore& store, const RoiPresetScope& scope, const RoiPresetList& list);

// The scope of a driver camera now: its model, current preview index and binning; false when the camera
// does not tell its resolution.
bool CurrentRoiPresetScope(ICam* camera, RoiPresetScope* scope);

// The default presets of a driver camera, each the rectangle of the first preset marked as default (all
// zero without one): one entry per preview resolution, or, for a camera that bins in hardware, binning
// choices x resolutions entries of which the first ones hold, by binning choice, the defaults of resolution
// 0. Empty for a camera that does not tell its model.
std::vector<CaptureRoiPreset> ReadAllRoiPresets(const SettingsStore& store, ICam* camera);

// The Load menu's text of a preset: the name with "&" doubled, its size and "*" for the default.
std::string RoiPresetMenuText(const RoiPreset& preset, const std::string& times);
