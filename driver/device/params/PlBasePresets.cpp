// Parameter presets of the parameter layer: capturing the current settings into a record, the factory
// record, making a stored record valid, and applying one.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "driver/core/CfgStore.h"
#include "driver/core/Log.h"
#include "driver/core/ModelInfo.h"
#include "driver/core/Options.h"
#include "driver/device/Cam.h"
#include "driver/device/PlBase.h"
#include "driver/pipeline/PipelineCfg.h"
#include "driver/pipeline/calibration/DefectThresholds.h"
#include "driver/pipeline/tone/HueSatTables.h"
#include "driver/pipeline/tone/ToneTables.h"

namespace {

// Captures, builds, repairs and applies preset records. ApplyPreset takes the factory record from
// DefaultPreset or a stored one, has SanitizePreset fit it to model and device, then puts it into
// the pipeline, the exposure and colour parts and finally the members and the device. Speed has to
// be applied before bandwidth and precise rate, because a speed change overwrites both. Some
// values reach the device at once, while others are only kept in members.
constexpr uint64_t kPresetLightSourceFlag = uint64_t{1} << 43;
constexpr int32_t kPresetTecFloor = -2730;

// The limit is 31 at 8 bits, scaled by the extra bits: 12 bits give 31 * 16 = 496. Depths not
// listed use 31.
uint16_t PresetBlackLevelMax(uint8_t bits) {
    switch (bits) {
        case 10:
            return 124;
        case 11:
            return 248;
        case 12:
            return 496;
        case 14:
            return 1984;
        case 16:
            return 7936;
        default:
            return 31;
    }
}

void SetPresetName(PresetRecord& r, const char16_t* text) {
    std::memset(r.name, 0, sizeof r.name);
    // Stops one character short of the array, so the zeros written above leave a terminator even
    // after a long name.
    for (size_t i = 0; text[i] && i + 1 < std::size(r.name); ++i)
        r.name[i] = text[i];
}

// The settings block brought into the ranges the pipeline works with.
void SanitizePresetSettings(PipelineSettings& s, const ModelInfo& model, bool tempTint) {
    s.aeTarget = std::clamp<uint8_t>(s.aeTarget, 16, 220);
    // The two words are limited only in temperature and tint mode; otherwise they pass through
    // unchanged.
    if (tempTint) {
        s.wbWord1 = std::clamp(s.wbWord1, 2000, 15000);
        s.wbWord2 = std::clamp(s.wbWord2, 200, 2500);
    }
    if (model.isMono()) s.awbContinuous = 0;
    s.hue = std::clamp(s.hue, -180, 180);
    s.saturation = std::clamp(s.saturation, 0, 255);
    s.brightness = std::clamp(s.brightness, -255, 255);
    s.contrast = std::clamp(s.contrast, -255, 255);
    // The upper limit is kept at 20 or more, because std::clamp needs a lower bound that does not
    // exceed the upper one.
    s.gamma = std::clamp(s.gamma, 20, std::max(20, static_cast<int32_t>(optMaxGamma)));
    if (s.lightFrequency > 2) s.lightFrequency = 2;
    // With no gain range to work in, policy 0 is the only choice; an unknown policy on other
    // models becomes 1.
    if (model.gainMax <= model.gainMin)
        s.aePolicy = 0;
    else if (s.aePolicy > 3)
        s.aePolicy = 1;
    // Out of range values go back to the default of 5 instead of the nearest limit: 40 becomes 5,
    // not 15.
    if (s.aeThreshold < 2 || s.aeThreshold > 15) s.aeThreshold = 5;
    if (s.aeThldTrigger < 2 || s.aeThldTrigger > 64) s.aeThldTrigger = 5;
    if (s.expoTimeDamp > 1000) s.expoTimeDamp = 0;
    if (s.expoGainDamp > 1000) s.expoGainDamp = 0;
    // A value with one of bits 24 to 30 set is dropped to 0 as a whole.
    if (s.pseudoStart & 0x7F000000) s.pseudoStart = 0;
    if (s.pseudoEnd & 0x7F000000) s.pseudoEnd = 0;
    s.defectT1 = std::min(s.defectT1, kLargestDefectThreshold);
    s.defectT2 = std::min(s.defectT2, kLargestDefectThreshold);
    // Tested before the clamp, since std::clamp would let a NaN through.
    if (!std::isfinite(s.vignetAmount)) s.vignetAmount = 0;
    if (!std::isfinite(s.vignetMidPoint)) s.vignetMidPoint = 0.125;
    s.vignetAmount = std::clamp(s.vignetAmount, -100.0, 100.0);
    s.vignetMidPoint = std::clamp(s.vignetMidPoint, 0.0, 0.25);
    // An empty or reversed rectangle is replaced by the default one.
    if (s.abbRect[0] >= s.abbRect[2] || s.abbRect[1] >= s.abbRect[3]) {
        s.abbRect[0] = s.abbRect[1] = kRectDefaultLow;
        s.abbRect[2] = s.abbRect[3] = kRectDefaultHigh;
    }
}

}  // namespace

