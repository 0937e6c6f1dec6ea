// CalibrationBuild.h - flat-field gains from accumulated frames, for live calibration and calibration files.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

// Gains that even out each colour class of accumulated frames: for a sample with sum A (0 counting as 1)
// in class k, S_k x 4096 / (C_k x A) truncated and limited to `cap`, S_k being the sum and C_k the number
// of the class's samples. `classOf(i)` gives sample i's class, 0..2. False, with `gains` untouched, when
// there are no sums or a class with members sums to 0 (frames without light).
template <typename ClassOf>
bool BuildFlatGains(const std::vector<uint32_t>& sums, ClassOf&& classOf, uint32_t cap,
                    std::vector<uint32_t>& gains) {
    double total[3] = {};
    size_t members[3] = {};
    for (size_t i = 0; i < sums.size(); ++i) {
        const int k = classOf(i);
        total[k] += sums[i];
        ++members[k];
    }
    if (sums.empty()) return false;
    for (int k = 0; k < 3; ++k)
        if (members[k] != 0 && !(total[k] > 0)) return false;
    gains.resize(sums.size());
    for (size_t i = 0; i < sums.size(); ++i) {
        const int k = classOf(i);
        const double own = std::max<uint32_t>(sums[i], 1);
        const double gain = total[k] * 4096.0 / (static_cast<double>(members[k]) * own);
        gains[i] = static_cast<uint32_t>(std::min(gain, static_cast<double>(cap)));
    }
    return true;
}
