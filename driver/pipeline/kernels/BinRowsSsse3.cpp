// BinRowsSsse3.cpp - the 2 x 2 RGB24 binning rows with SSSE3 byte shuffles; only reached once the
// processor is known to have SSSE3.
#include <tmmintrin.h>

#include <array>
#include <cstddef>

#include "driver/pipeline/kernels/BinRows.h"
#include "driver/pipeline/kernels/TargetRegion.h"

namespace zv {
namespace {

// A block is 16 input pixels (48 bytes, three registers) of a row, giving 8 output pixels (24 bytes). The
// left pixel of output k is input pixel 2k, the right one 2k + 1: byte 6k + c and 6k + 3 + c of the block.
constexpr int kBlockPixels = 8;
constexpr int kBlockBytes = 48;
constexpr int kOutBytes = 24;
constexpr uint8_t kZeroLane = 0x80;

// Shuffle masks that gather the bytes of one side (offset 0 left, 3 right) from register `source` of the
// block into output bytes [from, from + 16) (from 0: the first 16 output bytes; 16: the last 8).
constexpr std::array<uint8_t, 16> GatherMask(int side, int source, int from) {
    std::array<uint8_t, 16> mask{};
    for (int p = 0; p < 16; ++p) {
        const int out = from + p;
        mask[static_cast<size_t>(p)] = kZeroLane;
        if (out >= kOutBytes) continue;
        const int at = 6 * (out / 3) + out % 3 + side;
        if (at / 16 == source) mask[static_cast<size_t>(p)] = static_cast<uint8_t>(at % 16);
    }
    return mask;
}

// masks[side][source][half]
constexpr auto MakeMasks() {
    std::array<std::array<std::array<std::array<uint8_t, 16>, 2>, 3>, 2> masks{};
    for (int side = 0; side < 2; ++side)
        for (int source = 0; source < 3; ++source)
            for (int half = 0; half < 2; ++half)
                masks[static_cast<size_t>(side)][static_cast<size_t>(source)][static_cast<size_t>(half)] =
                    GatherMask(3 * side, source, 16 * half);
    return masks;
}

constexpr auto kMasks = MakeMasks();

}  // namespace

ZV_TARGET_BEGIN("ssse3")

namespace {

__m128i Mask(int side, int source, int half) {
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(
        kMasks[static_cast<size_t>(side)][static_cast<size_t>(source)][static_cast<size_t>(half)].data()));
}

// One side's 24 bytes of a block as 16-bit sums with the same side of the other row: first 8, next 8, last 8.
struct Sums {
    __m128i part[3];
};

void AddSide(const __m128i (&block)[3], const __m128i (&masks)[3][2], Sums& sums) {
    __m128i half[2];
    for (int h = 0; h < 2; ++h)
        half[h] = _mm_or_si128(
            _mm_or_si128(_mm_shuffle_epi8(block[0], masks[0][h]), _mm_shuffle_epi8(block[1], masks[1][h])),
            _mm_shuffle_epi8(block[2], masks[2][h]));
    const __m128i zero = _mm_setzero_si128();
    sums.part[0] = _mm_add_epi16(sums.part[0], _mm_unpacklo_epi8(half[0], zero));
    sums.part[1] = _mm_add_epi16(sums.part[1], _mm_unpackhi_epi8(half[0], zero));
    sums.part[2] = _mm_add_epi16(sums.part[2], _mm_unpacklo_epi8(half[1], zero));
}

__m128i Combine(__m128i sum, BinCombine combine) {
    switch (combine) {
        case BinCombine::Clamp:
            return sum;  // the pack saturates at 255
        case BinCombine::Wrap:
            return _mm_and_si128(sum, _mm_set1_epi16(0xFF));
        case BinCombine::Average:
            return _mm_srli_epi16(sum, 2);
    }
    return sum;
}

}  // namespace

uint32_t Bin2Rgb24RowSsse3(const uint8_t* top, const uint8_t* bottom, uint8_t* out, uint32_t outWidth,
                           BinCombine combine) {
    __m128i masks[2][3][2];
    for (int side = 0; side < 2; ++side)
        for (int source = 0; source < 3; ++source)
            for (int half = 0; half < 2; ++half)
                masks[side][source][half] = Mask(side, source, half);
    const uint32_t blocks = outWidth / kBlockPixels;
    for (uint32_t b = 0; b < blocks; ++b) {
        __m128i u[3], l[3];
        for (int r = 0; r < 3; ++r) {
            const size_t at = size_t{b} * kBlockBytes + 16 * static_cast<size_t>(r);
            u[r] = _mm_loadu_si128(reinterpret_cast<const __m128i*>(top + at));
            l[r] = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bottom + at));
        }
        Sums sums{{_mm_setzero_si128(), _mm_setzero_si128(), _mm_setzero_si128()}};
        for (int side = 0; side < 2; ++side) {
            AddSide(u, masks[side], sums);
            AddSide(l, masks[side], sums);
        }
        const __m128i first =
            _mm_packus_epi16(Combine(sums.part[0], combine), Combine(sums.part[1], combine));
        const __m128i last = _mm_packus_epi16(Combine(sums.part[2], combine), _mm_setzero_si128());
        uint8_t* to = out + size_t{b} * kOutBytes;
        _mm_storeu_si128(reinterpret_cast<__m128i*>(to), first);
        _mm_storel_epi64(reinterpret_cast<__m128i*>(to + 16), last);
    }
    return blocks * kBlockPixels;
}

ZV_TARGET_END

}  // namespace zv
