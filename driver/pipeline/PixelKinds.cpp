// PixelKinds.cpp - the names, bits and groups of the raw pixel kinds.
#include "driver/pipeline/PixelKinds.h"

namespace {

// Answers lookups about raw pixel kinds and output formats from constant tables indexed directly
// by the numeric code. The functions taking a kind compare it with kPixelKindCount before
// indexing, so an out-of-range code yields a fallback instead of a read past the table. No state
// changes, so calls need no order.
struct KindInfo {
    const char* name;
    uint8_t bits;
    PixelGroup group;
};

// A row's position is its pixel-kind code, so the order must not change. Too few rows would still
// compile, leaving zeroed entries with a null name.
constexpr KindInfo kKinds[kPixelKindCount] = {
    {"RAW8", 8, PixelGroup::BayerRaw},
    {"RAW10", 10, PixelGroup::BayerRaw},
    {"RAW12", 12, PixelGroup::BayerRaw},
    {"RAW14", 14, PixelGroup::BayerRaw},
    {"RAW16", 16, PixelGroup::BayerRaw},
    {"YUV411", 8, PixelGroup::PackedYuv},
    {"VUYY", 8, PixelGroup::PackedYuv},
    {"YUV444", 8, PixelGroup::PackedYuv},
    {"RGB888", 8, PixelGroup::Rgb},
    {"GMCY8", 8, PixelGroup::ComplementaryRaw},
    {"GMCY12", 12, PixelGroup::ComplementaryRaw},
    {"UYVY", 8, PixelGroup::PackedYuv},
    {"RAW12PACK", 12, PixelGroup::BayerRaw},
    {"RAW11", 11, PixelGroup::BayerRaw},
    {"HDR8HL", 16, PixelGroup::BayerRaw},
    {"HDR10HL", 16, PixelGroup::BayerRaw},
    {"HDR11HL", 16, PixelGroup::BayerRaw},
    {"HDR12HL", 16, PixelGroup::BayerRaw},
    {"HDR14HL", 16, PixelGroup::BayerRaw},
    {"RAW10PACK", 10, PixelGroup::BayerRaw},
};

constexpr const char* kOutputNames[] = {"rgb24", "rgb48", "rgb32", "gray8", "gray16", "rgb64"};

}  // namespace

const char* PixelKindName(uint8_t kind) {
    return kind < kPixelKindCount ? kKinds[kind].name : "bad";
}

uint8_t PixelKindBits(uint8_t kind) {
    return kind < kPixelKindCount ? kKinds[kind].bits : 8;
}

PixelGroup PixelKindGroup(uint8_t kind) {
    return kind < kPixelKindCount ? kKinds[kind].group : PixelGroup::Unknown;
}

const char* OutputFormatName(uint32_t format) {
    // kRgb64 is the highest format and so the last valid index of kOutputNames.
    return format <= kRgb64 ? kOutputNames[format] : "bad";
}

uint8_t OutputComponents(uint32_t format) {
    if (format == kGray8 || format == kGray16) return 1;
    if (format == kRgb32 || format == kRgb64) return 4;
    return 3;
}
