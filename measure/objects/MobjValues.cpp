// MobjValues.cpp - the formatted measurement values of objects: areas, lengths, angles and more.
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "measure/objects/MeasureSettings.h"
#include "measure/objects/Mobj.h"
#include "platform/lingo/Lingo.h"
#include "platform/lingo/Utf.h"

namespace {

// Turns an object's measured numbers into text for the measurement sheet and the property grid.
// The Format methods fetch a value through a getter, convert angles to the chosen unit, and return
// false with an empty text when the object has no such value; the Add methods put these texts into
// captioned rows, where OrNa supplies the "ids_na" text for a missing one. Decimals and angle unit
// are read from the settings at each call, so a text kept by a caller goes stale when they change.
// Intensity statistics and Lua column values are kept in the object and reused.
int Decimals() {
    return std::clamp(GetMeasureSettings().decimals, 0, 6);
}

std::string Single(double v) {
    char text[64];
    std::snprintf(text, sizeof text, "%.*f", Decimals(), v);
    return text;
}

std::string PointForm(double x, double y) {
    char text[128];
    std::snprintf(text, sizeof text, "(%.*f, %.*f)", Decimals(), x, Decimals(), y);
    return text;
}

std::string PairForm(double a, double b) {
    char text[128];
    std::snprintf(text, sizeof text, "%.*f, %.*f", Decimals(), a, Decimals(), b);
    return text;
}

// The text is built before ok is looked at, so callers start their numbers at 0 to have something
// defined to format even when the getter fails.
bool Emit(std::string& out, bool ok, const std::string& text) {
    out = ok ? text : std::string();
    return ok;
}

// Infinity and NaN, the results of dividing by zero, count as no value, so the ratio methods need
// no check of their divisors.
bool EmitFinite(std::string& out, double v) {
    return Emit(out, std::isfinite(v), std::isfinite(v) ? Single(v) : std::string());
}

std::string ValueText(const char* key) {
    return lingo_string_utf8(key);
}

// Callers pass a Format call and the string it fills in one argument list. That works in any
// evaluation order, because the string is bound by reference and read only in here, after the
// Format call has returned.
std::string OrNa(bool ok, const std::string& text) {
    return ok ? text : ValueText("ids_na");
}

bool KindIn(int kind, std::initializer_list<int> kinds) {
    for (int k : kinds)
        if (k == kind) return true;
    return false;
}

}  // namespace

bool Mobj::FormatArea(std::string& out) const {
    double a = 0, b = 0;
    // A pair takes precedence and shows as "a, b"; an object without one falls back to its single
    // area. The radius and diameter methods follow the same pattern.
    if (GetAreaPair(a, b)) return Emit(out, true, PairForm(a, b));
    bool ok = GetArea(a);
    return Emit(out, ok, Single(a));
}

// Gives the first of two areas, or the only one. FormatArea2 fails without a pair, so a single
// area never appears under both. The numbered radius and diameter methods split in the same way.
bool Mobj::FormatArea1(std::string& out) const {
    double a = 0, b = 0;
    if (GetAreaPair(a, b)) return Emit(out, true, Single(a));
    bool ok = GetArea(a);
    return Emit(out, ok, Single(a));
}

bool Mobj::FormatArea2(std::string& out) const {
    double a = 0, b = 0;
    bool ok = GetAreaPair(a, b);
    return Emit(out, ok, ok ? Single(b) : std::string());
}

bool Mobj::FormatLength(std::string& out) const {
    double l = 0, second = 0;
    bool ok = GetLength(l);
    if (GetSecondLength(second)) return Emit(out, true, PairForm(l, second));
    return Emit(out, ok, Single(l));
}

bool Mobj::FormatAngle(std::string& out) const {
    // The getters deliver radians, and this factor converts them to the unit the user has chosen.
    double f = GetMeasureSettings().AngleFactor();
    double a = 0, second = 0;
    bool ok = GetAngle(a);
    if (GetSecondAngle(second)) return Emit(out, true, PairForm(a * f, second * f));
    return Emit(out, ok, Single(a * f));
}

