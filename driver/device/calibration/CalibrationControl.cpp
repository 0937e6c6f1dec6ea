// CalibrationControl.cpp - the calibration part's one-shot calibrations, status words, files and completion
// hooks, the defect correction's switch and thresholds, and its vignetting setters and getters.
#include "driver/device/calibration/CalibrationControl.h"

#include <mutex>

#include "driver/core/CfgStore.h"
#include "driver/core/Log.h"
#include "driver/pipeline/calibration/DefectThresholds.h"

namespace {

constexpr int32_t kDefectT1Shift = 16;

const char* const kOnceTags[CalibrationControl::kKinds] = {"OnceFfc", "OnceDfc", "OnceFpnc"};
const char* const kStatusTags[CalibrationControl::kKinds] = {"SetFfcStatus", "SetDfcStatus", "SetFpncStatus"};

}  // namespace

HRESULT CalibrationControl::Once(Kind kind) {
    if (LogOn(LOGMASK_DEBUG)) LogPrintf("%s", kOnceTags[kind]);
    if (!host_.PipelineExists()) return E_UNEXPECTED;
    return host_.PipelineCalibrate(kind);
}

HRESULT CalibrationControl::GetStatus(Kind kind, int32_t* status) {
    if (status == nullptr) return E_POINTER;
    if (!host_.PipelineExists()) return E_UNEXPECTED;
    *status = host_.PipelineCalibrationStatus(kind);
    return S_OK;
}

HRESULT CalibrationControl::SetStatus(Kind kind, int32_t status) {
    if (LogOn(LOGMASK_DEBUG)) LogPrintf("%s: %d", kStatusTags[kind], status);
    if (!host_.PipelineExists()) return E_UNEXPECTED;
    return host_.PipelineSetCalibrationStatus(kind, status);
}

HRESULT CalibrationControl::Export(Kind kind, const std::filesystem::path& file) {
    if (!host_.PipelineExists()) return E_UNEXPECTED;
    return host_.PipelineExportCalibration(kind, file);
}

HRESULT CalibrationControl::Import(Kind kind, const std::filesystem::path& file) {
    if (!host_.PipelineExists()) return E_UNEXPECTED;
    return host_.PipelineImportCalibration(kind, file);
}

void CalibrationControl::Done(Kind kind) {
    if (done_[kind]) done_[kind]();
}

HRESULT CalibrationControl::SetDefectCorrection(bool on) {
    if (!host_.PipelineExists()) return E_UNEXPECTED;
    WithSettings([on](CalibrationSettings& s) {
        std::lock_guard lock(s.settingsLock);
        if (on) {
            s.settings.flags |= PipelineFlag::kDefectCorrection;
        } else {
            s.settings.flags &= ~PipelineFlag::kDefectCorrection;
        }
        return 0;
    });
    return S_OK;
}

int32_t CalibrationControl::DefectCorrection() {
    if (!host_.PipelineExists()) return 1;
    return WithSettings(
        [](CalibrationSettings& s) { return (s.settings.flags & PipelineFlag::kDefectCorrection) ? 1 : 0; });
}

HRESULT CalibrationControl::SetDynamicDefect(uint16_t t1, uint16_t t2) {
    if (!host_.PipelineExists()) return E_UNEXPECTED;
    if (t1 > kLargestDefectThreshold || t2 > kLargestDefectThreshold) return E_INVALIDARG;
    const HRESULT hr = WithSettings([&](CalibrationSettings& s) {
        std::lock_guard lock(s.settingsLock);
        if (s.settings.defectT1 == t1 && s.settings.defectT2 == t2) return S_FALSE;
        s.settings.defectT1 = static_cast<uint8_t>(t1);
        s.settings.defectT2 = static_cast<uint8_t>(t2);
        return S_OK;
    });
    CfgStore* store = host_.CalibrationStore();
    if (hr == S_OK && store) {
        store->PutUChar(kDefectT1Key, static_cast<uint8_t>(t1));
        store->PutUChar(kDefectT2Key, static_cast<uint8_t>(t2));
    }
    return hr;
}

int32_t CalibrationControl::DynamicDefect() {
    if (!host_.PipelineExists()) return 0;
    return WithSettings(
        [](CalibrationSettings& s) { return (s.settings.defectT1 << kDefectT1Shift) + s.settings.defectT2; });
}

HRESULT CalibrationControl::SetVignetEnable(bool enable) {
    if (!host_.PipelineExists()) return E_UNEXPECTED;
    WithSettings([this, enable](CalibrationSettings& s) {
        std::lock_guard lock(s.settingsLock);
        host_.PipelineVignet(enable);
        return 0;
    });
    return S_OK;
}

HRESULT CalibrationControl::GetVignetEnable(int32_t* enable) {
    if (enable == nullptr) return E_POINTER;
    if (!host_.PipelineExists()) return E_UNEXPECTED;
    *enable =
        WithSettings([](CalibrationSettings& s) { return static_cast<int32_t>(s.settings.vignetEnable); });
    return S_OK;
}

HRESULT CalibrationControl::SetVignetAmount(double amount) {
    if (!host_.PipelineExists()) return E_UNEXPECTED;
    return WithSettings([this, amount](CalibrationSettings& s) {
        std::lock_guard lock(s.settingsLock);
        return host_.PipelineVignetParams(amount, s.settings.vignetMidPoint);
    });
}

HRESULT CalibrationControl::GetVignetAmount(double* amount) {
    if (amount == nullptr) return E_POINTER;
    if (!host_.PipelineExists()) return E_UNEXPECTED;
    *amount = WithSettings([](CalibrationSettings& s) { return s.settings.vignetAmount; });
    return S_OK;
}

HRESULT CalibrationControl::SetVignetMidPoint(double midPoint) {
    if (!host_.PipelineExists()) return E_UNEXPECTED;
    return WithSettings([this, midPoint](CalibrationSettings& s) {
        std::lock_guard lock(s.settingsLock);
        return host_.PipelineVignetParams(s.settings.vignetAmount, midPoint);
    });
}

HRESULT CalibrationControl::GetVignetMidPoint(double* midPoint) {
    if (midPoint == nullptr) return E_POINTER;
    if (!host_.PipelineExists()) return E_UNEXPECTED;
    *midPoint = WithSettings([](CalibrationSettings& s) { return s.settings.vignetMidPoint; });
    return S_OK;
}
