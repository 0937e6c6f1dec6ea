// CalibrationHost.h - what the calibration part needs of the camera: the pipeline's calibrations and
// settings, and the settings store.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <mutex>

#include "driver/core/HResult.h"
#include "driver/pipeline/PipelineSettings.h"

class CfgStore;

// The pipeline's settings record (the stored format of the settings store and the presets) and its lock,
// during one CalibrationHost::OnSettings call.
struct CalibrationSettings {
    PipelineSettings& settings;
    std::mutex& settingsLock;
};

// Implemented by the parameter layer, which owns the pipeline. `kind` is a CalibrationControl::Kind.
class CalibrationHost {
  public:
    virtual bool PipelineExists() const = 0;
    // The pipeline calls below need a pipeline.
    virtual void OnSettings(const std::function<void(CalibrationSettings&)>& body) = 0;
    // The next frames build the calibration of `kind`; its status word, read and set.
    virtual HRESULT PipelineCalibrate(int kind) = 0;
    virtual int32_t PipelineCalibrationStatus(int kind) = 0;
    virtual HRESULT PipelineSetCalibrationStatus(int kind, int32_t status) = 0;
    // The calibration of `kind` written to or read from `file` at the pipeline's frame size.
    virtual HRESULT PipelineExportCalibration(int kind, const std::filesystem::path& file) = 0;
    virtual HRESULT PipelineImportCalibration(int kind, const std::filesystem::path& file) = 0;
    // The vignetting correction's switch and its amount and mid point, with the tables they make: called
    // inside OnSettings with the settings lock held.
    virtual void PipelineVignet(bool enable) = 0;
    virtual HRESULT PipelineVignetParams(double amount, double midPoint) = 0;

    // The camera's settings store, or null.
    virtual CfgStore* CalibrationStore() = 0;

  protected:
    ~CalibrationHost() = default;
};
