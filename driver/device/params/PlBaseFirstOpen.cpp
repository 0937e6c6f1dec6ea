// The stored settings read when a camera is opened for the first time, clamped to what the model allows.
#include <algorithm>
#include <cstdio>

#include "driver/core/CfgStore.h"
#include "driver/core/Log.h"
#include "driver/core/ModelInfo.h"
#include "driver/core/Options.h"
#include "driver/device/Cam.h"
#include "driver/device/CapabilityBits.h"
#include "driver/device/PlBase.h"

namespace {

// Restores a camera's or accessory's settings from the store into the parameter layer's members,
// keeping them within limits taken from the model, its flags and the device's capability bits.
// PlbFirstOpen2 drives the sequence: resolution, sensor settings, image settings and pixel format
// come first, then the pipeline is made, and the values that are applied afterwards follow. Most
// values only land in members here, though a few are also passed to the device while they are
// read. Without a settings tree the reads are skipped but the pipeline is still created.
constexpr int32_t kFirstOpenTecFloor = -2730;

// The highest black level of the model's sensor depth.
uint16_t StoredBlackLevelMax(uint64_t flag) {
    // The first matching flag wins, so the order counts if a model carries several. The limits are
    // 31 scaled by the extra bits over 8: 10 bits give 31 * 4 = 124, 12 bits give 31 * 16 = 496.
    if (flag & ModelFlag::kAny10) return 124;
    if (flag & ModelFlag::kRaw11) return 248;
    if (flag & ModelFlag::kAny12) return 496;
    if (flag & ModelFlag::kRaw14) return 1984;
    if (flag & ModelFlag::kRaw16) return 7936;
    return 31;
}

// Bit 7 of a stored software-binning value is kept; a factor outside 1..8 becomes 1.
uint8_t StoredSoftBin(int32_t stored) {
    // 0x82 has factor 2 and is kept whole; 0x89 has factor 9, which is out of range, so it becomes
    // 0x81.
    const uint32_t factor = static_cast<uint32_t>(stored) & 0x7F;
    return static_cast<uint8_t>((static_cast<uint32_t>(stored) & 0x80) |
                                (factor >= 1 && factor <= 8 ? factor : 1));
}

}  // namespace

// Each read passes the store an allowed range, and most also pass the member's present value.
// Features are read only if the model's flag or the device's capability bit announces them. Needs
// both store and device.
void PlBase::ReadStoredSensorSettings() {
    const ModelInfo& m = *model;
    const uint64_t flag = m.flag;
    const uint64_t caps = device->GetCaps();
    if (flag & (ModelFlag::kTriggerSoftware | ModelFlag::kTriggerExternal)) exposure.ReadStoredModeTimes();
    speed = store->GetUShort("FrameRate", speed, 0, static_cast<uint16_t>(m.maxSpeed));
    if (flag & ModelFlag::kBinSkip)
        skip = static_cast<uint32_t>(store->GetIntRange("Skip", static_cast<int32_t>(skip), 0, 1));
    // Goes straight into the device object, where the frame size and the bin factor of later
    // frames are taken from.
    device->softBin = StoredSoftBin(store->GetIntRange("Binning", 1, 1, 255));
    if (flag & ModelFlag::kFan) fan = store->GetUShort("Fan", fan, 0, static_cast<uint16_t>(m.fanMaxSpeed));
    if (flag & ModelFlag::kTec) {
        tec = static_cast<uint32_t>(store->GetIntRange("TEC", static_cast<int32_t>(tec), 0, 1));
        // An option below the floor of -2730 counts as not set and the model's limit is used:
        // -3000 falls back to tecTargetMin, while -500 replaces it.
        const int32_t low = optMinTecTarget >= kFirstOpenTecFloor ? optMinTecTarget : m.tecTargetMin;
        const int32_t high = optMaxTecTarget >= kFirstOpenTecFloor ? optMaxTecTarget : m.tecTargetMax;
        tecTarget = store->GetIntRange("TECTarget", tecTarget, low, high);
    }
    if (flag & ModelFlag::kHeater) heat = store->GetUShort("Heat", heat, 0, m.heatMax);
    if (flag & ModelFlag::kLedLight)
        lightSource = store->GetUShort("LightSource", lightSource, 0, m.lightSourceMax);
    if (flag & ModelFlag::kBlackLevel)
        blackLevel = store->GetUShort("BlackLevel", blackLevel, 0, StoredBlackLevelMax(flag));
    if (flag & ModelFlag::kHighFullwell)
        highFullwell = store->GetUInt("HighFullwell", highFullwell, 0, 1) ? 1 : 0;
    if (caps & 0x1000) {
        lowPower = store->GetUInt("LowPower", lowPower, 0, 1) ? 1 : 0;
        if (m.lowPowerTime) lowPowerTime = store->GetUIntAny("LowPowerTime", lowPowerTime);
    }
    if (caps & 0x2000) {
        readoutMode = store->GetUChar("ReadoutMode", readoutMode, 0, 1);
        // The device object is told at once, unlike the low-power values above, which only stay in
        // members.
        device->SetReadoutMode(readoutMode);
    }
}