// Prefers the model's default, then the first supported format, and falls back to 0 if none is
// supported.
uint8_t PlBase::DefaultPixelFormat() const {
    if (model->defPixelFormat < kPixelFormatCount && supported[model->defPixelFormat])
        return model->defPixelFormat;
    const uint8_t* first = std::find(supported, supported + kPixelFormatCount, 1);
    return first == supported + kPixelFormatCount ? 0 : static_cast<uint8_t>(first - supported);
}

// Leaves the name empty. ApplyPreset refuses a record without a name, so the caller has to give it
// one before it can be applied.
void PlBase::CapturePreset(PresetRecord& r) {
    std::memset(&r, 0, sizeof r);
    if (HasPipeline()) WithPipeline([&r](auto& p) { r.settings = p.settings; });
    r.pixelFormat() = pixelFormat;
    r.pixelFormatMark() = kPresetFormatMark;
    r.speed = static_cast<uint8_t>(speed);
    r.skip = static_cast<uint8_t>(skip);
    // Copied from the settings block, which therefore has to be filled first; without a pipeline
    // it is 0.
    r.lightFrequency = r.settings.lightFrequency;
    r.fan = static_cast<uint8_t>(std::min<uint32_t>(fan, model->fanMaxSpeed));
    r.tec = static_cast<uint8_t>(tec);
    r.binCode = device ? device->softBin : 1;
    r.blackLevel = blackLevel;
    r.tecTarget = tecTarget;
    exposure.FillPreset(r);
    r.precise = precise;
    r.bandwidth = bandwidth;
    r.denoise = denoise;
    r.heat = static_cast<uint8_t>(heat);
    // Bit 0 holds the global reset and bit 1 the automatic black level; ApplyPreset unpacks them
    // the same way.
    r.modeBits = static_cast<uint8_t>((globalReset ? 1 : 0) | (blackLevelAuto ? 2 : 0));
    const Sharpening& sharpening = processing.GetSharpening();
    r.usmStrength = sharpening.strength;
    r.usmRadius = sharpening.radius;
    r.usmThreshold = sharpening.threshold;
    r.levelRangeMode = static_cast<uint8_t>(colour.DeviceLevelRangeMode());
    r.lightSource = static_cast<uint8_t>(lightSource);
    r.highFullwell = highFullwell;
    r.hdrK = hdrK;
    r.hdrB = hdrB;
    r.hdrThreshold = hdrThreshold;
    r.overclock = overclock;
    r.lowPower = lowPower;
    r.readoutMode = readoutMode;
    r.cds = cds;
    r.triggerCancelMode = triggerCancelMode;
    r.bitRange = bitRange;
    r.lowPowerTime = lowPowerTime;
    // Stored inverted, so a zeroed record means that the light is on.
    r.taillightOff = taillight ? 0 : 1;
    r.lane = lane;
    r.voltageBias = voltageBias;
    r.antiBlooming = antiBlooming;
}

