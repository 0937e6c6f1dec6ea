// ColourMatrixGains.cpp - the colour part's colour matrix and initial white-balance gains, with their
// switches, handed to the pipeline.
#include <algorithm>
#include <cmath>

#include "driver/core/ModelInfo.h"
#include "driver/core/Options.h"
#include "driver/device/colour/ColourControl.h"
#include "driver/pipeline/PipelineHelpers.h"
#include "driver/pipeline/tone/HueSatTables.h"
#include "driver/pipeline/tone/ToneTables.h"

namespace {

// Keeps the colour matrix and the initial gains in members and copies them into whichever pipeline
// exists. Setters and switches change the member first and then call the matching Apply method, so
// a value set without a pipeline is not lost: FillPipelineParams hands it to the next one. The
// first matrix entry and the first gain double as "is set" marks.
constexpr double kIdentityColourMatrix[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
// A matrix whose first entry is not above this is unset.
constexpr double kUnsetMatrix = 1.0 / (1 << 23);
constexpr int32_t kUnityGain = 256;

// A row whose sum is off 1 by more than 0.01 is divided by its sum, so grey stays grey.
void NormalizeMatrixRows(double m[9]) {
    for (int row = 0; row < 3; ++row) {
        double* r = m + 3 * row;
        const double sum = r[0] + r[1] + r[2];
        // A row 1.5, -0.25, 0 sums to 1.25 and becomes 1.2, -0.2, 0. A row summing to exactly 0 is
        // left alone, as it cannot be divided.
        if (std::fabs(sum - 1.0) > 0.01 && sum != 0.0)
            for (int i = 0; i < 3; ++i)
                r[i] /= sum;
    }
}

// S_FALSE tells the two Enable methods that nothing changed, so they skip the table rebuild.
HRESULT StoreSwitch(bool& stored, bool on) {
    if (stored == on) return S_FALSE;
    stored = on;
    return S_OK;
}

}  // namespace

void ColourControl::InitMatrixAndGains() {
    SetModelMatrix();
    const ModelInfo& m = host_.Model();
    for (int c = 0; c < 3; ++c)
        initialGains_[c] = static_cast<int32_t>(m.wbGain[c]);
}

void ColourControl::SetModelMatrix() {
    const double* own = optThisMatrix ? host_.Model().colorMatrix : kIdentityColourMatrix;
    std::copy(own, own + 9, matrix_);
}

void ColourControl::SetColourMatrix(const double matrix[9]) {
    if (matrix != nullptr)
        std::copy(matrix, matrix + 9, matrix_);
    else
        SetModelMatrix();
    ApplyColourMatrix();
}

void ColourControl::SetInitialGains(const uint16_t gains[3]) {
    std::copy(gains, gains + 3, initialGains_);
    ApplyInitialGains();
}

HRESULT ColourControl::EnableColourMatrix(bool on) {
    const HRESULT hr = StoreSwitch(matrixOn_, on);
    if (hr == S_OK) ApplyColourMatrix();
    return hr;
}

HRESULT ColourControl::EnableInitialGains(bool on) {
    const HRESULT hr = StoreSwitch(initialGainsOn_, on);
    if (hr == S_OK) ApplyInitialGains();
    return hr;
}

void ColourControl::ApplyColourMatrix() {
    // Written as a negated "greater than" so that a NaN first entry also counts as unset, like
    // zero or a negative one.
    if (!(matrix_[0] > kUnsetMatrix) || !HasPipeline(host_)) return;
    double m[9];
    std::copy(kIdentityColourMatrix, kIdentityColourMatrix + 9, m);
    if (matrixOn_) {
        // Normalising works on the local copy; matrix_ keeps the caller's numbers for the next
        // switch-on.
        std::copy(matrix_, matrix_ + 9, m);
        NormalizeMatrixRows(m);
    }
    WithPipeline(host_, [&m](auto& p) {
        std::copy(m, m + 9, p.colorMatrix);
        p.matrixActive = !zv::IsIdentityMatrix(p.colorMatrix);
        PL_UpdateHueSatMatrix(p);
    });
}

void ColourControl::ApplyInitialGains() {
    if (initialGains_[0] <= 0 || !HasPipeline(host_)) return;
    WithPipeline(host_, [this](auto& p) {
        // Unity is written when switched off, because skipping the write would leave the earlier
        // gains in force.
        for (int i = 0; i < 3; ++i)
            p.initWbGain[i] = initialGainsOn_ ? initialGains_[i] : kUnityGain;
        PL_UpdateWbLut(p);
    });
}

void ColourControl::FillPipelineParams(PipelineParams& params) const {
    params.rawLut8 = linear8_;
    params.rawLut16 = linear16_;
    // When switched off or unset, the gains already in params stay as they are.
    if (initialGainsOn_ && initialGains_[0] > 0)
        std::copy(initialGains_, initialGains_ + 3, params.initWbGain);
    if (matrixOn_ && matrix_[0] > kUnsetMatrix) std::copy(matrix_, matrix_ + 9, params.colorMatrix);
}
