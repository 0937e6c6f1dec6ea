// PlBaseCalibrationHost.cpp - what the parameter layer gives its calibration part: the pipeline's settings,
// its calibrations and vignetting tables, and the settings store.
#include "driver/device/PlBase.h"
#include "driver/pipeline/calibration/Calibration.h"
#include "driver/pipeline/calibration/CalibrationFiles.h"
#include "driver/pipeline/calibration/Vignetting.h"

// Carries calibration and vignetting requests from the parameter layer to the current pipeline.
// Each method hands WithPipeline a generic lambda, so one body serves whichever pipeline type it
// is given, and the pipeline's result goes straight back to the caller.
void PlBase::OnSettings(const std::function<void(CalibrationSettings&)>& body) {
    WithPipeline([&body](auto& p) {
        // The view lives only for this call, so the body must not keep a reference to it.
        CalibrationSettings view{p.settings, p.settingsLock};
        body(view);
    });
}

HRESULT PlBase::PipelineCalibrate(int kind) {
    return WithPipeline([kind](auto& p) { return PL_CalibrationOnce(p, kind); });
}

int32_t PlBase::PipelineCalibrationStatus(int kind) {
    return WithPipeline([kind](auto& p) { return PL_CalibrationStatus(p, kind); });
}

HRESULT PlBase::PipelineSetCalibrationStatus(int kind, int32_t status) {
    return WithPipeline([kind, status](auto& p) { return PL_SetCalibrationStatus(p, kind, status); });
}

HRESULT PlBase::PipelineExportCalibration(int kind, const std::filesystem::path& file) {
    return WithPipeline([&](auto& p) {
        // The size comes from the pipeline at the time of the call, not from the caller, so export
        // and import both work with the frame size then in force.
        return PL_CalibrationExport(p, kind, file, static_cast<uint32_t>(p.width),
                                    static_cast<uint32_t>(p.height));
    });
}

HRESULT PlBase::PipelineImportCalibration(int kind, const std::filesystem::path& file) {
    return WithPipeline([&](auto& p) {
        return PL_CalibrationImport(p, kind, file, static_cast<uint32_t>(p.width),
                                    static_cast<uint32_t>(p.height));
    });
}

void PlBase::PipelineVignet(bool enable) {
    // Gives no result, unlike the parameter call below.
    WithPipeline([enable](auto& p) { PL_SetVignet(p, enable); });
}

HRESULT PlBase::PipelineVignetParams(double amount, double midPoint) {
    return WithPipeline([amount, midPoint](auto& p) { return PL_SetVignetParams(p, amount, midPoint); });
}
