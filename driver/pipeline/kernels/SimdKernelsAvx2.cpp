// AVX2 variants of the kernels in SimdKernels.h; everything in this file is compiled for AVX2 and is
// only reached after the dispatchers have checked the processor.
#include <immintrin.h>

#include "driver/pipeline/kernels/SimdKernels.h"
#include "driver/pipeline/kernels/SimdScalar.h"
#include "driver/pipeline/kernels/TargetRegion.h"

// Inverts, scales, narrows, subtracts, amplifies and sharpens samples with 256-bit vectors. Each
// kernel lets SplitRun cut a run at 32-byte boundaries of the memory it writes, gives the two ends
// to the scalar bodies of SimdScalar.h and works through the middle with vectors, so each vector
// expression has to match its scalar partner bit for bit. One-operand in-place kernels go through
// Run32 and two-run subtraction through SubtractFrameRun, while gain and unsharp widen samples to
// 32-bit lanes and pack them back. No state is kept between calls.
ZV_TARGET_BEGIN("avx2")

namespace zv {
namespace {

// In-place run: scalar head up to a 32-byte boundary, aligned 32-byte body, scalar tail.
template <typename T, typename Scalar, typename Body>
void Run32(T* p, size_t n, Scalar scalar, Body body) {
    // For 50 16-bit samples starting 10 bytes past a boundary, head is (32 - 10) / 2 = 11, the
    // body covers 32 samples up to bodyEnd = 43, and 7 are left for the tail. A run that ends
    // before the boundary is all head, with an empty body and tail.
    const RunSplit s = SplitRun(p, n, sizeof(T), 32);
    scalar(p, s.head);
    for (size_t i = s.head; i < s.bodyEnd; i += 32 / sizeof(T)) {
        __m256i* v = reinterpret_cast<__m256i*>(p + i);
        _mm256_store_si256(v, body(_mm256_load_si256(v)));
    }
    scalar(p + s.bodyEnd, n - s.bodyEnd);
}

// Subtracts other from run in place. Returns false before touching any sample when the two
// pointers differ in their offset from a 32-byte boundary, so the caller can still run another
// variant on unchanged data.
template <typename T, typename Scalar, typename Body>
bool SubtractFrameRun(T* run, const T* other, size_t count, Scalar scalar, Body body) {
    if (reinterpret_cast<uintptr_t>(run) % 32 != reinterpret_cast<uintptr_t>(other) % 32) return false;
    // The split is computed from run alone; the equal offsets checked above make it hold for other
    // too, which the aligned loads in the loop depend on.
    const RunSplit s = SplitRun(run, count, sizeof(T), 32);
    scalar(run, other, s.head);
    for (size_t i = s.head; i < s.bodyEnd; i += 32 / sizeof(T)) {
        __m256i* v = reinterpret_cast<__m256i*>(run + i);
        const __m256i d = _mm256_load_si256(reinterpret_cast<const __m256i*>(other + i));
        _mm256_store_si256(v, body(_mm256_load_si256(v), d));
    }
    scalar(run + s.bodyEnd, other + s.bodyEnd, count - s.bodyEnd);
    return true;
}

// Unsigned saturation stops at 0 instead of wrapping, which equals the scalar test d < v: 5 - 9
// gives 0, 9 - 5 gives 4.
struct SaturatingSub8 {
    __m256i operator()(__m256i v, __m256i d) const { return _mm256_subs_epu8(v, d); }
};

struct SaturatingSub16 {
    __m256i operator()(__m256i v, __m256i d) const { return _mm256_subs_epu16(v, d); }
};

// Eight samples (32-bit lanes) times their gains, shifted and limited to max.
inline __m256i Gain8(__m256i v32, const uint32_t* g, __m256i vmax) {
    // Gains are loaded unaligned because their address has no fixed relation to the alignment of
    // the samples.
    const __m256i gains = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(g));
    // mullo keeps the low 32 bits of the product, the same wrap as the scalar uint32_t multiply,
    // and the shift is logical. With v = 200, g = 6144 and max 255: 1228800 >> 12 = 300, limited
    // to 255.
    return _mm256_min_epu32(_mm256_srli_epi32(_mm256_mullo_epi32(v32, gains), 12), vmax);
}

// Two groups of eight 32-bit results (each at most 65535) to sixteen 16-bit samples in order.
inline __m256i Pack16(__m256i a, __m256i b) {
    // The pack works within each 128-bit half and yields a0-3, b0-3, a4-7, b4-7; 0xD8 picks the
    // quadwords 0, 2, 1, 3 and so restores a0-7, b0-7.
    return _mm256_permute4x64_epi64(_mm256_packus_epi32(a, b), 0xD8);
}

// Narrows sixteen 16-bit lanes to bytes. The 128-bit pack of low half and high half keeps sample
// order, so no permute is needed. Callers pass lanes already limited to 255, so the saturation
// changes nothing.
inline __m128i Pack8(__m256i v16) {
    return _mm_packus_epi16(_mm256_castsi256_si128(v16), _mm256_extracti128_si256(v16, 1));
}

// Unsharp mask of eight samples held as 32-bit lanes.
inline __m256i Unsharp8(__m256i o, __m256i u, __m256i amount, __m256i threshold, __m256i vmax) {
    // Signed 32-bit lanes hold the full difference, down to -65535 for 16-bit samples, and with
    // the clamped amount the product below still fits.
    const __m256i d = _mm256_sub_epi32(o, u);
    const __m256i apply = _mm256_cmpgt_epi32(_mm256_abs_epi32(d), threshold);
    // The arithmetic shift rounds towards minus infinity, like the scalar form: amount 64 and d =
    // -3 give -192 >> 7 = -2.
    const __m256i delta = _mm256_srai_epi32(_mm256_mullo_epi32(amount, d), 7);
    // Where the mask is zero the delta becomes 0 and the original sample passes through. With o =
    // 100, u = 90, amount 128 and threshold 5, d = 10 passes the test and the result is 110.
    const __m256i v = _mm256_add_epi32(o, _mm256_and_si256(apply, delta));
    return _mm256_min_epi32(_mm256_max_epi32(v, _mm256_setzero_si256()), vmax);
}

// Reads exactly eight bytes, so the last block of a run does not touch memory past its own
// samples.
inline __m256i Load8x8(const uint8_t* p) {
    return _mm256_cvtepu8_epi32(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(p)));
}

