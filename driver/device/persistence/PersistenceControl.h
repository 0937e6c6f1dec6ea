// PersistenceControl.h - the camera's persistence part for its named parameter presets: adding, updating
// and replacing records of the list kept in the settings store.
#pragma once

#include <cstdint>
#include <string_view>

#include "driver/device/Preset.h"
#include "driver/device/PresetRecord.h"

// What the persistence part needs of the parameter layer: the record of its current settings and the
// preset list with its place in the settings store.
class PersistenceHost {
  public:
    // Fills `record` with the current settings; false without a pipeline, which holds most of them.
    virtual bool CaptureCurrent(PresetRecord& record) = 0;
    virtual Preset& Presets() = 0;

  protected:
    ~PersistenceHost() = default;
};

// Owned by the parameter layer and the one writer of its preset list (`Preset::presets`) and of the current
// preset's name. Each change records the current settings where it needs them and writes the list back to
// the settings store; the results are those of the store's write (0, or -1) or the codes below.
class PersistenceControl {
  public:
    static constexpr int32_t kFailed = -1;
    static constexpr int32_t kBadName = -2;
    static constexpr int32_t kDuplicate = -3;
    // A record's name field, terminator included.
    static constexpr size_t kNameUnits = sizeof(PresetRecord::name) / sizeof(char16_t);

    explicit PersistenceControl(PersistenceHost& host) : host_(host) {}
    PersistenceControl(const PersistenceControl&) = delete;
    PersistenceControl& operator=(const PersistenceControl&) = delete;

    // A new record of the current settings named `name`, which becomes the current preset: kFailed
    // without a pipeline, kBadName for an empty name or one that does not fit, kDuplicate for a name in use.
    int32_t Add(std::u16string_view name);
    // Record `index` replaced by the current settings under its own name; kFailed past the end.
    int32_t Update(uint32_t index);
    // The whole list replaced by `count` records.
    int32_t Replace(const PresetRecord* records, uint32_t count);

  private:
    PersistenceHost& host_;
};
