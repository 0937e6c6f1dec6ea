/*
 * Turns the per-pixel sums held in the pipeline into its dark and flat tables. Each build checks
 * its sums before writing, so a rejected one leaves the earlier table as it was.
 */
#include "driver/pipeline/CalibrationBuild.h"

#include <cstddef>

namespace {

// Adds in double because the total of many 32-bit sums can pass 32 bits.
double SumOf(const std::vector<uint32_t>& sums, size_t n) {
    double s = 0;
    for (size_t i = 0; i < n && i < sums.size(); ++i) {
        s += sums[i];
    }
    return s;
}

}  // namespace

template <typename T>
void PL_BuildDfcTable(Pipeline<T>& p, int width, int height) {
    const size_t n = static_cast<size_t>(width) * height;
    if (p.dfcCount == 0 || p.dfcSum.size() < n || SumOf(p.dfcSum, n) <= 0) {
        return;
    }
    if (p.dfcTable.size() < n) {
        p.dfcTable.assign(n, 0);
    }
    for (size_t i = 0; i < n; ++i) {
        p.dfcTable[i] = static_cast<T>(p.dfcSum[i] / p.dfcCount);
    }
    p.dfcLoaded = true;
}

template <typename T>
void PL_BuildFfcTable(Pipeline<T>& p, int width, int height) {
    const size_t n = static_cast<size_t>(width) * height;
    const double s = p.ffcSum.size() < n ? 0 : SumOf(p.ffcSum, n);
    if (s <= 0) {
        return;
    }
    if (p.ffcGain.size() < n) {
        p.ffcGain.assign(n, 0);
    }
    const double limit = static_cast<double>((uint64_t{1} << (32 - p.bitDepth)) - 1);
    for (size_t i = 0; i < n; ++i) {
        const double a = p.ffcSum[i] == 0 ? 1.0 : p.ffcSum[i];
        // A pixel at the mean gets 4096; with sums 50, 100, 100 and 150, the first gets 400 x 4096
        // / (50 x 4) = 8192.
        const double gain = s * 4096.0 / (a * static_cast<double>(n));
        // Limited before the cast, since converting an out-of-range double to uint32_t is
        // undefined.
        p.ffcGain[i] = static_cast<uint32_t>(gain > limit ? limit : gain);
    }
    p.ffcLoaded = true;
}

template void PL_BuildDfcTable<uint8_t>(Pipeline<uint8_t>&, int, int);
template void PL_BuildDfcTable<uint16_t>(Pipeline<uint16_t>&, int, int);
template void PL_BuildFfcTable<uint8_t>(Pipeline<uint8_t>&, int, int);
template void PL_BuildFfcTable<uint16_t>(Pipeline<uint16_t>&, int, int);
