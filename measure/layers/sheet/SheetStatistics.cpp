// SheetStatistics.cpp - the values sheet rows give a column, and counts, sums and lists of them.
#include "measure/layers/sheet/SheetStatistics.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>

#include "measure/layers/Layer.h"
#include "measure/layers/sheet/SheetScripts.h"
#include "measure/objects/MeasureSettings.h"
#include "measure/objects/Mobj.h"
#include "measure/settings/SettingsLists.h"

namespace {

// Reduces each sheet row to at most one number per column and builds the statistic rows from those
// numbers. ItemColumnValue is the single source: it takes an object's own measurement first and a
// script number otherwise, while groups have script numbers only. ForEachValue walks the layer's
// row items and hands each number to the count, sum, collect, maximum and minimum functions, which
// add to what the caller passes in, so callers must initialise the outputs. StatisticCellText
// chooses the statistic by the row's guid and returns its text.
bool KindIn(int32_t kind, std::initializer_list<int32_t> kinds) {
    for (int32_t k : kinds) {
        if (k == kind) return true;
    }
    return false;
}

// Lets the ratios below divide without testing for zero first: a division that ends in infinity or
// NaN becomes "no value" and cannot spoil a sum or a mean.
std::optional<double> Finite(double value) {
    return std::isfinite(value) ? std::optional<double>(value) : std::nullopt;
}

// Kinds that give a column nothing at all, not even a script number: lines in pairs have no
// length, and only the closed and multi-segment kinds have a perimeter or a total length.
bool ExcludedFromColumn(int32_t kind, int32_t quantity) {
    // The length case lists the kinds to refuse, while the perimeter and total length cases list
    // the kinds to admit, so a new kind is refused by those two until it is added.
    switch (quantity) {
        case kQuantityLength:
            return KindIn(kind, {8, 9, 14});
        case kQuantityPerimeter:
            return !KindIn(kind, {3, 5, 6, 10, 12, 13, 21, 22, 26, 29, 30});
        case kQuantityTotalLength:
            return !KindIn(kind, {16, 17, 19});
        default:
            return false;
    }
}

// The object's own number for a column, when finite.
std::optional<double> NativeValue(Mobj& object, int32_t quantity, bool useCache) {
    const int32_t kind = object.GetKind();
    double a = 0, b = 0;
    switch (quantity) {
        case kQuantityDiameter:
            // These two kinds give no native diameter or radius, but ItemColumnValue can still
            // find a script number for them.
            if (kind == 12 || kind == 13) return std::nullopt;
            if (!object.GetRadius(a)) return std::nullopt;
            return Finite(2 * a);
        case kQuantityArea:
            if (!object.GetArea(a)) return std::nullopt;
            return Finite(a);
        case kQuantityLength:
            if (!object.GetLength(a)) return std::nullopt;
            return Finite(a);
        case kQuantityAngle:
            if (!object.GetAngle(a)) return std::nullopt;
            // The result is already in the display unit, so the caller must not apply the angle
            // factor again.
            return Finite(a * GetMeasureSettings().AngleFactor());
        case kQuantityDistance:
            if (!object.GetDistance(a)) return std::nullopt;
            return Finite(a);
        case kQuantityWidth:
            if (!object.GetWidth(a)) return std::nullopt;
            return Finite(a);
        case kQuantityHeight:
            if (!object.GetHeight(a)) return std::nullopt;
            return Finite(a);
        case kQuantityEccentricity:
            if (!object.GetEccentricity(a)) return std::nullopt;
            return Finite(a);
        case kQuantityRadius:
            if (kind == 12 || kind == 13) return std::nullopt;
            if (!object.GetRadius(a)) return std::nullopt;
            return Finite(a);
        case kQuantityHollowness:
            if (!object.GetAreaPair(a, b)) return std::nullopt;
            // The smaller area as a percentage of the larger, whichever comes first: 20 and 80
            // give 20 * 100 / 80 = 25. Two zero areas give NaN and so no value.
            return Finite(std::min(a, b) * 100 / std::max(a, b));
        case kQuantityProfileDegree:
            if (!object.GetLength(a) || !object.GetSecondLength(b)) return std::nullopt;
            // The difference as a percentage of the longer length: 60 and 80 give 20 * 100 / 80 =
            // 25.
            return Finite((std::max(a, b) - std::min(a, b)) * 100 / std::max(a, b));
        case kQuantityFlatnessRatio:
            if (!object.GetLength(a) || !object.GetSecondLength(b)) return std::nullopt;
            // The order counts here, unlike in the two ratios above: 30 and 60 give 0.5, 60 and 30
            // give 2.
            return Finite(a / b);
        case kQuantityPerimeter:
        case kQuantityTotalLength:
            // Both quantities read the plain length; ExcludedFromColumn has already held back the
            // kinds for which it is not a perimeter or total length.
            if (!object.GetLength(a)) return std::nullopt;
            return Finite(a);
        case kQuantityMeanIntensity:
            if (!object.GetMeanIntensity(a, useCache)) return std::nullopt;
            return Finite(a);
        case kQuantityNcr:
            if (!object.GetAreaPair(a, b)) return std::nullopt;
            // The smaller area over the difference: 20 and 80 give 20 / 60, about 0.33. Equal
            // areas divide by zero and give no value.
            return Finite(std::min(a, b) / (std::max(a, b) - std::min(a, b)));
        default:
            // Quantities without a case, such as kQuantityMeanSegmentLength, can only get their
            // number from a script.
            return std::nullopt;
    }
}

template <typename Visit>
void ForEachValue(const CLayer& layer, const ColumnKey& key, bool useCache, Visit visit) {
    const bool hasImage = layer.HasImage();
    for (const SheetRowItem& item : ListSheetRowItems(layer)) {
        if (std::optional<double> value = ItemColumnValue(item, key, useCache, hasImage)) visit(*value);
    }
}

}  // namespace