inline __m256i Load8x16(const uint16_t* p) {
    return _mm256_cvtepu16_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p)));
}

}  // namespace

void InvertRows8Avx2(uint8_t* frame, int width, int rows, int comp) {
    const __m256i ones = _mm256_set1_epi8(-1);
    // A picture without padding arrives here as a single run, so head and tail occur once instead
    // of once per row.
    ForEachRun(frame, width, rows, comp, [ones](uint8_t* p, size_t n) {
        Run32(p, n, InvertScalar8, [ones](__m256i v) { return _mm256_xor_si256(v, ones); });
    });
}

void InvertRows16Avx2(uint16_t* frame, int width, int rows, int comp, int bitDepth) {
    const uint16_t max = Max16(bitDepth);
    const __m256i vmax = _mm256_set1_epi16(static_cast<short>(max));
    ForEachRun(frame, width, rows, comp, [=](uint16_t* p, size_t n) {
        // Both forms wrap modulo 65536 for samples above max: with max = 4095, a sample of 5000
        // becomes 64631 in head, body and tail alike.
        Run32(
            p, n, [max](uint16_t* q, size_t m) { InvertScalar16(q, m, max); },
            [vmax](__m256i v) { return _mm256_sub_epi16(vmax, v); });
    });
}

void ScaleTo16BitAvx2(uint16_t* frame, int width, int rows, int comp, int shift) {
    // The shift instruction takes one run-time count for all lanes from the low 64 bits of an SSE
    // register.
    const __m128i count = _mm_cvtsi32_si128(shift);
    ForEachRun(frame, width, rows, comp, [=](uint16_t* p, size_t n) {
        Run32(
            p, n, [shift](uint16_t* q, size_t m) { ShiftLeftScalar16(q, m, shift); },
            [count](__m256i v) { return _mm256_sll_epi16(v, count); });
    });
}

