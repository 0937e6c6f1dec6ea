// ExposureControl.h - the camera's exposure part: the exposure time and the gain, their range and the device
// writes, the times asked for in video and in trigger mode, and the automatic exposure's limits and settings.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>

#include "driver/core/HResult.h"
#include "driver/core/ModelInfo.h"
#include "driver/device/exposure/ExposureHost.h"

struct PipelineSettings;
struct PresetRecord;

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

// Owned by the parameter layer: the one home of the exposure time and the gain and the one writer of them
// to the device and to the store keys of the exposure. The pipeline works on copies of time and gain this
// part hands it and reports each automatic step back (TakeAutoStep). The automatic exposure's switch,
// target, tuning, state and rectangle live in the pipeline; this part sets and reads them there. Setters
// return E_UNEXPECTED without a pipeline.
class ExposureControl {
  public:
    explicit ExposureControl(ExposureHost& host) : host_(host) {}
    ExposureControl(const ExposureControl&) = delete;
    ExposureControl& operator=(const ExposureControl&) = delete;

    // The defaults of `model` with the exposure range `range` of its current resolution.
    void InitFromModel(const ModelInfo& model, const ExpoRange& range);

    // The exposure range of the current resolution, microseconds; UseRange on a change of resolution.
    const ExpoRange& Range() const { return range_; }
    void UseRange(const ExpoRange& range) { range_ = range; }

    // The exposure time the camera works with, microseconds: the one asked for last, or the one the
    // automatic exposure reached. Written by the caller's thread and by the pipeline's automatic steps.
    uint32_t Time() const { return time_.load(); }
    // Checks `time` against the range, hands it to the pipeline, keeps it as the current mode's time and
    // sends the real time to the device.
    HRESULT SetTime(uint32_t time);
    // The real time of the kept time (light frequency and device rounding); E_UNEXPECTED without a pipeline.
    HRESULT GetRealTime(uint32_t* time);
    // Sends the real time to the device when it changed, or always when `force`.
    HRESULT SendTime(bool force);

    // The gain in percent, kept like the time.
    uint16_t Gain() const { return gain_.load(); }
    HRESULT GetGain(uint16_t* gain);
    // Checks `gain` against the model's range, hands it to the pipeline and sends it to the device.
    HRESULT SetGain(uint16_t gain);

    // The real time and the gain the device was given last.
    uint32_t AppliedTime() const { return appliedTime_; }
    uint16_t AppliedGain() const { return appliedGain_; }
    // Sends the kept time's real time and `gain` (clamped) together: S_FALSE when neither changed.
    HRESULT SendBoth(uint16_t gain);
    // Sends time and gain whether they changed or not, as the start of streaming does.
    HRESULT SendAll();
    // An automatic step of the pipeline: the time it reached, its real time, and the gain.
    HRESULT TakeAutoStep(uint32_t time, uint32_t realTime, uint16_t gain);
    // Called after every change the device was given.
    void SetChangedHook(std::function<void()> hook) { changed_ = std::move(hook); }

    // The time asked for in trigger mode (trigger) or video mode, microseconds.
    uint32_t ModeTime(bool trigger) const { return modeTime_[trigger ? 1 : 0]; }
    void SetModeTime(bool trigger, uint32_t time) { modeTime_[trigger ? 1 : 0] = time; }
    // Keeps a mode's time and its store key; the current mode's time is set at once.
    void PutModeTime(bool trigger, uint32_t time);
    // Reads a mode's store key into `time`: true when it was taken. In extended mode out-of-range values
    // are clamped (video times to at most 5 s), otherwise refused.
    bool ReadModeTime(bool trigger, uint32_t& time);
    // Both mode times from the store, as the first open reads them.
    void ReadStoredModeTimes();
    // Sets the current mode's time, when the store has a settings tree.
    void UseModeTime();

    const AutoExposureLimits& Limits() const { return limits_; }
    // The automatic exposure's limits: 0 asks for the default maximum time and gains; checked, kept and
    // handed to the pipeline. The maxima are also stored.
    HRESULT SetAutoRange(uint32_t maxTime, uint32_t minTime, uint16_t maxGain, uint16_t minGain);
    HRESULT SetAutoMax(uint32_t maxTime, uint16_t maxGain);
    HRESULT SetAutoMin(uint32_t minTime, uint16_t minGain);
    // Hands the kept limits to the pipeline, as a new pipeline needs them.
    void SendAutoRange();
    // The stored maxima, taken when in range, as the start of streaming does.
    void ReadStoredAutoMax();

    // The automatic exposure's switch (restarting its controller) and target 16..220 (S_FALSE when set).
    HRESULT SetAutoEnable(int32_t mode);
    HRESULT SetAutoTarget(uint8_t target);
    HRESULT GetAutoEnable(int32_t* mode);
    HRESULT GetAutoTarget(uint16_t* target);
    // True while automatic exposure is on; false without a pipeline.
    bool AutoOn();
    // 1 once an automatic step found the brightness at the target; 0 without a pipeline.
    int32_t AutoStable();
    // The light-frequency code 0 (60 Hz), 1 (50 Hz) or 2 (no rounding) the real time is rounded to:
    // S_FALSE when set already. The reader gives 0 without a pipeline.
    HRESULT SetLightFrequency(uint8_t code);
    int32_t LightFrequency();
    // Whether the automatic exposure's rectangle is drawn on the frames.
    HRESULT SetRectDisplay(bool on);
    HRESULT GetRectDisplay(int32_t* on);
    // The automatic exposure's tuning values in the pipeline's settings.
    enum Tuning : int { kPolicy, kThreshold, kThldTrigger, kPercent, kTimeDamp, kGainDamp, kOverPolicy };
    // Stores one value (range checked by the caller): S_FALSE when it is there already. The threshold is
    // stored for video and trigger mode at once and taken at once.
    HRESULT SetTuning(Tuning which, uint32_t value);
    HRESULT GetTuning(Tuning which, int32_t* value);
    // The automatic exposure's rectangle in pixels (left, top, right, bottom).
    HRESULT GetAuxRect(int32_t rect[4]);

    // The mapping to the settings record and the presets: time and gain taken from a record the pipeline
    // was given; the mode times and the automatic maxima written to a preset and taken back from one.
    void TakeSettings(const PipelineSettings& settings);
    void FillPreset(PresetRecord& record) const;
    void FillDefaultPreset(PresetRecord& record) const;
    void TakePreset(const PresetRecord& record);

  private:
    bool HasGainRange() const { return gainMin_ < gainMax_; }
    uint16_t ClampGain(uint16_t gain) const;
    uint32_t ClampTime(uint32_t time) const;
    uint32_t RealTime();
    HRESULT SendGain(uint16_t gain, bool force);
    HRESULT SendTimeAndGain(uint32_t realTime, uint16_t gain);
    void NotifyChanged();

    ExposureHost& host_;
    ExpoRange range_{};
    uint16_t gainMin_ = 0;
    uint16_t gainMax_ = 0;
    int32_t autoSkip_ = 0;  // frames the automatic exposure waits after a restart
    std::atomic<uint32_t> time_ = 0;
    std::atomic<uint16_t> gain_ = 0;
    uint32_t appliedTime_ = 0;
    uint16_t appliedGain_ = 0;
    uint32_t modeTime_[2] = {};  // video mode, trigger mode
    AutoExposureLimits limits_;
    std::function<void()> changed_;
};
