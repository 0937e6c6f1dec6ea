// BinRowsAvx2.cpp - the 2 x 2 RGB24 binning rows with AVX2, two blocks of 16 input pixels at once (one in
// each 128-bit lane); only reached once the processor is known to have AVX2.
#include <immintrin.h>

#include <array>
#include <cstddef>

#include "driver/pipeline/kernels/BinRows.h"
#include "driver/pipeline/kernels/TargetRegion.h"

namespace zv {
namespace {

// A block is 16 input pixels (48 bytes) of a row, giving 8 output pixels (24 bytes); a step is two blocks.
constexpr int kBlockBytes = 48;
constexpr int kOutBytes = 24;
constexpr int kStepPixels = 16;
constexpr uint8_t kZeroLane = 0x80;

// After the sums are packed, byte i of the block's 48 holds the sum of input bytes i and i + 3 (both rows);
// output byte o is the sum at 6 (o / 3) + o % 3. The mask takes from packed register `source` the output
// bytes [from, from + 16).
constexpr std::array<uint8_t, 16> CompactMask(int source, int from) {
    std::array<uint8_t, 16> mask{};
    for (int p = 0; p < 16; ++p) {
        const int out = from + p;
        const int at = 6 * (out / 3) + out % 3;
        mask[static_cast<size_t>(p)] =
            out < kOutBytes && at / 16 == source ? static_cast<uint8_t>(at % 16) : kZeroLane;
    }
    return mask;
}

// masks[half][source]: half 0 the first 16 output bytes, half 1 the last 8.
constexpr auto MakeCompactMasks() {
    std::array<std::array<std::array<uint8_t, 16>, 3>, 2> masks{};
    for (int half = 0; half < 2; ++half)
        for (int source = 0; source < 3; ++source)
            masks[static_cast<size_t>(half)][static_cast<size_t>(source)] = CompactMask(source, 16 * half);
    return masks;
}

constexpr auto kCompactMasks = MakeCompactMasks();

}  // namespace

ZV_TARGET_BEGIN("avx2")

namespace {

__m256i CompactMaskOf(int half, int source) {
    const __m128i mask = _mm_loadu_si128(reinterpret_cast<const __m128i*>(
        kCompactMasks[static_cast<size_t>(half)][static_cast<size_t>(source)].data()));
    return _mm256_broadcastsi128_si256(mask);
}

// Sixteen bytes of block A in the low lane and the same sixteen of block B (48 bytes on) in the high one.
__m256i LoadPair(const uint8_t* at) {
    return _mm256_inserti128_si256(
        _mm256_castsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i*>(at))),
        _mm_loadu_si128(reinterpret_cast<const __m128i*>(at + kBlockBytes)), 1);
}

}  // namespace

uint32_t Bin2Rgb24RowAvx2(const uint8_t* top, const uint8_t* bottom, uint8_t* out, uint32_t outWidth,
                          BinCombine combine) {
    const __m256i zero = _mm256_setzero_si256();
    const __m256i low = _mm256_set1_epi16(0xFF);
    __m256i masks[2][3];
    for (int half = 0; half < 2; ++half)
        for (int source = 0; source < 3; ++source)
            masks[half][source] = CompactMaskOf(half, source);
    const uint32_t steps = outWidth / kStepPixels;
    for (uint32_t s = 0; s < steps; ++s) {
        const size_t in = size_t{s} * 2 * kBlockBytes;
        // Column sums of the two rows, 16 bits each: sums[j] holds input bytes 8j..8j + 7 of each block.
        __m256i sums[7];
        for (int r = 0; r < 3; ++r) {
            const __m256i t = LoadPair(top + in + 16 * static_cast<size_t>(r));
            const __m256i b = LoadPair(bottom + in + 16 * static_cast<size_t>(r));
            sums[2 * r] = _mm256_add_epi16(_mm256_unpacklo_epi8(t, zero), _mm256_unpacklo_epi8(b, zero));
            sums[2 * r + 1] = _mm256_add_epi16(_mm256_unpackhi_epi8(t, zero), _mm256_unpackhi_epi8(b, zero));
        }
        sums[6] = zero;
        // Each sum plus the one three bytes on: the same channel of the pixel to the right. The last
        // register's top three have no right neighbour in the block and are never kept.
        __m256i cells[6];
        for (int j = 0; j < 6; ++j) {
            __m256i cell = _mm256_add_epi16(sums[j], _mm256_alignr_epi8(sums[j + 1], sums[j], 6));
            if (combine == BinCombine::Average)
                cell = _mm256_srli_epi16(cell, 2);
            else if (combine == BinCombine::Wrap)
                cell = _mm256_and_si256(cell, low);
            cells[j] = cell;  // Clamp: the pack saturates at 255
        }
        __m256i packed[3];
        for (int p = 0; p < 3; ++p)
            packed[p] = _mm256_packus_epi16(cells[2 * p], cells[2 * p + 1]);
        const __m256i first = _mm256_or_si256(_mm256_shuffle_epi8(packed[0], masks[0][0]),
                                              _mm256_shuffle_epi8(packed[1], masks[0][1]));
        const __m256i last = _mm256_or_si256(_mm256_shuffle_epi8(packed[1], masks[1][1]),
                                             _mm256_shuffle_epi8(packed[2], masks[1][2]));
        uint8_t* to = out + size_t{s} * 2 * kOutBytes;
        _mm_storeu_si128(reinterpret_cast<__m128i*>(to), _mm256_castsi256_si128(first));
        _mm_storel_epi64(reinterpret_cast<__m128i*>(to + 16), _mm256_castsi256_si128(last));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(to + kOutBytes), _mm256_extracti128_si256(first, 1));
        _mm_storel_epi64(reinterpret_cast<__m128i*>(to + kOutBytes + 16), _mm256_extracti128_si256(last, 1));
    }
    return steps * kStepPixels;
}

ZV_TARGET_END

}  // namespace zv
