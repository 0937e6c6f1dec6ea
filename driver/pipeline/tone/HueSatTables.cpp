// HueSatTables.cpp - rebuilds the finishing stage's colour matrix tables from hue and saturation.
#include "driver/pipeline/tone/HueSatTables.h"

#include <algorithm>

#include "driver/pipeline/tone/ColourMatrix.h"
#include "driver/pipeline/tone/ToneColour.h"

// Combines hue and saturation with the colour matrix into p.matrixCoef and the tables made from
// it, and keeps the uncombined matrix in p.hueSatMatrix. PL_UpdateHueSatMatrix runs that build
// first and then hands the same coefficients to the image processor, so the hook must not be
// called before the build.
template <typename T>
void BuildHueSatTables(Pipeline<T>& p) {
    const zv::Matrix3 hueSat = zv::HueSatMatrix(p.settings.hue, p.settings.saturation);
    std::copy(hueSat.begin(), hueSat.end(), p.hueSatMatrix.begin());
    zv::Matrix3 colour;
    std::copy(std::begin(p.colorMatrix), std::end(p.colorMatrix), colour.begin());
    p.matrixCoef = zv::CombineColourMatrix(hueSat, colour);
    const size_t stride = zv::MatrixTableStride<T>;
    // Resizing may move the storage, so data() is taken only afterwards.
    p.matrixTables.resize(9 * stride);
    zv::FillMatrixTables(p.matrixCoef, p.bitDepth, p.matrixTables.data(), stride);
}

template <typename T>
void PL_UpdateHueSatMatrix(Pipeline<T>& p) {
    BuildHueSatTables(p);
    if (!(p.modelInfo->flag & ModelFlag::kIsp)) return;
    double matrix[9];
    // Converted back from the truncated integers, so 8192 is sent as 0.5.
    for (int i = 0; i < 9; ++i)
        matrix[i] = p.matrixCoef[i] / 16384.0;
    p.hooks.ispMatrix(matrix);
}

template void BuildHueSatTables<uint8_t>(Pipeline<uint8_t>&);
template void BuildHueSatTables<uint16_t>(Pipeline<uint16_t>&);
template void PL_UpdateHueSatMatrix<uint8_t>(Pipeline<uint8_t>&);
template void PL_UpdateHueSatMatrix<uint16_t>(Pipeline<uint16_t>&);
