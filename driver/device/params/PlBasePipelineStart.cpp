// Creation of the camera's pipeline and the parameter layer's part of a camera start: the pipeline
// matching the pixel format, re-created only when what it was built from changed, and device and
// pipeline brought into step when the camera starts.

#include "driver/core/CfgStore.h"
#include "driver/core/CpuFeatures.h"
#include "driver/core/Log.h"
#include "driver/core/ModelInfo.h"
#include "driver/core/Options.h"
#include "driver/device/Cam.h"
#include "driver/device/CapabilityBits.h"
#include "driver/device/PlBase.h"
#include "driver/pipeline/PixelKinds.h"
#include "driver/pipeline/calibration/Vignetting.h"

namespace {

// Builds the pipeline for the current format and brings device and pipeline into step at a camera
// start. PLNew creates it, and PLInit replaces it when a property it was built from has changed,
// carrying the settings over. A start runs InitPipeLineStep1, which fixes resolution, exposure
// range and pipeline, and then InitPipeLineStep2, which starts the pipeline and sends the settings
// to the device. The members started and ispReady tell the rest of the class whether writes may go
// out, so Step1 has to come before Step2.
constexpr uint32_t kCapsTaillight = 0x10;
constexpr uint32_t kCapsAePercent = 0x80;
constexpr uint32_t kCapsAntiShutter = 0x100;
constexpr uint32_t kCapsIspLut = 0x200000;

char yesNo(bool b) {
    return b ? 'y' : 'n';
}

}  // namespace

// One condition is enough: a model of at most 8 bits, or an 8-bit format on a deeper model.
bool PlBase::UsesEightBitPipeline(uint8_t format) const {
    return model->maxBitDepth <= 8 || PixelKindBits(format) <= 8;
}

// Expects that no pipeline exists; PLInit deletes the old one first. saved holds the settings to
// carry over.
void PlBase::PLNew(const PipelineSettings* saved) {
    if (LogOn(LOGMASK_DEBUG))
        LogPrintf("%s: pixelformat = %hhu, rgb = %u(%s), bgr = %c, upsizedown = %c", "PLNew", pixelFormat,
                  rgb, OutputFormatName(rgb), yesNo(processing.ByteOrder()), yesNo(upsideDown));
    PipelineParams params;
    params.pixelKind = pixelFormat;
    params.bayerCode = bayerPattern;
    params.outputFormat = rgb;
    params.multiThread = multithread != 0;
    params.bgr = processing.ByteOrder() != 0;
    params.upsideDown = upsideDown != 0;
    params.resolutionIndex = resolution;
    uint32_t width = 0, height = 0;
    BinnedFrameSize(width, height);
    params.width = static_cast<int32_t>(width);
    params.height = static_cast<int32_t>(height);
    // Without a device the capabilities count as 0, so the options derived from them stay off.
    const uint64_t caps = device ? device->GetCaps() : 0;
    params.aeOption = caps & kCapsAePercent;
    params.antiShutterCapable = caps & kCapsAntiShutter;
    params.darkFlaggedOnly = caps & kCapsMechanicalShutter;
    if (model->flag & ModelFlag::kIsp) {
        params.ispBlackBalance = caps & kCapsIspBlackBalance;
        params.cpuLut = caps & kCapsNoIspGamma;
        params.lutOption = !(caps & kCapsNoIspGamma) && (caps & kCapsIspLut);
    }
    // Copies the range as it is now, which is why callers install the range of a new resolution
    // before building the pipeline.
    const ExpoRange& range = exposure.Range();
    params.expoRange[0] = range.min;
    params.expoRange[1] = range.max;
    params.expoRange[2] = range.def;
    params.model = model;
    params.store = store;
    params.tempTint = store && store->tempTint;
    colour.FillPipelineParams(params);
    params.saved = saved;
    params.hooks = MakeHooks();
    if (UsesEightBitPipeline(pixelFormat)) {
        pipe8 = PL_New<uint8_t>(params);
    } else {
        pipe16 = PL_New<uint16_t>(params);
    }
    if (!HasPipeline()) return;
    colour.ResumeOnNewPipeline();
    processing.ResumeOnNewPipeline();
    // Software sharpening is set up only where the device does not sharpen itself.
    if (!(caps & kCapsHardwareSharpening)) processing.ApplySharpening();
    WithPipeline([this](auto& p) {
        // The settings the pipeline loaded (stored or carried over) bring the time and gain last kept.
        exposure.TakeSettings(p.settings);
        // Comes after TakeSettings, so that the exposure part already holds the pipeline's time
        // and gain.
        exposure.SendAutoRange();
        p.curve8 = curve8;
        p.curve16 = curve16;
        if (p.settings.vignetEnable) PL_BuildVignetTable(p);
    });
}

