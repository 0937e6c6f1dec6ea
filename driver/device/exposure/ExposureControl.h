// ExposureControl.h - the camera's exposure part: the exposure time, the times asked for in video and in
// trigger mode, the real time the device was given last, and the limits the automatic exposure keeps to.
#pragma once

#include <atomic>
#include <cstdint>

#include "driver/core/HResult.h"

class PlBase;

// Defaults of the automatic exposure's limits and of the trigger-mode time.
inline constexpr uint32_t kDefaultAeMaxTime = 350000;  // microseconds
inline constexpr uint16_t kDefaultAeMaxGain = 500;     // percent
inline constexpr uint16_t kDefaultAeMinGain = 100;
inline constexpr uint32_t kLongestTriggerModeTime = 5000000;

// The limits the automatic exposure keeps to: times in microseconds, gains in percent.
struct AutoExposureLimits {
    uint32_t maxTime = 0;
    uint32_t minTime = 0;
    uint16_t maxGain = 0;
    uint16_t minGain = 0;
};

// Owned by the parameter layer and the one home of the exposure time. The pipeline works on a copy of the
// time this part gives it, gets the limits from it when it is made and whenever they change, and hands
// back the time and the real time of each automatic step. The gain and the automatic exposure's switch,
// target, state and rectangle live in the pipeline; this part reads them there.
class ExposureControl {
  public:
    explicit ExposureControl(PlBase& layer) : layer_(layer) {}
    ExposureControl(const ExposureControl&) = delete;
    ExposureControl& operator=(const ExposureControl&) = delete;

    // The defaults of a model with the exposure range [expoMin, expoMax], default time expoDef and the gain
    // range [gainMin, gainMax].
    void InitFromModel(uint32_t expoMin, uint32_t expoMax, uint32_t expoDef, uint16_t gainMin,
                       uint16_t gainMax);

    // The exposure time the camera works with, microseconds: the one asked for last, or the one the
    // automatic exposure reached. Written by the caller's thread and by the pipeline's automatic steps.
    uint32_t Time() const { return time_.load(); }
    void SetTime(uint32_t time) { time_.store(time); }

    // The time asked for in trigger mode (trigger) or video mode, microseconds.
    uint32_t ModeTime(bool trigger) const { return modeTime_[trigger ? 1 : 0]; }
    void SetModeTime(bool trigger, uint32_t time) { modeTime_[trigger ? 1 : 0] = time; }

    // The real time the device was given last; ApplyTime stores it and says whether it changed.
    uint32_t AppliedTime() const { return appliedTime_; }
    bool ApplyTime(uint32_t real);

    const AutoExposureLimits& Limits() const { return limits_; }
    AutoExposureLimits& Limits() { return limits_; }

    // The pipeline's gain (percent), automatic-exposure switch and target: E_UNEXPECTED without a pipeline,
    // the target E_FAIL.
    HRESULT GetGain(uint16_t* gain);
    HRESULT GetAutoEnable(int32_t* mode);
    HRESULT GetAutoTarget(uint16_t* target);
    // True while automatic exposure is on; false without a pipeline.
    bool AutoOn();
    // 1 once an automatic step found the brightness at the target; 0 without a pipeline.
    int32_t AutoStable();
    // The light-frequency code the automatic exposure rounds to; 0 without a pipeline.
    int32_t LightFrequency();
    // Whether the automatic exposure's rectangle is drawn on the frames; E_UNEXPECTED without a pipeline.
    HRESULT SetRectDisplay(bool on);
    HRESULT GetRectDisplay(int32_t* on);
    // The automatic exposure's tuning values in the pipeline's settings.
    enum Tuning : int { kPolicy, kThreshold, kThldTrigger, kPercent, kTimeDamp, kGainDamp, kOverPolicy };
    // Stores one value (range checked by the caller): S_FALSE when it is there already, E_UNEXPECTED
    // without a pipeline. The threshold is stored for video and trigger mode at once and taken at once.
    HRESULT SetTuning(Tuning which, uint32_t value);
    HRESULT GetTuning(Tuning which, int32_t* value);

    // The automatic exposure's rectangle in pixels (left, top, right, bottom); E_UNEXPECTED without a
    // pipeline.
    HRESULT GetAuxRect(int32_t rect[4]);

  private:
    PlBase& layer_;
    std::atomic<uint32_t> time_ = 0;
    uint32_t appliedTime_ = 0;
    uint32_t modeTime_[2] = {};  // video mode, trigger mode
    AutoExposureLimits limits_;
};
