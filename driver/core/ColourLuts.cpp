// ColourLuts.cpp - builds the luma and YUV conversion tables once.
#include "driver/core/ColourLuts.h"

namespace {

// Products are taken in 32-bit float and truncated toward zero, as the converters expect.
int32_t Term(int a, float coefficient) {
    return static_cast<int32_t>(static_cast<float>(a) * coefficient);
}

LumaSplitTables BuildLuma() {
    LumaSplitTables t{};
    for (int i = 0; i < 256; ++i) {
        t.r[i] = i * 0.299;
        t.g[i] = i * 0.587;
        t.b[i] = i * 0.114;
        t.r8[i] = static_cast<uint8_t>(t.r[i]);
        t.g8[i] = static_cast<uint8_t>(t.g[i]);
        t.b8[i] = static_cast<uint8_t>(t.b[i]);
    }
    return t;
}

YuvTables BuildYuv() {
    YuvTables t{};
    for (int i = 0; i < 256; ++i) {
        const int a = i - 128;
        t.y[i] = Term(a + 112, 1.164f);
        t.ug[i] = Term(a, 0.391f);
        t.vg[i] = Term(a, 0.813f);
        t.vr[i] = Term(a, 1.596f);
        t.ub[i] = Term(a, 2.018f);
    }
    return t;
}

}  // namespace

const LumaSplitTables& LumaSplit() {
    static const LumaSplitTables tables = BuildLuma();
    return tables;
}

const YuvTables& YuvToRgb() {
    static const YuvTables tables = BuildYuv();
    return tables;
}
