// LengthUnits.cpp - the built-in and user length units, the current units and their display texts.
#include "measure/layers/LengthUnits.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "measure/layers/MeasureEvents.h"
#include "measure/objects/MeasureSettings.h"
#include "platform/lingo/Lingo.h"

namespace {

// The gap between 1 and the next double. Used as the smallest value taken as positive and to
// absorb rounding in FormatUnitLength.
constexpr double kUnitEpsilon = 2.220446049250313e-16;

struct BuiltInUnit {
    const char16_t* key;
    const char* nameKey;
    double scale;
};

// The order is part of the file format, since the current unit is saved as an index. Pixel must
// stay first: AppendLengthUnit uses entry 0 for uncalibrated values and the calibration choice
// starts at entry 1.
constexpr BuiltInUnit kBuiltIn[kBuiltInUnitCount] = {
    {u"px", "ids_pixel", -1},
    {u"m", "ids_m", 1},
    {u"cm", "ids_cm", 100},
    {u"mm", "ids_mm", 1000},
    {u"um", "ids_um", 1000000},
    {u"nm", "ids_nm", 1000000000},
    {u"pm", "ids_pm", 1000000000000},
    {u"in", "ids_in", 39.37007874015748},
    {u"mil", "ids_mil", 39370.07874015748},
    {u"ang", "ids_ang", 10000000000},
};

int g_currentUnit = 0;
// SetAngleUnit keeps a copy of this value in the measure settings, so changes have to go through
// it.
int g_angleUnit = 1;
char g_decimalSeparator = '.';

std::array<LengthUnit, kLengthUnitCount> MakeTable() {
    std::array<LengthUnit, kLengthUnitCount> table;
    for (int i = 0; i < kBuiltInUnitCount; ++i) {
        table[i].builtIn = 1;
        table[i].inUse = 1;
        table[i].scale = kBuiltIn[i].scale;
        table[i].key = kBuiltIn[i].key;
        // The key stands in as abbreviation until a localised one is found. Names stay empty until
        // InitBuiltInLengthUnits has run.
        table[i].abbreviation = kBuiltIn[i].key;
    }
    return table;
}

std::u16string UnitSuffix(const LengthUnit& unit) {
    if (!unit.abbreviation.empty()) return unit.abbreviation;
    if (!unit.key.empty()) return unit.key;
    return unit.name;
}

std::string FormatSingle(double v) {
    // At least two and at most six decimals are written, whatever the setting: 0 decimals still
    // gives "1.50". Callers remove zeros they do not want.
    int decimals = std::clamp(GetMeasureSettings().decimals, 0, 6);
    char text[128];
    std::snprintf(text, sizeof text, "%.*f", decimals > 2 ? decimals : 2, v);
    // The C locale writes '.', the program shows its own separator.
    for (char* p = text; *p; ++p)
        if (*p == '.') *p = g_decimalSeparator;
    return text;
}

}  // namespace

std::array<LengthUnit, kLengthUnitCount>& LengthUnits() {
    static std::array<LengthUnit, kLengthUnitCount> table = MakeTable();
    return table;
}

void InitBuiltInLengthUnits() {
    auto& table = LengthUnits();
    // Replaces the user entries as well; the index of the current unit is not touched.
    table = MakeTable();
    for (int i = 0; i < kBuiltInUnitCount; ++i) {
        table[i].name = lingo_string(kBuiltIn[i].nameKey);
        // Builds the text key from the unit key, for example "ids_abbr" and "mm" give
        // "ids_abbrmm". The unit keys are plain ASCII, so the cast to char loses nothing. An empty
        // text keeps the key as abbreviation.
        std::string abbrKey = "ids_abbr";
        for (const char16_t* k = kBuiltIn[i].key; *k; ++k)
            abbrKey += char(*k);
        std::u16string abbr = lingo_string(abbrKey.c_str());
        if (!abbr.empty()) table[i].abbreviation = abbr;
    }
}

int CountUnitsInUse() {
    int count = 0;
    // Stops at the first free slot; a unit behind a gap would not be counted and could not be
    // selected.
    while (count < kLengthUnitCount && LengthUnits()[count].inUse)
        ++count;
    return count;
}

int CurrentLengthUnit() {
    return g_currentUnit;
}

const LengthUnit& CurrentLengthUnitEntry() {
    // The clamp keeps the access inside the table, though the entry may be an empty slot. Such a
    // slot has no positive scale, so CalibrationFactor answers 1 for it.
    return LengthUnits()[std::clamp(g_currentUnit, 0, kLengthUnitCount - 1)];
}

void SetCurrentLengthUnit(int index) {
    // Returning early for the same index keeps listeners from being notified when nothing changed.
    if (index < 0 || index >= CountUnitsInUse() || index == g_currentUnit) return;
    g_currentUnit = index;
    NotifyMeasureEvent(nullptr, kEventLengthUnitChanged, nullptr);
}

