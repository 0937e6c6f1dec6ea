// Level range with a mode and a region: fixed limits, one automatic computation from the histograms, and
// on models whose image processor stretches levels itself, the device's automatic modes.
#include <algorithm>
#include <mutex>

#include "driver/api/camera/BaseImpl.h"
#include "driver/core/CfgStore.h"
#include "driver/core/Log.h"
#include "driver/core/ModelInfo.h"
#include "driver/device/Cam.h"
#include "driver/device/PlBase.h"
#include "driver/device/colour/ColourControl.h"

namespace {

void LogLevelRangeOp(const char* format, auto... args) {
    if (LogOn(LOGMASK_DEBUG)) LogPrintf(format, args...);
}

// The device stretches levels in whole groups of this many columns.
constexpr int32_t kLevelRangeColumnStep = 4;

}  // namespace

int32_t BaseImpl::LevelRangeAuto() {
    if (!started) return E_UNEXPECTED;
    LogLevelRangeOp("%s", "LevelRangeAuto");
    if (!params->HasPipeline()) return E_UNEXPECTED;
    params->colour.ApplyAutoLevelRange();
    return S_OK;
}

int32_t BaseImpl::put_LevelRangeV2(uint16_t mode, const ZenvoycamRect* rect, const uint16_t* low,
                                   const uint16_t* high) {
    if (rect != nullptr &&
        (rect->left % kLevelRangeColumnStep != 0 || (rect->right - rect->left) % kLevelRangeColumnStep != 0))
        return E_INVALIDARG;
    const auto signedMode = static_cast<int16_t>(mode);
    if (!(model->flag & ModelFlag::kLevelRangeHardware)) {
        if (signedMode == 1) {
            if (!params->HasPipeline()) return E_UNEXPECTED;
            params->colour.ApplyAutoLevelRange();
            return S_OK;
        }
        if (signedMode != 0) return E_INVALIDARG;
        if (low == nullptr || high == nullptr) return E_POINTER;
        if (!params->HasPipeline()) return E_UNEXPECTED;
        params->colour.SetLevelRange(low, high);
        return S_OK;
    }
    if (signedMode < -2 || signedMode > 2) return E_INVALIDARG;
    const bool fixed = signedMode == 0 || signedMode == -2;
    if (fixed && (low == nullptr || high == nullptr)) return E_POINTER;
    if (rect != nullptr) {
        const ModelResolution res = device->BinnedSize(params->resolution);
        if (rect->left < 0 || rect->top < 0 || rect->right > static_cast<int32_t>(res.width) ||
            rect->bottom > static_cast<int32_t>(res.height))
            return E_INVALIDARG;
        const int32_t asked[4] = {rect->left, rect->top, rect->right, rect->bottom};
        params->colour.SetDeviceLevelRangeRegion(asked);
    }
    const int32_t* kept = params->colour.DeviceLevelRangeRegion();
    const CamRect region{kept[0], kept[1], kept[2], kept[3]};
    if (signedMode == -1)
        return started ? device->bWriteLevelRange(mode, &region, nullptr, nullptr) : S_FALSE;
    params->colour.SetDeviceLevelRangeMode(signedMode);
    if (!fixed) {
        LogLevelRangeOp("%s: %hu", "SetLevelRangeV2", mode);
        if (started) {
            const HRESULT hr = device->bWriteLevelRange(mode, &region, nullptr, nullptr);
            if (Failed(hr)) return hr;
        }
        if (signedMode == 1) params->colour.RestartDeviceLevelRange();
        if (signedMode == 2 && params->store) params->store->PutUShort("LevelRange", mode);
        return S_OK;
    }
    params->colour.SetLevelRange(low, high);
    if (params->store) params->store->PutLevelRange(mode, low, high);
    LogLevelRangeOp("%s: %hu, low = (%hu, %hu, %hu, %hu), high = (%hu, %hu, %hu, %hu)", "SetLevelRangeV2",
                    mode, low[0], low[1], low[2], low[3], high[0], high[1], high[2], high[3]);
    if (!started) return S_FALSE;
    static constexpr uint16_t kFullLow[4] = {0, 0, 0, 0}, kFullHigh[4] = {255, 255, 255, 255};
    return signedMode == 0 ? device->bWriteLevelRange(0, &region, low, high)
                           : device->bWriteLevelRange(0, &region, kFullLow, kFullHigh);
}

int32_t BaseImpl::get_LevelRangeV2(uint16_t* mode, ZenvoycamRect* rect, uint16_t* low, uint16_t* high) {
    if (model->flag & ModelFlag::kLevelRangeHardware) {
        if (mode != nullptr) *mode = static_cast<uint16_t>(params->colour.DeviceLevelRangeMode());
        const int32_t* kept = params->colour.DeviceLevelRangeRegion();
        if (rect != nullptr) *rect = ZenvoycamRect{kept[0], kept[1], kept[2], kept[3]};
    }
    uint16_t lo[4] = {}, hi[4] = {};
    params->colour.GetLevelRange(lo, hi);
    if (low != nullptr) std::copy_n(lo, 4, low);
    if (high != nullptr) std::copy_n(hi, 4, high);
    return S_OK;
}
