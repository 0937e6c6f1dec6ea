// PersistenceControl.cpp - adding, updating and replacing the camera's preset records and storing the list.
#include "driver/device/persistence/PersistenceControl.h"

#include <cstring>

#include "driver/core/Log.h"

namespace {

// Duplicate checks compare the text before the first zero unit of a record's fixed name field, or
// the whole field if it has none; the view points into the record and lives no longer than it.
// Adding and updating both capture the current settings into a fresh record before touching the
// list. Every successful change ends by saving the whole list, and that result goes back to the
// caller.
std::u16string_view RecordName(const PresetRecord& r) {
    size_t n = 0;
    while (n < PersistenceControl::kNameUnits && r.name[n] != 0)
        ++n;
    return {r.name, n};
}

}  // namespace

int32_t PersistenceControl::Add(std::u16string_view name) {
    PresetRecord record;
    Preset& list = host_.Presets();
    // A name must fit the record's field with its terminator.
    const bool fits = !name.empty() && name.size() < kNameUnits;
    // Checked ahead of the name, so a failed capture is reported as kFailed even when the name is
    // bad as well.
    if (!host_.CaptureCurrent(record)) return kFailed;
    if (!fits) return kBadName;
    for (const PresetRecord& r : list.presets)
        if (RecordName(r) == name) return kDuplicate;
    std::memcpy(record.name, name.data(), name.size() * sizeof(char16_t));
    list.presets.push_back(record);
    list.currentName.assign(name);
    if (LogOn(LOGMASK_DEBUG)) LogPrintf("%s: %zu", "AddPreset", list.presets.size());
    return list.Save();
}

int32_t PersistenceControl::Update(uint32_t index) {
    Preset& list = host_.Presets();
    if (index >= list.presets.size()) return kFailed;
    PresetRecord record;
    host_.CaptureCurrent(record);
    // The old name is copied out before the next line overwrites the slot that holds it.
    std::memcpy(record.name, list.presets[index].name, sizeof record.name);
    list.presets[index] = record;
    return list.Save();
}

int32_t PersistenceControl::Replace(const PresetRecord* records, uint32_t count) {
    Preset& list = host_.Presets();
    list.presets.assign(records, records + count);
    return list.Save();
}
