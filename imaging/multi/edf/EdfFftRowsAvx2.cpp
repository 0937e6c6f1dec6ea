// EdfFftRowsAvx2.cpp - method 2's row loops compiled for AVX2: eight samples a vector where the baseline
// build has four.
#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstring>

#include "imaging/multi/edf/Avx2Region.h"
#include "imaging/multi/edf/EdfFftRows.h"

EDF_AVX2_BEGIN
namespace edf_avx2 {
// The floats of a vector register.
constexpr int kVectorFloats = 8;
#include "imaging/multi/edf/EdfColumnFftSteps.h"
#include "imaging/multi/edf/EdfFftRowSteps.h"
}  // namespace edf_avx2
EDF_AVX2_END