int AngleUnit() {
    return g_angleUnit;
}

void SetAngleUnit(int unit) {
    g_angleUnit = std::clamp(unit, 0, 2);
    GetMeasureSettings().angleUnit = g_angleUnit;
}

// Resolution is in pixels per metre and scale in units per metre, so the quotient is pixels per
// unit. With 2000000 pixels per metre and millimetres it is 2000, and 500 pixels are 0.25 mm. The
// negated tests also send NaN to 1.
double CalibrationFactor(double resolution) {
    double scale = CurrentLengthUnitEntry().scale;
    if (!(resolution > kUnitEpsilon) || !(scale > 0)) return 1;
    return resolution / scale;
}

double ToCurrentUnitLength(double pixels, double resolution) {
    return pixels / CalibrationFactor(resolution);
}

double ToCurrentUnitArea(double squarePixels, double resolution) {
    // An area needs the factor twice: at 2000 pixels per mm, 4000000 square pixels are 1 square
    // mm.
    double f = CalibrationFactor(resolution);
    return squarePixels / (f * f);
}

UnitDisplaySettings& GetUnitDisplaySettings() {
    static UnitDisplaySettings settings;
    return settings;
}

// Returns the style that was set before; a null pointer just reads it.
int ExchangeCursorStyle(const int* newStyle) {
    int old = GetUnitDisplaySettings().cursorStyle;
    if (newStyle) GetUnitDisplaySettings().cursorStyle = *newStyle;
    return old;
}

char DecimalSeparator() {
    return g_decimalSeparator;
}
void SetDecimalSeparator(char separator) {
    g_decimalSeparator = separator;
}

void AppendLengthUnit(std::u16string& text, bool useCurrent) {
    const UnitDisplaySettings& settings = GetUnitDisplaySettings();
    if (!settings.appendUnit) return;
    if (settings.space) text += u' ';
    text += UnitSuffix(useCurrent ? CurrentLengthUnitEntry() : LengthUnits()[0]);
}

void AppendAreaUnit(std::u16string& text, bool useCurrent) {
    // Tested here as well as in AppendLengthUnit, otherwise the square sign would be added without
    // a unit.
    if (!GetUnitDisplaySettings().appendUnit) return;
    AppendLengthUnit(text, useCurrent);
    static const std::u16string square = lingo_string("ids_square");
    text += square;
}

void AppendAngleUnit(std::u16string& text) {
    if (!GetUnitDisplaySettings().appendUnit) return;
    // The symbols are looked up at the first call and kept for the rest of the run.
    static const std::u16string symbols[3] = {lingo_string("ids_anglesym0"), lingo_string("ids_anglesym1"),
                                              lingo_string("ids_anglesym2")};
    text += symbols[std::clamp(g_angleUnit, 0, 2)];
}

void TrimTrailingZeros(std::string& text) {
    // Meant for text with decimals: "2.50" becomes "2.5" and "3.00" becomes "3", but a plain "100"
    // would shrink to "1". FormatSingle writes at least two decimals, so its results qualify.
    while (!text.empty() && text.back() == '0')
        text.pop_back();
    if (!text.empty() && text.back() == g_decimalSeparator) text.pop_back();
}

void FormatUnitLength(std::string& out, double metres, int unitIndex) {
    const LengthUnit& unit =
        unitIndex < 0 ? CurrentLengthUnitEntry() : LengthUnits()[std::min(unitIndex, kLengthUnitCount - 1)];
    if (!(unit.scale > kUnitEpsilon) || !(metres > kUnitEpsilon)) return;
    double v = metres * unit.scale;
    int i = 0;
    double scaled = v;
    // Small values are scaled up to a first digit before the point, so that rounding to a few
    // decimals keeps their digits. 0.025 becomes 2.5 with i = 2. The epsilon lets a product just
    // below 1 count as 1.
    while (scaled + kUnitEpsilon < 1) {
        scaled *= 10;
        ++i;
    }
    std::string digits = FormatSingle(scaled + kUnitEpsilon);
    // A mantissa that rounds up to 10 belongs one decade higher; kept as "10" it would
    // shift every digit one place and show a tenth of the length.
    if (i > 0 && digits[0] != '0' && digits.find(g_decimalSeparator) == 2) {
        // For 0.09999 the mantissa 9.999 prints as "10.00" with i = 2. One decade higher it is
        // "1.00" with i = 1, which gives "0.1".
        --i;
        digits = FormatSingle(scaled / 10 + kUnitEpsilon);
    }
    TrimTrailingZeros(digits);
    if (i == 0) {
        out = digits;
        return;
    }
    // Puts the point back in front: "2.5" with i = 2 becomes "25", one zero goes before it, and
    // the result is "0.025".
    digits.erase(std::remove(digits.begin(), digits.end(), g_decimalSeparator), digits.end());
    out = std::string("0") + g_decimalSeparator + std::string(size_t(i - 1), '0') + digits;
}