std::optional<double> ItemColumnValue(const SheetRowItem& item, const ColumnKey& key, bool useCache,
                                      bool hasImage) {
    const bool builtIn = !key.IsUser();
    // Without an image the column stays empty for groups and scripts as well, since this test
    // comes before both.
    if (builtIn && key.quantity == kQuantityMeanIntensity && !hasImage) return std::nullopt;
    // Script numbers in an angle column are radians like the objects' own angles.
    const double factor =
        builtIn && key.quantity == kQuantityAngle ? GetMeasureSettings().AngleFactor() : 1.0;
    std::optional<double> script;
    if (item.group) {
        if (!LuaMeasureDefList || item.group->members.empty()) return std::nullopt;
        script = GetLuaNumber(*item.group, key, useCache);
    } else {
        if (builtIn && ExcludedFromColumn(item.object->GetKind(), key.quantity)) return std::nullopt;
        if (builtIn) {
            // A native number wins over a script and returns before the factor is applied, because
            // NativeValue has converted angles itself.
            if (std::optional<double> native = NativeValue(*item.object, key.quantity, useCache))
                return native;
        }
        script = GetLuaNumber(*item.object, key, useCache);
    }
    if (!script) return std::nullopt;
    // The factor is 1.0 for user columns, so an angle that a script puts there enters the
    // statistics unconverted.
    return *script * factor;
}

void CountColumnValues(const CLayer& layer, const ColumnKey& key, bool useCache, int& count) {
    ForEachValue(layer, key, useCache, [&](double) { ++count; });
}

void SumColumnValues(const CLayer& layer, const ColumnKey& key, bool useCache, int& count, double& sum) {
    ForEachValue(layer, key, useCache, [&](double value) {
        ++count;
        sum += value;
    });
}