// Returns true only if a pipeline was replaced. With none present it returns false and creates
// nothing, so the first one has to come from PLNew.
bool PlBase::PLInit(uint8_t newFormat) {
    if (LogOn(LOGMASK_DEBUG))
        LogPrintf("%s: newformat = %hhu(%s), prestload = %s", "PLInit", newFormat, PixelKindName(newFormat),
                  "false");
    if (!HasPipeline()) return false;
    uint32_t width = 0, height = 0;
    BinnedFrameSize(width, height);
    // The resolution index counts as well as the size: two resolutions of equal width and height
    // still lead to a new pipeline.
    const bool same = WithPipeline([&](auto& p) {
        return p.pixelKind == newFormat && p.outputFormat == rgb && p.bayerCode == bayerPattern &&
               p.multiThread == (multithread != 0) && p.bgr == (processing.ByteOrder() != 0) &&
               p.upsideDown == (upsideDown != 0) && p.resolutionIndex == resolution &&
               p.width == static_cast<int32_t>(width) && p.height == static_cast<int32_t>(height);
    });
    if (same) return false;
    // The new pipeline starts from the old one's settings.
    PipelineSettings saved = WithPipeline([](auto& p) { return p.settings; });
    // Needs the old pixel format next to the new one, so it runs before pixelFormat is
    // overwritten.
    colour.CarryBlackBalance(saved, newFormat);
    if (pipe8) PL_Delete(std::move(pipe8));
    if (pipe16) PL_Delete(std::move(pipe16));
    pixelFormat = newFormat;
    PLNew(&saved);
    return true;
}

void PlBase::SelectResolution(uint8_t index) {
    resolution = index;
    if (model->expoTable) exposure.UseRange(model->expoTable[index]);
    // Clearing the rate makes InitPipeLineStep1 read the one stored for the new resolution.
    if (store->tree && (model->flag & ModelFlag::kPrecise)) precise = 0;
    PLInit(pixelFormat);
}

// Only records the wish. The picture turns when PLInit next compares the pipeline with this member
// and builds a new one.
HRESULT PlBase::SetUpsideDown(bool on) {
    if ((upsideDown != 0) == on) return S_FALSE;
    upsideDown = on ? 1 : 0;
    return S_OK;
}

HRESULT PlBase::SetZeroPadding(bool on) {
    if ((zeroPadding != 0) == on) return S_FALSE;
    zeroPadding = on ? 1 : 0;
    return S_OK;
}

// Clearing ispReady stops the hooks and table writes from reaching an image processor that is no
// longer running.
void PlBase::MarkStopped() {
    started = 0;
    if (model->flag & ModelFlag::kIsp) ispReady = 0;
}

// The stored rate is looked up by pixel format and resolution, so both members must be current
// before the call.
void PlBase::ReadStoredPrecise() {
    if (store && store->tree && (model->flag & ModelFlag::kPrecise))
        store->GetPrecise(precise, pixelFormat, resolution);
}

void PlBase::SwitchPipeline(uint8_t newFormat, bool started) {
    if (LogOn(LOGMASK_DEBUG))
        LogPrintf("%s: newformat = %hhu(%s), prestload = %s, bStarted = %s", "SwitchPipeline", newFormat,
                  PixelKindName(newFormat), "false", started ? "true" : "false");
    if (store) store->PutUChar("PixelFormat", newFormat);
    // The parameter hides the member started. A stopped camera only notes the format, and
    // InitPipeLineStep1 rebuilds the pipeline at the next start.
    if (!started) {
        pixelFormat = newFormat;
        ReadStoredPrecise();
        return;
    }
    // False means the running pipeline already fits, so the second start step is not repeated.
    if (!PLInit(newFormat)) return;
    ReadStoredPrecise();
    InitPipeLineStep2();
}

