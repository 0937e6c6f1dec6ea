// The table of length units, the program-wide current length and angle units, and the texts that
// show calibrated values: unit suffixes and scale-bar lengths.
#pragma once

#include <array>
#include <cstdint>
#include <string>

struct LengthUnit {
    uint32_t builtIn = 0;
    uint32_t inUse = 0;
    double scale = -1;            // units per metre; 0 or below: no physical scale (the pixel unit has -1)
    std::u16string name;          // at most 63 units
    std::u16string abbreviation;  // at most 15 units
    std::u16string key;           // at most 15 units
};

constexpr int kLengthUnitCount = 24;
constexpr int kBuiltInUnitCount = 10;

std::array<LengthUnit, kLengthUnitCount>& LengthUnits();
// Gives the ten built-in units their localised names and abbreviations and empties the user entries.
void InitBuiltInLengthUnits();
// The leading run of units in use.
int CountUnitsInUse();
int CurrentLengthUnit();
const LengthUnit& CurrentLengthUnitEntry();
// Ignores an index outside the units in use or the current one; otherwise sends event 18.
void SetCurrentLengthUnit(int index);
// The angle unit: 0 radians, 1 degrees, 2 multiples of pi; clamped to 0..2.
int AngleUnit();
void SetAngleUnit(int unit);

// Image pixels per unit of the current length unit; 1 (values stay in pixels) for an uncalibrated
// resolution or a unit without scale.
double CalibrationFactor(double resolution);
double ToCurrentUnitLength(double pixels, double resolution);
double ToCurrentUnitArea(double squarePixels, double resolution);

// "DrawSize_Unit", "DrawSize_Space" and "Cursor".
struct UnitDisplaySettings {
    bool appendUnit = true;
    bool space = false;
    int cursorStyle = 0;
};
UnitDisplaySettings& GetUnitDisplaySettings();
int ExchangeCursorStyle(const int* newStyle);

// The program-wide decimal separator, '.' unless the running program's number formatting says otherwise.
char DecimalSeparator();
void SetDecimalSeparator(char separator);

void AppendLengthUnit(std::u16string& text, bool useCurrent);
void AppendAreaUnit(std::u16string& text, bool useCurrent);
void AppendAngleUnit(std::u16string& text);

// Formats a length in metres in a unit (-1: the current unit) for scale bars. Leaves `out`
// untouched when the unit has no scale or the length is not positive.
void FormatUnitLength(std::string& out, double metres, int unitIndex);
// Removes trailing zeros and then a trailing decimal separator; the text must not be empty.
void TrimTrailingZeros(std::string& text);
