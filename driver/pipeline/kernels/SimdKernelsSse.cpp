// SSE2, SSSE3 and SSE4.1 variants of the kernels in SimdKernels.h. Each group is compiled for its own
// instruction set only, so nothing above SSE2 leaks into code that runs without a feature check.
#include <immintrin.h>

#include "driver/pipeline/kernels/SimdKernels.h"
#include "driver/pipeline/kernels/SimdScalar.h"
#include "driver/pipeline/kernels/TargetRegion.h"

namespace zv {
namespace {

// In-place run: scalar head up to a 16-byte boundary, aligned 16-byte body, scalar tail.
template <typename T, typename Scalar, typename Body>
void Run16(T* p, size_t n, Scalar scalar, Body body) {
    // For 20 bytes starting 6 past a boundary, head is 10; the 10 left do not fill a vector, so
    // the body is empty and the tail takes them.
    const RunSplit s = SplitRun(p, n, sizeof(T), 16);
    scalar(p, s.head);
    for (size_t i = s.head; i < s.bodyEnd; i += 16 / sizeof(T)) {
        __m128i* v = reinterpret_cast<__m128i*>(p + i);
        // The aligned load and store fault on an address off a 16-byte boundary, so the scalar
        // head must run over exactly s.head samples.
        _mm_store_si128(v, body(_mm_load_si128(v)));
    }
    scalar(p + s.bodyEnd, n - s.bodyEnd);
}

// Second run read with aligned loads too, so both must sit at the same offset from a 16-byte boundary.
template <typename T, typename Body>
bool SubtractFrameRun16(T* run, const T* other, size_t count, Body body) {
    // The test precedes every write, so a false result leaves run as it was and another variant
    // can take over.
    if (reinterpret_cast<uintptr_t>(run) % 16 != reinterpret_cast<uintptr_t>(other) % 16) return false;
    // One split serves both runs: with equal offsets, other + i is aligned wherever run + i is.
    const RunSplit s = SplitRun(run, count, sizeof(T), 16);
    SubtractFrameScalar(run, other, s.head);
    for (size_t i = s.head; i < s.bodyEnd; i += 16 / sizeof(T)) {
        __m128i* v = reinterpret_cast<__m128i*>(run + i);
        const __m128i d = _mm_load_si128(reinterpret_cast<const __m128i*>(other + i));
        _mm_store_si128(v, body(_mm_load_si128(v), d));
    }
    SubtractFrameScalar(run + s.bodyEnd, other + s.bodyEnd, count - s.bodyEnd);
    return true;
}

}  // namespace

void InvertRows8Sse(uint8_t* frame, int width, int rows, int comp) {
    const __m128i ones = _mm_set1_epi8(-1);
    ForEachRun(frame, width, rows, comp, [ones](uint8_t* p, size_t n) {
        // XOR with all ones flips each bit, the same as the scalar ~, which is 255 - v for a byte.
        Run16(p, n, InvertScalar8, [ones](__m128i v) { return _mm_xor_si128(v, ones); });
    });
}

void InvertRows16Sse(uint16_t* frame, int width, int rows, int comp, int bitDepth) {
    const uint16_t max = Max16(bitDepth);
    const __m128i vmax = _mm_set1_epi16(static_cast<short>(max));
    ForEachRun(frame, width, rows, comp, [=](uint16_t* p, size_t n) {
        Run16(
            p, n, [max](uint16_t* q, size_t m) { InvertScalar16(q, m, max); },
            [vmax](__m128i v) { return _mm_sub_epi16(vmax, v); });
    });
}

void ScaleTo16BitSse(uint16_t* frame, int width, int rows, int comp, int shift) {
    // The count sits in a register since the shift is known only at run time; bits moved past bit
    // 15 are dropped, as in the scalar cast. A shift of 4 turns 0x0ABC into 0xABC0.
    const __m128i count = _mm_cvtsi32_si128(shift);
    ForEachRun(frame, width, rows, comp, [=](uint16_t* p, size_t n) {
        Run16(
            p, n, [shift](uint16_t* q, size_t m) { ShiftLeftScalar16(q, m, shift); },
            [count](__m128i v) { return _mm_sll_epi16(v, count); });
    });
}

void SubtractLevel8Sse(uint8_t* run, size_t count, uint8_t c) {
    // The cast changes only the type that the intrinsic takes; the bits of c stay, and the
    // subtraction below reads them as unsigned.
    const __m128i vc = _mm_set1_epi8(static_cast<char>(c));
    Run16(
        run, count, [c](uint8_t* q, size_t m) { SubtractLevelScalar(q, m, c); },
        [vc](__m128i v) { return _mm_subs_epu8(v, vc); });
}

bool SubtractFrame8Sse(uint8_t* run, const uint8_t* other, size_t count) {
    // Saturation at 0 stands in for the scalar comparison d < v, so equal samples and a larger d
    // both give 0.
    return SubtractFrameRun16(run, other, count, [](__m128i v, __m128i d) { return _mm_subs_epu8(v, d); });
}

bool SubtractFrame16Sse(uint16_t* run, const uint16_t* other, size_t count) {
    return SubtractFrameRun16(run, other, count, [](__m128i v, __m128i d) { return _mm_subs_epu16(v, d); });
}

// The byte shuffle used by the function below is an SSSE3 instruction, so its callers must have
// checked for that feature first.
ZV_TARGET_BEGIN("ssse3")

bool Rows16To8Ssse3(const uint16_t* src, uint8_t* dst, int width, int rows, int comp, int bitDepth) {
    const int shift = Rows16To8Shift(bitDepth);
    const __m128i count = _mm_cvtsi32_si128(shift);
    // Low byte of each 16-bit lane into the lower half.
    const __m128i pick = _mm_setr_epi8(0, 2, 4, 6, 8, 10, 12, 14, -1, -1, -1, -1, -1, -1, -1, -1);
    const size_t n = static_cast<size_t>(width) * comp;
    for (int r = 0; r < rows; ++r) {
        const uint16_t* s = src + r * RowPitch16(width, comp);
        uint8_t* d = dst + r * RowPitch8(width, comp);
        // Alignment is taken from the destination row, so each row gets its own head and tail; the
        // source is read with unaligned loads.
        const RunSplit split = SplitRun(d, n, 1, 16);
        Rows16To8Scalar(s, d, split.head, shift);
        for (size_t i = split.head; i < split.bodyEnd; i += 16) {
            const __m128i a = _mm_srl_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i)), count);
            const __m128i b =
                _mm_srl_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i + 8)), count);
            // Picking the low byte of each lane drops higher bits without a mask, as the scalar
            // cast does: 0x1ABC >> 4 = 0x1AB gives 0xAB. Each shuffle leaves eight bytes in its
            // lower half, and the unpack joins them in order.
            const __m128i packed = _mm_unpacklo_epi64(_mm_shuffle_epi8(a, pick), _mm_shuffle_epi8(b, pick));
            _mm_store_si128(reinterpret_cast<__m128i*>(d + i), packed);
        }
        Rows16To8Scalar(s + split.bodyEnd, d + split.bodyEnd, n - split.bodyEnd, shift);
    }
    return true;
}

