// LumaTables.h - the luma of an 8-bit colour pixel as the sum of three table entries.
#pragma once

#include <cstdint>

// The luma of an 8-bit colour pixel as the sum of three table entries (at most 254):
// red[i] = floor(0.299 i), green[i] = floor(0.587 i), blue[i] = floor(0.114 i).
struct LumaTables {
    uint8_t red[256];
    uint8_t green[256];
    uint8_t blue[256];
};

// Built on first use, read-only afterwards.
const LumaTables& Luma();
