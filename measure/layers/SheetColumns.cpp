/*
 * Builds the table that describes the measurement sheet's columns and formats the numbers shown in
 * it. Built-in quantities come first, each at the position equal to its id, and shown user columns
 * follow. One shared table is created on first use from the user columns known at that moment.
 */
#include "measure/layers/SheetColumns.h"

#include <algorithm>
#include <cstdio>

#include "measure/objects/MeasureSettings.h"
#include "measure/settings/SettingsLists.h"
#include "platform/lingo/Lingo.h"

namespace {

// Indexed by quantity id, so the order must match the ids; a misplaced entry would put the wrong
// caption on a column.
constexpr const char* kCaptionKeys[kQuantityCount] = {
    "ids_index",         "ids_name",   "ids_sheet2",    "ids_sheet3",    "ids_sheet4", "ids_sheet5",
    "ids_angle",         "ids_sheet7", "ids_sheet8",    "ids_sheet9",    "ids_width",  "ids_height",
    "ids_ecce",          "ids_avgang", "ids_avglength", "ids_starddev",  "ids_radius", "ids_hollowness",
    "ids_pdegree",       "ids_fratio", "ids_perimeter", "ids_ttllength", "ids_segts",  "ids_edges",
    "ids_meanintensity", "ids_ncr",    "ids_type",
};

}  // namespace

// Callers share this one table and can change it through the reference.
ColumnTable& GetColumnTable() {
    static ColumnTable table = DefaultColumnTable(96);
    return table;
}

const char* QuantityCaptionKey(int32_t id) {
    return id >= 0 && id < kQuantityCount ? kCaptionKeys[id] : nullptr;
}

ColumnTable DefaultColumnTable(int dpi) {
    ColumnTable table;
    const int32_t width = 96 * dpi / 96;
    for (int32_t id = 0; id < kQuantityCount; ++id) {
        table.width[id] = width;
        table.visible[id] = id <= kQuantityEccentricity ? 1 : 0;
        table.caption[id] = lingo_string(kCaptionKeys[id]);
        table.key[id] = ColumnKey::Quantity(id);
    }
    // Hidden user columns take no position, and those that no longer fit are left out.
    int position = kQuantityCount;
    if (UserColumnList) {
        for (const UserColumnDef& column : *UserColumnList) {
            if (!column.shown || position >= kSheetColumnCount) continue;
            table.width[position] = width;
            table.visible[position] = 1;
            table.caption[position] = column.name;
            table.key[position] = ColumnKey::User(column.guid);
            ++position;
        }
    }
    return table;
}

std::string FormatSheetNumber(double value) {
    char text[64];
    // Decimals are held to 0 to 6, so a setting of 9 prints six.
    std::snprintf(text, sizeof text, "%.*f", std::clamp(GetMeasureSettings().decimals, 0, 6), value);
    return text;
}
