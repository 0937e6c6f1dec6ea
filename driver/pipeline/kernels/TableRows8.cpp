// TableRows8.cpp - 8-bit Bayer rows through two 256-entry tables: each table is four 64-byte registers, and
// a byte permutation over two of them looks up 64 samples of the lower or upper half at once.
#include "driver/pipeline/kernels/TableRows8.h"

#include <immintrin.h>

#include "driver/core/CpuFeatures.h"
#include "driver/pipeline/kernels/TargetRegion.h"
#include "driver/pipeline/kernels/ToneLineSimd.h"

namespace zv {

namespace {

constexpr size_t kTableRegisterBytes = 64;
// Bit i set for the odd columns of a register that starts on an even one.
constexpr uint64_t kOddColumns = 0xAAAAAAAAAAAAAAAAull;

}  // namespace

void TableRow8Plain(const uint8_t* even, const uint8_t* odd, uint8_t* row, size_t count) {
    size_t x = 0;
    for (; x + 1 < count; x += 2) {
        row[x] = even[row[x]];
        row[x + 1] = odd[row[x + 1]];
    }
    if (x < count) row[x] = even[row[x]];
}

bool TableRows8Vector() {
    return cpuHasAvx512Vbmi;
}

void TableRow8(const uint8_t* even, const uint8_t* odd, uint8_t* row, size_t count, bool simd,
               const ToneLine* evenLine, const ToneLine* oddLine) {
    if (simd && TableRows8Vector()) return TableRow8Vbmi(even, odd, row, count);
    size_t done = 0;
    if (simd && cpuHasAvx2 && evenLine && oddLine && evenLine->exact && oddLine->exact)
        done = TableRowLinesAvx2(*evenLine, *oddLine, row, count);
    // What the vector form did is a whole number of column pairs, so the rest starts on an even column.
    TableRow8Plain(even, odd, row + done, count - done);
}

ZV_TARGET_BEGIN("avx512f,avx512bw,avx512vbmi")

namespace {

struct ByteTable {
    __m512i quarters[4];

    explicit ByteTable(const uint8_t* entries) {
        for (size_t q = 0; q < 4; ++q)
            quarters[q] = _mm512_loadu_si512(entries + q * kTableRegisterBytes);
    }

    // Bits 0-6 of each sample pick an entry of the lower or upper half, bit 7 picks the half.
    __m512i Look(__m512i samples) const {
        const __m512i lower = _mm512_permutex2var_epi8(quarters[0], samples, quarters[1]);
        const __m512i upper = _mm512_permutex2var_epi8(quarters[2], samples, quarters[3]);
        return _mm512_mask_blend_epi8(_mm512_movepi8_mask(samples), lower, upper);
    }
};

}  // namespace

void TableRow8Vbmi(const uint8_t* even, const uint8_t* odd, uint8_t* row, size_t count) {
    const ByteTable evenTable(even), oddTable(odd);
    const auto look = [&](__m512i samples) {
        return _mm512_mask_blend_epi8(kOddColumns, evenTable.Look(samples), oddTable.Look(samples));
    };
    size_t x = 0;
    for (; x + kTableRegisterBytes <= count; x += kTableRegisterBytes)
        _mm512_storeu_si512(row + x, look(_mm512_loadu_si512(row + x)));
    if (x < count) {
        const __mmask64 tail = (uint64_t{1} << (count - x)) - 1;
        _mm512_mask_storeu_epi8(row + x, tail, look(_mm512_maskz_loadu_epi8(tail, row + x)));
    }
}

ZV_TARGET_END

}  // namespace zv