void PlBase::ReadStoredImageSettings() {
    const ModelInfo& m = *model;
    const uint64_t caps = device->GetCaps();
    if (caps & 0x20) denoise = store->GetUChar("Denoise", denoise, 0, 100);
    processing.LoadSharpening();
    if (caps & 0x4000) {
        hdrK = store->GetUShort("HdrK", hdrK, 1, 25500);
        hdrB = store->GetUShort("HdrB", hdrB, 0, 65535);
        hdrThreshold = store->GetUShort("HdrThreshold", hdrThreshold, 0, 4094);
    }
    if (caps & 0x400) globalReset = store->GetInt("GlobalResetMode", globalReset ? 1 : 0) ? 1 : 0;
    if (caps & kCapsBlackLevelAuto)
        blackLevelAuto = store->GetInt("BlacklevelAuto", blackLevelAuto ? 1 : 0) ? 1 : 0;
    // A maximum of 0 means there is nothing to choose, and the stored entry is not read.
    const uint8_t overclockMax = device->GetMaxOverclock();
    if (overclockMax != 0) overclock = store->GetUChar("Overclock", overclock, 0, overclockMax);
    if (caps & 0x8000000) bitRange = store->GetUChar("BitRange", bitRange, 0, 16);
    if (caps & 0x100000) cds = store->GetUChar("CDS", cds, 0, m.cdsMax);
    CamList lanes;
    device->GetLaneList(&lanes);
    // The setting is an index into the lane list, so the upper bound is count - 1. The test for an
    // empty list keeps that subtraction from wrapping.
    if (lanes.count != 0) lane = store->GetUChar("Lane", lane, 0, static_cast<uint8_t>(lanes.count - 1));
    if (m.antiBloomingMax != 0)
        antiBlooming = store->GetUChar("AntiBlooming", antiBlooming, 0, m.antiBloomingMax);
    if (m.voltageBiasMax != 0)
        voltageBias = store->GetUShort("VoltageBias", voltageBiasDefault, m.voltageBiasMin, m.voltageBiasMax);
    if (caps & 0x10) {
        taillight = store->GetUChar("Taillight", taillight, 0, 1);
        device->bSetTaillight(taillight);
    }
}

void PlBase::ChooseStoredPixelFormat() {
    if (formatCount <= 1) return;
    // The upper bound keeps the value a valid index for supported; a stored format this camera
    // does not support leaves pixelFormat as it was.
    const uint8_t stored = store->GetUChar("PixelFormat", pixelFormat, 0, kPixelFormatCount - 1);
    if (supported[stored]) pixelFormat = stored;
}

// Devices that are not cameras get the restored values at once; cameras get them at start.
void PlBase::SendStoredToAccessory() {
    // The capability bits tested here are the same ones that guard the reads, so a value is sent
    // only to a device that has the feature.
    const uint64_t caps = device->GetCaps();
    if (model->flag & ModelFlag::kLowNoise) SetLowNoise(0, 0);
    if (caps & 0x1000) device->bSetLowPower(lowPower ? 1 : 0);
    if (caps & 0x100000) device->bSetCds(cds);
    if (caps & 0x8000000) device->bSetBitRange(bitRange);
    if (caps & 0x10) device->bSetTaillight(taillight);
    CamList lanes;
    device->GetLaneList(&lanes);
    // The stored lane is an index; the device gets the list's value at that position. The index is
    // checked again here, against the count and against 32.
    if (lanes.count != 0 && lane < std::min<uint32_t>(lanes.count, 32))
        device->bSetLane(static_cast<uint8_t>(lanes.values[lane]));
    if (model->antiBloomingMax != 0) device->bSetAntiBlooming(antiBlooming);
    if (model->voltageBiasMax != 0) device->bSetVoltageBias(voltageBias);
}

// The order matters: the pixel format has to be chosen before ApplyStoredBlackBalance is given it,
// and accessories get their values last, once all reads are done.
void PlBase::PlbFirstOpen2() {
    const bool hasTree = store->tree != nullptr;
    // With a single resolution there is nothing to restore. The bound of previewCount - 1 keeps
    // the result a valid resolution index.
    if (hasTree && model->previewCount > 1)
        resolution = static_cast<uint8_t>(
            store->GetUInt("PreviewSize", resolution.load(), 0, model->previewCount - 1));
    if (LogOn(LOGMASK_DEBUG))
        LogPrintf("%s: res = %hhu, bin = %hhux%hhu", "PlbFirstOpen2", resolution.load(), 1, 1);
    if (hasTree) {
        ReadStoredSensorSettings();
        ReadStoredImageSettings();
        ChooseStoredPixelFormat();
    }
    PLNew(nullptr);
    if (hasTree && (model->flag & ModelFlag::kPrecise)) {
        ReadStoredPrecise();
        if (!(model->flag & ModelFlag::kOtherKindsB))
            bandwidth = store->GetUChar("Bandwidth", bandwidth, 1, 100);
    }
    if (hasTree) colour.ApplyStoredBlackBalance(pixelFormat);
    // Does not depend on the settings tree: without one, accessories are sent the values the
    // members already hold.
    if (model->flag & ModelFlag::kNonCamera) SendStoredToAccessory();
}
