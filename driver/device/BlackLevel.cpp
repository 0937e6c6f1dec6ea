// BlackLevel.cpp - a model's highest black level and a black level seen in a shallower format.
#include "driver/device/BlackLevel.h"

#include "driver/core/ModelInfo.h"

uint32_t BlackLevelMax(uint64_t flag) {
    if (flag & ModelFlag::kRaw16) return 7936;
    if (flag & ModelFlag::kRaw14) return 1984;
    if (flag & ModelFlag::kAny12) return 496;
    if (flag & ModelFlag::kRaw11) return 248;
    if (flag & ModelFlag::kAny10) return 124;
    return 31;
}

uint32_t BlackLevelInFormat(uint32_t level, uint32_t nativeBits, uint32_t formatBits) {
    return formatBits < nativeBits ? level >> (nativeBits - formatBits) : level;
}
