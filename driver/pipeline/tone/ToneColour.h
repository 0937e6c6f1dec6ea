// ToneColour.h - colour stage kernels: monochrome conversion, colour matrix and tone table.
#pragma once

#include <cstddef>
#include <cstdint>
#include <type_traits>

#include "driver/pipeline/kernels/MatrixSimd.h"
#include "driver/pipeline/tone/ToneLine.h"

// Colour stage kernels: monochrome conversion, colour matrix and tone table, in place on frames of 3 or 4
// samples per pixel (the fourth is never touched), rows padded as in FrameLayout.h. Each exists for BGR
// and RGB order (red third or first) and for 8- and 16-bit samples.
//
// Luma weight tables wR, wG, wB hold 0.299 v, 0.587 v, 0.114 v per sample value. The colour matrix is
// nine tables of signed 32-bit v x K(r, c) in units of 1/16384, table (r, c) at tables + (3 r + c) x
// MatrixTableStride<T>, rows and columns in the order red, green, blue.
namespace zv {

template <typename T>
constexpr size_t MatrixTableStride = size_t{1} << (8 * sizeof(T));

// Cameras with an on-board image processor: no matrix in software; the tone table only with cpuLut.
void ToneColorIsp8Bgr(bool mono, bool cpuLut, int width, int height, uint8_t* frame, const double* wR,
                      const double* wG, const double* wB, const uint8_t* tone, uint8_t bitDepth, int comp);
void ToneColorIsp8Rgb(bool mono, bool cpuLut, int width, int height, uint8_t* frame, const double* wR,
                      const double* wG, const double* wB, const uint8_t* tone, uint8_t bitDepth, int comp);
void ToneColorIsp16Bgr(bool mono, bool cpuLut, int width, int height, uint16_t* frame, const double* wR,
                       const double* wG, const double* wB, const uint16_t* tone, uint8_t bitDepth, int comp);
void ToneColorIsp16Rgb(bool mono, bool cpuLut, int width, int height, uint16_t* frame, const double* wR,
                       const double* wG, const double* wB, const uint16_t* tone, uint8_t bitDepth, int comp);

// Monochrome mode: every pixel becomes tone[luma], the luma scaled by the sum of the hue and saturation
// matrix's first row when hue or saturation is away from neutral.
void MonoLuma8Bgr(int hue, int saturation, int width, int height, uint8_t* frame, const double* wR,
                  const double* wG, const double* wB, const double hueSatRow[3], const uint8_t* tone,
                  uint8_t bitDepth, int comp);
void MonoLuma8Rgb(int hue, int saturation, int width, int height, uint8_t* frame, const double* wR,
                  const double* wG, const double* wB, const double hueSatRow[3], const uint8_t* tone,
                  uint8_t bitDepth, int comp);
void MonoLuma16Bgr(int hue, int saturation, int width, int height, uint16_t* frame, const double* wR,
                   const double* wG, const double* wB, const double hueSatRow[3], const uint16_t* tone,
                   uint8_t bitDepth, int comp);
void MonoLuma16Rgb(int hue, int saturation, int width, int height, uint16_t* frame, const double* wR,
                   const double* wG, const double* wB, const double hueSatRow[3], const uint16_t* tone,
                   uint8_t bitDepth, int comp);

// 8-bit colour: matrix and tone, tone alone, matrix alone or nothing, by which settings are away from
// neutral (the curve alone does not make the tone active).
void ToneColor8Bgr(bool userMatrix, const uint8_t* tone, const int32_t* tables, int width, int height,
                   uint8_t* frame, int contrast, int gamma, int hue, int saturation, int brightness,
                   uint8_t bitDepth, int comp);
void ToneColor8Rgb(bool userMatrix, const uint8_t* tone, const int32_t* tables, int width, int height,
                   uint8_t* frame, int contrast, int gamma, int hue, int saturation, int brightness,
                   uint8_t bitDepth, int comp);

// Colour matrix, then the tone table.
void MatrixLut8Bgr(const uint8_t* tone, const int32_t* tables, int width, int height, uint8_t* frame,
                   uint8_t bitDepth, int comp);
void MatrixLut8Rgb(const uint8_t* tone, const int32_t* tables, int width, int height, uint8_t* frame,
                   uint8_t bitDepth, int comp);
void MatrixLut16Bgr(const uint16_t* tone, const int32_t* tables, int width, int height, uint16_t* frame,
                    uint8_t bitDepth, int comp);
void MatrixLut16Rgb(const uint16_t* tone, const int32_t* tables, int width, int height, uint16_t* frame,
                    uint8_t bitDepth, int comp);

// Colour matrix alone.
void Matrix16Bgr(const int32_t* tables, int width, int height, uint16_t* frame, uint8_t bitDepth, int comp);
void Matrix16Rgb(const int32_t* tables, int width, int height, uint16_t* frame, uint8_t bitDepth, int comp);

// The colour stage of a 16-bit picture of 3-sample pixels written straight into the 8-bit picture `out`, one
// row at a time while it is in the first-level cache: the colour matrix in place when `tables` is not null,
// then every sample through `tone8`, the tone table already reduced to 8 bits (one entry per value up to the
// largest sample; samples above it take that last entry), or without it the plain reduction to 8 bits.
// Output rows are padded as in FrameLayout.h. With `line` exact (FitToneLine of tone8), vector code computes
// the tone table's entries instead of reading them, and the matrix then leaves the 16-bit picture as it was.
void MatrixTone16To8(bool bgr, const uint8_t* tone8, const ToneLine* line, const int32_t* tables, int width,
                     int height, uint16_t* frame, uint8_t* out, uint8_t bitDepth);

// MatrixTone16To8 on `count` pixels of a row at `px` into `out`, plain: for the pixels row kernels leave.
void MatrixTonePixelsTo8(bool bgr, const uint8_t* tone8, const int32_t* tables, int count, uint16_t* px,
                         uint8_t* out, uint8_t bitDepth);

// The colour matrix through the tone line as MatrixTone16To8 computes it in vector code (with `tables`, and
// `line` exact or no tone table), set up for the AVX2 row kernels that compute it on pixels of their own;
// false where MatrixTone16To8 takes another form or the processor lacks AVX2.
bool MatrixLineSetupFor(bool bgr, const uint8_t* tone8, const ToneLine* line, const int32_t* tables,
                        uint8_t bitDepth, MatrixLineSetup& setup);

// Every one of the first three samples through the tone table (the 16-bit stage's tone-only path). The
// tone table has one entry per value up to the largest sample; samples above it take that last entry.
template <typename T>
void ToneOnly(const T* tone, int width, int height, T* frame, uint8_t bitDepth, int comp);

// BT.601 studio-range YCbCr of one triple, scaled to the bit depth: each of Y, Cb and Cr is
// ((red x r + green x g) + blue x b) + offset x k, summed in double in this order, k the largest sample / 255
// in integers, then limited to 0..largest sample and truncated.
struct YCbCrRow {
    double red, green, blue, offset;
};
inline constexpr YCbCrRow kYCbCrRows[3] = {
    {0.2567882352941176, 0.5041294117647058, 0.09790588235294118, 16},
    {-0.1482235294117647, -0.2909921568627451, 0.4392156862745098, 128},
    {0.4392156862745098, -0.36778823529411764, -0.07142745098039215, 128}};

// The same rows in fixed point, as the homogeneity-directed demosaic converts (integers vectorize and give
// the same bits in every build): each coefficient times 2^kShift rounded, the offset times k, summed exactly
// in Sum and shifted down, which truncates as the sums are never negative for samples within the depth; then
// limited to 0..largest sample. Within 0.01 of the double form, so each value is within one level of it.
template <typename T>
struct YCbCrFixed {
    using Sum = std::conditional_t<sizeof(T) == 1, int32_t, int64_t>;
    static constexpr int kShift = sizeof(T) == 1 ? 16 : 24;
    static constexpr Sum Scaled(double v) {
        const double scaled = v * static_cast<double>(Sum{1} << kShift);
        return static_cast<Sum>(scaled < 0 ? scaled - 0.5 : scaled + 0.5);
    }
    // Green takes what keeps the row's sum of coefficients its own rounded sum, so that greys convert as the
    // exact form does (Cb and Cr of a grey are exactly the offset).
    static constexpr Sum Green(const YCbCrRow& row) {
        return Scaled(row.red + row.green + row.blue) - Scaled(row.red) - Scaled(row.blue);
    }
    // Per row: red, green, blue, offset per unit of k.
    static constexpr Sum kRows[3][4] = {{Scaled(kYCbCrRows[0].red), Green(kYCbCrRows[0]),
                                         Scaled(kYCbCrRows[0].blue), Scaled(kYCbCrRows[0].offset)},
                                        {Scaled(kYCbCrRows[1].red), Green(kYCbCrRows[1]),
                                         Scaled(kYCbCrRows[1].blue), Scaled(kYCbCrRows[1].offset)},
                                        {Scaled(kYCbCrRows[2].red), Green(kYCbCrRows[2]),
                                         Scaled(kYCbCrRows[2].blue), Scaled(kYCbCrRows[2].offset)}};
};

// Row `s` (0 Y, 1 Cb, 2 Cr) of YCbCrFixed for one triple; `k` is the largest sample / 255 in integers.
template <typename T>
[[gnu::always_inline]] inline T YCbCrFixedValue(int s, int r, int g, int b, int k, int max) {
    using F = YCbCrFixed<T>;
    using Sum = typename F::Sum;
    const Sum v =
        (F::kRows[s][0] * r + F::kRows[s][1] * g + F::kRows[s][2] * b + F::kRows[s][3] * k) >> F::kShift;
    return static_cast<T>(v < 0 ? 0 : v > max ? max : v);
}

void RgbToYCbCr8(uint8_t r, uint8_t g, uint8_t b, uint8_t* y, uint8_t* cb, uint8_t* cr, uint8_t bitDepth);
void RgbToYCbCr16(uint16_t r, uint16_t g, uint16_t b, uint16_t* y, uint16_t* cb, uint16_t* cr,
                  uint8_t bitDepth);

}  // namespace zv
