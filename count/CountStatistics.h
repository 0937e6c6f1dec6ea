// CountStatistics.h - per-category statistics of the counted objects, the fixed-point share that
// makes percentages add up, and the number formats of the count results.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/pixwork/PixworkSegm.h"

struct CountClassStats {
    int32_t cls = 0;
    int32_t count = 0;
    double perimeterMean = 0;
    double perimeterDev = 0;
    double intensityMean = 0;
    double intensityDev = 0;
    double areaMean = 0;
    double areaDev = 0;
};

// One entry per category; population deviations. Objects whose category lies outside the list count
// nowhere.
std::vector<CountClassStats> ComputeClassStats(const std::vector<CountObjectRecord>& objects,
                                               size_t categories);

// A value held as an integer times 10^N (N the decimals, 0..6; other values behave as 2), rounded half
// away from zero; shares taken from it leave the rest.
class DecimalRemainder {
  public:
    DecimalRemainder(double value, int decimals);
    // The rounded share as text, subtracted from the held value.
    std::string Take(double share);
    std::string Remainder() const;

  private:
    int64_t Round(double value) const;
    std::string Text(int64_t scaled) const;

    int decimals_;
    int64_t scale_;
    int64_t value_;
};

// One value with `decimals` (clamped to 0..6) digits after the point.
std::string FormatCountValue(double value, int decimals);
// "(x, y)" with that many digits.
std::string FormatCountPair(double x, double y, int decimals);