void CollectColumnValues(const CLayer& layer, const ColumnKey& key, bool useCache,
                         std::vector<double>& values) {
    // Values are appended to what the vector holds. The object count is only a size hint, since
    // rows without a value add nothing.
    values.reserve(values.size() + layer.objects.size());
    ForEachValue(layer, key, useCache, [&](double value) { values.push_back(value); });
}

void MaxColumnValue(const CLayer& layer, const ColumnKey& key, bool useCache, bool& found, double& max) {
    ForEachValue(layer, key, useCache, [&](double value) {
        // The first value is taken whatever max holds, so a start of 0 does not hide negative
        // columns: -5 then -3 gives -3. Passing found as true continues from an earlier maximum.
        if (!found || value > max) max = value;
        found = true;
    });
}

void MinColumnValue(const CLayer& layer, const ColumnKey& key, bool useCache, bool& found, double& min) {
    ForEachValue(layer, key, useCache, [&](double value) {
        if (!found || value < min) min = value;
        found = true;
    });
}

void FormatColumnMean(const CLayer& layer, std::string& cell, const ColumnKey& key, bool useCache) {
    int count = 0;
    double sum = 0;
    SumColumnValues(layer, key, useCache, count, sum);
    // Without values the cell keeps its text and the division by zero is avoided.
    if (count > 0) cell = FormatSheetNumber(sum / count);
}

void FormatColumnStdDev(const CLayer& layer, std::string& cell, const ColumnKey& key, bool useCache,
                        bool population) {
    std::vector<double> values;
    CollectColumnValues(layer, key, useCache, values);
    const size_t n = values.size();
    // The sample form divides by n - 1 and needs two values; the population form needs one.
    if (n < (population ? 1u : 2u)) return;
    double sum = 0;
    for (double value : values)
        sum += value;
    const double mean = sum / double(n);
    double squares = 0;
    for (double value : values)
        squares += (value - mean) * (value - mean);
    // For 2, 4 and 6 the mean is 4 and the squares add up to 8: the population form gives sqrt(8 /
    // 3), about 1.63, and the sample form sqrt(8 / 2) = 2.
    cell = FormatSheetNumber(std::sqrt(squares / double(population ? n : n - 1)));
}

void FormatColumnMax(const CLayer& layer, std::string& cell, const ColumnKey& key, bool useCache) {
    bool found = false;
    double max = 0;
    MaxColumnValue(layer, key, useCache, found, max);
    if (found) cell = FormatSheetNumber(max);
}

void FormatColumnMin(const CLayer& layer, std::string& cell, const ColumnKey& key, bool useCache) {
    bool found = false;
    double min = 0;
    MinColumnValue(layer, key, useCache, found, min);
    if (found) cell = FormatSheetNumber(min);
}

std::string StatisticCellText(const CLayer& layer, const std::string& rowGuid, const ColumnKey& key,
                              bool useCache) {
    const std::vector<StatisticRow>& rows = StatisticRows();
    size_t kind = 0;
    // The position in StatisticRows() selects the case below, so the table's order and the cases
    // must change together. An unknown guid ends at rows.size(), which reaches the default only
    // while the table has at least six rows.
    while (kind < rows.size() && rowGuid != rows[kind].guid)
        ++kind;
    std::string cell;
    switch (kind) {
        case 0: {
            int count = 0;
            CountColumnValues(layer, key, useCache, count);
            // A count of zero leaves the cell empty, as the other statistics do without values.
            if (count > 0) cell = std::to_string(count);
            break;
        }
        case 1:
            FormatColumnMean(layer, cell, key, useCache);
            break;
        case 2:
            FormatColumnMax(layer, cell, key, useCache);
            break;
        case 3:
            FormatColumnMin(layer, cell, key, useCache);
            break;
        case 4:
            FormatColumnStdDev(layer, cell, key, useCache, true);
            break;
        case 5:
            FormatColumnStdDev(layer, cell, key, useCache, false);
            break;
        default:
            break;
    }
    return cell;
}
