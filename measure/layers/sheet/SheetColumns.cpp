// SheetColumns.cpp - the sheet's column table, its captions, presets and number formatting.
#include "measure/layers/sheet/SheetColumns.h"

#include <algorithm>
#include <cstdio>

#include "measure/objects/MeasureSettings.h"
#include "measure/settings/MeasureRecords.h"
#include "measure/settings/SettingsLists.h"
#include "platform/lingo/Lingo.h"

namespace {

// Builds and edits the column table that maps a display position to a width, a visibility flag, a
// caption and a key. The default table lists the built-in quantities first and then the shown user
// columns; a preset replaces the whole table, while hiding a column only clears its flag. Captions
// are copied in as finished text when a table is built, so a later change of language or of the
// user column list needs a new table. The key array below is indexed by quantity id and must stay
// in the order of QuantityId.
constexpr const char* kCaptionKeys[kQuantityCount] = {
    "ids_index",         "ids_name",   "ids_sheet2",    "ids_sheet3",    "ids_sheet4", "ids_sheet5",
    "ids_angle",         "ids_sheet7", "ids_sheet8",    "ids_sheet9",    "ids_width",  "ids_height",
    "ids_ecce",          "ids_avgang", "ids_avglength", "ids_starddev",  "ids_radius", "ids_hollowness",
    "ids_pdegree",       "ids_fratio", "ids_perimeter", "ids_ttllength", "ids_segts",  "ids_edges",
    "ids_meanintensity", "ids_ncr",    "ids_type",
};

}  // namespace

ColumnTable& GetColumnTable() {
    // Built on the first call, so the caption texts and the user column list have to be loaded
    // before then for the table to include them.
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
    // User columns follow the 27 built-in ones from position 27, which leaves room for 101 of them
    // in 128 positions; further ones are left out.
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
    std::snprintf(text, sizeof text, "%.*f", std::clamp(GetMeasureSettings().decimals, 0, 6), value);
    return text;
}

namespace {

// Returns null for an unknown guid or while no list exists. The pointer refers into the list, so
// use it at once and don't store it.
const UserColumnDef* FindUserColumn(const std::string& guid) {
    if (!UserColumnList) return nullptr;
    for (const UserColumnDef& column : *UserColumnList) {
        if (column.guid == guid) return &column;
    }
    return nullptr;
}

}  // namespace

bool ApplyColumnPreset(const ColumnPreset& preset, ColumnTable& table, int32_t width) {
    std::vector<ColumnPresetItem> items;
    for (const ColumnPresetItem& item : preset.columns) {
        if (item.mtype < 0 || (item.mtype >= kQuantityCount && item.mtype < kUserColumnQuantity)) continue;
        if (item.mtype >= kUserColumnQuantity && !FindUserColumn(item.guid)) continue;
        items.push_back(item);
    }
    // Compares each item with those before it: user columns by guid, built-in ones by quantity id.
    // Two user items with different guids are therefore no repeat even though both may carry id
    // 128.
    for (size_t i = 0; i < items.size(); ++i) {
        for (size_t j = 0; j < i; ++j) {
            const bool user = items[i].mtype >= kUserColumnQuantity;
            if (user == (items[j].mtype >= kUserColumnQuantity) &&
                (user ? items[i].guid == items[j].guid : items[i].mtype == items[j].mtype)) {
                return false;
            }
        }
    }
    if (items.size() < 2 || items[0].mtype != kQuantityIndex || items[1].mtype != kQuantityName) return false;
    // Without this step a user column created after the preset was saved would vanish from the
    // table and could not be shown again from it.
    if (UserColumnList) {
        for (const UserColumnDef& column : *UserColumnList) {
            const bool named = std::any_of(items.begin(), items.end(), [&](const ColumnPresetItem& item) {
                return item.mtype >= kUserColumnQuantity && item.guid == column.guid;
            });
            if (!named) items.push_back({kUserColumnQuantity, width, 0, column.guid});
        }
    }
    // The table is cleared only after the last refusal, which keeps it unchanged on false.
    // Positions past the items stay hidden with key 0.
    table = ColumnTable();
    for (size_t i = 0; i < items.size() && i < size_t(kSheetColumnCount); ++i) {
        const ColumnPresetItem& item = items[i];
        table.width[i] = item.width;
        table.visible[i] = item.visible;
        if (item.mtype < kUserColumnQuantity) {
            table.key[i] = ColumnKey::Quantity(item.mtype);
            table.caption[i] = lingo_string(kCaptionKeys[item.mtype]);
        } else if (const UserColumnDef* column = FindUserColumn(item.guid)) {
            table.key[i] = ColumnKey::User(column->guid);
            table.caption[i] = column->name;
        }
    }
    return true;
}

// Counts only shown positions: with 0, 1 and 3 shown, index 2 hides position 3. Width, caption and
// key stay in place.
bool HideShownColumn(ColumnTable& table, int shownIndex) {
    if (shownIndex < 0) return false;
    int shown = 0;
    for (int position = 0; position < kSheetColumnCount; ++position) {
        if (!table.IsShown(position)) continue;
        if (shown++ == shownIndex) {
            table.visible[position] = 0;
            return true;
        }
    }
    return false;
}
