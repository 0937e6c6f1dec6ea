// ModelTable.h - the driver's static table of model records and their device-class factories.
#pragma once

#include <array>
#include <cstdint>

#include "driver/core/ModelInfo.h"

class ICam;
class CfgStore;

// Creates the handle object of a model's device class: (device path, settings store, model record).
using ModelFactory = ICam* (*)(const char16_t* devicePath, CfgStore* store, const ModelInfo* model);

struct ModelEntry {
    ModelFactory factory;
    ModelInfo info;
};

inline constexpr uint16_t kVendorFamily = 0x0547;
inline constexpr uint16_t kVendorBootloader = 0x04B4;
inline constexpr uint16_t kProductBootloader = 0x00E1;

// The driver's static table of model records. The built-in rows are registered when the
// table is first used; tests register their own rows through the same call. Registration
// is meant for start-up (single-threaded); lookups are lock-free afterwards.
class ModelTable {
  public:
    static constexpr int kCapacity = 2048;

    static ModelTable& Instance();

    // Copies `row` into the first free record, sets its factory (null: the one attached to its code, if
    // any) and derives the computed fields. Returns the stored record, or null when the row has no name
    // or the table is full.
    const ModelInfo* Register(const ModelInfo& row, ModelFactory factory);

    // First record whose product ids contain `pid`, for a device of the family vendor
    // (or an unknown vendor 0) or the boot loader; null when nothing matches.
    const ModelEntry* Find(uint16_t vid, uint16_t pid) const;

    // Attaches the device layer's factory to every record of a model code, and to rows of that code
    // registered later without one.
    void SetFactory(const char* code, ModelFactory factory);

    // Pointer array handed out by the model queries: slot i points at record i, free slots are null.
    const ModelInfo* const* Infos() const { return infos_.data(); }

  private:
    ModelTable();

    std::array<ModelEntry, kCapacity> entries_{};
    std::array<const ModelInfo*, kCapacity> infos_{};
    struct CodeFactory {
        const char* code;
        ModelFactory factory;
    };
    static constexpr int kCodeCapacity = 32;
    std::array<CodeFactory, kCodeCapacity> codeFactories_{};
};

// Fills the fields the table derives from a row's flags and resolutions.
void DeriveModel(ModelInfo& info);
