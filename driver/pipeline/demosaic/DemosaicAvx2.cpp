// AVX2 form of the bilinear interior for 3 samples per pixel: 32 pixels of a frame row at a time for 8-bit
// samples, 16 for 16-bit, the first half in the low 128-bit lane (the loop is in DemosaicSimdBody.h). Gives
// the plain loop's bits.
#include <immintrin.h>

#include "driver/pipeline/demosaic/DemosaicSimd.h"
#include "driver/pipeline/kernels/TargetRegion.h"

ZV_TARGET_BEGIN("avx2")

#include "driver/pipeline/demosaic/BilinearOpsAvx2.h"
#include "driver/pipeline/demosaic/DemosaicSimdBody.h"

namespace zv {

int BilinearRowAvx2(const uint8_t* up, const uint8_t* row, const uint8_t* down, uint8_t* out, int cellColumns,
                    int evenSite, bool bgr) {
    return BilinearRowBody<BilinearOpsAvx2>(up, row, down, out, cellColumns, evenSite, bgr);
}

int BilinearRowAvx2(const uint16_t* up, const uint16_t* row, const uint16_t* down, uint16_t* out,
                    int cellColumns, int evenSite, bool bgr) {
    return BilinearRowBody<BilinearOpsAvx2>(up, row, down, out, cellColumns, evenSite, bgr);
}

}  // namespace zv

ZV_TARGET_END
