// BlackLevel.h - the black-level range of a model and its value in formats of fewer bits.
#pragma once

#include <cstdint>

// Highest black level a model takes, in its native bit depth, by the deepest format it has.
uint32_t BlackLevelMax(uint64_t modelFlag);

// A black level kept at the native depth as seen in a format of fewer bits.
uint32_t BlackLevelInFormat(uint32_t level, uint32_t nativeBits, uint32_t formatBits);
