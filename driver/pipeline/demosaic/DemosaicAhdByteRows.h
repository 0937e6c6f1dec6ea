// DemosaicAhdByteRows.h - the green and the colour rows of the homogeneity-directed demosaic for 8-bit
// samples with AVX2 intrinsics, 32 columns a step.
#pragma once

#include <cstdint>

#include "driver/pipeline/demosaic/DemosaicSimd.h"

namespace zv {

// The narrowest row they take: one step from column 2 ends at width - 3.
constexpr int kAhdByteRowsWidthAvx2 = 36;

// AhdGreenRowAvx2 for 8-bit samples: green of both candidates, as AhdGreenRowBody gives it, with each
// candidate's colour differences on the row (AhdDifferencesRowBody) of the same columns.
void AhdGreenRowAvx2Byte(const uint8_t* const raw[5], int width, int max, int greenParity, uint8_t* across,
                         uint8_t* along, int16_t* acrossDifference, int16_t* alongDifference);
// AhdColourRowAvx2 for 8-bit samples: red and blue of one candidate, as AhdColourRowBody gives them.
void AhdColourRowAvx2Byte(const uint8_t* row, const uint8_t* green,
                          const AhdCalc<uint8_t>* const difference[3], int width, int max, int greenParity,
                          uint8_t* own, uint8_t* mid, uint8_t* other);

}  // namespace zv
