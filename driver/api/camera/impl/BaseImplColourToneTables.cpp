// The caller's tables: the linear table applied to raw samples, the tone curve, the colour matrix and the
// initial white-balance gains.
#include <mutex>

#include "driver/api/camera/BaseImpl.h"
#include "driver/core/ModelInfo.h"
#include "driver/device/PlBase.h"
#include "driver/device/colour/ColourControl.h"

namespace {

// Models deeper than 8 bits take both tables or neither.
bool OneTableMissing(const ModelInfo* model, const void* table8, const void* table16) {
    return model->maxBitDepth > 8 && (table8 == nullptr) != (table16 == nullptr);
}

}  // namespace

int32_t BaseImpl::put_Linear(const uint8_t* table8, const uint16_t* table16) {
    if (OneTableMissing(model, table8, table16)) return E_POINTER;
    params->colour.SetLinearTables(table8, table16);
    return S_OK;
}

int32_t BaseImpl::put_Curve(const uint8_t* curve8, const uint16_t* curve16) {
    if (model->curveCaps == 0) return E_NOTIMPL;
    if (OneTableMissing(model, curve8, curve16)) return E_POINTER;
    params->SetCurveTables(curve8, curve16);
    return S_OK;
}

int32_t BaseImpl::put_ColorMatrix(const double matrix[9]) {
    if (model->isMono()) return E_NOTIMPL;
    params->colour.SetColourMatrix(matrix);
    return S_OK;
}

int32_t BaseImpl::put_InitWBGain(const uint16_t gain[3]) {
    if (model->isMono()) return E_NOTIMPL;
    if (gain == nullptr) return E_POINTER;
    params->colour.SetInitialGains(gain);
    return S_OK;
}
