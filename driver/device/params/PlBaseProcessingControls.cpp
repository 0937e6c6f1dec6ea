// The parameter layer's processing controls that options reach: conversion gain, denoise, anti shutter and
// the tone-mapping curve, kept in the pipeline or the parameter layer and sent to the device while it runs.
#include "driver/core/CfgStore.h"
#include "driver/core/Log.h"
#include "driver/core/ModelInfo.h"
#include "driver/device/Cam.h"
#include "driver/device/PlBase.h"
#include "driver/pipeline/tone/ToneTables.h"

namespace {

// Conversion gain and the tone curve live as bits in the pipeline's settings.flags, while the
// denoise level is kept in the parameter layer and the settings store. The gain, denoise and anti
// shutter setters pass their value on to a started device and answer S_FALSE when the camera is
// stopped. The curve setter never talks to the device and rebuilds a lookup table instead. Setters
// and getters share the same flag bits, so a change to one mapping has to be made on both sides.
constexpr uint32_t kCurveFlags = PipelineFlag::kToneMap1 | PipelineFlag::kToneMap2;

void SetPipelineFlag(uint32_t& flags, uint32_t bit, bool on) {
    flags = on ? (flags | bit) : (flags & ~bit);
}

}  // namespace

HRESULT PlBase::SetCG(uint8_t mode) {
    if (!(model->flag & ModelFlag::kCg)) return E_NOTIMPL;
    if (HasPipeline()) {
        if (LogOn(LOGMASK_DEBUG)) LogPrintf("%s: %hhu", "PL_SetCG", mode);
        WithPipeline([mode](auto& p) {
            if (!(p.modelInfo->flag & ModelFlag::kCg)) return;
            // Bit 0 of the mode becomes kCgLow and bit 1 kCgHigh: mode 2 sets only the high flag,
            // mode 3 sets both and mode 0 clears both.
            SetPipelineFlag(p.settings.flags, PipelineFlag::kCgLow, (mode & 1) != 0);
            SetPipelineFlag(p.settings.flags, PipelineFlag::kCgHigh, (mode & 2) != 0);
        });
    }
    if (LogOn(LOGMASK_DEBUG)) LogPrintf("%s: %hhu", "PlCG", mode);
    if (!started) return S_FALSE;
    return device->bSetCG(mode);
}

uint8_t PlBase::GetCG() {
    if (!HasPipeline()) return model->defCg;
    return WithPipeline([](auto& p) -> uint8_t {
        if (!(p.modelInfo->flag & ModelFlag::kCg)) return 0;
        return ((p.settings.flags & PipelineFlag::kCgHigh) ? 2 : 0) +
               ((p.settings.flags & PipelineFlag::kCgLow) ? 1 : 0);
    });
}

HRESULT PlBase::SetDenoise(uint8_t level) {
    if (LogOn(LOGMASK_DEBUG)) LogPrintf("%s: %hhu", "SetDenoise", level);
    if (level == denoise) return S_FALSE;
    denoise = level;
    if (store) store->PutUChar("Denoise", level);
    if (LogOn(LOGMASK_DEBUG)) LogPrintf("%s: %hhu", "lSetDenoise", level);
    return started ? device->bSetDenoise(level) : S_FALSE;
}

HRESULT PlBase::SetAntiShutter(uint8_t value) {
    if (LogOn(LOGMASK_DEBUG)) LogPrintf("%s: %hhu", "SetAntiShutter", value);
    // Only 0 and 1 are kept in the pipeline; a value of 2 or more skips it and goes to a started
    // device alone.
    if (value < 2 && HasPipeline()) WithPipeline([value](auto& p) { p.settings.antiShutter = value; });
    if (LogOn(LOGMASK_DEBUG)) LogPrintf("%s: %hhu", "PSetAntiShutter", value);
    return started ? device->bSetAntiShutter(value) : S_FALSE;
}

HRESULT PlBase::SetCurve(int32_t mode) {
    if (!HasPipeline()) return E_UNEXPECTED;
    if (LogOn(LOGMASK_DEBUG)) LogPrintf("%s: %d", "PL_SetCurve", mode);
    return WithPipeline([mode](auto& p) -> HRESULT {
        const uint32_t bits = mode == 1 ? PipelineFlag::kToneMap1 : (mode == 2 ? PipelineFlag::kToneMap2 : 0);
        // Both curve bits are cleared before the new one goes in, so moving from mode 1 to mode 2
        // drops kToneMap1. A mode other than 1 or 2 leaves both clear.
        const uint32_t flags = (p.settings.flags & ~kCurveFlags) | bits;
        if (flags == p.settings.flags) return S_FALSE;
        p.settings.flags = flags;
        // The rebuild follows the store of the flags because the update functions receive only the
        // pipeline and would otherwise see the old curve.
        if ((p.modelInfo->flag & ModelFlag::kIsp) && !p.cpuLut)
            PL_UpdateLut(p);
        else if (p.modelInfo->curveCaps)
            PL_UpdateDownscaleLut(p);
        return S_OK;
    });
}

int32_t PlBase::GetCurve() {
    if (!HasPipeline() || model->curveCaps == 0) return 0;
    const uint32_t flags = WithPipeline([](auto& p) { return p.settings.flags; });
    if (flags & PipelineFlag::kToneMap1) return 1;
    return (flags & PipelineFlag::kToneMap2) ? 2 : 0;
}
