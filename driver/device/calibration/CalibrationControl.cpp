// CalibrationControl.cpp - the calibration part's one-shot calibrations, status words and files, and its
// vignetting setters and getters, all kept in the pipeline.
#include "driver/device/calibration/CalibrationControl.h"

#include <mutex>

#include "driver/core/CfgStore.h"
#include "driver/core/Log.h"
#include "driver/device/PlBase.h"
#include "driver/pipeline/PipelineSettings.h"
#include "driver/pipeline/calibration/Calibration.h"
#include "driver/pipeline/calibration/CalibrationFiles.h"
#include "driver/pipeline/calibration/Vignetting.h"

namespace {

constexpr uint16_t kLargestDefectThreshold = 100;
constexpr int32_t kDefectT1Shift = 16;

const char* const kOnceTags[3] = {"OnceFfc", "OnceDfc", "OnceFpnc"};
const char* const kStatusTags[3] = {"SetFfcStatus", "SetDfcStatus", "SetFpncStatus"};

}  // namespace

HRESULT CalibrationControl::Once(Kind kind) {
    if (LogOn(LOGMASK_DEBUG)) LogPrintf("%s", kOnceTags[kind]);
    if (!layer_.HasPipeline()) return E_UNEXPECTED;
    return layer_.WithPipeline([kind](auto& p) { return PL_CalibrationOnce(p, kind); });
}

HRESULT CalibrationControl::GetStatus(Kind kind, int32_t* status) {
    if (status == nullptr) return E_POINTER;
    if (!layer_.HasPipeline()) return E_UNEXPECTED;
    *status = layer_.WithPipeline([kind](auto& p) { return PL_CalibrationStatus(p, kind); });
    return S_OK;
}

HRESULT CalibrationControl::SetStatus(Kind kind, int32_t status) {
    if (LogOn(LOGMASK_DEBUG)) LogPrintf("%s: %d", kStatusTags[kind], status);
    if (!layer_.HasPipeline()) return E_UNEXPECTED;
    return layer_.WithPipeline([kind, status](auto& p) { return PL_SetCalibrationStatus(p, kind, status); });
}

HRESULT CalibrationControl::Export(Kind kind, const std::filesystem::path& file) {
    if (!layer_.HasPipeline()) return E_UNEXPECTED;
    return layer_.WithPipeline([&](auto& p) {
        return PL_CalibrationExport(p, kind, file, static_cast<uint32_t>(p.width),
                                    static_cast<uint32_t>(p.height));
    });
}

HRESULT CalibrationControl::Import(Kind kind, const std::filesystem::path& file) {
    if (!layer_.HasPipeline()) return E_UNEXPECTED;
    return layer_.WithPipeline([&](auto& p) {
        return PL_CalibrationImport(p, kind, file, static_cast<uint32_t>(p.width),
                                    static_cast<uint32_t>(p.height));
    });
}

HRESULT CalibrationControl::SetDefectCorrection(bool on) {
    if (!layer_.HasPipeline()) return E_UNEXPECTED;
    layer_.WithPipeline([on](auto& p) {
        std::lock_guard lock(p.settingsLock);
        if (on) {
            p.settings.flags |= PipelineFlag::kDefectCorrection;
        } else {
            p.settings.flags &= ~PipelineFlag::kDefectCorrection;
        }
    });
    return S_OK;
}

int32_t CalibrationControl::DefectCorrection() {
    if (!layer_.HasPipeline()) return 1;
    return layer_.WithPipeline(
        [](auto& p) { return (p.settings.flags & PipelineFlag::kDefectCorrection) ? 1 : 0; });
}

HRESULT CalibrationControl::SetDynamicDefect(uint16_t t1, uint16_t t2) {
    if (!layer_.HasPipeline()) return E_UNEXPECTED;
    if (t1 > kLargestDefectThreshold || t2 > kLargestDefectThreshold) return E_INVALIDARG;
    const HRESULT hr = layer_.WithPipeline([&](auto& p) {
        std::lock_guard lock(p.settingsLock);
        if (p.settings.defectT1 == t1 && p.settings.defectT2 == t2) return S_FALSE;
        p.settings.defectT1 = static_cast<uint8_t>(t1);
        p.settings.defectT2 = static_cast<uint8_t>(t2);
        return S_OK;
    });
    if (hr == S_OK && layer_.store) {
        layer_.store->PutUChar("DefectT1", static_cast<uint8_t>(t1));
        layer_.store->PutUChar("DefectT2", static_cast<uint8_t>(t2));
    }
    return hr;
}

int32_t CalibrationControl::DynamicDefect() {
    if (!layer_.HasPipeline()) return 0;
    return layer_.WithPipeline(
        [](auto& p) { return (p.settings.defectT1 << kDefectT1Shift) + p.settings.defectT2; });
}

HRESULT CalibrationControl::SetVignetEnable(bool enable) {
    if (!layer_.HasPipeline()) return E_UNEXPECTED;
    layer_.WithPipeline([enable](auto& p) {
        std::lock_guard lock(p.settingsLock);
        PL_SetVignet(p, enable);
    });
    return S_OK;
}

HRESULT CalibrationControl::GetVignetEnable(int32_t* enable) {
    if (enable == nullptr) return E_POINTER;
    if (!layer_.HasPipeline()) return E_UNEXPECTED;
    *enable = layer_.WithPipeline([](auto& p) { return static_cast<int32_t>(p.settings.vignetEnable); });
    return S_OK;
}

HRESULT CalibrationControl::SetVignetAmount(double amount) {
    if (!layer_.HasPipeline()) return E_UNEXPECTED;
    return layer_.WithPipeline([amount](auto& p) {
        std::lock_guard lock(p.settingsLock);
        return PL_SetVignetParams(p, amount, p.settings.vignetMidPoint);
    });
}

HRESULT CalibrationControl::GetVignetAmount(double* amount) {
    if (amount == nullptr) return E_POINTER;
    if (!layer_.HasPipeline()) return E_UNEXPECTED;
    *amount = layer_.WithPipeline([](auto& p) { return p.settings.vignetAmount; });
    return S_OK;
}

HRESULT CalibrationControl::SetVignetMidPoint(double midPoint) {
    if (!layer_.HasPipeline()) return E_UNEXPECTED;
    return layer_.WithPipeline([midPoint](auto& p) {
        std::lock_guard lock(p.settingsLock);
        return PL_SetVignetParams(p, p.settings.vignetAmount, midPoint);
    });
}

HRESULT CalibrationControl::GetVignetMidPoint(double* midPoint) {
    if (midPoint == nullptr) return E_POINTER;
    if (!layer_.HasPipeline()) return E_UNEXPECTED;
    *midPoint = layer_.WithPipeline([](auto& p) { return p.settings.vignetMidPoint; });
    return S_OK;
}
