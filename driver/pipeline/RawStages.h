// Sample stages on a frame before it becomes a picture: black levels, white-balance tables per colour
// position, the caller's raw table, demosaicing and the expansion of grey frames. Raw frames are rows of
// exactly `width` samples; pictures have `comp` samples per pixel in padded rows (FrameLayout.h), and
// these stages never touch a fourth sample.
#pragma once

#include <cstdint>
#include <functional>

#include "driver/pipeline/Pipeline.h"

// Stage codes handed to the caller's process hook, and the four characters "YYYY" it receives.
inline constexpr uint32_t kHookBeforeCorrections = 70;
inline constexpr uint32_t kHookAfterCorrections = 66;
inline constexpr uint32_t kHookBeforeDemosaic = 0x44;
inline constexpr uint32_t kFourccYyyy = 0x59595959;

// The caller's demosaic hook names a Bayer code by its letters: 0 "GBRG", 1 "RGGB", 2 "BGGR",
// 3 "GRBG", anything else "YYYY" (little-endian four characters).
uint32_t BayerFourcc(uint8_t code);

// Colour (0 red, 1 green, 2 blue) of the raw sample at (row, column) under a Bayer code.
uint8_t BayerColour(uint8_t code, int row, int column);

// v - level of its colour when above it, else 0.
template <typename T>
void RawBlackSubtract(uint8_t code, const T levels[3], int width, int height, T* frame);
template <typename T>
void RgbBlackSubtract(const T levels[3], int width, int rows, T* frame, int comp, bool bgr);

// Every sample through the table of its colour; with `simd`, 8-bit rows take the vector form where the
// processor has it, which computes the tables of `lines` (red, green, blue: FitToneLine of each table) where
// they are exact.
template <typename T>
void RawChannelTables(uint8_t code, const T* red, const T* green, const T* blue, int width, int height,
                      T* frame, bool simd, const zv::ToneLine* lines = nullptr);
template <typename T>
void RgbChannelTables(const T* red, const T* green, const T* blue, int width, int rows, T* frame, int comp,
                      bool bgr);

// Every sample v of a raw frame becomes table[v]; samples beyond the table's 2^bitDepth entries take
// its last entry.
template <typename T>
void RawTable(const T* table, uint8_t bitDepth, size_t samples, T* frame);

// Demosaics `raw` into the picture `out` by `method` (0..4), or hands it to the caller's demosaic hook.
template <typename T>
void DemosaicDispatch(Pipeline<T>& pipeline, bool still, uint8_t code, uint8_t method, int width, int height,
                      T* raw, T* out);

// Whether DemosaicInRuns can take the frame: the bilinear method, no hook of the caller's before or instead
// of demosaicing, three or four samples per pixel, and a frame whose border splits from its cell rows.
template <typename T>
bool DemosaicRunsApply(const Pipeline<T>& pipeline, uint8_t method, int width, int height);

// The bilinear kernel a few rows at a time (on the band workers when there are any), each run of picture
// rows handed to `run(firstRow, rows, band, samples)` as soon as it is written, while it is still in the
// thread's cache; runs never overlap and together cover the picture, `band` names the thread as in
// DispatchRange, and `samples` is the run's first row. With `scratch` the runs of cell rows are written in
// rows of the thread's own that are used again for its next run, not in `out` (which then gets the four
// border rows alone): for a picture whose rows are read only by `run`, so it never goes to memory.
//
// With `to8` as well (16-bit samples, three a pixel), the runs are not handed to `run`: the vector rows
// finish their cells straight into the caller's 8-bit picture to8.out (its rows as the picture's) through the
// colour matrix and tone line, and to8.pixels the pixels they leave (`count` 16-bit pixels from `px` into
// `to`), so the 16-bit rows are never read again.
template <typename T>
using PictureRowRun = std::function<void(int firstRow, int rows, uint32_t band, T* samples)>;
struct RunsTo8 {
    const zv::MatrixLineSetup* line;
    uint8_t* out;
    std::function<void(uint16_t* px, uint8_t* to, int count)> pixels;
};
template <typename T>
void DemosaicInRuns(Pipeline<T>& pipeline, uint8_t code, int width, int height, const T* raw, T* out,
                    const PictureRowRun<T>& run, bool scratch = false, const RunsTo8* to8 = nullptr);

// Copies grey raw rows into the picture (the value in the first three samples, 0 in a fourth), or hands
// the frame to the caller's demosaic hook.
template <typename T>
void MonoExpand(Pipeline<T>& pipeline, bool still, int width, int height, T* raw, T* out);
