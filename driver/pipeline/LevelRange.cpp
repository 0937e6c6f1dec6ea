// LevelRange.cpp - level-range tables and the automatic search of the levels from a histogram.
#include "driver/pipeline/LevelRange.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace zv {

// Computes lookup tables that stretch level ranges or scale white-balance gains, and finds level
// limits from histograms. Limits stay in 8-bit units and are scaled to the sample depth only while
// a table is filled. The combined builder runs the single-channel one four times, into scratch
// memory, before it touches the caller's tables. The automatic search only yields limits, which
// take effect once tables are built from them.
template <typename T>
void BuildLevelRangeTable(uint8_t low, uint8_t high, uint8_t bitDepth, T* out) {
    const uint32_t max = (1u << bitDepth) - 1;
    // Low 16 at 12 bits becomes 256. The span stays in 8-bit units because 255 / span is a plain
    // ratio, valid at any depth.
    const double lowScaled = std::ldexp(low, bitDepth - 8);
    const int span = high - low;
    for (uint32_t i = 0; i <= max; ++i) {
        const double d = std::max(0.0, i - lowScaled);
        // Equal limits would divide 0 by 0 at the low point; the table is 0 there and max above.
        const double v = d == 0 ? 0 : d * 255.0 / span;
        // Limiting comes before the cast, as converting an out-of-range double to an integer is
        // undefined. With limits 55 and 205 at 8 bits, entry 130 is 75 * 255 / 150 = 127.5, stored
        // as 127.
        out[i] = static_cast<T>(v > max ? max : v < 0 ? 0 : static_cast<uint32_t>(v));
    }
}

template <typename T>
void BuildLevelRangeLuts(const LevelLimits& limits, bool bgr, uint8_t bitDepth, const LevelLuts<T>& out) {
    const size_t entries = size_t{1} << bitDepth;
    // Maps output position to limit index; green stays in the middle either way.
    const int order[3] = {bgr ? 2 : 0, 1, bgr ? 0 : 2};
    std::vector<T> scratch(entries * 4);
    for (int p = 0; p < 3; ++p) {
        const int c = order[p];
        BuildLevelRangeTable(limits.low[c], limits.high[c], bitDepth, &scratch[entries * p]);
    }
    BuildLevelRangeTable(limits.low[3], limits.high[3], bitDepth, &scratch[entries * 3]);
    for (int p = 0; p < 3; ++p)
        std::memcpy(out.position[p], &scratch[entries * p], entries * sizeof(T));
    std::memcpy(out.mono, &scratch[entries * 3], entries * sizeof(T));
}

namespace {

constexpr double kLevelTailShare = 0.006;

// The walk stops at the first bin whose addition would move the running sum away from the tail share.
bool LevelTailEndsBefore(float sum, float next) {
    return std::fabs(static_cast<double>(sum + next) - kLevelTailShare) >
           std::fabs(static_cast<double>(sum) - kLevelTailShare);
}

}  // namespace

// The low point is the first bin left out of the tail: bins of 0.002, 0.003 and 0.004 stop at a
// sum of 0.005, since 0.009 lies further from 0.006, and give 2.
void CalcLevelRangeAuto(const float hist[4][256], uint8_t low[4], uint8_t high[4]) {
    uint8_t commonLow = 255, commonHigh = 0;
    for (int c = 0; c < 4; ++c) {
        // The incoming levels are the fallback, so low and high must be initialised by the caller
        // and are overwritten only after the loop.
        uint8_t lowPoint = low[c], highPoint = high[c];
        float sum = 0;
        for (int b = 0; b < 255; ++b) {
            sum += hist[c][b];
            if (LevelTailEndsBefore(sum, hist[c][b + 1])) {
                lowPoint = static_cast<uint8_t>(b + 1);
                break;
            }
        }
        sum = 0;
        for (int b = 255; b > 0; --b) {
            sum += hist[c][b];
            if (LevelTailEndsBefore(sum, hist[c][b - 1])) {
                highPoint = static_cast<uint8_t>(b - 1);
                break;
            }
        }
        commonLow = std::min(commonLow, lowPoint);
        commonHigh = std::max(commonHigh, highPoint);
    }
    std::fill_n(low, 4, commonLow);
    std::fill_n(high, 4, commonHigh);
}

// The channel with the smallest gain keeps its values and the others are raised. Gains 150, 100
// and 125 turn sample 80 into 120, 80 and 100.
template <typename T>
void BuildWbTables(int32_t g0, int32_t g1, int32_t g2, T* t0, T* t1, T* t2, uint8_t bitDepth) {
    const uint32_t max = (1u << bitDepth) - 1;
    const int32_t m = std::min({g0, g1, g2});
    const int32_t gains[3] = {g0, g1, g2};
    T* tables[3] = {t0, t1, t2};
    for (int k = 0; k < 3; ++k) {
        for (uint32_t i = 0; i <= max; ++i) {
            // A smallest gain of zero or less cannot serve as divisor, so all three tables become
            // the identity.
            if (m <= 0) {
                tables[k][i] = static_cast<T>(i);
                continue;
            }
            const double v = static_cast<double>(gains[k]) / m * i;
            tables[k][i] = static_cast<T>(v > max ? max : static_cast<uint32_t>(v));
        }
    }
}

// Callers elsewhere link against these instantiations, because the template bodies are not in the
// header.
template void BuildLevelRangeTable<uint8_t>(uint8_t, uint8_t, uint8_t, uint8_t*);
template void BuildLevelRangeTable<uint16_t>(uint8_t, uint8_t, uint8_t, uint16_t*);
template void BuildLevelRangeLuts<uint8_t>(const LevelLimits&, bool, uint8_t, const LevelLuts<uint8_t>&);
template void BuildLevelRangeLuts<uint16_t>(const LevelLimits&, bool, uint8_t, const LevelLuts<uint16_t>&);
template void BuildWbTables<uint8_t>(int32_t, int32_t, int32_t, uint8_t*, uint8_t*, uint8_t*, uint8_t);
template void BuildWbTables<uint16_t>(int32_t, int32_t, int32_t, uint16_t*, uint16_t*, uint16_t*, uint8_t);

}  // namespace zv
