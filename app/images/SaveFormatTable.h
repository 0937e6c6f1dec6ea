// SaveFormatTable.h - the file formats offered for saving, each switched on or off in the profile.
#pragma once

#include <string>
#include <vector>

#include "app/images/ImageFormatList.h"

class Profile;

// One row of the save-format table (at most 128 rows).
struct SaveFormatEntry {
    std::string extension;
    std::string name;
    std::string description;
    bool enabled = true;
};

constexpr size_t kMaxSaveFormats = 128;

// The mode's own formats first (SER and FITS, or RAW), then the image writer's formats, each
// enabled by filefmt\<extension> (default on).
std::vector<SaveFormatEntry> BuildSaveFormatTable(const Profile& profile, bool astronomy,
                                                  const std::vector<ImageFormatInfo>& writerFormats);
void WriteSaveFormatTable(Profile& profile, const std::vector<SaveFormatEntry>& table);

// Whether the table's entry of this extension (without dot, any letter case) is enabled; false for
// an extension the table does not hold.
bool IsFileFormatEnabled(const std::vector<SaveFormatEntry>& table, const std::string& extension);