bool Mobj::FormatEndPoint1(std::string& out) const {
    DPoint p;
    bool ok = GetEndPoint1(p);
    return Emit(out, ok, PointForm(p.x, p.y));
}

bool Mobj::FormatEndPoint2(std::string& out) const {
    DPoint p;
    bool ok = GetEndPoint2(p);
    return Emit(out, ok, PointForm(p.x, p.y));
}

bool Mobj::FormatCenter(std::string& out) const {
    DPoint p;
    bool ok = GetCenter(p);
    return Emit(out, ok, PointForm(p.x, p.y));
}

bool Mobj::FormatRadius(std::string& out) const {
    double a = 0, b = 0;
    if (GetRadiusPair(a, b)) return Emit(out, true, PairForm(a, b));
    bool ok = GetRadius(a);
    return Emit(out, ok, Single(a));
}

bool Mobj::FormatDiameter(std::string& out) const {
    double a = 0, b = 0;
    // There is no getter for diameters here; they are doubled radii, so radii 3 and 5 show as "6,
    // 10" with no decimals.
    if (GetRadiusPair(a, b)) return Emit(out, true, PairForm(2 * a, 2 * b));
    bool ok = GetRadius(a);
    return Emit(out, ok, Single(2 * a));
}

bool Mobj::FormatRadius1(std::string& out) const {
    double a = 0, b = 0;
    if (GetRadiusPair(a, b)) return Emit(out, true, Single(a));
    bool ok = GetRadius(a);
    return Emit(out, ok, Single(a));
}

bool Mobj::FormatRadius2(std::string& out) const {
    double a = 0, b = 0;
    bool ok = GetRadiusPair(a, b);
    return Emit(out, ok, ok ? Single(b) : std::string());
}

bool Mobj::FormatDiameter1(std::string& out) const {
    double a = 0, b = 0;
    if (GetRadiusPair(a, b)) return Emit(out, true, Single(2 * a));
    bool ok = GetRadius(a);
    return Emit(out, ok, Single(2 * a));
}

bool Mobj::FormatDiameter2(std::string& out) const {
    double a = 0, b = 0;
    bool ok = GetRadiusPair(a, b);
    return Emit(out, ok, ok ? Single(2 * b) : std::string());
}

bool Mobj::FormatDistance(std::string& out) const {
    double v = 0;
    bool ok = GetDistance(v);
    return Emit(out, ok, Single(v));
}

bool Mobj::FormatWidth(std::string& out) const {
    double v = 0;
    bool ok = GetWidth(v);
    return Emit(out, ok, Single(v));
}

bool Mobj::FormatHeight(std::string& out) const {
    double v = 0;
    bool ok = GetHeight(v);
    return Emit(out, ok, Single(v));
}

bool Mobj::FormatEccentricity(std::string& out) const {
    double v = 0;
    bool ok = GetEccentricity(v);
    return Emit(out, ok, Single(v));
}

bool Mobj::FormatMeanSegmentLength(std::string& out) const {
    double v = 0;
    bool ok = GetMeanSegmentLength(v);
    return Emit(out, ok, Single(v));
}

bool Mobj::FormatSegmentLengthStdDev(std::string& out) const {
    double v = 0;
    bool ok = GetSegmentLengthStdDev(v);
    return Emit(out, ok, Single(v));
}

bool Mobj::FormatMeanSegmentAngle(std::string& out) const {
    double v = 0;
    bool ok = GetMeanSegmentAngle(v);
    return Emit(out, ok, Single(v * GetMeasureSettings().AngleFactor()));
}

bool Mobj::FormatSegmentAngleStdDev(std::string& out) const {
    double v = 0;
    bool ok = GetSegmentAngleStdDev(v);
    return Emit(out, ok, Single(v * GetMeasureSettings().AngleFactor()));
}

