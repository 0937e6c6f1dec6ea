// Sensor options only the device applies (HDR factors, global reset, overclock, bit range, CDS, lanes,
// anti blooming, voltage bias, automatic black level, test pattern, high full well, taillight, mechanical
// shutter, sequence time stamps, motors): each is kept in the parameter layer, most under a settings-store
// key too, so the next open restores it.
#include <algorithm>
#include <iterator>

#include "driver/core/CfgStore.h"
#include "driver/core/Log.h"
#include "driver/core/ModelInfo.h"
#include "driver/device/Cam.h"
#include "driver/device/CapabilityBits.h"
#include "driver/device/PlBase.h"

namespace {

// Many setters here keep the value first, store it and only then call the device, so a value the
// device refuses still stays kept. The condition for that call varies: some need a started camera,
// some only an open device, and others call straight away and rely on the device object existing.
// The motor setters work the other way round and record only what the device accepted.
// SendSensorModes later replays part of the kept values, filtered by what the device and model
// support.
constexpr uint64_t kCapsGlobalReset = 0x400;
constexpr uint64_t kCapsHdr = 0x4000;
constexpr uint64_t kCapsCds = 0x100000;
constexpr uint64_t kCapsBitRange = 0x8000000;
// GetLane finds these codes in the top byte of the value the caller passes in.
constexpr uint32_t kLaneCountQuery = 0xFF;
constexpr uint32_t kLaneValueQuery = 0xFE;

// The device's lane list; the count never exceeds what the list holds.
CamList ListedLanes(Cam& device) {
    CamList lanes;
    device.GetLaneList(&lanes);
    lanes.count = std::min<uint32_t>(lanes.count, std::size(lanes.values));
    return lanes;
}

// The tag fills the first conversion of the format, so every format passed here has to begin with
// a %s before those for the other arguments.
template <typename... A>
void LogSetter(const char* format, const char* tag, A... args) {
    if (LogOn(LOGMASK_DEBUG)) LogPrintf(format, tag, args...);
}

}  // namespace

HRESULT PlBase::SetTestPattern(uint32_t pattern) {
    if (testPattern == pattern) return S_FALSE;
    testPattern = pattern;
    // An open device is enough; started is not consulted, so the pattern can be sent before the
    // camera runs.
    return device && device->IsOpen() ? device->SetTestPattern(static_cast<uint16_t>(pattern)) : S_FALSE;
}

HRESULT PlBase::SetHighFullwell(uint8_t on) {
    if (!(model->flag & ModelFlag::kLowNoise)) return E_NOTIMPL;
    highFullwell = on;
    return device && device->IsOpen() ? device->ApplyHighFullwell() : S_FALSE;
}

HRESULT PlBase::SetTaillight(uint8_t on) {
    taillight = on;
    store->PutUChar("Taillight", on);
    return device && device->IsOpen() ? device->bSetTaillight(on) : S_FALSE;
}

HRESULT PlBase::SetMechanicalShutter(uint8_t value) {
    // Tested before the value is kept, so a refusal leaves mechanicalShutter as it was.
    if (!device || !(device->GetCaps() & kCapsMechanicalShutter)) return E_NOTIMPL;
    mechanicalShutter = value;
    return device->IsOpen() ? device->SetMechanicalShutter(value) : S_FALSE;
}

HRESULT PlBase::SetModeSeqTimestamp(uint8_t mode) {
    modeSeqTimestamp = mode;
    return device && device->IsOpen() ? device->SetModeSeqTimestamp(mode) : S_FALSE;
}

HRESULT PlBase::SetMotorCount(uint16_t count) {
    const HRESULT hr = device->SetMotorNumber(count);
    // Resizing waits for the device's consent, so the vector keeps matching the accepted count.
    // Going from 2 motors to 4 keeps the two known positions and adds two zeros; a smaller count
    // drops the tail.
    if (Succeeded(hr)) motorPositions.resize(count, 0);
    return hr;
}

HRESULT PlBase::SetMotorPosition(uint32_t index, uint32_t position) {
    // The vector sized by SetMotorCount is the bound: with 2 motors, index 2 is refused without a
    // device call.
    if (index >= motorPositions.size()) return E_INVALIDARG;
    const HRESULT hr = device->SetMotorPos(index, position);
    if (Succeeded(hr)) motorPositions[index] = position;
    return hr;
}

HRESULT PlBase::PSetHdrKb(uint16_t k, uint16_t b) {
    LogSetter("%s: %hu, %hu", "PSetHdrKb", k, b);
    hdrK = k;
    hdrB = b;
    store->PutUShort("HdrK", k);
    store->PutUShort("HdrB", b);
    return device->SetHdrKb(hdrK, hdrB);
}

HRESULT PlBase::PSetHdrThreshold(uint16_t threshold) {
    LogSetter("%s: %hu", "PSetHdrThreshold", threshold);
    hdrThreshold = threshold;
    store->PutUShort("HdrThreshold", threshold);
    return device->SetHdrThreshold(threshold);
}

HRESULT PlBase::SetGlobalReset(uint8_t mode) {
    LogSetter("%s: %d", "SetGlobalReset", mode);
    // Any non-zero kept value counts as 1 in this comparison, so a repeated mode 1 ends here with
    // no store write and no device call.
    if ((globalReset ? 1 : 0) == mode) {
        LogSetter("%s: sfalse, %u", "SetGlobalReset", mode);
        return S_FALSE;
    }
    globalReset = mode;
    store->PutInt("GlobalResetMode", mode);
    return started ? device->bSetGlobalReset(globalReset) : S_FALSE;
}

