// EdfPyramidVariants.h - the pyramid row loops built for the baseline instruction set and for AVX2, which
// give the same samples; the pyramid functions run the AVX2 ones where the processor has it.
#pragma once

#include <cstdint>

#include "imaging/multi/edf/EdfPyramid.h"

namespace edf_base {
// Level 0 from the plane (channel 0 to 2, or -1 for the focus energy), then levels 1 to last in place;
// the last Gaussian level also into `copy` when set.
void DecomposePyramid(const EdfGeometry& g, const EdfImagePlane& image, int channel, int32_t* level0,
                      int32_t* pyramid, int32_t* copy, bool energy, EdfWorkerPool& pool,
                      const EdfRowSink* sink);
// As ExpandEdfLevel.
void ExpandLevel(const EdfGeometry& g, const int32_t* level, int a, int32_t* e, int32_t* u, bool rounded,
                 EdfWorkerPool& pool);
}  // namespace edf_base

namespace edf_avx2 {
void DecomposePyramid(const EdfGeometry& g, const EdfImagePlane& image, int channel, int32_t* level0,
                      int32_t* pyramid, int32_t* copy, bool energy, EdfWorkerPool& pool,
                      const EdfRowSink* sink);
void ExpandLevel(const EdfGeometry& g, const int32_t* level, int a, int32_t* e, int32_t* u, bool rounded,
                 EdfWorkerPool& pool);
}  // namespace edf_avx2

// Whether the processor runs AVX2.
bool EdfHasAvx2();
