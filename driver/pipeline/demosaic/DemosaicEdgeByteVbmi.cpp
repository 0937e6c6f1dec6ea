// DemosaicEdgeByteVbmi.cpp - the 8-bit edge-directed pixel rows of the AVX-512 build with the byte
// permutations of AVX-512 VBMI: three 64-sample planes go into 192 bytes of pixels in two permutations per 64
// bytes, where 32-byte shuffles take eighteen shuffles and twelve stores. Gives the plain loop's bits.

#include "driver/pipeline/kernels/Avx512Intrinsics.h"

// Every outside header before the region, so that none of its inline functions is built for AVX-512 here.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <type_traits>

#include "driver/core/CpuFeatures.h"
#include "driver/pipeline/demosaic/DemosaicSimd.h"
#include "driver/pipeline/kernels/TargetRegion.h"

bool zv::edgeRowsVbmi = true;

bool zv::EdgeRowsVbmiSupported() {
    return cpuHasAvx512Vbmi;
}

ZV_TARGET_BEGIN("avx2,avx512f,avx512bw,avx512vl,avx512dq,avx512vbmi")

#include "driver/pipeline/demosaic/DemosaicEdgeLanes512.h"

namespace zv {
namespace {

constexpr int kVectorBytes = 64;
constexpr int kPixelSamples = 3;
using ByteIndex = std::array<uint8_t, kVectorBytes>;

// Where column c of a step sits in a joined vector: the pack puts the even columns' eight lanes of each
// 16-byte quarter first, then the odd columns' eight.
constexpr int kQuarterBytes = 16;
constexpr int kQuarterLanes = 8;
constexpr uint8_t JoinedAt(int c) {
    return static_cast<uint8_t>(c / kQuarterBytes * kQuarterBytes + c % 2 * kQuarterLanes +
                                c % kQuarterBytes / 2);
}

// Byte i of 64-byte block `block` of pixels: its pixel, and which of the three samples it is.
constexpr int PixelOf(int block, int i) {
    return (block * kVectorBytes + i) / kPixelSamples;
}
constexpr int SampleOf(int block, int i) {
    return (block * kVectorBytes + i) % kPixelSamples;
}

// For each block, the index of every byte in the first plane (0..63) or the middle one (64..127), and the
// pixels and mask of the bytes taken from the last plane.
constexpr std::array<ByteIndex, kPixelSamples> kFirstOrMid = [] {
    std::array<ByteIndex, kPixelSamples> index{};
    for (int block = 0; block < kPixelSamples; ++block)
        for (int i = 0; i < kVectorBytes; ++i)
            index[block][i] = static_cast<uint8_t>(JoinedAt(PixelOf(block, i)) +
                                                   (SampleOf(block, i) == 1 ? kVectorBytes : 0));
    return index;
}();
constexpr std::array<ByteIndex, kPixelSamples> kPixels = [] {
    std::array<ByteIndex, kPixelSamples> index{};
    for (int block = 0; block < kPixelSamples; ++block)
        for (int i = 0; i < kVectorBytes; ++i)
            index[block][i] = JoinedAt(PixelOf(block, i));
    return index;
}();
constexpr std::array<uint64_t, kPixelSamples> kFromLast = [] {
    std::array<uint64_t, kPixelSamples> mask{};
    for (int block = 0; block < kPixelSamples; ++block)
        for (int i = 0; i < kVectorBytes; ++i)
            if (SampleOf(block, i) == 2) mask[block] |= uint64_t{1} << i;
    return mask;
}();

// The tables above in registers, made once per row.
struct PixelPermutes {
    __m512i firstOrMid[kPixelSamples];
    __m512i pixels[kPixelSamples];

    PixelPermutes() {
        for (int block = 0; block < kPixelSamples; ++block) {
            firstOrMid[block] = _mm512_loadu_si512(kFirstOrMid[block].data());
            pixels[block] = _mm512_loadu_si512(kPixels[block].data());
        }
    }
};

// The pixel rows' operations with byte permutations. Join packs with unsigned saturation, so that it limits
// the samples from below, in an order of its own that only StorePixels reads.
struct EdgeLanesVbmi : EdgeLanes512 {
    using Shuffles = PixelPermutes;
    static constexpr bool kJoinSaturates = true;

    [[gnu::always_inline]] static V Join(V even, V odd) { return _mm512_packus_epi16(even, odd); }
    [[gnu::always_inline]] static void StorePixels(const Shuffles& s, V first, V mid, V last, uint8_t* out) {
        for (int block = 0; block < kPixelSamples; ++block) {
            const __m512i pair = _mm512_permutex2var_epi8(first, s.firstOrMid[block], mid);
            _mm512_storeu_si512(out + block * kVectorBytes,
                                _mm512_mask_permutexvar_epi8(pair, kFromLast[block], s.pixels[block], last));
        }
    }
};

}  // namespace

void EdgeShortPixelRowVbmi(const uint8_t* const raw[5], const uint8_t* const green[3], int width, int max,
                           int greenParity, bool ownFirst, uint8_t* const planes[3], uint8_t* out) {
    EdgeByteOutput<EdgeLanesVbmi, true>(raw, green, width, max, greenParity, ownFirst, planes, out);
}

}  // namespace zv

ZV_TARGET_END
