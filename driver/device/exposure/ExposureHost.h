// ExposureHost.h - what the exposure part needs of the camera: the pipeline's exposure fields, the device's
// exposure writes and the settings store.
#pragma once

#include <cstdint>
#include <functional>
#include <mutex>

#include "driver/core/HResult.h"
#include "driver/pipeline/PipelineSettings.h"

class CfgStore;

// The pipeline's side of the exposure during one ExposureHost::OnPipeline call: its settings record (the
// stored format of the settings store and the presets) and the automatic exposure's running state.
struct ExposurePipeline {
    PipelineSettings& settings;
    std::mutex& settingsLock;
    uint16_t& lastGain;
    int32_t& aeSkip;
    int32_t& aeState;
    uint32_t& aeThresholdNow;
    bool& aeRectDisplay;
    const int32_t (&aeRectPx)[4];
    uint32_t aeStable;
    uint32_t expoMin;  // the exposure range the pipeline was made with, microseconds
    uint32_t expoMax;
};

// Implemented by the parameter layer, which owns the pipeline and the device.
class ExposureHost {
  public:
    virtual bool PipelineExists() const = 0;
    // The pipeline calls below need a pipeline.
    virtual void OnPipeline(const std::function<void(ExposurePipeline&)>& body) = 0;
    // Hands the pipeline the exposure time (clamped to its range) and restarts its automatic exposure.
    virtual void PipelineTakeTime(uint32_t time) = 0;
    // The automatic exposure's limits in the pipeline; a zero keeps one.
    virtual void PipelineAutoRange(uint32_t maxTime, uint32_t minTime, uint16_t maxGain,
                                   uint16_t minGain) = 0;
    // The time the device really takes for `time`: rounded to the light frequency and to the device.
    virtual uint32_t PipelineRealTime(uint32_t time) = 0;

    virtual bool DeviceTriggerMode() = 0;
    // The device's exposure time and gain: S_OK, S_FALSE when deferred, or the device's failure.
    virtual HRESULT DeviceTime(uint32_t time) = 0;
    virtual HRESULT DeviceGain(uint16_t gain) = 0;
    // Whether the device takes time and gain in one write, and that write (nothing while not started).
    virtual bool DeviceSetsBoth() = 0;
    virtual HRESULT DeviceBoth(uint32_t time, uint16_t gain) = 0;

    // The camera's settings store, or null.
    virtual CfgStore* ExposureStore() = 0;

  protected:
    ~ExposureHost() = default;
};
