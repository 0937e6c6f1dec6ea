// PersistenceControl.cpp - adding, updating and replacing the camera's preset records and storing the list.
#include "driver/device/persistence/PersistenceControl.h"

#include <cstring>

#include "driver/core/Log.h"
#include "driver/device/PlBase.h"

namespace {

std::u16string_view RecordName(const PresetRecord& r) {
    size_t n = 0;
    while (n < PersistenceControl::kNameUnits && r.name[n] != 0)
        ++n;
    return {r.name, n};
}

}  // namespace

int32_t PersistenceControl::Add(std::u16string_view name) {
    if (!layer_.HasPipeline()) return kFailed;
    // A name must fit the record's field with its terminator.
    if (name.empty() || name.size() >= kNameUnits) return kBadName;
    for (const PresetRecord& r : layer_.presets)
        if (RecordName(r) == name) return kDuplicate;
    PresetRecord record;
    layer_.CapturePreset(record);
    std::memcpy(record.name, name.data(), name.size() * sizeof(char16_t));
    layer_.presets.push_back(record);
    layer_.currentName.assign(name);
    if (LogOn(LOGMASK_DEBUG)) LogPrintf("%s: %zu", "AddPreset", layer_.presets.size());
    return layer_.Save();
}

int32_t PersistenceControl::Update(uint32_t index) {
    if (index >= layer_.presets.size()) return kFailed;
    PresetRecord record;
    layer_.CapturePreset(record);
    std::memcpy(record.name, layer_.presets[index].name, sizeof record.name);
    layer_.presets[index] = record;
    return layer_.Save();
}

int32_t PersistenceControl::Replace(const PresetRecord* records, uint32_t count) {
    layer_.presets.assign(records, records + count);
    return layer_.Save();
}