// The smaller area as a percentage of the larger, whichever comes first: 25 and 100 give 25. Two
// zero areas make NaN and thus no value.
bool Mobj::FormatHollowness(std::string& out) const {
    double a = 0, b = 0;
    if (!GetAreaPair(a, b)) return Emit(out, false, {});
    return EmitFinite(out, std::min(a, b) * 100 / std::max(a, b));
}

// The smaller area divided by the difference of the two: 20 and 100 give 20 / 80 = 0.25. Equal
// areas have a zero difference and therefore no value.
bool Mobj::FormatNcr(std::string& out) const {
    double a = 0, b = 0;
    if (!GetAreaPair(a, b)) return Emit(out, false, {});
    return EmitFinite(out, std::min(a, b) / (std::max(a, b) - std::min(a, b)));
}

// The difference of the two lengths as a percentage of the longer one: 80 and 100 give 20, in
// either order.
bool Mobj::FormatProfileDegree(std::string& out) const {
    double l1 = 0, l2 = 0;
    if (!GetLength(l1) || !GetSecondLength(l2)) return Emit(out, false, {});
    return EmitFinite(out, (std::max(l1, l2) - std::min(l1, l2)) * 100 / std::max(l1, l2));
}

bool Mobj::FormatFlatnessRatio(std::string& out) const {
    double l1 = 0, l2 = 0;
    if (!GetLength(l1) || !GetSecondLength(l2)) return Emit(out, false, {});
    // Here the order of the lengths matters: 30 and 40 give 0.75, but 40 and 30 give 1.33. A zero
    // second length yields no value.
    return EmitFinite(out, l1 / l2);
}

// Without useCache the statistics are computed afresh, and the result replaces the cached one that
// AddIntensityRows also shows.
bool Mobj::GetMeanIntensity(double& value, bool useCache) {
    if (!useCache || !intensityCache) {
        IntensityStats stats;
        if (!GetIntensityStats(stats)) {
            // A failed computation drops the earlier result too, so a later call with useCache
            // can't return an outdated mean.
            intensityCache.reset();
            return false;
        }
        intensityCache = stats;
    }
    value = intensityCache->mean;
    return true;
}

bool Mobj::FormatMeanIntensity(std::string& out, bool useCache) {
    double v = 0;
    bool ok = GetMeanIntensity(v, useCache);
    return Emit(out, ok, Single(v));
}

bool Mobj::FormatSideCount(std::string& out) const {
    return Emit(out, GetKind() == 6, std::to_string(GetSegmentLengthCount()));
}

bool Mobj::FormatSegmentCount(std::string& out) const {
    // The count is offered for these kinds only; for others the method fails even if the object
    // has segments.
    bool ok = KindIn(GetKind(), {17, 19, 25, 28});
    return Emit(out, ok, std::to_string(GetSegmentLengthCount()));
}

bool Mobj::FormatTotalLength(std::string& out) const {
    // Total length and perimeter are both FormatLength behind a filter on the kind. The two lists
    // share no kind, so an object offers one or neither, never both; a new kind belongs in at most
    // one of them.
    if (!KindIn(GetKind(), {16, 17, 19})) return Emit(out, false, {});
    return FormatLength(out);
}

bool Mobj::FormatPerimeter(std::string& out) const {
    if (!KindIn(GetKind(), {3, 5, 6, 10, 12, 13, 21, 22, 26, 29, 30})) return Emit(out, false, {});
    return FormatLength(out);
}

// A name of the object's own wins. Otherwise the name is the prefix of its measure type plus its
// position among the layer's objects with that prefix: after two earlier ones with prefix "L" it
// is "L3". It is worked out at each call and not stored, so removing an earlier object renumbers
// the later ones.
bool Mobj::FormatName(std::string& out) const {
    if (!name.empty()) return Emit(out, true, Utf16ToUtf8(name));
    const MeasureSettings& settings = GetMeasureSettings();
    if (!settings.autoName || !layer) return Emit(out, false, {});
    std::string prefix = settings.AutoNamePrefix(GetMeasureType());
    if (prefix.empty()) return Emit(out, false, {});
    int ordinal = 1;
    for (const Mobj* other : layer->Objects()) {
        if (other == this) return Emit(out, true, prefix + std::to_string(ordinal));
        // Prefixes are compared, not types, so types that share a prefix share one numbering.
        // Objects with a name of their own count as well.
        if (settings.AutoNamePrefix(other->GetMeasureType()) == prefix) ++ordinal;
    }
    // The object was not found in its layer's list, so it has no position to number it by.
    return Emit(out, false, {});
}

