// CountStatistics.cpp - the statistics per category, the remainder-keeping shares and the value
// formats of the count results.
#include "count/CountStatistics.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace {

// Computes per-category means and deviations and turns numbers into text for the result rows.
// ComputeClassStats goes over the objects twice, since the deviations need finished means.
// DecimalRemainder works in scaled integers, so that the printed shares and the printed rest add
// up exactly: the constructor rounds the starting value, each Take subtracts what it printed, and
// Remainder shows what is left after the last Take.
constexpr int kMaxDecimals = 6;
constexpr int kFallbackDecimals = 2;
constexpr int kDecimalBase = 10;

int Clamped(int decimals) {
    return std::clamp(decimals, 0, kMaxDecimals);
}

}  // namespace

std::vector<CountClassStats> ComputeClassStats(const std::vector<CountObjectRecord>& objects,
                                               size_t categories) {
    std::vector<CountClassStats> stats(categories);
    for (size_t i = 0; i < stats.size(); ++i)
        stats[i].cls = int32_t(i);
    const auto known = [&](const CountObjectRecord& o) { return o.cls >= 0 && size_t(o.cls) < categories; };
    for (const CountObjectRecord& o : objects) {
        if (!known(o)) continue;
        CountClassStats& s = stats[size_t(o.cls)];
        ++s.count;
        // During this pass the mean fields hold plain sums; they become means in the next loop.
        s.intensityMean += o.meanIntensity;
        s.areaMean += o.area;
        s.perimeterMean += o.perimeter;
    }
    for (CountClassStats& s : stats) {
        // Empty categories are skipped to avoid dividing zero by zero; their values stay 0.
        if (s.count <= 0) continue;
        s.intensityMean /= s.count;
        s.areaMean /= s.count;
        s.perimeterMean /= s.count;
    }
    for (const CountObjectRecord& o : objects) {
        if (!known(o)) continue;
        CountClassStats& s = stats[size_t(o.cls)];
        s.intensityDev += (s.intensityMean - o.meanIntensity) * (s.intensityMean - o.meanIntensity);
        s.areaDev += (s.areaMean - o.area) * (s.areaMean - o.area);
        s.perimeterDev += (s.perimeterMean - o.perimeter) * (s.perimeterMean - o.perimeter);
    }
    for (CountClassStats& s : stats) {
        if (s.count <= 0) continue;
        // Dividing by the count, not the count less one, gives 0 for a single object. Areas 2 and
        // 4 have mean 3 and deviation sqrt((1 + 1) / 2) = 1.
        s.intensityDev = std::sqrt(s.intensityDev / s.count);
        s.areaDev = std::sqrt(s.areaDev / s.count);
        s.perimeterDev = std::sqrt(s.perimeterDev / s.count);
    }
    return stats;
}

DecimalRemainder::DecimalRemainder(double value, int decimals)
    : decimals_(decimals >= 0 && decimals <= kMaxDecimals ? decimals : kFallbackDecimals), scale_(1) {
    for (int i = 0; i < decimals_; ++i)
        scale_ *= kDecimalBase;
    // Round uses scale_, so the value can be set only after the loop has finished the power of
    // ten.
    value_ = Round(value);
}

int64_t DecimalRemainder::Round(double value) const {
    const double whole = std::trunc(value);
    // Only the fraction goes through floating-point scaling. 12.25 with one decimal gives 12 * 10
    // + round(2.5) = 123, and trunc keeps the fraction's sign, so -12.25 gives -123.
    return int64_t(whole) * scale_ + int64_t(std::round((value - whole) * double(scale_)));
}

std::string DecimalRemainder::Text(int64_t scaled) const {
    const bool negative = scaled < 0;
    // The sign is written separately, as a value such as -5 with two decimals has a whole part of
    // 0 and would lose it; it prints as -0.05.
    const uint64_t magnitude = negative ? uint64_t(-scaled) : uint64_t(scaled);
    std::string text = negative ? "-" : "";
    text += std::to_string(magnitude / uint64_t(scale_));
    if (decimals_ > 0) {
        std::string fraction = std::to_string(magnitude % uint64_t(scale_));
        // Leading zeros of the fraction are put back: 1205 with two decimals splits into 12 and 5
        // and prints 12.05.
        text += "." + std::string(size_t(decimals_) - fraction.size(), '0') + fraction;
    }
    return text;
}

std::string DecimalRemainder::Take(double share) {
    const int64_t rounded = Round(share);
    // The rounded share is subtracted, not the exact one, so rounding errors collect in the rest.
    // It goes negative if the shares exceed the starting value.
    value_ -= rounded;
    return Text(rounded);
}

std::string DecimalRemainder::Remainder() const {
    return Text(value_);
}

std::string FormatCountValue(double value, int decimals) {
    char text[64];
    // A text longer than the buffer is cut off and still terminated.
    std::snprintf(text, sizeof text, "%.*f", Clamped(decimals), value);
    return text;
}

std::string FormatCountPair(double x, double y, int decimals) {
    char text[128];
    std::snprintf(text, sizeof text, "(%.*f, %.*f)", Clamped(decimals), x, Clamped(decimals), y);
    return text;
}
