// FixedToneCurve.h - the fixed tone curve of tone mapping 1 as 8-bit and 16-bit tables.
#pragma once

#include <cstdint>

// The fixed tone curve (tone mapping 1): a monotone curve from 0 to the maximum that brightens the
// middle tones, as 256 8-bit entries and 65536 16-bit entries. Entry i of the 8-bit table equals entry
// 256 i of the 16-bit table shifted right by 8, within 1.
const uint8_t* FixedToneCurve8();
const uint16_t* FixedToneCurve16();
