// ColourLuts.h - look-up tables of luma contributions and YUV-to-RGB terms for the converters.
#pragma once

#include <cstdint>

// Luma contributions of 8-bit R, G and B (weights 0.299, 0.587, 0.114).
struct LumaSplitTables {
    double r[256];
    double g[256];
    double b[256];
    uint8_t r8[256];  // integer parts of the same products
    uint8_t g8[256];
    uint8_t b8[256];
};

// Contributions of 8-bit Y, U and V to R, G and B (BT.601 limited range), indexed by the
// sample; each entry is the truncated product with (sample - 128).
struct YuvTables {
    int32_t y[256];   // (Y - 16) * 1.164
    int32_t ug[256];  // U term of green
    int32_t vg[256];  // V term of green
    int32_t vr[256];  // V term of red
    int32_t ub[256];  // U term of blue
};

// Built once on first use, read-only afterwards.
const LumaSplitTables& LumaSplit();
const YuvTables& YuvToRgb();
