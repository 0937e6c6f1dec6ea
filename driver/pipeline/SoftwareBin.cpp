// SoftwareBin.cpp - software binning of a frame in place, one member per factor and layout.
#include "driver/pipeline/SoftwareBin.h"

#include <algorithm>
#include <atomic>
#include <thread>
#include <type_traits>
#include <utility>
#include <vector>

#include "driver/core/CpuFeatures.h"
#include "driver/pipeline/BandWorkers.h"
#include "driver/pipeline/PixelKinds.h"
#include "driver/pipeline/kernels/BinRows.h"

namespace {

using Combine = zv::BinCombine;

Combine CombineOf(uint8_t method) {
    if (method == SOFTBIN_ADD) {
        return Combine::Clamp;
    }
    return method == SOFTBIN_ADD_NOCLAMP ? Combine::Wrap : Combine::Average;
}

// The members that have vector rows: 2 x 2 bins of RGB24.
template <uint32_t F, typename T, uint32_t Channels, bool Mosaic>
constexpr bool kVectorRows = F == 2 && std::is_same_v<T, uint8_t>&& Channels == 3 && !Mosaic;

// First input row that output row i reads: mosaic blocks step two rows, so rows pair up by colour.
template <uint32_t F, bool Mosaic>
uint32_t FirstInputRow(uint32_t i) {
    return Mosaic ? 2 * F * (i / 2) + (i % 2) : F * i;
}

// Output rows a thread takes at a time.
constexpr uint32_t kBinPieceRows = 8;

// Runs rows(first, last) over the output rows 0..outH - 1 in place. Output row i lies wholly before the
// first input row it reads, and a row on its own runs in column order, so one thread may go row by row.
// Several threads take pieces of rows in order from one counter; before a piece writes, the earlier rows
// whose input it overwrites must be done. Those lie about f^2 times nearer the top (a piece taken long
// before), so a thread rarely waits, and only ever for a piece a running thread holds.
template <uint32_t F, bool Mosaic, typename Rows>
void InOrder(uint32_t outH, uint64_t inPitch, uint64_t outPitch, const zv::RowSplit& split,
             const Rows& rows) {
    if (!split) {
        rows(0, outH);
        return;
    }
    // The first row whose input starts at or after the end of output row b - 1: every row before it
    // reads bytes that rows up to b - 1 write.
    const auto readersUpTo = [&](uint32_t b) {
        uint32_t low = 0, high = outH;
        while (low < high) {
            const uint32_t mid = low + (high - low) / 2;
            if (FirstInputRow<F, Mosaic>(mid) * inPitch >= b * outPitch)
                high = mid;
            else
                low = mid + 1;
        }
        return low;
    };
    std::vector<std::atomic<bool>> done(outH);
    std::atomic<uint32_t> next{0};
    const auto take = [&] {
        uint32_t known = 0;  // rows 0..known - 1 are done
        for (uint32_t a = next.fetch_add(kBinPieceRows); a < outH; a = next.fetch_add(kBinPieceRows)) {
            const uint32_t b = std::min(a + kBinPieceRows, outH);
            for (const uint32_t need = std::min(a, readersUpTo(b)); known < need; ++known)
                while (!done[known].load(std::memory_order_acquire))
                    std::this_thread::yield();
            rows(a, b);
            for (uint32_t i = a; i < b; ++i)
                done[i].store(true, std::memory_order_release);
        }
    };
    // One piece for each thread the split may run; a piece that finds no rows left returns at once.
    split(static_cast<int>(BandWorkers::kMaxWorkers) + 1, [&](int, int) { take(); });
}

// One member: factor, container, channels, layout and method fixed at compile time, so the block sum
// is a fixed run of loads and the average a division by a constant. With `simd`, a member with vector rows
// runs them first and the plain loop finishes each row.
template <uint32_t F, typename T, uint32_t Channels, bool Mosaic, Combine C>
void BinMember(T* buffer, uint32_t width, uint32_t height, uint32_t maximum, const zv::RowSplit& split,
               bool simd) {
    const uint32_t outW = SoftBinSize(width, F);
    const uint32_t outH = SoftBinSize(height, F);
    if (outW == 0 || outH == 0) {
        return;
    }
    const uint32_t pitch = width * Channels;
    // Mosaic blocks step two rows and columns so every sample keeps the output position's colour.
    constexpr uint32_t step = Mosaic ? 2 : 1;
    InOrder<F, Mosaic>(
        outH, pitch, uint64_t{outW} * Channels, split, [&](uint32_t firstRow, uint32_t lastRow) {
            for (uint32_t i = firstRow; i < lastRow; ++i) {
                const uint32_t row = FirstInputRow<F, Mosaic>(i);
                uint32_t done = 0;
                if constexpr (kVectorRows<F, T, Channels, Mosaic>) {
                    if (simd)
                        done = (cpuHasAvx2 ? zv::Bin2Rgb24RowAvx2 : zv::Bin2Rgb24RowSsse3)(
                            buffer + static_cast<size_t>(row) * pitch,
                            buffer + static_cast<size_t>(row + 1) * pitch,
                            buffer + static_cast<size_t>(i) * outW * Channels, outW, C);
                }
                for (uint32_t k = done; k < outW; ++k) {
                    const uint32_t column = Mosaic ? 2 * F * (k / 2) + (k % 2) : F * k;
                    for (uint32_t c = 0; c < Channels; ++c) {
                        uint32_t sum = 0;
                        for (uint32_t m = 0; m < F; ++m) {
                            const T* line =
                                buffer + static_cast<size_t>(row + step * m) * pitch + column * Channels + c;
                            for (uint32_t n = 0; n < F; ++n) {
                                sum += line[step * n * Channels];
                            }
                        }
                        uint32_t value = sum;
                        if constexpr (C == Combine::Clamp) {
                            value = sum < maximum ? sum : maximum;
                        } else if constexpr (C == Combine::Average) {
                            value = sum / (F * F);
                        }
                        buffer[(static_cast<size_t>(i) * outW + k) * Channels + c] = static_cast<T>(value);
                    }
                }
            }
        });
}

template <uint32_t F, typename T, uint32_t Channels, bool Mosaic>
void BinByMethod(T* buffer, uint32_t width, uint32_t height, uint8_t method, uint32_t maximum,
                 const zv::RowSplit& split, bool simd) {
    switch (CombineOf(method)) {
        case Combine::Clamp:
            BinMember<F, T, Channels, Mosaic, Combine::Clamp>(buffer, width, height, maximum, split, simd);
            break;
        case Combine::Wrap:
            BinMember<F, T, Channels, Mosaic, Combine::Wrap>(buffer, width, height, maximum, split, simd);
            break;
        case Combine::Average:
            BinMember<F, T, Channels, Mosaic, Combine::Average>(buffer, width, height, maximum, split, simd);
            break;
    }
}

template <typename T, uint32_t Channels, bool Mosaic, uint32_t... F>
void BinByFactor(std::integer_sequence<uint32_t, F...>, T* buffer, uint32_t width, uint32_t height,
                 uint8_t factor, uint8_t method, uint32_t maximum, const zv::RowSplit& split, bool simd) {
    (void)((factor == F
                ? (BinByMethod<F, T, Channels, Mosaic>(buffer, width, height, method, maximum, split, simd),
                   true)
                : false) ||
           ...);
}

using Factors = std::integer_sequence<uint32_t, 2, 3, 4, 5, 6, 7, 8>;

template <typename T>
void BinRaw(T* buffer, uint32_t width, uint32_t height, uint8_t factor, uint8_t method, uint32_t bits,
            bool colour, const zv::RowSplit& split) {
    const uint32_t maximum = bits >= 32 ? 0xFFFFFFFFu : (1u << bits) - 1;
    if (colour) {
        BinByFactor<T, 1, true>(Factors{}, buffer, width, height, factor, method, maximum, split, false);
    } else {
        BinByFactor<T, 1, false>(Factors{}, buffer, width, height, factor, method, maximum, split, false);
    }
}

constexpr uint8_t kRgb888 = 8;

}  // namespace

