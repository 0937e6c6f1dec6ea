// EdfPyramidVariants.h - the pyramid row loops built for the baseline instruction set and for AVX2, which
// give the same samples; the pyramid functions run the AVX2 ones where the processor has it.
#pragma once

#include <cstdint>

#include "imaging/multi/edf/EdfPyramid.h"

namespace edf_base {
// Level 0 from one of an image's byte planes (a channel, or the mean for the focus energy), then levels
// 1 to last in place; the last Gaussian level also into `copy` when set.
void DecomposePyramid(const EdfGeometry& g, const uint8_t* image, int32_t* level0, int32_t* pyramid,
                      int32_t* copy, bool energy, EdfWorkerPool& pool, const EdfRowSink* sink,
                      const EdfRowWanted* wanted);
// As ExpandEdfLevel.
void ExpandLevel(const EdfGeometry& g, const int32_t* level, int a, bool rounded, EdfWorkerPool& pool,
                 const EdfRowSink& sink);
// Method 0's choice at n samples: where the energy is strictly larger in magnitude than the kept one it
// is kept and `sharper` says so; true when it was anywhere. KeepRow takes the coefficients so chosen.
bool DecideRow(const int32_t* energy, int32_t* keptEnergy, uint8_t* sharper, int64_t n);
void KeepRow(const int32_t* coefficient, const uint8_t* sharper, int32_t* kept, int64_t n);
// The same at level 0, whose energies (squares of at most 255) and coefficients (at most 4080 either way)
// are kept in 16 bits.
bool DecideBaseRow(const int32_t* energy, uint16_t* keptEnergy, uint8_t* sharper, int64_t n);
void KeepBaseRow(const int32_t* coefficient, const uint8_t* sharper, int16_t* kept, int64_t n);
// A row of n 24-bit pixels into the rows of an image's mean, blue, green and red planes.
void SplitPixelRow(const uint8_t* pixels, uint8_t* mean, uint8_t* blue, uint8_t* green, uint8_t* red,
                   int32_t n);
// The same from n cells of an image plane.
void SplitCellRow(const uint32_t* cells, uint8_t* mean, uint8_t* blue, uint8_t* green, uint8_t* red,
                  int64_t n);
}  // namespace edf_base

namespace edf_avx2 {
void DecomposePyramid(const EdfGeometry& g, const uint8_t* image, int32_t* level0, int32_t* pyramid,
                      int32_t* copy, bool energy, EdfWorkerPool& pool, const EdfRowSink* sink,
                      const EdfRowWanted* wanted);
void ExpandLevel(const EdfGeometry& g, const int32_t* level, int a, bool rounded, EdfWorkerPool& pool,
                 const EdfRowSink& sink);
bool DecideRow(const int32_t* energy, int32_t* keptEnergy, uint8_t* sharper, int64_t n);
void KeepRow(const int32_t* coefficient, const uint8_t* sharper, int32_t* kept, int64_t n);
bool DecideBaseRow(const int32_t* energy, uint16_t* keptEnergy, uint8_t* sharper, int64_t n);
void KeepBaseRow(const int32_t* coefficient, const uint8_t* sharper, int16_t* kept, int64_t n);
void SplitPixelRow(const uint8_t* pixels, uint8_t* mean, uint8_t* blue, uint8_t* green, uint8_t* red,
                   int32_t n);
void SplitCellRow(const uint32_t* cells, uint8_t* mean, uint8_t* blue, uint8_t* green, uint8_t* red,
                  int64_t n);
}  // namespace edf_avx2

// Whether the processor runs AVX2.
bool EdfHasAvx2();

// Method 0's row loops for the processor.
struct EdfChoiceRows {
    decltype(&edf_base::DecideRow) decide;
    decltype(&edf_base::KeepRow) keep;
    decltype(&edf_base::DecideBaseRow) decideBase;
    decltype(&edf_base::KeepBaseRow) keepBase;
};
EdfChoiceRows EdfChoiceRowsForProcessor();