void PlBase::InitPipeLineStep1(uint8_t res) {
    // An index beyond the model's table falls back to slot 0 for the frame size and the exposure
    // range.
    const uint8_t slot = res < kModelMaxResolutions ? res : 0;
    if (LogOn(LOGMASK_DEBUG)) {
        const ModelResolution binned = FrameSizeOf(slot);
        LogPrintf("%s: res = %hhu, %d x %d, bin = %hhux%hhu", "InitPipeLineStep1", res,
                  static_cast<int>(binned.width), static_cast<int>(binned.height), device ? device->binX : 1,
                  device ? device->binY : 1);
    }
    // Set first, because PSetExpoTime and PSetExpoGain send nothing while this is 0.
    started = 1;
    resolution = res;
    if (model->expoTable) exposure.UseRange(model->expoTable[slot]);
    if (precise == 0) ReadStoredPrecise();
    PLInit(pixelFormat);
    if (model->flag & ModelFlag::kIsp) EnableIsp();
    // Runs after PLInit, since the value is taken from the settings of the pipeline now in place.
    if (device && (device->GetCaps() & kCapsAntiShutter) && HasPipeline()) {
        const uint8_t antiShutter = WithPipeline([](auto& p) { return p.settings.antiShutter; });
        if (LogOn(LOGMASK_DEBUG)) LogPrintf("%s: %hhu", "PSetAntiShutter", antiShutter);
        device->bSetAntiShutter(antiShutter);
    }
}

void PlBase::InitPipeLineStep2() {
    if (LogOn(LOGMASK_DEBUG)) LogPrintf("%s", "InitPipeLineStep2");
    // Has to precede WriteIspTables and ApplyAuxRects, which skip their image processor writes
    // while this is 0.
    if (model->flag & ModelFlag::kIsp) ispReady = 1;
    const uint64_t caps = device ? device->GetCaps() : 0;
    if (device && (caps & kCapsReadoutMode)) device->SetReadoutMode(readoutMode);
    if ((model->flag & ModelFlag::kPrecise) && !(model->flag & ModelFlag::kOtherKindsB)) {
        // Without preciseOn the bandwidth follows from the speed level: level 1 with a highest
        // level of 3 gives 2 * 100 / 4 = 50 percent, and the highest level gives 100.
        SetBandwidth(static_cast<uint8_t>(preciseOn ? bandwidth : (speed + 1) * 100 / (model->maxSpeed + 1)),
                     true);
        SetPrecise(GetPreciseMax());
    } else if (device && (model->flag & ModelFlag::kOtherKindsA)) {
        device->bSetSpeed(speed);
    }
    if (HasPipeline()) {
        const uint32_t processors = AllowedCpuCount();
        const uint32_t threads = WithPipeline([processors](auto& p) { return PL_Start(p, processors); });
        if (threads && LogOn(LOGMASK_DEBUG)) LogPrintf("%s: thread = %u", "PL_Start", threads);
        // The stored switch taken again restarts the automatic exposure on the started pipeline.
        int32_t autoMode = 0;
        exposure.GetAutoEnable(&autoMode);
        exposure.SetAutoEnable(autoMode);
    }
    if (device && (caps & kCapsAePercent) && HasPipeline()) {
        int32_t stored = 0;
        exposure.GetTuning(ExposureControl::kPercent, &stored);
        const auto percent = static_cast<uint8_t>(stored);
        if (LogOn(LOGMASK_DEBUG)) LogPrintf("%s: %hhu", "SetHwPercent", percent);
        // Values above 100 are not sent, and the device keeps its own setting.
        if (percent <= 100 && started) device->bSetAePercent(percent);
    }
    // A test pattern of 0 is not sent.
    if (device && testPattern) device->SetTestPattern(static_cast<uint16_t>(testPattern));
    if (device) SendSensorModes();
    WriteIspTables();
    // Follows the bandwidth and precise rate set above, as a precise model accepts no exposure
    // time before it has a rate.
    exposure.SendAll();
    ApplyBlackLevel();
    ApplyAuxRects();
    exposure.ReadStoredAutoMax();
    if (device && (caps & kCapsTaillight)) device->bSetTaillight(taillight);
}