bool Rows16To8Avx2(const uint16_t* src, uint8_t* dst, int width, int rows, int comp, int bitDepth) {
    const int shift = Rows16To8Shift(bitDepth);
    const __m128i count = _mm_cvtsi32_si128(shift);
    const __m256i low8 = _mm256_set1_epi16(0xFF);
    const size_t n = static_cast<size_t>(width) * comp;
    for (int r = 0; r < rows; ++r) {
        const uint16_t* s = src + r * RowPitch16(width, comp);
        uint8_t* d = dst + r * RowPitch8(width, comp);
        // The split follows the destination, whose stores are aligned; the source advances two
        // bytes per sample and is read with unaligned loads.
        const RunSplit split = SplitRun(d, n, 1, 32);
        Rows16To8Scalar(s, d, split.head, shift);
        for (size_t i = split.head; i < split.bodyEnd; i += 32) {
            const __m256i a = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(s + i));
            const __m256i b = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(s + i + 16));
            // The mask has to come before the pack, which would saturate instead of dropping high
            // bits: 0x1234 >> 4 = 0x123 must become 0x23, not 255.
            const __m256i la = _mm256_and_si256(_mm256_srl_epi16(a, count), low8);
            const __m256i lb = _mm256_and_si256(_mm256_srl_epi16(b, count), low8);
            const __m256i packed = _mm256_permute4x64_epi64(_mm256_packus_epi16(la, lb), 0xD8);
            _mm256_store_si256(reinterpret_cast<__m256i*>(d + i), packed);
        }
        Rows16To8Scalar(s + split.bodyEnd, d + split.bodyEnd, n - split.bodyEnd, shift);
    }
    // No alignment of the pointers makes this variant decline, so the result is true on every
    // path.
    return true;
}

void SubtractLevel8Avx2(uint8_t* run, size_t count, uint8_t c) {
    const __m256i vc = _mm256_set1_epi8(static_cast<char>(c));
    Run32(
        run, count, [c](uint8_t* q, size_t m) { SubtractLevelScalar(q, m, c); },
        [vc](__m256i v) { return _mm256_subs_epu8(v, vc); });
}

void SubtractLevel16Avx2(uint16_t* run, size_t count, uint16_t c) {
    const __m256i vc = _mm256_set1_epi16(static_cast<short>(c));
    Run32(
        run, count, [c](uint16_t* q, size_t m) { SubtractLevelScalar(q, m, c); },
        [vc](__m256i v) { return _mm256_subs_epu16(v, vc); });
}

bool SubtractFrame8Avx2(uint8_t* run, const uint8_t* other, size_t count) {
    return SubtractFrameRun(run, other, count, SubtractFrameScalar<uint8_t>, SaturatingSub8{});
}

bool SubtractFrame16Avx2(uint16_t* run, const uint16_t* other, size_t count) {
    return SubtractFrameRun(run, other, count, SubtractFrameScalar<uint16_t>, SaturatingSub16{});
}

void ApplyGain8Avx2(uint8_t* run, const uint32_t* gains, size_t count) {
    const __m256i vmax = _mm256_set1_epi32(255);
    const RunSplit s = SplitRun(run, count, 1, 32);
    ApplyGainScalar(run, gains, s.head, 255);
    for (size_t i = s.head; i < s.bodyEnd; i += 32) {
        // Each half loads its sixteen samples before storing over them, which keeps the in-place
        // update correct. Since i lies on a 32-byte boundary, h is on a 16-byte one, as the
        // aligned store requires.
        for (size_t h = i; h < i + 32; h += 16) {
            const __m256i a = Gain8(Load8x8(run + h), gains + h, vmax);
            const __m256i b = Gain8(Load8x8(run + h + 8), gains + h + 8, vmax);
            _mm_store_si128(reinterpret_cast<__m128i*>(run + h), Pack8(Pack16(a, b)));
        }
    }
    ApplyGainScalar(run + s.bodyEnd, gains + s.bodyEnd, count - s.bodyEnd, 255);
}

