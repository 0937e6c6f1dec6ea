// PlBase.cpp - the parameter layer's set-up from the model and its store, and its default operations.
#include "driver/device/PlBase.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "driver/core/CfgStore.h"
#include "driver/core/Log.h"
#include "driver/core/ModelInfo.h"
#include "driver/core/Options.h"
#include "driver/device/Cam.h"
#include "driver/pipeline/PipelineCfg.h"
#include "platform/usb/FocusMotorRequests.h"

namespace {

// Appended to the model name when the store's tempTint is not set, so the two cases get different
// names.
constexpr char16_t kRgbSuffix[] = u"@WBRGB";
constexpr int32_t kTecTargetFloor = -2730;  // 0.1 degC; anything below means the option is unset

// Copies a zero-terminated wide text into `out` (of `capacity` units), cutting it when too long.
void CopyName(char16_t* out, size_t capacity, const char16_t* a, const char16_t* b) {
    // A null part is skipped, which is how the constructor leaves out the suffix. The loop keeps
    // one unit free for the terminator, which is written in any case, so `capacity` must be at
    // least 1.
    size_t n = 0;
    for (const char16_t* part : {a, b}) {
        for (; part && *part && n + 1 < capacity; ++part)
            out[n++] = *part;
    }
    out[n] = 0;
}

// A model with an exposure table has one range per resolution, and the default resolution picks
// it; otherwise one range serves them all.
ExpoRange ModelExpoRange(const ModelInfo& model) {
    if (model.expoTable) return model.expoTable[model.defResolution];
    return {model.expoMin, model.expoMax, model.expoDef};
}

// The model gives the default on an 8-bit scale: with 12 bits, a default of 16 becomes 16 << 4 =
// 256. At 8 bits or fewer it stays as it is.
uint16_t ScaledBlackLevel(const ModelInfo& model) {
    const uint32_t shift = model.maxBitDepth > 8 ? model.maxBitDepth - 8 : 0;
    return static_cast<uint16_t>(uint32_t{model.defBlackLevel} << shift);
}

bool IsCamera(const ModelInfo& model) {
    return (model.flag & ModelFlag::kNonCamera) == 0;
}

}  // namespace

// Works from the model, the store and the options alone, as `device` is still null here. The store
// pointer and the name are set before Load(); PlbFirstOpen1 later adds what the opened device
// reports.
PlBase::PlBase(const ModelInfo* modelInfo, CfgStore* cfgStore) : model(modelInfo), store(cfgStore) {
    cfg = cfgStore;
    presets.clear();
    CopyName(name, kNameLength, model->name, store->tempTint ? nullptr : kRgbSuffix);
    Load();
    InitFromModel();
    if (LogOn(LOGMASK_DEBUG)) LogPrintf("%s", "PlBase");
}

