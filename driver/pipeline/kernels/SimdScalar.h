// Scalar bodies and run splitting shared by the plain and vector kernel files. Everything here is local
// to each file that includes it, so every file compiles it for its own instruction set and may inline it.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "driver/pipeline/FrameLayout.h"

namespace zv {
namespace {

// Samples before the first vecBytes boundary, and the end of the whole vector blocks after it.
struct RunSplit {
    size_t head;
    size_t bodyEnd;
};

inline RunSplit SplitRun(const void* run, size_t count, size_t sampleBytes, size_t vecBytes) {
    const size_t misalign = reinterpret_cast<uintptr_t>(run) % vecBytes;
    const size_t head = std::min(count, misalign == 0 ? 0 : (vecBytes - misalign) / sampleBytes);
    const size_t step = vecBytes / sampleBytes;
    return {head, head + (count - head) / step * step};
}

// A picture without row padding is one run; otherwise each row is one run and the padding is left alone.
template <typename T, typename F>
void ForEachRun(T* frame, int width, int rows, int comp, F&& run) {
    const size_t count = static_cast<size_t>(width) * comp;
    const size_t pitch = RowPitch<T>(width, comp);
    if (count == pitch) {
        run(frame, count * rows);
        return;
    }
    for (int r = 0; r < rows; ++r)
        run(frame + r * pitch, count);
}

inline uint16_t Max16(int bitDepth) {
    return static_cast<uint16_t>(MaxSample<uint16_t>(bitDepth));
}

inline int Rows16To8Shift(int bitDepth) {
    return std::clamp(bitDepth - 8, 0, 16);
}

inline void InvertScalar8(uint8_t* p, size_t n) {
    for (size_t i = 0; i < n; ++i)
        p[i] = static_cast<uint8_t>(~p[i]);
}

inline void InvertScalar16(uint16_t* p, size_t n, uint16_t max) {
    for (size_t i = 0; i < n; ++i)
        p[i] = static_cast<uint16_t>(max - p[i]);
}

inline void ShiftLeftScalar16(uint16_t* p, size_t n, int shift) {
    for (size_t i = 0; i < n; ++i)
        p[i] = static_cast<uint16_t>(p[i] << shift);
}

inline void Rows16To8Scalar(const uint16_t* s, uint8_t* d, size_t n, int shift) {
    for (size_t i = 0; i < n; ++i)
        d[i] = static_cast<uint8_t>(static_cast<uint32_t>(s[i]) >> shift);
}

template <typename T>
void SubtractLevelScalar(T* p, size_t n, T c) {
    for (size_t i = 0; i < n; ++i)
        p[i] = p[i] > c ? static_cast<T>(p[i] - c) : 0;
}

template <typename T>
void SubtractFrameScalar(T* p, const T* d, size_t n) {
    for (size_t i = 0; i < n; ++i)
        p[i] = d[i] < p[i] ? static_cast<T>(p[i] - d[i]) : 0;
}

template <typename T>
void ApplyGainScalar(T* p, const uint32_t* g, size_t n, uint32_t max) {
    for (size_t i = 0; i < n; ++i)
        p[i] = static_cast<T>(std::min(max, (p[i] * g[i]) >> 12));
}

template <typename T>
void UnsharpScalar(const T* o, const T* u, T* out, size_t n, int32_t amount, int32_t threshold, int32_t max) {
    for (size_t i = 0; i < n; ++i) {
        const int32_t d = o[i] - u[i];
        const int32_t v = (d > threshold || -d > threshold) ? o[i] + ((amount * d) >> 7) : o[i];
        out[i] = static_cast<T>(std::clamp(v, 0, max));
    }
}

inline int32_t ClampAmount(int amount) {
    return std::clamp(amount, -32768, 32767);
}

// Unpacks the pairs [first, last) of a packed 12-bit run, highest pair first.
inline void UnpackPairsScalar(uint8_t* buffer, size_t first, size_t last) {
    for (size_t k = last; k-- > first;) {
        const uint8_t* in = buffer + 3 * k;
        const uint16_t pair[2] = {static_cast<uint16_t>(in[0] | (in[1] & 15) << 8),
                                  static_cast<uint16_t>(in[2] << 4 | in[1] >> 4)};
        std::memcpy(buffer + 4 * k, pair, sizeof(pair));
    }
}

// A lone last sample of an odd count: its byte and the low nibble of the next.
inline void UnpackOddTail(uint8_t* buffer, size_t samples) {
    if (samples % 2 == 0) return;
    const size_t k = samples / 2;
    const uint16_t v = static_cast<uint16_t>(buffer[3 * k] | (buffer[3 * k + 1] & 15) << 8);
    std::memcpy(buffer + 4 * k, &v, sizeof(v));
}

}  // namespace
}  // namespace zv