ZV_TARGET_END

ZV_TARGET_BEGIN("sse4.1")

void SubtractLevel16Sse41(uint16_t* run, size_t count, uint16_t c) {
    const __m128i vc = _mm_set1_epi16(static_cast<short>(c));
    Run16(
        run, count, [c](uint16_t* q, size_t m) { SubtractLevelScalar(q, m, c); },
        [vc](__m128i v) { return _mm_sub_epi16(_mm_max_epu16(v, vc), vc); });
}

namespace {

// Four samples (as 32-bit lanes) times their gains, shifted and limited to max.
inline __m128i Gain4(__m128i v32, const uint32_t* g, __m128i vmax) {
    const __m128i gains = _mm_loadu_si128(reinterpret_cast<const __m128i*>(g));
    // The low 32 bits of the product and the logical shift repeat the scalar uint32_t arithmetic,
    // wrap included. The 32-bit multiply and unsigned minimum are SSE4.1 instructions, so this
    // helper belongs inside the region.
    return _mm_min_epu32(_mm_srli_epi32(_mm_mullo_epi32(v32, gains), 12), vmax);
}

}  // namespace

void ApplyGain8Sse(uint8_t* run, const uint32_t* gains, size_t count) {
    const __m128i vmax = _mm_set1_epi32(255);
    const RunSplit s = SplitRun(run, count, 1, 16);
    ApplyGainScalar(run, gains, s.head, 255);
    for (size_t i = s.head; i < s.bodyEnd; i += 16) {
        __m128i* p = reinterpret_cast<__m128i*>(run + i);
        // All sixteen samples are held in v before the store replaces them, so the in-place update
        // loses nothing.
        const __m128i v = _mm_load_si128(p);
        const __m128i a = Gain4(_mm_cvtepu8_epi32(v), gains + i, vmax);
        // The widening reads only the lowest four bytes, so the register is shifted down by 4, 8
        // and 12 bytes to reach the later samples, with the gains advanced in step.
        const __m128i b = Gain4(_mm_cvtepu8_epi32(_mm_srli_si128(v, 4)), gains + i + 4, vmax);
        const __m128i c = Gain4(_mm_cvtepu8_epi32(_mm_srli_si128(v, 8)), gains + i + 8, vmax);
        const __m128i d = Gain4(_mm_cvtepu8_epi32(_mm_srli_si128(v, 12)), gains + i + 12, vmax);
        // Lanes are at most 255 here, so neither pack saturates, and at 128 bits both keep the
        // sample order.
        _mm_store_si128(p, _mm_packus_epi16(_mm_packus_epi32(a, b), _mm_packus_epi32(c, d)));
    }
    ApplyGainScalar(run + s.bodyEnd, gains + s.bodyEnd, count - s.bodyEnd, 255);
}

