// SheetRowTable.h - exported sheet rows: a text cell per column and the joined segment lengths.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "measure/layers/sheet/SheetColumns.h"

class CLayer;
class LayerSet;
class Mobj;

// One exported sheet row: a cell per column position (at most 127 characters each) and the
// segment lengths of polygons and multi-segment objects joined by ";" (at most 1023 characters).
struct SheetRow {
    static constexpr size_t kCellLength = 127;
    static constexpr size_t kSegmentLength = 1023;

    std::array<std::u16string, kSheetColumnCount> cells;
    std::u16string segments;
};

// Rows built for the exports, with whether the layer set that filled them is calibrated.
struct SheetRowTable {
    std::vector<SheetRow> rows;
    int32_t calibrated = 0;
};

// The exported row of one object (`row` is its 0-based row index).
SheetRow BuildObjectRow(Mobj& object, int32_t row);
// Appends the layer's object, group and definition rows in export form.
void BuildSheetRows(const CLayer& layer, SheetRowTable& table);
// Appends the rows of every layer of the set in layer order and sets the calibrated flag.
void BuildAllSheetRows(const LayerSet& set, SheetRowTable& table);

// A copy of the column table in which every shown column but position 0 that is empty in every
// given row is hidden.
ColumnTable HideEmptyColumns(const std::vector<SheetRow>& rows);
ColumnTable HideEmptyColumnsOfTables(const std::vector<const SheetRowTable*>& tables);
