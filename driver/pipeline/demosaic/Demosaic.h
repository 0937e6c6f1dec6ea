// Demosaic.h - Bayer demosaicing shared by every own kernel: the border pass and the bilinear kernel.
#pragma once

#include <cstdint>

#include "driver/pipeline/kernels/MatrixSimd.h"

// Bayer demosaicing shared by every own kernel: the border pass and the bilinear kernel.
//
// A raw frame is width x height samples, row stride exactly width, frame row 0 first. Its Bayer pattern
// code (0..3) names the 2 x 2 cell at row 0, column 0: 0 green red / blue green, 1 red green / green blue,
// 2 blue green / green red, 3 green blue / red green. The output frame has rows padded as in
// FrameLayout.h with `channels` (3 or 4) samples per pixel, of which the kernels write the first three;
// with `topDown` clear frame row r lands in output row height - 1 - r.
namespace zv {

// Colour code of a raw sample: its sample index inside an output pixel (green 1; red 2 and blue 0 in BGR
// order, the reverse in RGB order). Entry pattern x 4 + (column & 1) x 2 + (row & 1); the pipeline keeps it
// as its channel positions.
using ColourCodeTable = uint8_t[16];

// Border pass: rows 0, 1, height - 2, height - 1 and columns 0, 1, width - 2, width - 1 of the others.
// Own colour from the raw sample, the others as the truncated mean of the 3 x 3 neighbours of that colour,
// limited to the largest sample value. Writes nothing when width or height is below 4.
void DemosaicBorder8(uint8_t pattern, const ColourCodeTable codes, const uint8_t* raw, uint8_t* out,
                     int width, int height, int32_t reserved, uint8_t bitDepth, uint8_t channels,
                     bool topDown);
void DemosaicBorder16(uint8_t pattern, const ColourCodeTable codes, const uint16_t* raw, uint16_t* out,
                      int width, int height, int32_t reserved, uint8_t bitDepth, uint8_t channels,
                      bool topDown);

// Bilinear kernel: the border pass, then the interior in 2 x 2 cells from row 2 and column 2.
void DemosaicBilinear8Bgr(uint8_t pattern, const ColourCodeTable codes, int width, int height,
                          const uint8_t* raw, uint8_t* out, uint8_t bitDepth, uint8_t channels, bool topDown);
void DemosaicBilinear8Rgb(uint8_t pattern, const ColourCodeTable codes, int width, int height,
                          const uint8_t* raw, uint8_t* out, uint8_t bitDepth, uint8_t channels, bool topDown);
void DemosaicBilinear16Bgr(uint8_t pattern, const ColourCodeTable codes, int width, int height,
                           const uint16_t* raw, uint16_t* out, uint8_t bitDepth, uint8_t channels,
                           bool topDown);
void DemosaicBilinear16Rgb(uint8_t pattern, const ColourCodeTable codes, int width, int height,
                           const uint16_t* raw, uint16_t* out, uint8_t bitDepth, uint8_t channels,
                           bool topDown);

// The interior of the bilinear kernel for the cell rows [firstCell, lastCell), so that band workers can
// share a frame; cell row k covers frame rows 2 + 2k and 3 + 2k. Cell rows outside the frame's are skipped.
// With `simd` and a processor with SSE4.1 (and AVX2), frames of 3 samples per pixel take the vector form,
// which gives the same bits. The whole-frame kernels above take it while the driver's flag word allows SIMD.
int BilinearCellRows(int width, int height);

// On frames of even width and height with cell rows, every frame row but the border's four full ones is
// a row of a cell row, and border and cells never write the same pixel: the border pass then splits into
// the four full rows and the border pixels at the ends of the cell rows' frame rows [firstCell, lastCell),
// so that whoever does a cell row can do its ends while they are in the cache.
bool BilinearSplitsBorder(int width, int height);
template <typename T>
void DemosaicBorderEdgeRows(uint8_t pattern, const ColourCodeTable codes, const T* raw, T* out, int width,
                            int height, uint8_t bitDepth, uint8_t channels, bool topDown);
template <typename T>
void DemosaicBorderRowEnds(uint8_t pattern, const ColourCodeTable codes, const T* raw, T* out, int width,
                           int height, uint8_t bitDepth, uint8_t channels, bool topDown, int firstCell,
                           int lastCell);
// The border pass's pixels of frame rows [firstRow, lastRow): the whole of the four full rows, the ends of
// the others, for kernels that do their rows in pieces of any row and the border with them.
template <typename T>
void DemosaicBorderRows(uint8_t pattern, const ColourCodeTable codes, const T* raw, T* out, int width,
                        int height, uint8_t bitDepth, uint8_t channels, bool topDown, int firstRow,
                        int lastRow);
// The green sample the border pass gives pixel (r, c) when all its eight neighbours are inside the frame,
// worked out from the raw frame alone, for kernels that need it before or without the pass.
template <typename T>
T DemosaicBorderGreen(uint8_t pattern, const ColourCodeTable codes, const T* raw, int width, int r, int c,
                      uint8_t bitDepth);
template <typename T>
void DemosaicBilinearCells(bool colorBgr, uint8_t pattern, int width, int height, const T* raw, T* out,
                           uint8_t channels, bool topDown, int firstCell, int lastCell, bool simd);
// DemosaicBilinearCells on 3-sample 16-bit pixels with the cells at the start of each frame row that the
// AVX2 rows take finished straight into the 8-bit picture `out8` (rows as `out`'s, padded as in
// FrameLayout.h) through the colour matrix and tone line of `line`; the rest of each row's cells go into
// `out` as before. On processors with AVX2, for line.max below kBilinearCellsTo8Limit; `done[i]` gets the
// cells of frame row 2 + 2 firstCell + i finished so.
constexpr uint32_t kBilinearCellsTo8Limit = 1u << 14;
void DemosaicBilinearCellsTo8(uint8_t pattern, int width, int height, const uint16_t* raw, uint16_t* out,
                              uint8_t* out8, bool topDown, int firstCell, int lastCell,
                              const MatrixLineSetup& line, int* done);

}  // namespace zv
