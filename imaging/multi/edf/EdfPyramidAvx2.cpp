// EdfPyramidAvx2.cpp - the pyramid row loops compiled for AVX2: eight samples a vector where the baseline
// build has four.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "imaging/multi/edf/Avx2Region.h"
#include "imaging/multi/edf/EdfPyramid.h"
#include "imaging/multi/edf/EdfPyramidVariants.h"
#include "imaging/multi/edf/EdfWorkerPool.h"

EDF_AVX2_BEGIN
namespace edf_avx2 {
#include "imaging/multi/edf/EdfPyramidSteps.h"
}  // namespace edf_avx2
EDF_AVX2_END
