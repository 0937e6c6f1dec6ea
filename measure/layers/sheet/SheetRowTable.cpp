// SheetRowTable.cpp - a layer's sheet rows as exported text cells and segment lengths.
#include "measure/layers/sheet/SheetRowTable.h"

#include <cfloat>

#include "measure/layers/Layer.h"
#include "measure/layers/LayerSet.h"
#include "measure/layers/LengthUnits.h"
#include "measure/layers/sheet/SheetRows.h"
#include "measure/layers/sheet/SheetScripts.h"
#include "measure/objects/Mobj.h"
#include "measure/settings/MeasureRecords.h"
#include "platform/lingo/Utf.h"

namespace {

// Builds the text rows used for exports, from the same row order and cell rules as the on-screen
// sheet but with the export purpose. BuildAllSheetRows runs BuildSheetRows for each layer, which
// appends object and group rows in sheet order and then the definition rows. Cells are indexed by
// position in the column table, not by visible column, so hidden positions leave gaps. The
// HideEmptyColumns functions then work on finished rows and return an altered copy of the column
// table, leaving the shared one untouched.
std::u16string CellText(const std::string& text) {
    std::u16string cell = Utf8ToUtf16(text);
    if (cell.size() > SheetRow::kCellLength) cell.resize(SheetRow::kCellLength);
    return cell;
}

// Needs no length test, because substr from 0 returns a shorter text whole.
std::u16string CellText(const std::u16string& text) {
    return text.substr(0, SheetRow::kCellLength);
}

// Rows of other kinds keep an empty segments text.
bool HasSegmentText(int32_t kind) {
    return kind == 6 || kind == 17 || kind == 19;
}

// Stops at the first length the object cannot give, keeping those already joined.
void AppendSegments(const Mobj& object, std::u16string& segments) {
    const uint32_t count = object.GetSegmentLengthCount();
    for (uint32_t i = 0; i < count; ++i) {
        double length = 0;
        if (!object.GetSegmentLength(int(i), length)) break;
        const std::u16string value = Utf8ToUtf16(FormatSheetNumber(length));
        // A value that would overflow the text is skipped; a later shorter one may still fit.
        if (segments.size() + value.size() + 1 > SheetRow::kSegmentLength) continue;
        // The size test above reserves one character for this separator, even for the first value.
        // With 1018 characters present, a 4-character value makes 1023 and fits, while a
        // 5-character one makes 1024 and is skipped.
        if (!segments.empty()) segments += u';';
        segments += value;
    }
}

// Sets flags and never clears them, so repeated calls with the same array gather the use over
// several tables.
void ColumnsInUse(const std::vector<SheetRow>& rows, std::array<bool, kSheetColumnCount>& used) {
    const ColumnTable& table = GetColumnTable();
    for (const SheetRow& row : rows) {
        for (int position = 0; position < kSheetColumnCount; ++position) {
            if (table.IsShown(position) && !row.cells[position].empty()) used[position] = true;
        }
    }
}

ColumnTable HideUnused(const std::array<bool, kSheetColumnCount>& used) {
    ColumnTable copy = GetColumnTable();
    // Starts at 1 so that the first position keeps its visibility even when it was not marked as
    // used.
    for (int position = 1; position < kSheetColumnCount; ++position) {
        if (!used[position]) copy.visible[position] = 0;
    }
    return copy;
}

}  // namespace

SheetRow BuildObjectRow(Mobj& object, int32_t row) {
    const ColumnTable& table = GetColumnTable();
    const bool hasImage = object.layer && object.layer->HasImage();
    SheetRow out;
    for (int position = 0; position < kSheetColumnCount; ++position) {
        if (!table.visible[position]) continue;
        const ColumnKey& key = table.key[position];
        // A zero key stands for the row number, which is written at position 0 alone; elsewhere
        // the cell stays empty.
        if (key.IsZero()) {
            if (position == 0) out.cells[0] = Utf8ToUtf16(std::to_string(row + 1));
            continue;
        }
        out.cells[position] = CellText(ObjectCellText(object, key, CellPurpose::Export, hasImage));
    }
    if (HasSegmentText(object.GetKind())) AppendSegments(object, out.segments);
    return out;
}

