// EdfFftRows.cpp - method 2's row loops at the baseline instruction set, and the choice between the builds.
#include "imaging/multi/edf/EdfFftRows.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

#include "imaging/multi/edf/EdfPyramidVariants.h"

namespace edf_base {
#include "imaging/multi/edf/EdfFftRowSteps.h"
}  // namespace edf_base

EdfFftRows EdfFftRowsForProcessor() {
    if (EdfHasAvx2())
        return {edf_avx2::MeasureRow,    edf_avx2::AccumulateRow, edf_avx2::SmoothRow,
                edf_avx2::CrossPowerRun, edf_avx2::BlendRow,      edf_avx2::RowMax};
    return {edf_base::MeasureRow,    edf_base::AccumulateRow, edf_base::SmoothRow,
            edf_base::CrossPowerRun, edf_base::BlendRow,      edf_base::RowMax};
}