void ApplyGain16Avx2(uint16_t* run, const uint32_t* gains, size_t count, int bitDepth) {
    const uint16_t max = Max16(bitDepth);
    const __m256i vmax = _mm256_set1_epi32(max);
    const RunSplit s = SplitRun(run, count, 2, 32);
    ApplyGainScalar(run, gains, s.head, max);
    for (size_t i = s.head; i < s.bodyEnd; i += 16) {
        const __m256i a = Gain8(Load8x16(run + i), gains + i, vmax);
        const __m256i b = Gain8(Load8x16(run + i + 8), gains + i + 8, vmax);
        _mm256_store_si256(reinterpret_cast<__m256i*>(run + i), Pack16(a, b));
    }
    ApplyGainScalar(run + s.bodyEnd, gains + s.bodyEnd, count - s.bodyEnd, max);
}

void UnsharpMask8Avx2(const uint8_t* o, const uint8_t* u, uint8_t* out, size_t count, int amount,
                      int threshold) {
    // The clamp keeps amount x d inside 32 bits even at the extreme: 32768 x 65535 = 2147450880,
    // just below 2^31.
    const int32_t a = ClampAmount(amount);
    const __m256i va = _mm256_set1_epi32(a), vt = _mm256_set1_epi32(threshold), vmax = _mm256_set1_epi32(255);
    const RunSplit s = SplitRun(out, count, 1, 32);
    UnsharpScalar(o, u, out, s.head, a, threshold, 255);
    // Steps of 16 fit the split because the body is a multiple of 32 samples long.
    for (size_t i = s.head; i < s.bodyEnd; i += 16) {
        const __m256i lo = Unsharp8(Load8x8(o + i), Load8x8(u + i), va, vt, vmax);
        const __m256i hi = Unsharp8(Load8x8(o + i + 8), Load8x8(u + i + 8), va, vt, vmax);
        _mm_store_si128(reinterpret_cast<__m128i*>(out + i), Pack8(Pack16(lo, hi)));
    }
    UnsharpScalar(o + s.bodyEnd, u + s.bodyEnd, out + s.bodyEnd, count - s.bodyEnd, a, threshold, 255);
}

void UnsharpMask16Avx2(const uint16_t* o, const uint16_t* u, uint16_t* out, size_t count, int amount,
                       int threshold, int bitDepth) {
    const int32_t a = ClampAmount(amount);
    const int32_t max = Max16(bitDepth);
    const __m256i va = _mm256_set1_epi32(a), vt = _mm256_set1_epi32(threshold), vmax = _mm256_set1_epi32(max);
    // Only out is brought to a boundary; o and u may have any alignment. Both halves of a block
    // are read before its store, so out may be the same buffer as o or u.
    const RunSplit s = SplitRun(out, count, 2, 32);
    UnsharpScalar(o, u, out, s.head, a, threshold, max);
    for (size_t i = s.head; i < s.bodyEnd; i += 16) {
        const __m256i lo = Unsharp8(Load8x16(o + i), Load8x16(u + i), va, vt, vmax);
        const __m256i hi = Unsharp8(Load8x16(o + i + 8), Load8x16(u + i + 8), va, vt, vmax);
        _mm256_store_si256(reinterpret_cast<__m256i*>(out + i), Pack16(lo, hi));
    }
    UnsharpScalar(o + s.bodyEnd, u + s.bodyEnd, out + s.bodyEnd, count - s.bodyEnd, a, threshold, max);
}

}  // namespace zv

ZV_TARGET_END
