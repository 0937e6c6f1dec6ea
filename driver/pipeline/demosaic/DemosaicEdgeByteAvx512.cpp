// DemosaicEdgeByteAvx512.cpp - the edge-directed demosaic's rows for 8-bit samples with AVX-512, 64 columns
// at a time (DemosaicEdgeByteRows.h, DemosaicEdgeLanes512.h). Gives the plain loop's bits.

#include "driver/pipeline/kernels/Avx512Intrinsics.h"

// Every outside header before the region, so that none of its inline functions is built for AVX-512 here.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <type_traits>

#include "driver/pipeline/demosaic/DemosaicSimd.h"
#include "driver/pipeline/kernels/TargetRegion.h"

ZV_TARGET_BEGIN("avx2,avx512f,avx512bw,avx512vl,avx512dq")

#include "driver/pipeline/demosaic/DemosaicEdgeLanes512.h"

namespace zv {

void EdgeGreenRowAvx512(const uint8_t* const raw[5], int width, int max, int colourParity, uint8_t* green) {
    if (colourParity == 0) return EdgeByteGreenRow<EdgeLanes512, 0>(raw, width, max, green);
    EdgeByteGreenRow<EdgeLanes512, 1>(raw, width, max, green);
}

void EdgeShortPixelRowAvx512(const uint8_t* const raw[5], const uint8_t* const green[3], int width, int max,
                             int greenParity, bool ownFirst, uint8_t* const planes[3], uint8_t* out) {
    EdgeByteOutput<EdgeLanes512, true>(raw, green, width, max, greenParity, ownFirst, planes, out);
}

}  // namespace zv

ZV_TARGET_END