// Assigns the fields directly instead of through the setters, which also deal with the device.
void PlBase::InitFromModel() {
    const ModelInfo& m = *model;
    preciseOn = (m.flag & ModelFlag::kPrecise) ? 1 : 0;
    zeroPadding = optZeroPadding ? 1 : 0;
    exposure.InitFromModel(m, ModelExpoRange(m));
    threadPriority = static_cast<int32_t>(optThreadPriority);
    realTime = static_cast<int32_t>(optRealTime);
    lowPowerTime = m.lowPowerTime;
    colour.InitMatrixAndGains();
    if (m.flag & ModelFlag::kBlackLevel) blackLevel = ScaledBlackLevel(m);

    formatCount = SupportedFormatsFromFlags(m.flag, supported);
    // The model's default counts only if its flags announce it. Otherwise the lowest announced
    // code is taken, so with only 3 and 9 marked it is 3, and with none marked it is 0.
    if (m.defPixelFormat < kPixelFormatCount && supported[m.defPixelFormat]) {
        pixelFormat = m.defPixelFormat;
    } else {
        const uint8_t* first = std::find(supported, supported + kPixelFormatCount, 1);
        pixelFormat = first == supported + kPixelFormatCount ? 0 : static_cast<uint8_t>(first - supported);
    }

    resolution = m.defResolution;
    bayerPattern = m.bayerPattern;
    highFullwell = m.defHighFullwell;
    denoise = m.defDenoise;
    cds = m.defCds;
    lane = m.defLane;
    antiBlooming = m.defAntiBlooming;
    lowPower = m.defLowPower;
    blackLevelAuto = m.defBlackLevelAuto;
    readoutMode = m.defReadout;
    triggerCancelMode = m.defTriggerCancel;
    processing.InitSharpening();
    fan = m.defFan;
    heat = m.heatDef;
    speed = m.defSpeed;
    hdrKDefault = hdrK = m.defHdrK;
    hdrBDefault = hdrB = m.defHdrB;
    hdrThresholdDefault = hdrThreshold = m.defHdrThreshold;
    voltageBias = voltageBiasDefault = m.defVoltageBias;
    tecVoltageLimit = m.defTecVoltageLimit;
    lightSource = m.lightSourceMax / 2;
    tec = (m.defTec && (m.flag & ModelFlag::kTec)) ? 1 : 0;
    skip = (m.defSkip && (m.flag & ModelFlag::kBinSkip)) ? 1 : 0;
    // An option of -100 asks for -10.0 degC and wins; one below the floor leaves the model's own
    // target in force.
    tecTarget = optDefTecTarget >= kTecTargetFloor ? optDefTecTarget : m.tecTargetDef;
}

PlBase::~PlBase() {
    if (LogOn(LOGMASK_DEBUG)) LogPrintf("%s", "~PlBase");
    DropPipelines();
    DefectClear();
}

// At most one pointer holds a pipeline, so at least one of these calls passes an empty one.
void PlBase::DropPipelines() {
    PL_Delete(std::move(pipe8));
    PL_Delete(std::move(pipe16));
}

HRESULT PlBase::CheckDevice() {
    return E_NOTIMPL;
}

int32_t PlBase::GrabFrame(FrameRecord*, uint32_t, uint32_t, usb::SyncEvent*) {
    return -1;
}

void PlBase::EnableIsp() {}

// False makes PlbFirstOpen1 go on to InitDefect.
bool PlBase::LoadDefectsAtStart() {
    return false;
}

void PlBase::SetLightFrequency(uint8_t) {}

HRESULT PlBase::GetFrameStats(uint8_t* record) {
    std::memset(record, 0, 28);
    return S_OK;
}

void PlBase::SetThreadPriority(int32_t priority) {
    threadPriority = priority;
}

void PlBase::SetRealTime(int32_t value) {
    realTime = value;
}

void PlBase::SetReservedEeprom(uint32_t, uint32_t) {}

HRESULT PlBase::GetFocusMotor(int32_t* record) {
    std::fill_n(record, usb::kFocusMotorWords, 0);
    return S_OK;
}

// Needs `device` to be set. Adds the device's own format list to what the model's flags announced.
void PlBase::PlbFirstOpen1() {
    if (LogOn(LOGMASK_DEBUG)) LogPrintf("%s", "PlbFirstOpen1");
    CamList formats;
    device->GetValueList(&formats);
    const uint32_t listed = std::min<uint32_t>(formats.count, 8);
    for (uint32_t i = 0; i < listed; ++i) {
        const uint32_t code = formats.values[i];
        // The code indexes `supported`, so one past the table must be dropped here.
        if (code >= kPixelFormatCount) continue;
        supported[code] = 1;
        ++formatCount;
        // Brings back the model's default when InitFromModel had fallen back to another format but
        // the device does list it.
        if (code == model->defPixelFormat) pixelFormat = static_cast<uint8_t>(code);
    }
    if (IsCamera(*model) && voltageBiasDefault != model->defVoltageBias && LogOn(LOGMASK_DEBUG))
        LogPrintf("%s: voltage bias, def = %hu", "PlbFirstOpen1", voltageBiasDefault);
    if (model->flag & ModelFlag::kIsp) {
        CamList offsets;
        device->GetReadoutOffsets(&offsets);
        if (offsets.count != 0) {
            const uint32_t n = std::min<uint32_t>(offsets.count, 32);
            // Offsets count only when there are at least two and one is nonzero: {0, 8} sets
            // roiOffsets, {0, 0} and {8} clear it. An empty list leaves it unchanged.
            const bool anySet =
                std::any_of(offsets.values, offsets.values + n, [](uint32_t v) { return v != 0; });
            roiOffsets = (offsets.count >= 2 && anySet) ? 1 : 0;
        }
    }
    if (!LoadDefectsAtStart()) InitDefect();
}

