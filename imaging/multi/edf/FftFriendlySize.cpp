// FftFriendlySize.cpp - the smallest admissible padded size above an image size.
#include "imaging/multi/edf/FftFriendlySize.h"

namespace {

constexpr int32_t kMinimumMargin = 4;
constexpr int32_t kLargestOddPart = 32;

bool Admissible(int64_t m) {
    if (m % 4 != 0) return false;
    while (m % 2 == 0)
        m /= 2;
    for (int64_t prime : {3, 5, 7})
        while (m % prime == 0)
            m /= prime;
    return m == 1;
}

int64_t OddPart(int64_t m) {
    while (m % 2 == 0)
        m /= 2;
    return m;
}

}  // namespace

int32_t FftFriendlySize(int32_t n) {
    // No upper end: every power of two from 4 on is admissible, so the search always ends.
    for (int64_t m = int64_t(n) + kMinimumMargin;; ++m)
        if (Admissible(m) && OddPart(m) <= kLargestOddPart) return int32_t(m);
}
