// ToneColour.cpp - monochrome conversion, colour matrix and tone table kernels.
#include "driver/pipeline/tone/ToneColour.h"

#include <algorithm>
#include <cstring>

#include "driver/core/CpuFeatures.h"
#include "driver/core/Log.h"
#include "driver/pipeline/FrameLayout.h"
#include "driver/pipeline/kernels/MatrixSimd.h"
#include "driver/pipeline/kernels/PixelLoop.h"
#include "driver/pipeline/kernels/SimdKernels.h"
#include "driver/pipeline/kernels/SimdScalar.h"
#include "driver/pipeline/kernels/ToneLineSimd.h"

namespace zv {
namespace {

// Converts pictures to grey, through a colour matrix held as multiplication tables, through a tone
// table, or from 16 to 8 bits with matrix and tone joined. The templates do the work, and the
// public functions mostly fix sample type and channel order. The matrix and the 8-bit finish try a
// vector kernel first, with coefficients that MatrixCoefFromTables reads back out of the tables,
// and use lookups where it cannot run. The matrix limits samples to 0..max, so a lookup after it
// needs no limit, while one on an unprocessed picture does. With a matrix, the 8-bit finish may
// overwrite its 16-bit input.
template <typename T, bool Bgr>
void ToneColorIspT(bool mono, bool cpuLut, int width, int height, T* frame, const double* wR,
                   const double* wG, const double* wB, const T* tone, uint8_t bitDepth, int comp) {
    using O = Order<Bgr>;
    const uint32_t max = MaxSample<T>(bitDepth);
    // Colour output without the CPU table leaves the frame as it is. Past this line a colour
    // picture implies cpuLut, which is why the loop reads `tone` there without asking again.
    if (!cpuLut && !mono) return;
    ForEachPixel(frame, width, height, comp, [&](T* px) {
        if (!mono) {
            // One table serves all three samples, so the channel order does not matter here; the
            // limit keeps the index inside a table of max + 1 entries.
            for (int k = 0; k < 3; ++k)
                px[k] = tone[std::min<uint32_t>(px[k], max)];
            return;
        }
        // The limit protects both uses of v, the table index and the narrowing cast. Green is
        // sample 1 in either channel order.
        const uint32_t v = std::min(Luma(wR, wG, wB, px[O::red], px[1], px[O::blue]), max);
        px[0] = px[1] = px[2] = cpuLut ? tone[v] : static_cast<T>(v);
    });
}

template <typename T, bool Bgr>
void MonoLumaT(int hue, int saturation, int width, int height, T* frame, const double* wR, const double* wG,
               const double* wB, const double hueSatRow[3], const T* tone, uint8_t bitDepth, int comp) {
    using O = Order<Bgr>;
    const uint32_t max = MaxSample<T>(bitDepth);
    const bool scaled = hue != 0 || saturation != 128;
    // A grey pixel has y in all three channels, so one matrix row turns it into y x (sum of the
    // row); the sum is taken once for the whole picture.
    const double rowSum = hueSatRow[0] + hueSatRow[1] + hueSatRow[2];
    ForEachPixel(frame, width, height, comp, [&](T* px) {
        const uint32_t y = Luma(wR, wG, wB, px[O::red], px[1], px[O::blue]);
        uint32_t v = std::min(y, max);
        if (scaled) {
            // Scales the luminance before it was limited: with max 255, y = 300 and a sum of 0.5
            // give 150, where the limited value would give 127.
            const double w = y * rowSum;
            // The range is tested before the cast, since converting a negative or too large double
            // to unsigned is undefined. With max 255, 300.7 gives 255, -2 gives 0 and 99.9 gives
            // 99.
            v = w > max ? max : w < 0 ? 0 : static_cast<uint32_t>(w);
        }
        px[0] = px[1] = px[2] = tone[v];
    });
}

// The matrix step on one pixel: the three sums from the inputs before any is written, >> 14, limited to
// 0..max.
template <typename T, bool Bgr, bool WithTone>
[[gnu::always_inline]] inline void MatrixPixel(const T* tone, const int32_t* tables, int32_t max, T* px) {
    using O = Order<Bgr>;
    constexpr size_t stride = MatrixTableStride<T>;
    // Matrix rows run red, green, blue whatever the order in memory; position[r] is the sample
    // that row r writes.
    constexpr int position[3] = {O::red, 1, O::blue};
    const uint32_t in[3] = {px[O::red], px[1], px[O::blue]};
    for (int r = 0; r < 3; ++r) {
        // Row r owns tables 3r to 3r + 2, one for each input channel; with a stride of 256, row 1
        // starts at entry 768.
        const int32_t* row = tables + 3 * r * stride;
        // Sums wrap like the signed 32-bit arithmetic they stand for.
        const uint32_t sum = static_cast<uint32_t>(row[in[0]]) + static_cast<uint32_t>(row[stride + in[1]]) +
                             static_cast<uint32_t>(row[2 * stride + in[2]]);
        // The shift removes the 1/16384 unit: a sum of 4915200 gives 300, limited to 255 when max
        // is 255, and a sum of -1 gives -1, limited to 0. The limit also makes v a valid index for
        // the tone table.
        const int32_t v = std::clamp(static_cast<int32_t>(sum) >> 14, 0, max);
        px[position[r]] = WithTone ? tone[v] : static_cast<T>(v);
    }
}

template <typename T, bool Bgr, bool WithTone>
void MatrixT(const T* tone, const int32_t* tables, int width, int height, T* frame, uint8_t bitDepth,
             int comp) {
    constexpr size_t stride = MatrixTableStride<T>;
    const int32_t max = static_cast<int32_t>(MaxSample<T>(bitDepth));
    const auto pixel = [&](T* px) { MatrixPixel<T, Bgr, WithTone>(tone, tables, max, px); };
    // The vector form while the driver's flag word allows SIMD and the processor offers it.
    MatrixSimdCoef k;
    // The coefficients are read last, so k is filled only when a vector kernel could run. A
    // refusal, for instance with a largest sample of 65535, leads to the plain loop at the end.
    if (comp == 3 && LogOn(USE_SIMD) && (cpuHasAvx2 || cpuHasSse41) &&
        MatrixCoefFromTables(tables, stride, static_cast<uint32_t>(max), k)) {
        // Handed to the kernel for pixels it leaves over; it applies the same step as the plain
        // loop. Pixels are three samples apart because comp is 3 on this path.
        const auto rest = [&](T* px, int count) {
            for (int i = 0; i < count; ++i)
                pixel(px + 3 * i);
        };
        if (cpuHasAvx2) return MatrixAvx2(k, WithTone ? tone : nullptr, width, height, frame, max, Bgr, rest);
        return MatrixSse41(k, WithTone ? tone : nullptr, width, height, frame, max, Bgr, rest);
    }
    // Runs for four-sample pixels, without SIMD, or when the coefficients do not fit; it needs
    // nothing but the tables.
    ForEachPixel(frame, width, height, comp, pixel);
}

}  // namespace

// Recovers the nine coefficients from their multiplication tables, so callers need not pass them
// separately. On false, k may be partly written and must not be used.
bool MatrixCoefFromTables(const int32_t* tables, size_t stride, uint32_t max, MatrixSimdCoef& k) {
    // The upper bound keeps samples within a signed 16-bit number; the lower one ensures that
    // entry 1, read below, belongs to the filled part of a table.
    if (max < 1 || max > 32767) return false;
    for (int t = 0; t < 9; ++t) {
        // Entry 1 is 1 x the coefficient, so a factor of 1.0 reads back as 16384.
        const int32_t c = tables[t * stride + 1];
        // Signed 16 bits hold factors from -2 to just under 2 (32767 / 16384 = 1.99994); a single
        // larger one rules out the vector form for the whole matrix.
        if (c < -32768 || c > 32767) return false;
        k.c[t] = static_cast<int16_t>(c);
    }
    return true;
}

namespace {

template <bool Bgr>
void ToneColor8T(bool userMatrix, const uint8_t* tone, const int32_t* tables, int width, int height,
                 uint8_t* frame, int contrast, int gamma, int hue, int saturation, int brightness,
                 uint8_t bitDepth, int comp) {
    // Contrast 0, gamma 100 and brightness 0 are the neutral settings, at which the tone table is
    // skipped.
    const bool toneActive = contrast != 0 || gamma != 100 || brightness != 0;
    // A user matrix counts even at neutral hue and saturation, since the tables then still hold
    // more than the identity.
    const bool matrixActive = userMatrix || hue != 0 || saturation != 128;
    // Both steps share one pass over the picture when both are active. With neither active the
    // function falls through and the frame stays unchanged.
    if (toneActive && matrixActive) {
        const auto matrixLut = Bgr ? MatrixLut8Bgr : MatrixLut8Rgb;
        return matrixLut(tone, tables, width, height, frame, bitDepth, comp);
    }
    // `tone` is passed along but not read, because the last template argument is false.
    if (matrixActive) return MatrixT<uint8_t, Bgr, false>(tone, tables, width, height, frame, bitDepth, comp);
    if (toneActive) ToneOnly(tone, width, height, frame, bitDepth, comp);
}

// The inputs arrive by value, so the results may be written over the samples they came from.
template <typename T>
void RgbToYCbCrT(uint32_t r, uint32_t g, uint32_t b, T* y, T* cb, T* cr, uint8_t bitDepth) {
    const uint32_t max = MaxSample<T>(bitDepth);
    // This is a whole-number division: max 255 gives 1 and max 1023 gives 4, so an offset of 128
    // would become 512 at 10 bits.
    const double k = max / 255;
    auto limit = [max](double v) {
        return static_cast<T>(v > max ? max : v < 0 ? 0 : static_cast<uint32_t>(v));
    };
    // Only the offset is scaled by k; the three factors already act on samples at full bit depth.
    const auto row = [&](const YCbCrRow& c) {
        return limit(c.red * r + c.green * g + c.blue * b + c.offset * k);
    };
    *y = row(kYCbCrRows[0]);
    *cb = row(kYCbCrRows[1]);
    *cr = row(kYCbCrRows[2]);
}

}  // namespace

namespace {

// A run of samples through the tone table; the limit is only needed when the table is shorter than the
// sample type's range. Plain lookups: on AMD processors they beat vector gathers of the same entries.
template <typename T>
void ToneRun(const T* tone, T* run, size_t count, uint32_t max) {
    // When max reaches the end of the sample type's range, each possible sample is a valid index
    // and the limit can be dropped.
    if (max >= MatrixTableStride<T> - 1) {
        size_t i = 0;
        if constexpr (sizeof(T) == 1) {
            // Four samples read and written as one word, two words at a time: fewer loads and stores
            // and two independent chains of lookups.
            const auto four = [tone](uint32_t in) {
                // Each result returns to the bit position its sample came from, so the order in
                // memory is kept whatever the byte order of the processor.
                return uint32_t{tone[in & 0xFF]} | uint32_t{tone[(in >> 8) & 0xFF]} << 8 |
                       uint32_t{tone[(in >> 16) & 0xFF]} << 16 | uint32_t{tone[in >> 24]} << 24;
            };
            // Stops while eight whole samples remain; the loop after it takes the last zero to
            // seven.
            for (; i + 8 <= count; i += 8) {
                uint32_t in[2];
                // memcpy because `run` need not be aligned for 32-bit access. All eight samples
                // are read before any is written back, as the run is changed in place.
                std::memcpy(in, run + i, 8);
                const uint32_t out[2] = {four(in[0]), four(in[1])};
                std::memcpy(run + i, out, 8);
            }
        }
        // Takes the leftovers of an 8-bit run, or a whole 16-bit run, for which i is still 0.
        for (; i < count; ++i)
            run[i] = tone[run[i]];
        return;
    }
    for (size_t i = 0; i < count; ++i)
        run[i] = tone[std::min<uint32_t>(run[i], max)];
}

}  // namespace

// Maps the first three samples of each pixel through one table. With comp 4 the fourth sample is
// left alone, which is why that case cannot be treated as one continuous run.
template <typename T>
void ToneOnly(const T* tone, int width, int height, T* frame, uint8_t bitDepth, int comp) {
    const uint32_t max = MaxSample<T>(bitDepth);
    if (comp != 3) {
        ForEachPixel(frame, width, height, comp, [tone, max](T* px) {
            for (int k = 0; k < 3; ++k)
                px[k] = tone[std::min<uint32_t>(px[k], max)];
        });
        return;
    }
    // Three samples a pixel: every sample of a row is a tone sample, so each row (or the whole picture
    // when rows carry no padding) is one run.
    const size_t count = static_cast<size_t>(width) * 3;
    const size_t pitch = RowPitch<T>(width, 3);
    // Equal count and pitch mean that rows follow each other without a gap. Otherwise the padding
    // is skipped, and only width x 3 samples of each row change.
    if (count == pitch) return ToneRun(tone, frame, count * static_cast<size_t>(height), max);
    for (int r = 0; r < height; ++r)
        ToneRun(tone, frame + pitch * static_cast<size_t>(r), count, max);
}

// The body is in this source file, so callers elsewhere link against these two instances; another
// sample type would need its own line.
template void ToneOnly<uint8_t>(const uint8_t*, int, int, uint8_t*, uint8_t, int);
template void ToneOnly<uint16_t>(const uint16_t*, int, int, uint16_t*, uint8_t, int);

namespace {

// 16-bit samples through a table of 8-bit results; `Limit` when a sample may pass `max`, the last entry.
// Each sample loaded on its own (a load, where taking it out of a wider word costs arithmetic) and four
// results written as one word: the loop is bound by its lookups.
template <bool Limit>
void ToneRunTo8(const uint8_t* tone8, const uint16_t* in, uint8_t* out, size_t count, uint32_t max) {
    // With Limit false the comparison disappears, and the caller must guarantee samples of at most
    // max, or the lookup runs past the table.
    const auto at = [tone8, max](uint32_t sample) -> uint32_t {
        return tone8[Limit ? std::min(sample, max) : sample];
    };
    size_t i = 0;
    for (; i + 4 <= count; i += 4) {
        // `at` returns 32 bits unsigned, so the shift by 24 cannot overflow a signed int. The
        // first sample takes the lowest byte, which is stored first on a little-endian processor.
        const uint32_t four = at(in[i]) | at(in[i + 1]) << 8 | at(in[i + 2]) << 16 | at(in[i + 3]) << 24;
        std::memcpy(out + i, &four, sizeof four);
    }
    // Takes the last zero to three samples.
    for (; i < count; ++i)
        out[i] = static_cast<uint8_t>(at(in[i]));
}

}  // namespace

namespace {

// The plain reduction to 8 bits, v >> (bitDepth - 8) for samples up to the largest, as a line.
ToneLine ReductionLine(uint8_t bitDepth) {
    ToneLine line;
    // Marked exact so that LineTo8 and the row setup accept it.
    line.exact = true;
    line.high = MaxSample<uint16_t>(bitDepth);
    // Multiplying by this slope and shifting right by kShift equals a shift by the reduction
    // alone: with a reduction of 4, 4095 becomes 255.
    line.slope = 1u << (ToneLine::kShift - Rows16To8Shift(bitDepth));
    line.top = MaxSample<uint8_t>(8);
    return line;
}

// The vector forms of the finish into 8 bits through an exact tone line, or without a tone table (`tone8`
// null, only with the matrix, which keeps samples within the largest) through the reduction's line; false
// where they cannot run, the picture then left to the lookups.
bool LineTo8(bool bgr, const uint8_t* tone8, const ToneLine& line, const int32_t* tables, int width,
             int height, uint16_t* frame, uint8_t* out, uint8_t bitDepth) {
    // This and the other false return come before any sample is written, so the caller can start
    // the whole picture again with lookups.
    if (!line.exact || !LogOn(USE_SIMD) || !(cpuHasAvx2 || cpuHasSse41)) return false;
    const uint32_t max = MaxSample<uint16_t>(bitDepth);
    const size_t count = static_cast<size_t>(width) * 3;
    const size_t pitch16 = RowPitch16(width, 3);
    const size_t pitch8 = RowPitch8(width, 3);
    if (tables == nullptr) {
        const auto run = cpuHasAvx2 ? ToneLineRunAvx2 : ToneLineRunSse41;
        for (int r = 0; r < height; ++r) {
            const uint16_t* row = frame + pitch16 * static_cast<size_t>(r);
            uint8_t* to = out + pitch8 * static_cast<size_t>(r);
            // `run` reports how many samples it finished, and the lookups take the rest of the
            // row. They keep the limit, because no matrix has bounded these samples.
            const size_t done = run(line, row, to, count);
            ToneRunTo8<true>(tone8, row + done, to + done, count - done, max);
        }
        return true;
    }
    MatrixSimdCoef k;
    // Refused when the largest sample passes 32767 or a coefficient does not fit 16 bits.
    if (!MatrixCoefFromTables(tables, MatrixTableStride<uint16_t>, max, k)) return false;
    // Finishes leftover pixels from the tables, with matrix and then tone or reduction, as the
    // lookup path does.
    const auto rest = [&](uint16_t* px, uint8_t* to, int pixels) {
        MatrixTonePixelsTo8(bgr, tone8, tables, pixels, px, to, bitDepth);
    };
    if (cpuHasAvx2)
        MatrixLineAvx2(k, line, width, height, frame, out, max, bgr, rest);
    else
        MatrixLineSse41(k, line, width, height, frame, out, max, bgr, rest);
    return true;
}

}  // namespace

// Works in two passes: the matrix overwrites px, then the results go to `out` through the tone
// table or the plain reduction. The 16-bit input is therefore lost.
void MatrixTonePixelsTo8(bool bgr, const uint8_t* tone8, const int32_t* tables, int count, uint16_t* px,
                         uint8_t* out, uint8_t bitDepth) {
    // A negative count would become a huge size_t in the calls below.
    if (count <= 0) return;
    const uint32_t max = MaxSample<uint16_t>(bitDepth);
    for (int i = 0; i < count; ++i) {
        uint16_t* pixel = px + 3 * static_cast<size_t>(i);
        // The tone step is off in both forms because tone8 holds 8-bit results; it is looked up in
        // the second pass.
        if (bgr)
            MatrixPixel<uint16_t, true, false>(nullptr, tables, static_cast<int32_t>(max), pixel);
        else
            MatrixPixel<uint16_t, false, false>(nullptr, tables, static_cast<int32_t>(max), pixel);
    }
    // Without a table the pixels are reduced as one row. With one, the unlimited lookup is allowed
    // because MatrixPixel has just limited the samples to max.
    if (tone8 == nullptr)
        Rows16To8(px, out, count, 1, 3, bitDepth, true);
    else
        ToneRunTo8<false>(tone8, px, out, 3 * static_cast<size_t>(count), max);
}

// Prepares what a caller needs to run the AVX2 row kernels itself. It returns false without a
// matrix, without AVX2 or SIMD permission, or when tone or coefficients do not fit; `setup` may
// then be partly written.
bool MatrixLineSetupFor(bool bgr, const uint8_t* tone8, const ToneLine* line, const int32_t* tables,
                        uint8_t bitDepth, MatrixLineSetup& setup) {
    if (tables == nullptr || !LogOn(USE_SIMD) || !cpuHasAvx2) return false;
    // The same line MatrixTone16To8 computes: the tone table's own, or without one the reduction's.
    if (tone8 != nullptr && (line == nullptr || !line->exact)) return false;
    setup.line = tone8 != nullptr ? *line : ReductionLine(bitDepth);
    // The test below needs a maximum of all ones: 1023 & 1024 is 0 and passes, while 1000 & 1001
    // is 1000 and is refused.
    setup.max = MaxSample<uint16_t>(bitDepth);
    // The row kernels find samples above the largest by their bits.
    if ((setup.max & (setup.max + 1)) != 0) return false;
    if (!MatrixCoefFromTables(tables, MatrixTableStride<uint16_t>, setup.max, setup.k)) return false;
    // Derived from the coefficients, the line and the maximum, so it must follow all three.
    setup.steps = LineStepsFor(setup.k, setup.line, setup.max);
    setup.bgr = bgr;
    return true;
}

void MatrixTone16To8(bool bgr, const uint8_t* tone8, const ToneLine* line, const int32_t* tables, int width,
                     int height, uint16_t* frame, uint8_t* out, uint8_t bitDepth) {
    // The vector form is tried for the whole picture first; only when it returns false does the
    // row loop below run, on a frame still untouched.
    if (tone8 != nullptr && line != nullptr &&
        LineTo8(bgr, tone8, *line, tables, width, height, frame, out, bitDepth))
        return;
    // Requires tables, because LineTo8 without a matrix sends leftover samples through tone8,
    // which is null here.
    if (tone8 == nullptr && tables != nullptr &&
        LineTo8(bgr, nullptr, ReductionLine(bitDepth), tables, width, height, frame, out, bitDepth))
        return;
    const uint32_t max = MaxSample<uint16_t>(bitDepth);
    const size_t count = static_cast<size_t>(width) * 3;
    const size_t pitch16 = RowPitch16(width, 3);
    const size_t pitch8 = RowPitch8(width, 3);
    const auto matrix = bgr ? Matrix16Bgr : Matrix16Rgb;
    for (int r = 0; r < height; ++r) {
        uint16_t* row = frame + pitch16 * static_cast<size_t>(r);
        uint8_t* to = out + pitch8 * static_cast<size_t>(r);
        // Called with a height of 1, so each row passes the matrix in place and is reduced right
        // after. Without tables the row is only read.
        if (tables != nullptr) matrix(tables, width, 1, row, bitDepth, 3);
        // The matrix limits its results to the largest sample; the picture without it may hold larger ones.
        if (tone8 == nullptr)
            Rows16To8(row, to, width, 1, 3, bitDepth, LogOn(USE_SIMD));
        else if (tables != nullptr)
            ToneRunTo8<false>(tone8, row, to, count, max);
        else
            ToneRunTo8<true>(tone8, row, to, count, max);
    }
}

// The ToneColorIsp functions only choose sample type and channel order; the weights are read for
// monochrome output alone, and the tone table only with cpuLut.
void ToneColorIsp8Bgr(bool mono, bool cpuLut, int width, int height, uint8_t* frame, const double* wR,
                      const double* wG, const double* wB, const uint8_t* tone, uint8_t bitDepth, int comp) {
    ToneColorIspT<uint8_t, true>(mono, cpuLut, width, height, frame, wR, wG, wB, tone, bitDepth, comp);
}

void ToneColorIsp8Rgb(bool mono, bool cpuLut, int width, int height, uint8_t* frame, const double* wR,
                      const double* wG, const double* wB, const uint8_t* tone, uint8_t bitDepth, int comp) {
    ToneColorIspT<uint8_t, false>(mono, cpuLut, width, height, frame, wR, wG, wB, tone, bitDepth, comp);
}

// At 16 bits the tone table is indexed up to the largest sample of bitDepth, so a 12-bit picture
// needs 4096 entries.
void ToneColorIsp16Bgr(bool mono, bool cpuLut, int width, int height, uint16_t* frame, const double* wR,
                       const double* wG, const double* wB, const uint16_t* tone, uint8_t bitDepth, int comp) {
    ToneColorIspT<uint16_t, true>(mono, cpuLut, width, height, frame, wR, wG, wB, tone, bitDepth, comp);
}

void ToneColorIsp16Rgb(bool mono, bool cpuLut, int width, int height, uint16_t* frame, const double* wR,
                       const double* wG, const double* wB, const uint16_t* tone, uint8_t bitDepth, int comp) {
    ToneColorIspT<uint16_t, false>(mono, cpuLut, width, height, frame, wR, wG, wB, tone, bitDepth, comp);
}

// Unlike the ToneColorIsp functions, the MonoLuma ones take no switch for the table: the result
// always passes through `tone`, which must be valid.
void MonoLuma8Bgr(int hue, int saturation, int width, int height, uint8_t* frame, const double* wR,
                  const double* wG, const double* wB, const double hueSatRow[3], const uint8_t* tone,
                  uint8_t bitDepth, int comp) {
    MonoLumaT<uint8_t, true>(hue, saturation, width, height, frame, wR, wG, wB, hueSatRow, tone, bitDepth,
                             comp);
}

void MonoLuma8Rgb(int hue, int saturation, int width, int height, uint8_t* frame, const double* wR,
                  const double* wG, const double* wB, const double hueSatRow[3], const uint8_t* tone,
                  uint8_t bitDepth, int comp) {
    MonoLumaT<uint8_t, false>(hue, saturation, width, height, frame, wR, wG, wB, hueSatRow, tone, bitDepth,
                              comp);
}

// hueSatRow is summed only, so the order of its three values has no visible effect beyond
// rounding.
void MonoLuma16Bgr(int hue, int saturation, int width, int height, uint16_t* frame, const double* wR,
                   const double* wG, const double* wB, const double hueSatRow[3], const uint16_t* tone,
                   uint8_t bitDepth, int comp) {
    MonoLumaT<uint16_t, true>(hue, saturation, width, height, frame, wR, wG, wB, hueSatRow, tone, bitDepth,
                              comp);
}

void MonoLuma16Rgb(int hue, int saturation, int width, int height, uint16_t* frame, const double* wR,
                   const double* wG, const double* wB, const double hueSatRow[3], const uint16_t* tone,
                   uint8_t bitDepth, int comp) {
    MonoLumaT<uint16_t, false>(hue, saturation, width, height, frame, wR, wG, wB, hueSatRow, tone, bitDepth,
                               comp);
}

// May be called with neutral settings, which leave the frame as it is; `tone` and `tables` are
// needed only when their step is active.
void ToneColor8Bgr(bool userMatrix, const uint8_t* tone, const int32_t* tables, int width, int height,
                   uint8_t* frame, int contrast, int gamma, int hue, int saturation, int brightness,
                   uint8_t bitDepth, int comp) {
    ToneColor8T<true>(userMatrix, tone, tables, width, height, frame, contrast, gamma, hue, saturation,
                      brightness, bitDepth, comp);
}

void ToneColor8Rgb(bool userMatrix, const uint8_t* tone, const int32_t* tables, int width, int height,
                   uint8_t* frame, int contrast, int gamma, int hue, int saturation, int brightness,
                   uint8_t bitDepth, int comp) {
    ToneColor8T<false>(userMatrix, tone, tables, width, height, frame, contrast, gamma, hue, saturation,
                       brightness, bitDepth, comp);
}

// Applies matrix and tone without looking at the settings; ToneColor8T comes here once it has
// found both active.
void MatrixLut8Bgr(const uint8_t* tone, const int32_t* tables, int width, int height, uint8_t* frame,
                   uint8_t bitDepth, int comp) {
    MatrixT<uint8_t, true, true>(tone, tables, width, height, frame, bitDepth, comp);
}

void MatrixLut8Rgb(const uint8_t* tone, const int32_t* tables, int width, int height, uint8_t* frame,
                   uint8_t bitDepth, int comp) {
    MatrixT<uint8_t, false, true>(tone, tables, width, height, frame, bitDepth, comp);
}

// No 16-bit function here chooses by settings, so the caller decides between this, the matrix
// alone and ToneOnly.
void MatrixLut16Bgr(const uint16_t* tone, const int32_t* tables, int width, int height, uint16_t* frame,
                    uint8_t bitDepth, int comp) {
    MatrixT<uint16_t, true, true>(tone, tables, width, height, frame, bitDepth, comp);
}

void MatrixLut16Rgb(const uint16_t* tone, const int32_t* tables, int width, int height, uint16_t* frame,
                    uint8_t bitDepth, int comp) {
    MatrixT<uint16_t, false, true>(tone, tables, width, height, frame, bitDepth, comp);
}

// The null tone pointer is never read, since the tone step is compiled out. MatrixTone16To8 relies
// on the results staying within the largest sample.
void Matrix16Bgr(const int32_t* tables, int width, int height, uint16_t* frame, uint8_t bitDepth, int comp) {
    MatrixT<uint16_t, true, false>(nullptr, tables, width, height, frame, bitDepth, comp);
}

void Matrix16Rgb(const int32_t* tables, int width, int height, uint16_t* frame, uint8_t bitDepth, int comp) {
    MatrixT<uint16_t, false, false>(nullptr, tables, width, height, frame, bitDepth, comp);
}

// Results are cut toward zero and limited to the largest sample of bitDepth, not to the range of
// the type.
void RgbToYCbCr8(uint8_t r, uint8_t g, uint8_t b, uint8_t* y, uint8_t* cb, uint8_t* cr, uint8_t bitDepth) {
    RgbToYCbCrT(r, g, b, y, cb, cr, bitDepth);
}

void RgbToYCbCr16(uint16_t r, uint16_t g, uint16_t b, uint16_t* y, uint16_t* cb, uint16_t* cr,
                  uint8_t bitDepth) {
    RgbToYCbCrT(r, g, b, y, cb, cr, bitDepth);
}

}  // namespace zv