HRESULT PlBase::SetOverclock(uint8_t level) {
    LogSetter("%s: %hhu", "SetOverclock", level);
    overclock = level;
    store->PutUChar("Overclock", level);
    return started ? device->bSetOverclock(level) : S_FALSE;
}

HRESULT PlBase::SetBitRange(uint8_t range) {
    LogSetter("%s: %hhu", "SetBitRange", range);
    bitRange = range;
    store->PutUChar("BitRange", range);
    return started ? device->bSetBitRange(range) : S_FALSE;
}

HRESULT PlBase::SetCDS(uint8_t mode) {
    LogSetter("%s: %hhu", "SetCDS", mode);
    cds = mode;
    store->PutUChar("CDS", mode);
    return started ? device->bSetCds(mode) : S_FALSE;
}

HRESULT PlBase::GetLane(uint32_t* value) {
    const CamList lanes = ListedLanes(*device);
    // Lane support is settled before the pointer is looked at, so a device without lanes gives
    // E_NOTIMPL even for a null pointer.
    if (lanes.count == 0) return E_NOTIMPL;
    if (value == nullptr) return E_POINTER;
    // The value is both input and output: its top byte selects the query and its low byte the
    // index. 0xFF000000 asks for the number of lanes, 0xFE000002 for the third listed value, and a
    // plain 0 for the index of the current lane.
    const uint32_t query = *value >> 24;
    const uint32_t index = *value & 0xFF;
    if (query == kLaneCountQuery) {
        *value = lanes.count;
    } else if (query == kLaneValueQuery) {
        if (index >= lanes.count) return E_NOTIMPL;
        *value = lanes.values[index];
    } else {
        *value = lane;
    }
    return S_OK;
}

HRESULT PlBase::SetLane(int32_t index) {
    const CamList lanes = ListedLanes(*device);
    if (lanes.count == 0) {
        LogSetter("%s: notimpl", "SetLane");
        return E_NOTIMPL;
    }
    // With 3 listed lanes, 0 to 2 pass. The count is known to be non-zero by now, so count - 1 in
    // the log line cannot wrap.
    if (index < 0 || static_cast<uint32_t>(index) >= lanes.count) {
        LogSetter("%s: out of range, %d, [0, %hu]", "SetLane", index, static_cast<uint16_t>(lanes.count - 1));
        return E_INVALIDARG;
    }
    LogSetter("%s: %d", "SetLane", index);
    lane = static_cast<uint8_t>(index);
    store->PutUChar("Lane", lane);
    // The index is what is kept and stored, while the device is sent the listed value at that
    // index. If the list were 8, 4, index 1 would send 4.
    return device->bSetLane(static_cast<uint8_t>(lanes.values[lane]));
}

HRESULT PlBase::SetAntiBlooming(uint8_t level) {
    LogSetter("%s: %d", "SetAntiBlooming", level);
    antiBlooming = level;
    store->PutUChar("AntiBlooming", level);
    return device->bSetAntiBlooming(level);
}

HRESULT PlBase::SetVoltageBias(uint16_t bias) {
    LogSetter("%s: %d", "SetVoltageBias", bias);
    voltageBias = bias;
    store->PutUShort("VoltageBias", bias);
    return device->bSetVoltageBias(bias);
}

HRESULT PlBase::SetBlacklevelAuto(uint8_t mode) {
    LogSetter("%s: %d", "SetBlacklevelAuto", mode);
    blackLevelAuto = mode;
    store->PutInt("BlacklevelAuto", mode);
    return device->bSetBlackLevelAuto(mode);
}

HRESULT PlBase::ReadTemperature(int16_t* temperature) {
    // A closed device leaves the caller's temperature unwritten, so S_FALSE must not be taken as a
    // reading.
    if (!device->IsOpen()) return S_FALSE;
    return device->bGetTemperature(temperature);
}

// At start the device hears every sensor mode kept here, the ones set while it was closed or stopped and
// the ones the store restored at open.
void PlBase::SendSensorModes() {
    // Support is tested here because setters such as SetCDS and SetBitRange keep a value without
    // checking it. The results of the calls are not looked at, so one refused mode does not hold
    // back the rest.
    const uint64_t caps = device->GetCaps();
    if (caps & kCapsHdr) {
        device->SetHdrKb(hdrK, hdrB);
        device->SetHdrThreshold(hdrThreshold);
    }
    if (caps & kCapsGlobalReset) device->bSetGlobalReset(globalReset);
    if (device->GetMaxOverclock() != 0) device->bSetOverclock(overclock);
    if (caps & kCapsBitRange) device->bSetBitRange(bitRange);
    if (caps & kCapsCds) device->bSetCds(cds);
    if (caps & kCapsBlackLevelAuto) device->bSetBlackLevelAuto(blackLevelAuto);
    const CamList lanes = ListedLanes(*device);
    // The kept index may not fit this device's list, so it is checked again before use. An empty
    // list is covered too, as 0 < 0 is false.
    if (lane < lanes.count) device->bSetLane(static_cast<uint8_t>(lanes.values[lane]));
    // A maximum of 0 marks a model without the control, and nothing is sent.
    if (model->antiBloomingMax != 0) device->bSetAntiBlooming(antiBlooming);
    if (model->voltageBiasMax != 0) device->bSetVoltageBias(voltageBias);
}
