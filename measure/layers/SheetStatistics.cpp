/*
 * Computes the statistics cells of the measurement sheet: count, mean, maximum, minimum and two
 * standard deviations of one column over one layer. StatisticCellText picks the statistic from the
 * row's guid, and the helpers below it walk the layer's sheet rows through ForEachValue. Each row
 * is turned into an optional number, and rows without one are left out altogether instead of
 * counting as zero. A column with no usable values therefore gives an empty cell.
 */
#include "measure/layers/SheetStatistics.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>

#include "measure/layers/Layer.h"
#include "measure/objects/MeasureSettings.h"
#include "measure/objects/Mobj.h"
#include "measure/settings/SettingsLists.h"

namespace {

bool KindIn(int32_t kind, std::initializer_list<int32_t> kinds) {
    for (int32_t k : kinds) {
        if (k == kind) return true;
    }
    return false;
}

// Infinity and NaN become "no value", so the ratios below can divide without testing for zero
// first.
std::optional<double> Finite(double value) {
    return std::isfinite(value) ? std::optional<double>(value) : std::nullopt;
}

// The object's own number for a column, when finite. Lines in pairs have no length, and only the
// closed and multi-segment kinds have a perimeter or a total length.
std::optional<double> NativeValue(Mobj& object, int32_t quantity, bool useCache) {
    const int32_t kind = object.GetKind();
    double a = 0, b = 0;
    switch (quantity) {
        case kQuantityDiameter:
            // These two kinds are refused before GetRadius is asked, and again under the radius
            // column.
            if (kind == 12 || kind == 13) return std::nullopt;
            if (!object.GetRadius(a)) return std::nullopt;
            return Finite(2 * a);
        case kQuantityArea:
            if (!object.GetArea(a)) return std::nullopt;
            return Finite(a);
        case kQuantityLength:
            if (KindIn(kind, {8, 9, 14}) || !object.GetLength(a)) return std::nullopt;
            return Finite(a);
        case kQuantityAngle:
            if (!object.GetAngle(a)) return std::nullopt;
            // The factor comes from the settings at the time of the call, so angle statistics
            // follow the unit chosen there.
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
            // The smaller area as a percentage of the larger, in whichever order they come: 25 and
            // 100 give 25. Two zero areas give NaN and so no value.
            return Finite(std::min(a, b) * 100 / std::max(a, b));
        case kQuantityProfileDegree:
            if (!object.GetLength(a) || !object.GetSecondLength(b)) return std::nullopt;
            // The difference as a percentage of the longer length: 80 and 100 give 20.
            return Finite((std::max(a, b) - std::min(a, b)) * 100 / std::max(a, b));
        case kQuantityFlatnessRatio:
            if (!object.GetLength(a) || !object.GetSecondLength(b)) return std::nullopt;
            // Order matters here, unlike the neighbouring ratios: 80 and 100 give 0.8, while 100
            // and 80 give 1.25.
            return Finite(a / b);
        case kQuantityPerimeter:
            // Perimeter and total length read the same GetLength as the length column; the kind
            // lists alone decide which objects appear under which heading.
            if (!KindIn(kind, {3, 5, 6, 10, 12, 13, 21, 22, 26, 29, 30}) || !object.GetLength(a))
                return std::nullopt;
            return Finite(a);
        case kQuantityTotalLength:
            if (!KindIn(kind, {16, 17, 19}) || !object.GetLength(a)) return std::nullopt;
            return Finite(a);
        case kQuantityMeanIntensity:
            if (!object.GetMeanIntensity(a, useCache)) return std::nullopt;
            return Finite(a);
        case kQuantityNcr:
            if (!object.GetAreaPair(a, b)) return std::nullopt;
            // The smaller area over the difference: 25 and 100 give 25 / 75, about 0.33. Equal
            // areas divide by zero and give no value.
            return Finite(std::min(a, b) / (std::max(a, b) - std::min(a, b)));
        default:
            return std::nullopt;
    }
}

// Calls visit only for rows that have a number, so a count made through it is the number of values
// and not of rows.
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
    // Groups and scripts contribute only script numbers, which no object can produce until objects
    // present themselves to the script runner.
    if (!item.object || key.IsUser()) return std::nullopt;
    // Without an image there is no intensity to measure, so the object is not asked, even when
    // cached values are allowed.
    if (key.quantity == kQuantityMeanIntensity && !hasImage) return std::nullopt;
    return NativeValue(*item.object, key.quantity, useCache);
}

// Adds to count without resetting it, so the caller must start it at zero. SumColumnValues treats
// its totals the same way.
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
    // Values are appended after any already there. The reserve only saves reallocations.
    values.reserve(values.size() + layer.objects.size());
    ForEachValue(layer, key, useCache, [&](double value) { values.push_back(value); });
}

// The first value replaces max whatever it held, so a column of -5 and -2 gives -2 and not the
// caller's starting 0. max means something only when found is true.
void MaxColumnValue(const CLayer& layer, const ColumnKey& key, bool useCache, bool& found, double& max) {
    ForEachValue(layer, key, useCache, [&](double value) {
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
    // With no values the cell is left as it was, which also avoids dividing by zero.
    if (count > 0) cell = FormatSheetNumber(sum / count);
}

// Takes two passes, first the mean and then the squared distances from it. For 2, 4 and 6 the mean
// is 4 and the squares add up to 8: the population form gives the root of 8 / 3, about 1.63, and
// the sample form the root of 8 / 2, which is 2.
void FormatColumnStdDev(const CLayer& layer, std::string& cell, const ColumnKey& key, bool useCache,
                        bool population) {
    std::vector<double> values;
    CollectColumnValues(layer, key, useCache, values);
    const size_t n = values.size();
    // The sample form divides by n - 1, so it needs two values. The population form accepts a
    // single one and gives 0.
    if (n < (population ? 1u : 2u)) return;
    double sum = 0;
    for (double value : values)
        sum += value;
    const double mean = sum / double(n);
    double squares = 0;
    for (double value : values)
        squares += (value - mean) * (value - mean);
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
    // The case numbers below are positions in StatisticRows, so reordering that list would change
    // which statistic a row shows. An unknown guid ends at rows.size(), which reaches the default
    // case only while the list has at least six rows.
    while (kind < rows.size() && rowGuid != rows[kind].guid)
        ++kind;
    std::string cell;
    switch (kind) {
        case 0: {
            int count = 0;
            CountColumnValues(layer, key, useCache, count);
            // A count of zero is shown as an empty cell, like the other statistics.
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