void PlBase::DefaultPreset(PresetRecord& r) {
    const ModelInfo& m = *model;
    std::memset(&r, 0, sizeof r);
    if (HasPipeline()) WithPipeline([&r](auto& p) { PL_InitAeParams(p, r.settings); });
    // Set outside the pipeline call, so that both thresholds are valid even without a pipeline.
    r.settings.aeThreshold = 5;
    r.settings.aeThldTrigger = 5;
    SetPresetName(r, u"default");
    r.pixelFormat() = DefaultPixelFormat();
    r.pixelFormatMark() = kPresetFormatMark;
    r.speed = static_cast<uint8_t>(m.defSpeed);
    r.skip = (m.flag & ModelFlag::kBinSkip) ? m.defSkip : 0;
    r.lightFrequency = r.settings.lightFrequency;
    r.fan = static_cast<uint8_t>(m.defFan);
    r.tec = (m.flag & ModelFlag::kTec) ? m.defTec : 0;
    r.binCode = 1;
    if (m.flag & ModelFlag::kBlackLevel) {
        // The model's default counts in 8-bit steps: 10 on a 12-bit model becomes 10 << 4 = 160.
        const uint32_t shift = m.maxBitDepth > 8 ? m.maxBitDepth - 8 : 0;
        r.blackLevel = static_cast<uint16_t>(uint32_t{m.defBlackLevel} << shift);
    }
    // An option below the floor counts as not set, and the model's own target is used.
    r.tecTarget = optDefTecTarget >= kPresetTecFloor ? optDefTecTarget : m.tecTargetDef;
    exposure.FillDefaultPreset(r);
    r.denoise = m.defDenoise;
    r.heat = static_cast<uint8_t>(m.heatDef);
    r.modeBits = static_cast<uint8_t>(m.defBlackLevelAuto ? 2 : 0);
    r.usmStrength = m.defUsm;
    r.usmRadius = 2;
    r.lightSource = static_cast<uint8_t>(m.lightSourceMax / 2);
    r.highFullwell = m.defHighFullwell;
    r.hdrK = hdrKDefault;
    r.hdrB = hdrBDefault;
    r.hdrThreshold = hdrThresholdDefault;
    r.lowPower = m.defLowPower;
    r.readoutMode = m.defReadout;
    r.cds = m.defCds;
    r.triggerCancelMode = m.defTriggerCancel;
    r.lowPowerTime = m.lowPowerTime;
    r.lane = m.defLane;
    r.voltageBias = voltageBiasDefault ? voltageBiasDefault : m.defVoltageBias;
    r.antiBlooming = m.defAntiBlooming;
}

