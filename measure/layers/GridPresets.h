// The named grid presets of every view and the per-user ".grid" file that keeps them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct GridLine {
    uint32_t flags = 0;  // bit 0 vertical, bit 1 division record, bit 2 division spacing in metres
    int32_t value = 0;   // position, or spacing in image pixels
    double spacing = 0;  // division spacing in metres
};
static_assert(sizeof(GridLine) == 16);

struct GridPreset {
    std::u16string name;
    std::vector<GridLine> lines;
};

// The program-wide list, empty until start-up loads it.
std::vector<GridPreset>& GridPresetList();

// Codes of the file operations.
constexpr int kGridFileOk = 0;
constexpr int kGridFileCannotOpen = -2;
constexpr int kGridFileBad = -3;  // wrong signature, short or inconsistent content, digest mismatch

int WriteGridFile(const std::string& path, const std::vector<GridPreset>& presets);
// The current layout; the list is replaced only when the whole file is right.
int ReadGridFileV2(const std::string& path, std::vector<GridPreset>& presets);
// The earlier layout with 8-byte lines (no spacing in metres).
int ReadGridFileV1(const std::string& path, std::vector<GridPreset>& presets);
// The current layout, else (after emptying the list) the earlier one.
int LoadGridFile(const std::string& path, std::vector<GridPreset>& presets);
// Writes the program-wide list to the per-user file.
void SaveGridPresets();
