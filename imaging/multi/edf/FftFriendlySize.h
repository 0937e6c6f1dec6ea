// FftFriendlySize.h - the padded plane size of the focus-stacking engine's pyramid methods.
#pragma once

#include <cstdint>

// The smallest size from n + 4 on that is a multiple of 4 and a power of two times an odd part of
// 1, 3, 5, 7, 9, 15, 21, 25 or 27, so the pyramid halves it cleanly.
int32_t FftFriendlySize(int32_t n);
