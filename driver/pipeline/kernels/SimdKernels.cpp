// SimdKernels.cpp - plain kernels and the dispatchers that pick a vector variant.
#include "driver/pipeline/kernels/SimdKernels.h"

#include "driver/core/CpuFeatures.h"
#include "driver/pipeline/kernels/SimdScalar.h"

namespace zv {

// Runs simple sample operations over rows or runs, choosing at each call between a plain form and
// vector forms. A dispatcher takes the caller's `simd` flag, tests the CPU flags from the widest
// instruction set down, and calls one variant. Where a vector form reports by bool whether it did
// the work, false sends the whole job to the plain form. The plain forms can also be called
// directly, and they work out limits and shifts before handing the samples to the scalar helpers.
void InvertRows8Plain(uint8_t* frame, int width, int rows, int comp) {
    ForEachRun(frame, width, rows, comp, InvertScalar8);
}

// With `simd` set and no AVX2, the SSE form runs without a further CPU test, so the plain form is
// reached solely by clearing the flag.
void InvertImage8(uint8_t* frame, int width, int rows, int comp, bool simd) {
    if (!simd) return InvertRows8Plain(frame, width, rows, comp);
    if (cpuHasAvx2) return InvertRows8Avx2(frame, width, rows, comp);
    InvertRows8Sse(frame, width, rows, comp);
}

void InvertRows16Plain(uint16_t* frame, int width, int rows, int comp, int bitDepth) {
    // Worked out once for the frame and captured by value, so each run inverts against the same
    // largest sample.
    const uint16_t max = Max16(bitDepth);
    ForEachRun(frame, width, rows, comp, [max](uint16_t* p, size_t n) { InvertScalar16(p, n, max); });
}

void InvertImage16(uint16_t* frame, int width, int rows, int comp, int bitDepth, bool simd) {
    if (!simd) return InvertRows16Plain(frame, width, rows, comp, bitDepth);
    if (cpuHasAvx2) return InvertRows16Avx2(frame, width, rows, comp, bitDepth);
    InvertRows16Sse(frame, width, rows, comp, bitDepth);
}

void ScaleTo16BitPlain(uint16_t* frame, int width, int rows, int comp, int shift) {
    ForEachRun(frame, width, rows, comp, [shift](uint16_t* p, size_t n) { ShiftLeftScalar16(p, n, shift); });
}

// The same shift goes to whichever variant runs, and it is not range-checked here.
void ScaleTo16Bit(uint16_t* frame, int width, int rows, int comp, int shift, bool simd) {
    if (!simd) return ScaleTo16BitPlain(frame, width, rows, comp, shift);
    if (cpuHasAvx2) return ScaleTo16BitAvx2(frame, width, rows, comp, shift);
    ScaleTo16BitSse(frame, width, rows, comp, shift);
}

void Rows16To8Plain(const uint16_t* src, uint8_t* dst, int width, int rows, int comp, int bitDepth) {
    // Samples that carry picture data in a row; the row padding is not counted.
    const size_t count = static_cast<size_t>(width) * comp;
    const int shift = Rows16To8Shift(bitDepth);
    for (int r = 0; r < rows; ++r) {
        // Source and target rows are stepped by separate pitches, as 16-bit and 8-bit rows differ
        // in length and padding.
        Rows16To8Scalar(src + r * RowPitch16(width, comp), dst + r * RowPitch8(width, comp), count, shift);
    }
}

// False means that dst still has to be filled: either the CPU has neither instruction set or the
// chosen variant returned false itself. If AVX2 is present and its variant returns false, SSSE3 is
// not tried.
bool Rows16To8Simd(const uint16_t* src, uint8_t* dst, int width, int rows, int comp, int bitDepth) {
    if (cpuHasAvx2) return Rows16To8Avx2(src, dst, width, rows, comp, bitDepth);
    if (cpuHasSsse3) return Rows16To8Ssse3(src, dst, width, rows, comp, bitDepth);
    return false;
}

void Rows16To8(const uint16_t* src, uint8_t* dst, int width, int rows, int comp, int bitDepth, bool simd) {
    // The flag is tested first, so with `simd` false no vector code is entered.
    if (simd && Rows16To8Simd(src, dst, width, rows, comp, bitDepth)) return;
    Rows16To8Plain(src, dst, width, rows, comp, bitDepth);
}

void SubtractLevel8Plain(uint8_t* run, size_t count, uint8_t c) {
    SubtractLevelScalar(run, count, c);
}

// Returns nothing, unlike the 16-bit counterpart, because one of its two forms runs in every case.
void SubtractLevel8Simd(uint8_t* run, size_t count, uint8_t c) {
    if (cpuHasAvx2) return SubtractLevel8Avx2(run, count, c);
    SubtractLevel8Sse(run, count, c);
}

void SubtractLevel8(uint8_t* run, size_t count, uint8_t c, bool simd) {
    if (!simd) return SubtractLevel8Plain(run, count, c);
    SubtractLevel8Simd(run, count, c);
}

void SubtractLevel16Plain(uint16_t* run, size_t count, uint16_t c) {
    SubtractLevelScalar(run, count, c);
}

// False is returned before any sample is touched, so the caller can run the plain form over the
// whole run without subtracting the level twice.
bool SubtractLevel16Simd(uint16_t* run, size_t count, uint16_t c) {
    if (cpuHasAvx2) {
        SubtractLevel16Avx2(run, count, c);
        return true;
    }
    if (cpuHasSse41) {
        SubtractLevel16Sse41(run, count, c);
        return true;
    }
    return false;
}

void SubtractLevel16(uint16_t* run, size_t count, uint16_t c, bool simd) {
    if (simd && SubtractLevel16Simd(run, count, c)) return;
    SubtractLevel16Plain(run, count, c);
}

void SubtractFrame8Plain(uint8_t* run, const uint8_t* other, size_t count) {
    SubtractFrameScalar(run, other, count);
}

// Passes on the variant's own result. A variant must return false solely while `run` is unchanged,
// because SubtractFrame8 then subtracts the whole of `other` again from the first sample.
bool SubtractFrame8Simd(uint8_t* run, const uint8_t* other, size_t count) {
    if (cpuHasAvx2) return SubtractFrame8Avx2(run, other, count);
    return SubtractFrame8Sse(run, other, count);
}

void SubtractFrame8(uint8_t* run, const uint8_t* other, size_t count, bool simd) {
    if (simd && SubtractFrame8Simd(run, other, count)) return;
    SubtractFrame8Plain(run, other, count);
}

void SubtractFrame16Plain(uint16_t* run, const uint16_t* other, size_t count) {
    SubtractFrameScalar(run, other, count);
}

// The same contract as for 8-bit frames: false stands for an untouched run, which SubtractFrame16
// then handles from its start.
bool SubtractFrame16Simd(uint16_t* run, const uint16_t* other, size_t count) {
    if (cpuHasAvx2) return SubtractFrame16Avx2(run, other, count);
    return SubtractFrame16Sse(run, other, count);
}

void SubtractFrame16(uint16_t* run, const uint16_t* other, size_t count, bool simd) {
    if (simd && SubtractFrame16Simd(run, other, count)) return;
    SubtractFrame16Plain(run, other, count);
}

void ApplyGain8Plain(uint8_t* run, const uint32_t* gains, size_t count) {
    // The last argument is the largest result for 8-bit samples; the 16-bit form derives it from
    // the bit depth instead.
    ApplyGainScalar(run, gains, count, 255);
}

// Each vector form needs both the flag and its CPU feature, so a CPU without SSE4.1 gets the plain
// form even with `simd` set.
void ApplyGain8(uint8_t* run, const uint32_t* gains, size_t count, bool simd) {
    if (simd && cpuHasAvx2) return ApplyGain8Avx2(run, gains, count);
    if (simd && cpuHasSse41) return ApplyGain8Sse(run, gains, count);
    ApplyGain8Plain(run, gains, count);
}

void ApplyGain16Plain(uint16_t* run, const uint32_t* gains, size_t count, int bitDepth) {
    ApplyGainScalar(run, gains, count, Max16(bitDepth));
}

void ApplyGain16(uint16_t* run, const uint32_t* gains, size_t count, int bitDepth, bool simd) {
    if (simd && cpuHasAvx2) return ApplyGain16Avx2(run, gains, count, bitDepth);
    if (simd && cpuHasSse41) return ApplyGain16Sse(run, gains, count, bitDepth);
    ApplyGain16Plain(run, gains, count, bitDepth);
}

void UnpackRaw12Plain(uint8_t* buffer, size_t samples) {
    // An odd last sample is handled before the pairs, which grow from 3 bytes to 4. With 7
    // samples, the pairs write bytes 0 to 11, while the packed last sample starts at byte 9 and
    // would be lost.
    UnpackOddTail(buffer, samples);
    UnpackPairsScalar(buffer, 0, samples / 2);
}

// The vector form is chosen by SSE4.1 alone; AVX2 makes no difference here.
void UnpackRaw12Run(uint8_t* buffer, size_t samples, bool simd) {
    if (simd && cpuHasSse41) return UnpackRaw12Simd(buffer, samples);
    UnpackRaw12Plain(buffer, samples);
}

void UnsharpMask8Plain(const uint8_t* o, const uint8_t* u, uint8_t* out, size_t count, int amount,
                       int threshold) {
    // The amount is limited here in the plain form, while the dispatcher hands the AVX2 form the
    // amount as the caller gave it.
    UnsharpScalar(o, u, out, count, ClampAmount(amount), threshold, 255);
}

// There is no SSE step: without AVX2 the plain form runs even when `simd` is set.
void UnsharpMask8(const uint8_t* o, const uint8_t* u, uint8_t* out, size_t count, int amount, int threshold,
                  bool simd) {
    if (simd && cpuHasAvx2) return UnsharpMask8Avx2(o, u, out, count, amount, threshold);
    UnsharpMask8Plain(o, u, out, count, amount, threshold);
}

void UnsharpMask16Plain(const uint16_t* o, const uint16_t* u, uint16_t* out, size_t count, int amount,
                        int threshold, int bitDepth) {
    // The largest sample is passed as a signed 32-bit value, so 65535 at full depth stays
    // positive.
    UnsharpScalar(o, u, out, count, ClampAmount(amount), threshold, static_cast<int32_t>(Max16(bitDepth)));
}

void UnsharpMask16(const uint16_t* o, const uint16_t* u, uint16_t* out, size_t count, int amount,
                   int threshold, int bitDepth, bool simd) {
    // Bit depth goes along unchanged, as each form derives its own upper limit from it.
    if (simd && cpuHasAvx2) return UnsharpMask16Avx2(o, u, out, count, amount, threshold, bitDepth);
    UnsharpMask16Plain(o, u, out, count, amount, threshold, bitDepth);
}

}  // namespace zv
