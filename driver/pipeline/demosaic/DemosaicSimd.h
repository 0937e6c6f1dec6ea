// DemosaicSimd.h - the vector forms of the bilinear demosaic's interior rows and of the gradient,
// edge-directed and homogeneity-directed rows.
#pragma once

#include <cstdint>
#include <type_traits>

#include "driver/pipeline/kernels/MatrixSimd.h"
#include "driver/pipeline/tone/ToneColour.h"

// Vector form of the bilinear interior, called by Demosaic.cpp once the processor has been checked.
namespace zv {

// One frame row of cells with 3 samples per pixel: `up`, `row`, `down` point at column 0 of the raw rows
// around it, `out` at the output pixel of column 2. The site at the even columns: 0 red, 1 blue, 2 green in
// a red row, 3 green in a blue row (the odd columns hold its partner). Returns the cells done (a multiple
// of 8 for 8-bit samples, of 4 for 16-bit); the caller finishes the rest of the row.
int BilinearRowSse41(const uint8_t* up, const uint8_t* row, const uint8_t* down, uint8_t* out,
                     int cellColumns, int evenSite, bool bgr);
int BilinearRowSse41(const uint16_t* up, const uint16_t* row, const uint16_t* down, uint16_t* out,
                     int cellColumns, int evenSite, bool bgr);
// The same with AVX2: multiples of 16 cells for 8-bit samples, of 8 for 16-bit.
int BilinearRowAvx2(const uint8_t* up, const uint8_t* row, const uint8_t* down, uint8_t* out, int cellColumns,
                    int evenSite, bool bgr);
int BilinearRowAvx2(const uint16_t* up, const uint16_t* row, const uint16_t* down, uint16_t* out,
                    int cellColumns, int evenSite, bool bgr);
// The 16-bit AVX2 row with each pixel finished straight into 8 bits through the colour matrix and tone
// line of `setup` (as MatrixLineAvx2 finishes it), `out` at the 8-bit pixel of column 2 (setup.max + 1 a
// power of two, setup.max below kBilinearCellsTo8Limit). Stops before the first 8 cells that read a raw
// sample above setup.max; a row of at least 8 cells is done to its end.
int BilinearLineRowAvx2(const uint16_t* up, const uint16_t* row, const uint16_t* down, uint8_t* out,
                        int cellColumns, int evenSite, const MatrixLineSetup& setup);

// The AVX2 builds of the edge-directed row loops (DemosaicEdgeRows.h gives what each computes). The 8-bit
// green row makes the estimates at the columns of parity `colourParity` (the row's red or blue sites) only.
void EdgeGreenRowAvx2(const uint8_t* const raw[5], int width, int max, int colourParity, uint8_t* green);
void EdgeGreenRowAvx2(const uint16_t* const raw[5], int width, int max, uint16_t* green);
void EdgeOutputRowAvx2(const uint8_t* const raw[5], const uint8_t* const green[3], int width, int max,
                       int greenParity, uint8_t* own, uint8_t* mid, uint8_t* other);
void EdgeOutputRowAvx2(const uint16_t* const raw[5], const uint16_t* const green[3], int width, int max,
                       int greenParity, uint16_t* own, uint16_t* mid, uint16_t* other);
// The same rows in 16-bit lanes, for samples below kEdgeShortSampleLimit (every 8-bit sample; 16-bit ones
// where SamplesBelow12BitsAvx2 says so for every raw row read and the depth's largest value is below it). The
// output row goes straight into 3-sample pixels at `out` (column 2): own, green, other when `ownFirst`, else
// other, green, own; `planes` are width-long scratch rows for the last columns.
constexpr int kEdgeShortSampleLimit = 1 << 12;
void EdgeShortGreenRowAvx2(const uint16_t* const raw[5], int width, int max, uint16_t* green);
void EdgeShortPixelRowAvx2(const uint8_t* const raw[5], const uint8_t* const green[3], int width, int max,
                           int greenParity, bool ownFirst, uint8_t* const planes[3], uint8_t* out);
void EdgeShortPixelRowAvx2(const uint16_t* const raw[5], const uint16_t* const green[3], int width, int max,
                           int greenParity, bool ownFirst, uint16_t* const planes[3], uint16_t* out);
// The 8-bit rows above built for AVX-512, 64 columns a step, for rows of at least kEdgeWideRun + 4 columns;
// the AVX2 builds hand such rows to them where they run (DemosaicRowsAvx512Supported, demosaicRowsAvx512).
constexpr int kEdgeWideRun = 64;
void EdgeGreenRowAvx512(const uint8_t* const raw[5], int width, int max, int colourParity, uint8_t* green);
void EdgeShortPixelRowAvx512(const uint8_t* const raw[5], const uint8_t* const green[3], int width, int max,
                             int greenParity, bool ownFirst, uint8_t* const planes[3], uint8_t* out);
// EdgeShortPixelRowAvx512 with AVX-512 VBMI's byte permutations, and whether the processor runs it; the AVX2
// build hands wide rows to it while edgeRowsVbmi is set (on unless cleared) and the AVX-512 builds are taken.
void EdgeShortPixelRowVbmi(const uint8_t* const raw[5], const uint8_t* const green[3], int width, int max,
                           int greenParity, bool ownFirst, uint8_t* const planes[3], uint8_t* out);
bool EdgeRowsVbmiSupported();
extern bool edgeRowsVbmi;
bool SamplesBelow12BitsAvx2(const uint16_t* row, int width);
void InterleavePlanes3Avx2(const uint8_t* first, const uint8_t* mid, const uint8_t* last, int width,
                           uint8_t* out);
void InterleavePlanes3Avx2(const uint16_t* first, const uint16_t* mid, const uint16_t* last, int width,
                           uint16_t* out);

// The AVX2 build of the gradient demosaic's rows (VngRows.h gives what it computes): columns 2..width - 3 of
// the row whose raw rows r - 2 .. r + 2 are raw[0..4], and the same rows split by column parity in
// halves[i][0] (even columns) and halves[i][1] (odd columns) by VngSplitColumnsAvx2, into the planes of the
// row's red or blue colour, green and the other colour.
void VngRowAvx2(const uint8_t* const raw[5], const uint8_t* const halves[5][2], int width, int max,
                int greenParity, uint8_t* own, uint8_t* mid, uint8_t* other);
void VngRowAvx2(const uint16_t* const raw[5], const uint16_t* const halves[5][2], int width, int max,
                int greenParity, uint16_t* own, uint16_t* mid, uint16_t* other);
// The same 8-bit row straight into 3-sample pixels at `out` (column 2): own, green, other when `ownFirst`,
// else other, green, own; `planes` are width-long scratch rows for rows too narrow for whole vectors.
void VngPixelRowAvx2(const uint8_t* const raw[5], const uint8_t* const halves[5][2], int width, int max,
                     int greenParity, bool ownFirst, uint8_t* const planes[3], uint8_t* out);
// Column c of a raw row into even[c / 2] (even c) or odd[c / 2] (odd c).
void VngSplitColumnsAvx2(const uint8_t* row, int width, uint8_t* even, uint8_t* odd);
void VngSplitColumnsAvx2(const uint16_t* row, int width, uint16_t* even, uint16_t* odd);

// Y, Cb and Cr of the homogeneity-directed kernel's candidates: 16 bits whatever the samples, 8-bit samples
// taking seven bits of fraction (0..32640), so that the homogeneity test sees the small steps of dark, smooth
// areas, and every difference of two still fits a signed 16-bit lane.
using AhdYcc = uint16_t;
template <typename T>
constexpr int kAhdYccFraction = sizeof(T) == 1 ? 7 : 0;

// Row `s` (0 Y, 1 Cb, 2 Cr) of YCbCrFixed for one triple as an AhdYcc; `k` is the largest sample / 255.
template <typename T>
[[gnu::always_inline]] inline AhdYcc AhdYccValue(int s, int r, int g, int b, int k, int max) {
    using F = YCbCrFixed<T>;
    using Sum = typename F::Sum;
    const Sum v = (F::kRows[s][0] * r + F::kRows[s][1] * g + F::kRows[s][2] * b + F::kRows[s][3] * k) >>
                  (F::kShift - kAhdYccFraction<T>);
    const Sum top = Sum{max} << kAhdYccFraction<T>;
    return static_cast<AhdYcc>(v < 0 ? 0 : v > top ? top : v);
}

// x / 2 and x / 4 rounded to nearest (halves up), in the type C of x: the interpolation's sums of colour
// differences, divided once.
template <typename C>
[[gnu::always_inline]] inline C AhdRoundedHalf(C x) {
    return static_cast<C>(static_cast<C>(x + 1) >> 1);
}
template <typename C>
[[gnu::always_inline]] inline C AhdRoundedQuarter(C x) {
    return static_cast<C>(static_cast<C>(x + 2) >> 2);
}

// A candidate's green at a red or blue site from the raw samples along its direction: the mean of the two
// greens beside it, corrected by half the second difference of the site's own colour (`own` at the site,
// `far1` and `far2` two sites away), rounded to nearest. The full correction of the usual estimate amplifies
// the noise of grainy pictures; half of it loses less there and little elsewhere.
template <typename C>
[[gnu::always_inline]] inline C AhdGreenEstimate(C near1, C near2, C own, C far1, C far2) {
    return static_cast<C>(static_cast<C>(4 * (near1 + near2) + 2 * own - far1 - far2 + 4) >> 3);
}

// What a site takes from the homogeneity counts summed over its 3 x 3 neighbourhood: the candidate whose sum
// is larger by more than kAhdBlendMargin, else the mean of both, which in flat or noisy areas, where neither
// direction is clearly more homogeneous, halves the noise of either. The sums run from 9 to 45; with a margin
// of 12 the grainiest photograph of the demosaic benchmark (a star field) keeps more detail than the gradient
// demosaic gives it, at a small cost to the others.
constexpr int kAhdHorizontal = 0;
constexpr int kAhdVertical = 1;
constexpr int kAhdBoth = 2;
constexpr int kAhdBlendMargin = 12;
[[gnu::always_inline]] inline int AhdChoiceOf(int horizontalSum, int verticalSum) {
    if (horizontalSum > verticalSum + kAhdBlendMargin) return kAhdHorizontal;
    if (verticalSum > horizontalSum + kAhdBlendMargin) return kAhdVertical;
    return kAhdBoth;
}

// The squared chroma distances of the homogeneity-directed rows, in a type that holds them exactly: int for
// 8-bit samples (below 2^31 with the fraction bits of AhdYcc), double for 16-bit ones (below 2^33).
template <typename T>
using AhdDistance = std::conditional_t<sizeof(T) == 1, int, double>;

// The type the homogeneity-directed rows compute in: 16 bits hold every sum and difference of 8-bit samples
// they take, so twice the columns fit a vector.
template <typename T>
using AhdCalc = std::conditional_t<sizeof(T) == 1, int16_t, int32_t>;

// One candidate's luma and chroma steps between neighbouring sites, a row of each.
template <typename T>
struct AhdSteps {
    const AhdCalc<T>* luma;
    const AhdDistance<T>* chroma;
};

// The AVX2 builds of the homogeneity-directed demosaic's rows (AhdRows.h gives what each computes), for 8-
// and 16-bit samples. AhdVerticalStepsRowAvx2 gives a candidate's steps from one row of Y, Cb, Cr planes to
// the next; AhdCountsRowAvx2 both candidates' homogeneity counts of an interior row from their planes on it
// and their steps up and down (`vertical[candidate][0 up, 1 down]`; `luma` and `chroma` are scratch rows,
// three each).
template <typename T>
void AhdGreenRowAvx2(const T* const raw[5], int width, int max, int greenParity, T* across, T* along);
template <typename T>
void AhdDifferencesRowAvx2(const T* raw, const T* green, int width, AhdCalc<T>* difference);
template <typename T>
void AhdColourRowAvx2(const T* row, const T* green, const AhdCalc<T>* const difference[3], int width, int max,
                      int greenParity, T* own, T* mid, T* other);
template <typename T>
void AhdYccRowAvx2(const T* red, const T* green, const T* blue, int width, int max, int scale, AhdYcc* y,
                   AhdYcc* cb, AhdYcc* cr);
template <typename T>
void AhdVerticalStepsRowAvx2(const AhdYcc* const upper[3], const AhdYcc* const lower[3], int width,
                             AhdCalc<T>* luma, AhdDistance<T>* chroma);
template <typename T>
void AhdCountsRowAvx2(const AhdYcc* const h[3], const AhdYcc* const v[3], const AhdSteps<T> vertical[2][2],
                      int width, AhdCalc<T>* luma, AhdDistance<T>* chroma, uint8_t* hCounts,
                      uint8_t* vCounts);
// AhdYccRowAvx2 for 8-bit samples with intrinsics, for rows of at least kAhdYccWidthAvx2 columns.
constexpr int kAhdYccWidthAvx2 = 16;
void AhdYccRowAvx2Byte(const uint8_t* red, const uint8_t* green, const uint8_t* blue, int width, int max,
                       int scale, AhdYcc* y, AhdYcc* cb, AhdYcc* cr);
// The same rows built for AVX-512, and whether the processor and the system run them.
bool DemosaicRowsAvx512Supported();
// Whether the homogeneity-directed rows and the 8-bit edge-directed rows take their AVX-512 builds where
// those run (while cpuHasAvx2 is set): on unless cleared, which leaves them the AVX2 builds.
extern bool demosaicRowsAvx512;
template <typename T>
void AhdGreenRowAvx512(const T* const raw[5], int width, int max, int greenParity, T* across, T* along);
template <typename T>
void AhdDifferencesRowAvx512(const T* raw, const T* green, int width, AhdCalc<T>* difference);
template <typename T>
void AhdColourRowAvx512(const T* row, const T* green, const AhdCalc<T>* const difference[3], int width,
                        int max, int greenParity, T* own, T* mid, T* other);
template <typename T>
void AhdYccRowAvx512(const T* red, const T* green, const T* blue, int width, int max, int scale, AhdYcc* y,
                     AhdYcc* cb, AhdYcc* cr);
template <typename T>
void AhdVerticalStepsRowAvx512(const AhdYcc* const upper[3], const AhdYcc* const lower[3], int width,
                               AhdCalc<T>* luma, AhdDistance<T>* chroma);
template <typename T>
void AhdCountsRowAvx512(const AhdYcc* const h[3], const AhdYcc* const v[3], const AhdSteps<T> vertical[2][2],
                        int width, AhdCalc<T>* luma, AhdDistance<T>* chroma, uint8_t* hCounts,
                        uint8_t* vCounts);
template <typename T>
void AhdTakeRowAvx512(const uint8_t* const h[3], const uint8_t* const v[3], const T* const hPlanes[3],
                      const T* const vPlanes[3], int width, uint16_t* sums, uint8_t* choice, T* const to[3]);
// AhdTakeRowAvx512 for 8-bit samples with the chosen samples straight into 3-sample pixels at `out` (column
// 2) instead of planes, for rows of at least kAhdTakePixelsWidth columns.
constexpr int kAhdTakePixelsWidth = 68;
void AhdTakePixelsAvx512(const uint8_t* const h[3], const uint8_t* const v[3],
                         const uint8_t* const hPlanes[3], const uint8_t* const vPlanes[3], int width,
                         uint8_t* choice, uint8_t* out);
template <typename T>
void AhdTakeRowAvx2(const uint8_t* const h[3], const uint8_t* const v[3], const T* const hPlanes[3],
                    const T* const vPlanes[3], int width, uint16_t* sums, uint8_t* choice, T* const to[3]);

}  // namespace zv
