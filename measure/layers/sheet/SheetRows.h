// SheetRows.h - the rows of a layer's sheet, one per object or group, and their cell texts.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "measure/layers/sheet/SheetColumns.h"

class CLayer;
class Mobj;
struct ObjectGroup;
struct SheetRowDef;

// The "ShowSubobj" setting: members of compound groups get rows of their own as well.
struct SheetSettings {
    bool showSubobjects = false;
};
SheetSettings& GetSheetSettings();

// One object or group row of a layer's sheet; exactly one of the two is set.
struct SheetRowItem {
    Mobj* object = nullptr;
    const ObjectGroup* group = nullptr;
};

// Texts, arrows and scale bars stand in the drawing but never in the sheet.
bool KindHasSheetRow(int32_t kind);

// The object and group rows of a layer in row order (definition rows not included).
std::vector<SheetRowItem> ListSheetRowItems(const CLayer& layer);
// The rows of the objects before drawing position `positions`.
std::vector<SheetRowItem> ListSheetRowItems(const CLayer& layer, size_t positions);
// Their number, counted without walking in order.
int32_t GetSheetRowCount(const CLayer& layer);
// The object of an object row; for a group row null and a copy of the group in `group`; for any
// other row null and an empty `group`.
Mobj* GetRowObject(const CLayer& layer, int32_t row, ObjectGroup& group);
// The row of the complete compound group holding the object at that drawing position, or -1.
int32_t GetGroupRowOfObject(const CLayer& layer, int32_t position);
bool IsCompoundMember(const CLayer& layer, const Mobj* object);
// The object's own row, or -1 when it has none.
int32_t GetObjectRow(const CLayer& layer, const Mobj* object);

// The row definitions that follow the object and group rows (statistic rows first).
std::vector<const SheetRowDef*> SheetRowDefinitions();
// Rows of the on-screen list: the object and group rows, then the definition rows when there is at
// least one object or group row.
int32_t GetListRowCount(const CLayer& layer);

enum class CellPurpose { Screen, Export };

// The text of an object's cell under a column key (not the row number).
std::string ObjectCellText(Mobj& object, const ColumnKey& key, CellPurpose purpose, bool hasImage);
// The text of a definition row's cell (not the label): a statistic, or a script row's value.
std::string DefinitionCellText(const CLayer& layer, const SheetRowDef& definition, const ColumnKey& key,
                               CellPurpose purpose);
// The text of any cell of the list's row `row` (object, group or definition row).
std::string SheetCellText(const CLayer& layer, int32_t row, const ColumnKey& key, CellPurpose purpose);