bool Mobj::GetMeanSegmentLength(double& v) const {
    uint32_t n = GetSegmentLengthCount();
    if (n == 0) return false;
    double sum = 0, value = 0;
    for (uint32_t i = 0; i < n; ++i)
        if (GetSegmentLength(int(i), value)) sum += value;
    v = sum / n;
    return true;
}

bool Mobj::GetMeanSegmentAngle(double& v) const {
    uint32_t n = GetSegmentAngleCount();
    if (n == 0) return false;
    double sum = 0, value = 0;
    for (uint32_t i = 0; i < n; ++i)
        if (GetSegmentAngle(int(i), value)) sum += value;
    v = sum / n;
    return true;
}

bool Mobj::GetSegmentLengthStdDev(double& v) const {
    uint32_t n = GetSegmentLengthCount();
    double mean;
    // With fewer than two segments the divisor n - 1 would be zero. The order of the tests also
    // ensures that mean is set before it is used.
    if (n < 2 || !GetMeanSegmentLength(mean)) return false;
    double sum = 0, value = 0;
    for (uint32_t i = 0; i < n; ++i)
        if (GetSegmentLength(int(i), value)) sum += (mean - value) * (mean - value);
    // Dividing by n - 1 gives the sample deviation: lengths 2, 4 and 6 have mean 4 and squares 4 +
    // 0 + 4, so the result is sqrt(8 / 2) = 2.
    v = std::sqrt(sum / (n - 1));
    return true;
}

// Mean and deviation stay in the getter's unit. A deviation scales by the same factor as the
// angles, so FormatSegmentAngleStdDev can convert the finished result.
bool Mobj::GetSegmentAngleStdDev(double& v) const {
    uint32_t n = GetSegmentAngleCount();
    double mean;
    if (n < 2 || !GetMeanSegmentAngle(mean)) return false;
    double sum = 0, value = 0;
    for (uint32_t i = 0; i < n; ++i)
        if (GetSegmentAngle(int(i), value)) sum += (mean - value) * (mean - value);
    v = std::sqrt(sum / (n - 1));
    return true;
}

bool IsDisplayedRightAngle(double radians) {
    double f = GetMeasureSettings().AngleFactor();
    // The displayed texts are compared, not the numbers, so the answer depends on unit and
    // decimals. In degrees with one decimal, 89.96 reads "90.0" and counts as right, while 89.94
    // reads "89.9" and does not.
    return Single(radians * f) == Single(1.5707963267948966 * f);
}

void Mobj::AddLengthRow(MobjPropertySet& set, const std::string& caption) const {
    std::string text;
    // The last argument is the row's id, a fixed number for the sort of value shown; the two
    // standard deviation rows share 22.
    set.AddResultRow(caption, OrNa(FormatLength(text), text), 0);
}

void Mobj::AddAreaRow(MobjPropertySet& set) const {
    std::string text;
    set.AddResultRow(ValueText("ids_sheet4"), OrNa(FormatArea(text), text), 1);
}