// Numbers rows from 1 within the layer, so with several layers in one table the numbering starts
// again at each.
void BuildSheetRows(const CLayer& layer, SheetRowTable& table) {
    const ColumnTable& columns = GetColumnTable();
    const std::vector<SheetRowItem> items = ListSheetRowItems(layer);
    int32_t number = 0;
    for (const SheetRowItem& item : items) {
        if (item.object) {
            // BuildObjectRow adds 1 itself, hence the post-increment here and the pre-increment
            // for groups. Object, group, object gives 0 passed on and shown as 1, then 2, then 2
            // passed on and shown as 3.
            table.rows.push_back(BuildObjectRow(*item.object, number++));
            continue;
        }
        SheetRow row;
        row.cells[0] = Utf8ToUtf16(std::to_string(++number));
        for (int position = 1; position < kSheetColumnCount; ++position) {
            const ColumnKey& key = columns.key[position];
            if (!columns.visible[position] || key.IsZero()) continue;
            std::u16string name;
            std::string text;
            if (key == ColumnKey::Quantity(kQuantityName)) {
                if (item.group->GetDisplayName(name, layer.groups)) row.cells[position] = CellText(name);
            } else if (FormatLuaColumn(*item.group, key, text, false)) {
                row.cells[position] = CellText(text);
            }
        }
        table.rows.push_back(std::move(row));
    }
    // A layer without object or group rows gets no definition rows either, the same rule as in
    // GetListRowCount.
    if (items.empty()) return;
    const int32_t objectRows = int32_t(items.size());
    const std::vector<const SheetRowDef*> definitions = SheetRowDefinitions();
    for (size_t index = 0; index < definitions.size(); ++index) {
        SheetRow row;
        row.cells[0] = Utf8ToUtf16(std::to_string(objectRows + int32_t(index) + 1));
        row.cells[1] = CellText(definitions[index]->name);
        for (int position = 1; position < kSheetColumnCount; ++position) {
            const ColumnKey& key = columns.key[position];
            if (!columns.visible[position] || key.IsZero() || key == ColumnKey::Quantity(kQuantityName))
                continue;
            // SheetCellText expects the row index of the whole sheet. With 3 items, definition 1
            // is asked for as row 4, and its number cell reads 5.
            row.cells[position] =
                CellText(SheetCellText(layer, objectRows + int32_t(index), key, CellPurpose::Export));
        }
        table.rows.push_back(std::move(row));
    }
}

void BuildAllSheetRows(const LayerSet& set, SheetRowTable& table) {
    for (const auto& layer : set.Layers())
        BuildSheetRows(*layer, table);
    // A resolution of zero, or one no larger than DBL_EPSILON, counts as uncalibrated, as does a
    // length unit without a positive scale.
    table.calibrated = set.calibration.resolution > DBL_EPSILON && CurrentLengthUnitEntry().scale > 0 ? 1 : 0;
}

// With no rows at all, no position is marked and everything after position 0 is hidden.
ColumnTable HideEmptyColumns(const std::vector<SheetRow>& rows) {
    std::array<bool, kSheetColumnCount> used{};
    ColumnsInUse(rows, used);
    return HideUnused(used);
}

ColumnTable HideEmptyColumnsOfTables(const std::vector<const SheetRowTable*>& tables) {
    // One array serves all tables, so a column filled in any of them stays visible in the common
    // result. The table pointers must not be null.
    std::array<bool, kSheetColumnCount> used{};
    for (const SheetRowTable* table : tables)
        ColumnsInUse(table->rows, used);
    return HideUnused(used);
}