// Writes a feature's key only when the model or the device has that feature, so the other keys
// stay as they were.
void PlBase::FlushCfg() {
    if (LogOn(LOGMASK_DEBUG)) LogPrintf("%s", "FlushCfg");
    const uint64_t flag = model->flag;
    // The binning is kept in the device object, not in this layer, so without one it is not
    // written.
    if (device) store->PutUChar("Binning", device->softBin);
    if (flag & ModelFlag::kBinSkip) store->PutInt("Skip", static_cast<int32_t>(skip));
    store->PutUShort("FrameRate", speed);
    if (flag & ModelFlag::kPrecise) {
        // Stored per pixel format and resolution, so both must still be the ones this rate belongs
        // to.
        store->PutPrecise(precise, pixelFormat, resolution);
        if (!(flag & ModelFlag::kOtherKindsB)) store->PutUChar("Bandwidth", bandwidth);
    }
    if (flag & ModelFlag::kFan) store->PutUShort("Fan", fan);
    if (flag & ModelFlag::kTec) {
        store->PutInt("TEC", static_cast<int32_t>(tec));
        store->PutInt("TECTarget", tecTarget);
    }
    if (flag & ModelFlag::kHeater) store->PutUShort("Heat", heat);
    if (flag & ModelFlag::kLedLight) store->PutUShort("LightSource", lightSource);
    if (flag & ModelFlag::kBlackLevel) store->PutUShort("BlackLevel", blackLevel);
    if (flag & ModelFlag::kHighFullwell) store->PutInt("HighFullwell", highFullwell ? 1 : 0);
    // Without a device the capabilities read as 0, and the low-power and readout entries are left
    // alone.
    const uint64_t caps = device ? device->GetCaps() : 0;
    if (caps & 0x1000) {
        store->PutInt("LowPower", lowPower ? 1 : 0);
        if (model->lowPowerTime) store->PutUInt("LowPowerTime", lowPowerTime);
    }
    if (caps & 0x2000) store->PutUChar("ReadoutMode", readoutMode);
    // The black balance otherwise reaches the store only when the format changes.
    colour.SaveAppliedBlackBalance();
    if (HasPipeline()) WithPipeline([](auto& p) { PL_SaveCfg(p); });
}

// The pipeline has defect data of its own, so clearing only the tables here would leave it
// correcting with the old ones.
void PlBase::DefectClear() {
    if (LogOn(LOGMASK_DEBUG)) LogPrintf("%s", "DefectClear");
    defectLoaded = 0;
    for (int i = 0; i < kDefectTableSlots; ++i) {
        defects[i] = DefectTable{};
        shiftedDefects[i] = DefectTable{};
    }
    if (pipe8) PL_DefectClear(*pipe8);
    if (pipe16) PL_DefectClear(*pipe16);
}

// SupportedFormatsFromFlags marks none of codes 14 to 18; they come in through the device's list
// in PlbFirstOpen1, so ask after that.
bool PlBase::HasHdrFormat() const {
    for (uint8_t code = 0; code < kPixelFormatCount; ++code)
        if (supported[code] && IsHdrFormat(code)) return true;
    return false;
}
