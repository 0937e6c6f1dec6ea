// InterleaveAvx2.cpp - three sample planes of a row into 3-sample pixels, 16 bytes of each plane at a time.
#include <immintrin.h>

#include <cstdint>

#include "driver/pipeline/demosaic/DemosaicSimd.h"
#include "driver/pipeline/kernels/TargetRegion.h"

ZV_TARGET_BEGIN("avx2")

#include "driver/pipeline/demosaic/InterleaveBlocks.h"

namespace zv {
namespace {

// Interleaves columns 2..width - 3 of the planes into `out` (column 2): whole blocks with shuffles, the rest
// one pixel at a time.
template <typename T>
void Interleave(const T* first, const T* mid, const T* last, int width, T* out) {
    constexpr int kStep = kInterleaveBlockBytes / sizeof(T);
    const InterleaveShuffles<sizeof(T)> shuffles;
    const auto load = [](const T* p) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p)); };
    int c = 2;
    for (; c + kStep - 1 <= width - 3; c += kStep)
        StoreInterleaved(shuffles, load(first + c), load(mid + c), load(last + c), out + 3 * (c - 2));
    for (; c <= width - 3; ++c) {
        T* px = out + 3 * (c - 2);
        px[0] = first[c];
        px[1] = mid[c];
        px[2] = last[c];
    }
}

}  // namespace

void InterleavePlanes3Avx2(const uint8_t* first, const uint8_t* mid, const uint8_t* last, int width,
                           uint8_t* out) {
    Interleave(first, mid, last, width, out);
}

void InterleavePlanes3Avx2(const uint16_t* first, const uint16_t* mid, const uint16_t* last, int width,
                           uint16_t* out) {
    Interleave(first, mid, last, width, out);
}

}  // namespace zv

ZV_TARGET_END
