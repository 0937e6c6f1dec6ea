// SimdKernels.h - per-sample kernels in plain and vector variants with their dispatchers.
#pragma once

#include <cstddef>
#include <cstdint>

// Per-sample kernels that run on every frame. Each family has a plain definition (the reference), vector
// variants that give the same bits, and a dispatcher that picks a variant from the processor features
// when the caller allows vector code. Frame kernels work on rows padded as in FrameLayout.h and never
// write the padding; run kernels work on one contiguous run of samples.
namespace zv {

// Frame kernels: frame, pixels per row, rows, samples per pixel, ...
void InvertRows8Plain(uint8_t* frame, int width, int rows, int comp);
void InvertRows8Sse(uint8_t* frame, int width, int rows, int comp);
void InvertRows8Avx2(uint8_t* frame, int width, int rows, int comp);
void InvertImage8(uint8_t* frame, int width, int rows, int comp, bool simd);

// v = (2^bitDepth - 1) - v, modulo 65536.
void InvertRows16Plain(uint16_t* frame, int width, int rows, int comp, int bitDepth);
void InvertRows16Sse(uint16_t* frame, int width, int rows, int comp, int bitDepth);
void InvertRows16Avx2(uint16_t* frame, int width, int rows, int comp, int bitDepth);
void InvertImage16(uint16_t* frame, int width, int rows, int comp, int bitDepth, bool simd);

// v = v << shift (shift = 16 - sample depth).
void ScaleTo16BitPlain(uint16_t* frame, int width, int rows, int comp, int shift);
void ScaleTo16BitSse(uint16_t* frame, int width, int rows, int comp, int shift);
void ScaleTo16BitAvx2(uint16_t* frame, int width, int rows, int comp, int shift);
void ScaleTo16Bit(uint16_t* frame, int width, int rows, int comp, int shift, bool simd);

// 16-bit rows to 8-bit rows: out = (v >> (bitDepth - 8)) & 255. The vector forms report false when they
// cannot run, and the dispatcher then runs the plain loop.
void Rows16To8Plain(const uint16_t* src, uint8_t* dst, int width, int rows, int comp, int bitDepth);
bool Rows16To8Ssse3(const uint16_t* src, uint8_t* dst, int width, int rows, int comp, int bitDepth);
bool Rows16To8Avx2(const uint16_t* src, uint8_t* dst, int width, int rows, int comp, int bitDepth);
bool Rows16To8Simd(const uint16_t* src, uint8_t* dst, int width, int rows, int comp, int bitDepth);
void Rows16To8(const uint16_t* src, uint8_t* dst, int width, int rows, int comp, int bitDepth, bool simd);

// Run kernels. v = v - c when v > c, else 0.
void SubtractLevel8Plain(uint8_t* run, size_t count, uint8_t c);
void SubtractLevel8Sse(uint8_t* run, size_t count, uint8_t c);
void SubtractLevel8Avx2(uint8_t* run, size_t count, uint8_t c);
void SubtractLevel8Simd(uint8_t* run, size_t count, uint8_t c);  // the AVX2 body when present, else SSE2
void SubtractLevel8(uint8_t* run, size_t count, uint8_t c, bool simd);
void SubtractLevel16Plain(uint16_t* run, size_t count, uint16_t c);
void SubtractLevel16Sse41(uint16_t* run, size_t count, uint16_t c);
void SubtractLevel16Avx2(uint16_t* run, size_t count, uint16_t c);
bool SubtractLevel16Simd(uint16_t* run, size_t count, uint16_t c);
void SubtractLevel16(uint16_t* run, size_t count, uint16_t c, bool simd);

// v = v - d when d < v, else 0, d the same sample of a second run. The vector forms read both runs with
// aligned loads, so they report false (and change nothing) when the runs lie at different offsets
// from a 16-byte (SSE) or 32-byte (AVX2) boundary.
void SubtractFrame8Plain(uint8_t* run, const uint8_t* other, size_t count);
bool SubtractFrame8Sse(uint8_t* run, const uint8_t* other, size_t count);
bool SubtractFrame8Avx2(uint8_t* run, const uint8_t* other, size_t count);
bool SubtractFrame8Simd(uint8_t* run, const uint8_t* other, size_t count);
void SubtractFrame8(uint8_t* run, const uint8_t* other, size_t count, bool simd);
void SubtractFrame16Plain(uint16_t* run, const uint16_t* other, size_t count);
bool SubtractFrame16Sse(uint16_t* run, const uint16_t* other, size_t count);
bool SubtractFrame16Avx2(uint16_t* run, const uint16_t* other, size_t count);
bool SubtractFrame16Simd(uint16_t* run, const uint16_t* other, size_t count);
void SubtractFrame16(uint16_t* run, const uint16_t* other, size_t count, bool simd);

// v = min(max, (v x g) >> 12), g the sample's gain (4096 = 1.0), the product taken modulo 2^32.
void ApplyGain8Plain(uint8_t* run, const uint32_t* gains, size_t count);
void ApplyGain8Sse(uint8_t* run, const uint32_t* gains, size_t count);
void ApplyGain8Avx2(uint8_t* run, const uint32_t* gains, size_t count);
void ApplyGain8(uint8_t* run, const uint32_t* gains, size_t count, bool simd);
void ApplyGain16Plain(uint16_t* run, const uint32_t* gains, size_t count, int bitDepth);
void ApplyGain16Sse(uint16_t* run, const uint32_t* gains, size_t count, int bitDepth);
void ApplyGain16Avx2(uint16_t* run, const uint32_t* gains, size_t count, int bitDepth);
void ApplyGain16(uint16_t* run, const uint32_t* gains, size_t count, int bitDepth, bool simd);

// Packed 12-bit samples (3 bytes per pair) unpacked in place to 16-bit samples, from the end backwards.
// The buffer holds 2 x samples bytes.
void UnpackRaw12Plain(uint8_t* buffer, size_t samples);
void UnpackRaw12Simd(uint8_t* buffer, size_t samples);
void UnpackRaw12Run(uint8_t* buffer, size_t samples, bool simd);

// Unsharp mask: d = o - u; out = o + ((amount x d) >> 7) when |d| > threshold, else o; clamped to the
// sample range. The amount is limited to the signed 16-bit range so the product fits 32 bits.
void UnsharpMask8Plain(const uint8_t* o, const uint8_t* u, uint8_t* out, size_t count, int amount,
                       int threshold);
void UnsharpMask8Avx2(const uint8_t* o, const uint8_t* u, uint8_t* out, size_t count, int amount,
                      int threshold);
void UnsharpMask8(const uint8_t* o, const uint8_t* u, uint8_t* out, size_t count, int amount, int threshold,
                  bool simd);
void UnsharpMask16Plain(const uint16_t* o, const uint16_t* u, uint16_t* out, size_t count, int amount,
                        int threshold, int bitDepth);
void UnsharpMask16Avx2(const uint16_t* o, const uint16_t* u, uint16_t* out, size_t count, int amount,
                       int threshold, int bitDepth);
void UnsharpMask16(const uint16_t* o, const uint16_t* u, uint16_t* out, size_t count, int amount,
                   int threshold, int bitDepth, bool simd);

}  // namespace zv
