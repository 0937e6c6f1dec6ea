// SaveFormatTable.cpp - the save-format table from the mode's and image writer's formats and the profile.
#include "app/images/SaveFormatTable.h"

#include <strings.h>

#include "app/Profile.h"

// Builds the list of save formats with their on/off state, writes that state back to the profile
// and answers whether an extension is enabled. The extension is the key throughout, both in the
// profile and in the lookup.
std::vector<SaveFormatEntry> BuildSaveFormatTable(const Profile& profile, bool astronomy,
                                                  const std::vector<ImageFormatInfo>& writerFormats) {
    std::vector<SaveFormatEntry> table;
    auto add = [&](const std::string& ext, const std::string& name, const std::string& description) {
        // Entries beyond the limit are dropped silently; the mode's own formats are added first,
        // so the writer's are the ones to go.
        if (ext.empty() || table.size() >= kMaxSaveFormats) return;
        // A format the profile does not mention yet counts as enabled.
        table.push_back({ext, name, description, profile.GetBool("filefmt", ext, true)});
    };
    if (astronomy) {
        add("ser", "SER", "SER");
        add("fits", "FITS", "FITS");
        add("fit", "FITS", "FITS");
    } else {
        add("raw", "RAW", "RAW");
    }
    for (const auto& format : writerFormats)
        add(format.extension, format.name, format.description);
    return table;
}

void WriteSaveFormatTable(Profile& profile, const std::vector<SaveFormatEntry>& table) {
    for (const auto& entry : table)
        profile.WriteInt("filefmt", entry.extension, entry.enabled ? 1 : 0);
}

// Ignores case but expects no dot: "FITS" finds "fits", ".fits" does not. An unknown extension
// counts as disabled.
bool IsFileFormatEnabled(const std::vector<SaveFormatEntry>& table, const std::string& extension) {
    for (const auto& entry : table)
        if (strcasecmp(entry.extension.c_str(), extension.c_str()) == 0) return entry.enabled;
    return false;
}
