// MeasureTableBundle.h - the ".jmt" file that carries the sheet's whole set-up to another installation.
#pragma once

#include <string>

#include "measure/layers/sheet/SheetColumns.h"

// Writes the user measurement types, user columns, rows, Lua definitions and column presets as their
// file images, with the widths, visible flags and order of `table`. False when the file could not be
// written (an existing file is then left as it was).
bool ExportMeasureTable(const ColumnTable& table, const std::string& path);

enum class MeasureTableImport {
    kDone,
    kUnreadable,  // missing, too short or too large
    kNotABundle,  // wrong signature, not the expected JSON, or not 128 entries per column array
};

// Reads a bundle; only a complete one replaces the five lists (saving their files) and, when its
// layout is accepted, the sheet's column table. Anything else changes nothing.
MeasureTableImport ImportMeasureTable(const std::string& path);
