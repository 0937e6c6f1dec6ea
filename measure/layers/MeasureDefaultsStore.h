// MeasureDefaultsStore.h - the measurement defaults kept in the per-user "layerdll" key.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "measure/layers/sheet/SheetColumns.h"

namespace registry {
class RegKey;
}

// Opens or creates HKEY_CURRENT_USER\SOFTWARE\<company>\<application>\layerdll and keeps it for the
// program's life; false (no key) when the store cannot be written. Null before or after a failure.
bool OpenLayerdllKey(const std::string& company, const std::string& application);
registry::RegKey* LayerdllKey();
void CloseLayerdllKey();

// Start-up of the measurement settings: built-in defaults, then (when the key opens) the stored
// values, the per-user lists and the sheet's column layout. Microscope mode only.
void InitMeasureSettings(const std::string& company, const std::string& application);
// The built-in values of every style, label and column default.
void SetBuiltinMeasureDefaults();
// Reads every stored style and global value into memory; absent or malformed values keep the defaults.
void LoadMeasureDefaults();
// Writes the in-memory defaults at exit; nothing without a key.
void SaveMeasureDefaults();
// A flag that its editor stores at once ("HideMoving", "ShowSubobj", "StaCount" ...), as 0 or 1.
void WriteLayerdllFlag(const char* name, bool on);

using ColumnLayoutBlock = std::array<int32_t, kSheetColumnCount>;
// Reads the three stored column blocks (older, shorter blocks included) and applies them to `table`.
bool LoadColumnLayout(ColumnTable& table);
// Validates a layout and writes it into `table`; on false the table may be partly changed.
bool ApplyColumnLayout(ColumnTable& table, const ColumnLayoutBlock& order, const ColumnLayoutBlock& width,
                       const ColumnLayoutBlock& visible);
// Captions of the application's column table and the shown flags of the user columns.
void ResolveColumnCaptions();
// The "MeasureListOrder" entry of a position: a quantity id, or bit 31 with the user column's list
// position; 0 for an empty position or a user column that no longer exists.
uint32_t ColumnOrderEntry(const ColumnTable& table, int position);

// Automatic name prefixes, slots 1..28 ("NamePrefix%u"); slot 0 is empty.
constexpr int kAutoNameSlotCount = 29;
std::u16string GetAutoNamePrefix(int slot);
std::u16string DefaultAutoNamePrefix(int slot);
// False when the text equals the current prefix; a prefix equal to the default removes the stored value.
bool SaveAutoNamePrefix(int slot, const std::u16string& text);
// The prefix slot of a measurement type (0 for types without automatic names).
int AutoNameSlot(int measureType);

// The largest r with r × r not above `value` (0 and 1 as they are): the freehand minimum length of a
// stored spacing.
uint32_t IntegerSquareRoot(uint32_t value);