// Changes the record in place and touches neither members nor device. Without a device the
// capabilities are 0, so the fields that depend on them are cleared.
void PlBase::SanitizePreset(PresetRecord& r, uint8_t res) {
    const ModelInfo& m = *model;
    const uint64_t caps = device ? device->GetCaps() : 0;
    SanitizePresetSettings(r.settings, m, store && store->tempTint);
    uint8_t& format = r.pixelFormat();
    CamList excluded;
    if (device) device->GetSecondList(&excluded);
    // The search stops at 32 entries even if the device reports a larger count.
    const bool listed = std::find(excluded.values, excluded.values + std::min<uint32_t>(excluded.count, 32),
                                  format) != excluded.values + std::min<uint32_t>(excluded.count, 32);
    // A format on the device's second list is refused only if the preset is meant for the current
    // resolution.
    if (format >= kPixelFormatCount || !supported[format] || (listed && res == resolution))
        format = DefaultPixelFormat();
    r.fan = static_cast<uint8_t>(std::min<uint32_t>(r.fan, m.fanMaxSpeed));
    // The cooler must not run without the fan, so a stopped fan is set to full speed.
    if (r.tec && r.fan == 0) r.fan = static_cast<uint8_t>(m.fanMaxSpeed);
    // The low four bits are the factor, held within 1 to 8, and bit 7 is kept as a mode flag. 0x8C
    // becomes 0x88, and 0x80 becomes 0x81.
    const uint8_t factor = r.binCode & 0x0F;
    const uint8_t fixedFactor = factor == 0 ? 1 : std::min<uint8_t>(factor, 8);
    r.binCode = (r.binCode & 0x80) ? static_cast<uint8_t>(0x80 | fixedFactor) : fixedFactor;
    r.blackLevel =
        (m.flag & ModelFlag::kBlackLevel) ? std::min(r.blackLevel, PresetBlackLevelMax(m.maxBitDepth)) : 0;
    const int32_t low = optMinTecTarget >= kPresetTecFloor ? optMinTecTarget : m.tecTargetMin;
    const int32_t high = optMaxTecTarget >= kPresetTecFloor ? optMaxTecTarget : m.tecTargetMax;
    // The inner std::max keeps the bounds in order when the options contradict each other; the low
    // limit then wins.
    r.tecTarget = std::clamp(r.tecTarget, low, std::max(low, high));
    if (r.aeMaxTime == 0) r.aeMaxTime = 350000;
    // Only the low 16 bits are tested, so a value with nothing but high bits set also becomes 500.
    if ((r.aeMaxGain & 0xFFFF) == 0) r.aeMaxGain = 500;
    if (r.bandwidth == 0 || r.bandwidth > 100) r.bandwidth = 100;
    r.denoise = std::min<uint8_t>(r.denoise, 100);
    r.heat = (m.flag & ModelFlag::kHeater) ? static_cast<uint8_t>(std::min<uint32_t>(r.heat, m.heatMax)) : 0;
    r.usmStrength = std::min<uint16_t>(r.usmStrength, 500);
    r.usmRadius = std::clamp<uint8_t>(r.usmRadius, 1, 10);
    if (r.levelRangeMode > 2) r.levelRangeMode = 0;
    if (r.hdrK == 0) r.hdrK = 1;
    r.hdrK = std::min<uint16_t>(r.hdrK, 25500);
    r.hdrThreshold = std::min<uint16_t>(r.hdrThreshold, 4094);
    r.overclock = 0;  // no device class of this system can overclock
    if (!(caps & 0x1000)) r.lowPower = 0;
    if (!(caps & 0x100000))
        r.cds = 0;
    else
        r.cds = std::min(r.cds, m.cdsMax);
    if (!(caps & 0x1000) || m.lowPowerTime == 0) r.lowPowerTime = 0;
    r.taillightOff = (caps & 0x10) ? std::min<uint8_t>(r.taillightOff, 1) : 0;
    CamList lanes;
    if (device) device->GetLaneList(&lanes);
    // The last lane is count - 1: with four lanes, a stored 7 becomes 3. Without a lane list the
    // field is 0.
    r.lane = lanes.count == 0 ? 0 : std::min<uint8_t>(r.lane, static_cast<uint8_t>(lanes.count - 1));
    if (m.voltageBiasMax != 0) r.voltageBias = std::clamp(r.voltageBias, m.voltageBiasMin, m.voltageBiasMax);
    r.antiBlooming = std::min(r.antiBlooming, m.antiBloomingMax);
}

