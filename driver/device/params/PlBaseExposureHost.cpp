// PlBaseExposureHost.cpp - what the parameter layer gives its exposure part: the pipeline's exposure fields
// and setters, the device's exposure writes and the settings store.
#include "driver/device/Cam.h"
#include "driver/device/CapabilityBits.h"
#include "driver/device/PlBase.h"
#include "driver/pipeline/ExposureSetters.h"

namespace {

// Thin adapters that let the exposure part reach the pipeline and the device without knowing
// either type. Pipeline calls go through WithPipeline, so the same body serves both sample widths,
// and device queries answer false when no device exists. Nothing is range-checked or cached here;
// that stays with the caller.
constexpr uint32_t kCapsSetBoth = 0x80;

}  // namespace

void PlBase::OnPipeline(const std::function<void(ExposurePipeline&)>& body) {
    WithPipeline([&body](auto& p) {
        // The view is a local that ends with this call, so body must not keep a reference to it.
        // No lock is taken here; settingsLock is passed along for body to use.
        ExposurePipeline view{p.settings, p.settingsLock,   p.lastGain,      p.aeSkip,
                              p.aeState,  p.aeThresholdNow, p.aeRectDisplay, p.aeRectPx,
                              p.aeStable, p.expoMin,        p.expoMax};
        body(view);
    });
}

void PlBase::PipelineTakeTime(uint32_t time) {
    WithPipeline([time](auto& p) { PL_SetExpoTime(p, time); });
}

void PlBase::PipelineAutoRange(uint32_t maxTime, uint32_t minTime, uint16_t maxGain, uint16_t minGain) {
    WithPipeline([&](auto& p) { PL_SetAutoExpoRange(&p, maxTime, minTime, maxGain, minGain); });
}

// Returns the anti-flicker result without clamping it to the device range.
uint32_t PlBase::PipelineRealTime(uint32_t time) {
    return WithPipeline([time](auto& p) { return SetExpoTimeAntiFlicker(p, time); });
}

bool PlBase::DeviceTriggerMode() {
    return device && device->TriggerMode();
}

bool PlBase::DeviceSetsBoth() {
    return device && (device->GetCaps() & kCapsSetBoth);
}

// While the camera is not started this reports success without a write. Once started it needs a
// device, and the sequencer calls follow only after the main write has succeeded.
HRESULT PlBase::DeviceBoth(uint32_t time, uint16_t gain) {
    if (!started) return S_OK;
    const uint64_t caps = device->GetCaps();
    HRESULT hr = device->bSetExpoBoth(time, gain);
    if (Succeeded(hr) && (caps & kCapsSequencer)) hr = device->bSetSeqExpoTime(0, time);
    if (Succeeded(hr) && (caps & kCapsSequencer)) hr = device->bSetSeqExpoGain(0, gain);
    return hr;
}