void Mobj::AddAngleRows(MobjPropertySet& set) const {
    const MeasureSettings& settings = GetMeasureSettings();
    if (!settings.showAllAngle) {
        std::string text;
        set.AddResultRow(ValueText("ids_angle"), OrNa(FormatAngle(text), text), 2);
        return;
    }
    static const char* const kUnits[3] = {"ids_angle0", "ids_angle1", "ids_angle2"};
    // Factors from radians, in the order of kUnits: unchanged, 180/π and 1/π. A right angle shows
    // as 1.57, 90.00 and 0.50 with two decimals, and the user's own unit setting plays no part.
    static const double kFactors[3] = {1.0, 57.29577951308232, 0.3183098861837907};
    double a = 0, second = 0;
    bool ok = GetAngle(a);
    bool pair = GetSecondAngle(second);
    for (int u = 0; u < 3; ++u) {
        std::string caption = ValueText("ids_angle") + " (" + ValueText(kUnits[u]) + ")";
        std::string value = pair ? PairForm(a * kFactors[u], second * kFactors[u]) : Single(a * kFactors[u]);
        set.AddResultRow(caption, OrNa(ok || pair, value), 2);
    }
}

// dy is negated so that a line rising in an image whose y runs downwards gets a positive slope: dx
// 4 and dy -2 give 0.5. A vertical line has no slope and shows the "ids_na" text.
void AddSlopeRow(MobjPropertySet& set, double dx, double dy) {
    std::string value;
    if (dx != 0 && dy != 0)
        value = Single(-dy / dx);
    else if (dy == 0)
        value = Single(0);
    else
        value = ValueText("ids_na");
    set.AddResultRow(ValueText("ids_slope"), value, 3);
}

void Mobj::AddWidthRow(MobjPropertySet& set) const {
    // Left and right may be swapped in the bounds, so the size is taken without its sign.
    int w = std::abs(bounds.right - bounds.left);
    double scale = GetCalibrationScale();
    // A scale of 1 means plain pixels, shown as a whole number without decimals. Otherwise the
    // scale is pixels per unit: 150 pixels at scale 10 show as 15.00 with two decimals.
    set.AddResultRow(ValueText("ids_width"), scale == 1 ? std::to_string(w) : Single(w / scale), 4);
}

void Mobj::AddHeightRow(MobjPropertySet& set) const {
    int h = std::abs(bounds.bottom - bounds.top);
    double scale = GetCalibrationScale();
    set.AddResultRow(ValueText("ids_height"), scale == 1 ? std::to_string(h) : Single(h / scale), 5);
}

void Mobj::AddCenterRow(MobjPropertySet& set, const std::string& caption) const {
    std::string text;
    set.AddResultRow(caption, OrNa(FormatCenter(text), text), 6);
}

void Mobj::AddRadiusRow(MobjPropertySet& set) const {
    std::string text;
    set.AddResultRow(ValueText("ids_radius"), OrNa(FormatRadius(text), text), 7);
}

void Mobj::AddDiameterRow(MobjPropertySet& set) const {
    std::string text;
    set.AddResultRow(ValueText("ids_sheet3"), OrNa(FormatDiameter(text), text), 8);
}

void Mobj::AddEccentricityRow(MobjPropertySet& set) const {
    std::string text;
    set.AddResultRow(ValueText("ids_ecce"), OrNa(FormatEccentricity(text), text), 9);
}

void Mobj::AddDistanceRow(MobjPropertySet& set, const std::string& caption) const {
    std::string text;
    set.AddResultRow(caption, OrNa(FormatDistance(text), text), 10);
}

void Mobj::AddPointRow(MobjPropertySet& set, const std::string& caption, IPoint p) const {
    double scale = GetCalibrationScale();
    std::string value = scale == 1 ? "(" + std::to_string(p.x) + ", " + std::to_string(p.y) + ")"
                                   : PointForm(p.x / scale, p.y / scale);
    set.AddResultRow(caption, value, 12);
}

void Mobj::AddPointRowD(MobjPropertySet& set, const std::string& caption, DPoint p) const {
    double scale = GetCalibrationScale();
    // Unlike AddPointRow this has no whole-number form, because these coordinates can have
    // fractions even at scale 1.
    set.AddResultRow(caption, PointForm(p.x / scale, p.y / scale), 13);
}