uint32_t SoftBinSize(uint32_t size, uint32_t factor) {
    const uint32_t binned = size / factor;
    return binned - binned % 2;
}

void SoftwareBinRaw8(uint8_t* buffer, uint32_t width, uint32_t height, uint8_t factor, uint8_t method,
                     uint32_t bits, bool colour, const zv::RowSplit& split) {
    BinRaw(buffer, width, height, factor, method, bits, colour, split);
}

void SoftwareBinRaw16(uint16_t* buffer, uint32_t width, uint32_t height, uint8_t factor, uint8_t method,
                      uint32_t bits, bool colour, const zv::RowSplit& split) {
    BinRaw(buffer, width, height, factor, method, bits, colour, split);
}

void SoftwareBinRgb888(uint8_t* buffer, uint32_t width, uint32_t height, uint8_t factor, uint8_t method,
                       const zv::RowSplit& split, bool simd) {
    BinByFactor<uint8_t, 3, false>(Factors{}, buffer, width, height, factor, method, 255, split,
                                   simd && cpuHasSsse3);
}

void SoftwareBin(void* buffer, uint32_t width, uint32_t height, uint8_t factor, uint8_t method,
                 uint8_t pixelFormat, bool colour, const zv::RowSplit& split, bool simd) {
    if (PixelKindGroup(pixelFormat) == PixelGroup::BayerRaw) {
        const uint32_t bits = PixelKindBits(pixelFormat);
        if (bits > 8) {
            SoftwareBinRaw16(static_cast<uint16_t*>(buffer), width, height, factor, method, bits, colour,
                             split);
        } else {
            SoftwareBinRaw8(static_cast<uint8_t*>(buffer), width, height, factor, method, bits, colour,
                            split);
        }
    } else if (pixelFormat == kRgb888) {
        SoftwareBinRgb888(static_cast<uint8_t*>(buffer), width, height, factor, method, split, simd);
    }
}
