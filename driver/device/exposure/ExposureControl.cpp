// ExposureControl.cpp - the exposure part's defaults, the times of video and trigger mode with their store
// keys, and its mapping to the pipeline's settings record and to the presets.
#include "driver/device/exposure/ExposureControl.h"

#include <algorithm>

#include "driver/core/CfgStore.h"
#include "driver/device/PresetRecord.h"
#include "driver/device/exposure/ExposureKeys.h"
#include "driver/pipeline/PipelineSettings.h"

namespace {

// Sets the exposure part's starting values from the model and moves the video and trigger times
// between memory, the settings store and the presets. Each mode has its own slot in modeTime_, and
// the slot of the mode the device is in also goes through SetTime. Video times read in extended
// mode are capped at this value, in microseconds.
constexpr uint32_t kLongestStoredVideoTime = 5000000;

}  // namespace

void ExposureControl::InitFromModel(const ModelInfo& model, const ExpoRange& range) {
    range_ = range;
    gainMin_ = model.gainMin;
    gainMax_ = model.gainMax;
    // A model step of 3 gives 2 frames to skip, and a step of 1 gives none.
    autoSkip_ = static_cast<int32_t>(model.autoExpoStep) - 1;
    // The defaults are capped by what the model can do: a model with a largest gain of 300 gets
    // 300, not 500.
    limits_.maxGain = std::min(kDefaultAeMaxGain, model.gainMax);
    limits_.minGain = std::min(kDefaultAeMinGain, model.gainMin);
    limits_.maxTime = std::min(kDefaultAeMaxTime, range.max);
    limits_.minTime = range.min;
    time_.store(range.def);
    modeTime_[0] = range.def;
    modeTime_[1] = std::min(kLongestTriggerModeTime, range.max);
}

void ExposureControl::PutModeTime(bool trigger, uint32_t time) {
    SetModeTime(trigger, time);
    // Only the current mode's time reaches SetTime. The other mode's time waits in its slot, and
    // the key is written in both cases, whatever SetTime returns.
    if (host_.DeviceTriggerMode() == trigger) SetTime(time);
    if (CfgStore* store = host_.ExposureStore())
        store->PutUInt(trigger ? kTriggerModeTimeKey : kVideoModeTimeKey, time);
}

bool ExposureControl::ReadModeTime(bool trigger, uint32_t& time) {
    CfgStore* store = host_.ExposureStore();
    if (store == nullptr) return false;
    const char* key = trigger ? kTriggerModeTimeKey : kVideoModeTimeKey;
    if (store->extendedMode) {
        // With a range up to 10000000, a stored 8000000 is read as 5000000 for video but stays
        // 8000000 for trigger mode.
        const uint32_t max = trigger ? range_.max : std::min(range_.max, kLongestStoredVideoTime);
        time = store->GetUInt(key, time, range_.min, max);
        return true;
    }
    return store->GetUIntStrict(key, time, range_.min, range_.max);
}

void ExposureControl::ReadStoredModeTimes() {
    CfgStore* store = host_.ExposureStore();
    if (store == nullptr) return;
    ReadModeTime(false, modeTime_[0]);
    if (store->extendedMode) {
        modeTime_[1] = store->GetUInt(kTriggerModeTimeKey, modeTime_[1], range_.min, range_.max);
    } else {
        // Read into a separate variable, so the trigger time changes only when the store accepts
        // the value.
        uint32_t stored = 0;
        if (store->GetUIntStrict(kTriggerModeTimeKey, stored, range_.min, range_.max)) modeTime_[1] = stored;
    }
}

void ExposureControl::UseModeTime() {
    const CfgStore* store = host_.ExposureStore();
    if (store == nullptr || !store->tree) return;
    SetTime(ModeTime(host_.DeviceTriggerMode()));
}

// Only updates the kept copies; nothing is range checked or sent to the device.
void ExposureControl::TakeSettings(const PipelineSettings& settings) {
    time_.store(settings.expoTime);
    gain_.store(settings.gain);
}

void ExposureControl::FillPreset(PresetRecord& record) const {
    record.triggerModeTime = ModeTime(true);
    record.videoModeTime = ModeTime(false);
    record.aeMaxTime = limits_.maxTime;
    record.aeMaxGain = limits_.maxGain;
}

void ExposureControl::FillDefaultPreset(PresetRecord& record) const {
    // Must match the trigger and video times InitFromModel starts with.
    record.triggerModeTime = std::min(kLongestTriggerModeTime, range_.max);
    record.videoModeTime = range_.def;
    record.aeMaxTime = kDefaultAeMaxTime;
    record.aeMaxGain = kDefaultAeMaxGain;
}

void ExposureControl::TakePreset(const PresetRecord& record) {
    TakeSettings(record.settings);
    // The maxima are checked against the present minima and also stored. If they are refused, the
    // old limits stay while the rest of the preset is still taken.
    SetAutoMax(record.aeMaxTime, static_cast<uint16_t>(record.aeMaxGain));
    SetModeTime(true, record.triggerModeTime);
    SetModeTime(false, record.videoModeTime);
}
