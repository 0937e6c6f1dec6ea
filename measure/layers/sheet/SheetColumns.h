// SheetColumns.h - the quantities and user columns the measurement sheet shows, and its column table.
#pragma once

#include <array>
#include <cstdint>
#include <string>

// The built-in quantities a sheet column can show.
enum QuantityId : int32_t {
    kQuantityIndex = 0,
    kQuantityName = 1,
    kQuantityCenter = 2,
    kQuantityDiameter = 3,
    kQuantityArea = 4,
    kQuantityLength = 5,
    kQuantityAngle = 6,
    kQuantityEndPoint1 = 7,
    kQuantityEndPoint2 = 8,
    kQuantityDistance = 9,
    kQuantityWidth = 10,
    kQuantityHeight = 11,
    kQuantityEccentricity = 12,
    kQuantityMeanSegmentAngle = 13,
    kQuantityMeanSegmentLength = 14,
    kQuantitySegmentStdDev = 15,
    kQuantityRadius = 16,
    kQuantityHollowness = 17,
    kQuantityProfileDegree = 18,
    kQuantityFlatnessRatio = 19,
    kQuantityPerimeter = 20,
    kQuantityTotalLength = 21,
    kQuantitySegmentCount = 22,
    kQuantitySideCount = 23,
    kQuantityMeanIntensity = 24,
    kQuantityNcr = 25,
    kQuantityTypeName = 26,
    kQuantityCount = 27,
};

constexpr int kSheetColumnCount = 128;
constexpr int32_t kUserColumnQuantity = 128;

// What a column shows: a built-in quantity, or a user column named by its guid. The guid is kept by
// value so that replacing the user column list never leaves a column pointing at a freed record.
struct ColumnKey {
    int32_t quantity = 0;    // QuantityId, or kUserColumnQuantity for a user column
    std::string userColumn;  // guid of the user column; empty for a built-in quantity

    static ColumnKey Quantity(int32_t id) { return {id, {}}; }
    static ColumnKey User(std::string guid) { return {kUserColumnQuantity, std::move(guid)}; }
    bool IsUser() const { return quantity >= kUserColumnQuantity; }
    // Key 0 names the row number at position 0 and a free position elsewhere.
    bool IsZero() const { return quantity == 0 && userColumn.empty(); }
    bool operator==(const ColumnKey&) const = default;
};

// The sheet's columns in display order. Position 0 always holds the row number and position 1 the
// name.
struct ColumnTable {
    std::array<int32_t, kSheetColumnCount> width{};
    std::array<int32_t, kSheetColumnCount> visible{};
    std::array<std::u16string, kSheetColumnCount> caption;
    std::array<ColumnKey, kSheetColumnCount> key;

    bool IsShown(int position) const {
        return visible[position] != 0 && (!key[position].IsZero() || position == 0);
    }
};

// The process-wide table the sheet, its exports and the options work on.
ColumnTable& GetColumnTable();

// The lingo key of a built-in quantity's caption (ids 0..26), else null.
const char* QuantityCaptionKey(int32_t id);

// The initial table: quantities 0..26 in order with 0..12 visible, then every shown user column,
// each 96 px at 96 DPI scaled to `dpi`.
ColumnTable DefaultColumnTable(int dpi);

// A number in the single-value format of the "Decimal" setting.
std::string FormatSheetNumber(double value);

struct ColumnPreset;

// Applies a column preset to the table: items of quantities 27..127 and user-column items whose
// guid names no user column are dropped; the preset is refused (false, table unchanged) when an
// item repeats, fewer than two remain, or the first two are not the row number and the name.
// User columns the preset does not name are appended hidden, `width` pixels wide.
bool ApplyColumnPreset(const ColumnPreset& preset, ColumnTable& table, int32_t width);

// Hides the column that is the `shownIndex`-th shown position; false when there is none.
bool HideShownColumn(ColumnTable& table, int shownIndex);