void ApplyGain16Sse(uint16_t* run, const uint32_t* gains, size_t count, int bitDepth) {
    const uint16_t max = Max16(bitDepth);
    const __m128i vmax = _mm_set1_epi32(max);
    const RunSplit s = SplitRun(run, count, 2, 16);
    ApplyGainScalar(run, gains, s.head, max);
    for (size_t i = s.head; i < s.bodyEnd; i += 8) {
        __m128i* p = reinterpret_cast<__m128i*>(run + i);
        const __m128i v = _mm_load_si128(p);
        const __m128i a = Gain4(_mm_cvtepu16_epi32(v), gains + i, vmax);
        const __m128i b = Gain4(_mm_cvtepu16_epi32(_mm_srli_si128(v, 8)), gains + i + 4, vmax);
        // The unsigned pack keeps values up to 65535 intact, which covers the limit for full
        // 16-bit samples.
        _mm_store_si128(p, _mm_packus_epi32(a, b));
    }
    ApplyGainScalar(run + s.bodyEnd, gains + s.bodyEnd, count - s.bodyEnd, max);
}

void UnpackRaw12Simd(uint8_t* buffer, size_t samples) {
    // The lone last sample goes first, because unpacking lower pairs can overwrite its packed
    // bytes. For 21 samples it moves from bytes 30 and 31 to 40 and 41.
    UnpackOddTail(buffer, samples);
    const size_t pairs = samples / 2;
    const size_t blocks = pairs / 4;
    // Pairs that do not fill a block of four lie above the blocks and so come next. With 10 pairs
    // there are 2 blocks, and pairs 9 and 8 are unpacked here before block 1 writes bytes 16 to
    // 31.
    UnpackPairsScalar(buffer, blocks * 4, pairs);
    // Lane 2k takes bytes (3k, 3k + 1), lane 2k + 1 bytes (3k + 1, 3k + 2) of the block's 12 bytes.
    const __m128i spread = _mm_setr_epi8(0, 1, 1, 2, 3, 4, 4, 5, 6, 7, 7, 8, 9, 10, 10, 11);
    const __m128i low12 = _mm_set1_epi16(0x0FFF);
    // Highest block first: block b reads bytes [12b, 12b + 16) and writes [16b, 16b + 16), so no block
    // overwrites bytes that a lower one has still to read.
    for (size_t b = blocks; b-- > 0;) {
        // Only the first 12 of the 16 bytes loaded are used. The load stays inside the buffer,
        // since 12b + 16 never exceeds the end of the block's output at 16b + 16.
        const __m128i in = _mm_loadu_si128(reinterpret_cast<const __m128i*>(buffer + 12 * b));
        const __m128i lanes = _mm_shuffle_epi8(in, spread);
        // Mask 0xAA takes odd lanes from the shifted copy and even lanes from the masked one.
        // Bytes 0x34, 0x12, 0xAB form lanes 0x1234 and 0xAB12, which become 0x234 and 0xAB1, as in
        // UnpackPairsScalar.
        const __m128i out = _mm_blend_epi16(_mm_and_si128(lanes, low12), _mm_srli_epi16(lanes, 4), 0xAA);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(buffer + 16 * b), out);
    }
}

ZV_TARGET_END

}  // namespace zv