// n is a slot in presets, or -1 for the factory record. Returns 0 on success and -1 if there is no
// pipeline or no usable record.
int PlBase::ApplyPreset(int32_t n) {
    if (!HasPipeline()) return -1;
    PresetRecord r{};
    const uint8_t res = n == -1 ? model->defResolution : resolution.load();
    if (n == -1)
        DefaultPreset(r);
    else if (n >= 0 && static_cast<size_t>(n) < presets.size())
        r = presets[static_cast<size_t>(n)];
    // Catches an index out of range as well, because the record then stays zeroed.
    if (r.name[0] == 0) return -1;
    if (LogOn(LOGMASK_DEBUG)) LogPrintf("%s: %d", "LoadPreset", n);
    // A record without the mark carries its format in bits 16 to 19 of the flags: 0x50000 gives
    // format 5. This must come before SanitizePreset, which checks the format.
    if (r.pixelFormatMark() != kPresetFormatMark)
        r.pixelFormat() = static_cast<uint8_t>((r.settings.flags >> 16) & 0x0F);
    SanitizePreset(r, res);
    store->PutUChar("PixelFormat", r.pixelFormat());
    // Colour settings have no meaning on a mono model and are set to fixed values whatever the
    // record says.
    if (model->isMono()) {
        r.settings.hue = 0;
        r.settings.saturation = 128;
        r.settings.brightness = 0;
        r.settings.wbWord1 = 6503;
        r.settings.wbWord2 = 1000;
        r.settings.mono = 1;
    }
    WithPipeline([&r](auto& p) {
        {
            // Covers the exchange of the settings and the reset of the automatic exposure's state,
            // so a thread taking this lock sees both or neither. The refresh and the save run
            // after it is released.
            std::lock_guard<std::mutex> lock(p.settingsLock);
            p.settings = r.settings;
            p.lastExpo = r.settings.expoTime;
            p.lastGain = r.settings.gain;
            p.aeSkip = 0;
            p.aeState = 0;
            p.aeThresholdNow = r.settings.aeThreshold;
        }
        PL_RefreshFromSettings(p);
        PL_SaveCfg(p);
    });
    exposure.TakePreset(r);
    // Takes the format from the record, because the member pixelFormat still holds the previous
    // one here.
    colour.KeepPresetBlackBalance(r.settings, r.pixelFormat());
    SetLightFrequency(r.lightFrequency);
    exposure.SendAll();
    // On a precise model a changed level also sets bandwidth and rate; the block further down then
    // replaces both with the record's values.
    SetSpeed(r.speed, false);
    if (model->flag & ModelFlag::kBinSkip) skip = r.skip;
    ApplyPresetCooling(r);
    if (device && (device->GetCaps() & 0x20)) denoise = r.denoise;
    processing.RestoreSharpening({r.usmStrength, r.usmRadius, r.usmThreshold});
    hdrK = r.hdrK;
    hdrB = r.hdrB;
    hdrThreshold = r.hdrThreshold;
    if (model->flag & ModelFlag::kBlackLevel) SetBlackLevel(r.blackLevel);
    SetLowNoise((r.settings.flags & PipelineFlag::kLowNoise) ? 1 : 0, 0);
    if (device && (device->GetCaps() & 0x1000)) {
        SetLowPower(r.lowPower);
        if (model->lowPowerTime) lowPowerTime = r.lowPowerTime;
    }
    if (device && (device->GetCaps() & 0x2000)) SetReadoutMode(r.readoutMode);
    if (device && (device->GetCaps() & 0x1000000)) SetTriggerCancelMode(r.triggerCancelMode);
    if (device && (device->GetCaps() & 0x8000000)) bitRange = r.bitRange;
    if (device) device->softBin = r.binCode;
    if (model->flag & ModelFlag::kPrecise) {
        bandwidth = r.bandwidth >= 1 && r.bandwidth <= 100 ? r.bandwidth : 100;
        if (!(model->flag & ModelFlag::kOtherKindsB)) {
            // Called directly because the member already holds the new value: SetBandwidthLoose
            // would find it unchanged and send nothing.
            SetBandwidth(bandwidth, false);
            store->PutUChar("Bandwidth", bandwidth);
        }
        // A record without a rate gets 90 percent of the device's maximum. The range is read after
        // the bandwidth was sent.
        precise = FixPrecise(r.precise);
        SetPrecise(precise);
        store->PutPrecise(precise, pixelFormat, resolution);
    }
    globalReset = r.modeBits & 1;
    blackLevelAuto = (r.modeBits >> 1) & 1;
    cds = r.cds;
    taillight = r.taillightOff ? 0 : 1;
    lane = r.lane;
    antiBlooming = r.antiBlooming;
    voltageBias = r.voltageBias;
    // The pipeline itself is not rebuilt here. PLInit finds the difference when it next compares
    // formats.
    pixelFormat = r.pixelFormat();
    currentName.assign(r.name);
    return 0;
}

// Cooler, fan, heater and light source from a record; the device hears of them only while it streams.
void PlBase::ApplyPresetCooling(const PresetRecord& r) {
    const uint64_t flag = model->flag;
    // A feature the model lacks leaves its member as it was, whatever the record holds.
    if (flag & ModelFlag::kFan) fan = r.fan;
    if (flag & ModelFlag::kTec) {
        tec = r.tec;
        tecTarget = r.tecTarget;
    }
    if (flag & ModelFlag::kHeater) heat = r.heat;
    if (flag & kPresetLightSourceFlag) lightSource = r.lightSource;
    // The members are already updated at this point, so a stopped camera keeps the values without
    // sending them.
    if (!started || !device) return;
    if (flag & ModelFlag::kFan) device->bSetFan(fan);
    if (flag & ModelFlag::kTec) {
        device->bSetTec(static_cast<uint8_t>(tec));
        device->bSetTecTarget(static_cast<int16_t>(tecTarget));
    }
    if (flag & ModelFlag::kHeater) device->bSetHeat(heat);
    if (flag & kPresetLightSourceFlag) device->bSetLightSource(lightSource);
}
