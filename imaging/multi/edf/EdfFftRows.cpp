// EdfFftRows.cpp - method 2's row loops at the baseline instruction set, and the choice between the builds.
#include "imaging/multi/edf/EdfFftRows.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstring>

#include "imaging/multi/edf/EdfPyramidVariants.h"

namespace edf_base {
// The floats of a vector register.
constexpr int kVectorFloats = 4;
#include "imaging/multi/edf/EdfColumnFftSteps.h"
#include "imaging/multi/edf/EdfFftRowSteps.h"
}  // namespace edf_base

// The two builds come from the same two step headers, included once inside each namespace with
// kVectorFloats at 4 here and 8 for AVX2, so a change to a step reaches both. The table is
// returned by value, so a caller can fetch it once and keep it for a whole loop.
EdfFftRows EdfFftRowsForProcessor() {
    // The check has to come before any edf_avx2 function is called, since AVX2 instructions fault
    // on a processor that lacks them.
    if (EdfHasAvx2())
        return {edf_avx2::SharpenedMeasureRow,
                edf_avx2::AccumulateRow,
                edf_avx2::AccumulateTwoRows,
                edf_avx2::MeanRow,
                edf_avx2::SmoothRow,
                edf_avx2::CrossPowerBlock,
                edf_avx2::BlendRow,
                edf_avx2::RowMax,
                edf_avx2::ColumnStage,
                edf_avx2::RowsIntoLanes,
                edf_avx2::LanesIntoRows,
                edf_avx2::LanesIntoBlocks,
                edf_avx2::BlocksIntoLanes,
                edf_avx2::UnpackIntoBlocks,
                edf_avx2::PackHalfSpectrum,
                edf_avx2::MirrorSpectrum,
                edf_avx2::FilterBlock,
                edf_avx2::SplitPixels,
                edf_avx2::JoinPixels,
                edf_avx2::WindowedLuminance};
    // Both lists fill EdfFftRows by position, so they must follow its member order. RowsIntoLanes
    // and LanesIntoRows have the same signature, and swapping them would still compile.
    return {edf_base::SharpenedMeasureRow,
            edf_base::AccumulateRow,
            edf_base::AccumulateTwoRows,
            edf_base::MeanRow,
            edf_base::SmoothRow,
            edf_base::CrossPowerBlock,
            edf_base::BlendRow,
            edf_base::RowMax,
            edf_base::ColumnStage,
            edf_base::RowsIntoLanes,
            edf_base::LanesIntoRows,
            edf_base::LanesIntoBlocks,
            edf_base::BlocksIntoLanes,
            edf_base::UnpackIntoBlocks,
            edf_base::PackHalfSpectrum,
            edf_base::MirrorSpectrum,
            edf_base::FilterBlock,
            edf_base::SplitPixels,
            edf_base::JoinPixels,
            edf_base::WindowedLuminance};
}
