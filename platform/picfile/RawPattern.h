// Raw frames carry the driver's demosaic code; files name the same mosaic differently
// (file RGGB is code GRBG, GRBG is BGGR, GBRG is RGGB, BGGR is GBRG).
// CFA pattern bytes use 0 red, 1 green, 2 blue, in file order.
#pragma once

#include <cstdint>

// Fills `pattern` for a Bayer code; false for "YYYY" and unknown codes.
bool CfaForRawCode(uint32_t code, uint8_t pattern[4]);
// The code for a 2 x 2 CFA pattern; 0 when the pattern is not a Bayer mosaic.
uint32_t RawCodeForCfa(const uint8_t pattern[4]);