void Mobj::AddLastSegmentLengthRow(MobjPropertySet& set, const std::string& caption) const {
    double v = 0;
    // Index -1 asks for the last segment, whereas the averaging loops count from 0 to n - 1.
    bool ok = GetSegmentLength(-1, v);
    set.AddResultRow(caption, OrNa(ok, ok ? Single(v) : std::string()), 14);
}

void Mobj::AddAngleObjectRow(MobjPropertySet& set) const {
    // The value stays empty; the flag marks this angle row as one that stands for the object
    // itself.
    set.objectRow = true;
    set.AddResultRow(ValueText("ids_angle"), {}, 16);
}

void Mobj::AddMeanSegmentLengthRow(MobjPropertySet& set, const std::string& caption) const {
    std::string text;
    set.AddResultRow(caption, OrNa(FormatMeanSegmentLength(text), text), 17);
}

void Mobj::AddMeanSegmentAngleRow(MobjPropertySet& set) const {
    std::string text;
    set.AddResultRow(ValueText("ids_avgang"), OrNa(FormatMeanSegmentAngle(text), text), 18);
}

void Mobj::AddSegmentLengthStdDevRow(MobjPropertySet& set) const {
    std::string text;
    set.AddResultRow(ValueText("ids_starddev"), OrNa(FormatSegmentLengthStdDev(text), text), 22);
}

void Mobj::AddSegmentAngleStdDevRow(MobjPropertySet& set) const {
    std::string text;
    set.AddResultRow(ValueText("ids_starddev"), OrNa(FormatSegmentAngleStdDev(text), text), 22);
}

void Mobj::AddSegmentCountRow(MobjPropertySet& set, const std::string& caption) const {
    std::string text;
    // Kinds without a segment count get no row at all, instead of one with the "ids_na" text.
    if (FormatSegmentCount(text)) set.AddResultRow(caption, text, 24);
}

void Mobj::AddHollownessRow(MobjPropertySet& set) const {
    std::string text;
    set.AddResultRow(ValueText("ids_hollowness"), OrNa(FormatHollowness(text), text), 26);
}

// Adds no rows itself but hands the statistics over for the grid to expand. Without an image, or
// when the computation fails, set.intensity is left untouched. A cached result is reused as it
// stands, so whoever needs fresh numbers must first clear it or call GetMeanIntensity without the
// cache.
void Mobj::AddIntensityRows(MobjPropertySet& set) {
    if (!layer || !layer->HasImage()) return;
    if (!intensityCache) {
        IntensityStats stats;
        if (!GetIntensityStats(stats)) return;
        intensityCache = stats;
    }
    set.intensity = intensityCache;
}

bool Mobj::FillResultRows(MobjPropertySet& set, bool useCache) {
    const MeasureSettings& settings = GetMeasureSettings();
    // The request is a set of bits, so measured values may be asked for together with other parts.
    // Having nothing to add is no failure, and the method returns true on every path.
    if (!(set.request & MobjPropertySet::kMeasuredValues) || settings.userColumns.empty()) return true;
    for (const UserColumn& column : settings.userColumns) {
        if (!column.forObjects || column.valueId.empty() || column.measureType != GetMeasureType()) continue;
        std::string text;
        // An unfinished object runs no script; its columns still get their rows, with the "ids_na"
        // text.
        if (finished) {
            auto cached = luaValues.find(column.valueId);
            // An empty cached text counts as missing, so such a column is evaluated again on each
            // fill.
            if (useCache && cached != luaValues.end() && !cached->second.text.empty()) {
                text = cached->second.text;
            } else if (layer) {
                layer->EvaluateLuaColumn(*this);
                // The evaluation leaves its results in luaValues, so the key is looked up again
                // instead of reusing the earlier iterator, which may have been the end or no
                // longer be valid.
                auto found = luaValues.find(column.valueId);
                if (found != luaValues.end()) text = found->second.text;
            }
        }
        set.AddResultRow(column.caption, text.empty() ? ValueText("ids_na") : text, 29);
    }
    return true;
}
