// Speed levels, USB bandwidth, the precise frame rate's switch, the frame memory's depth, the sequencer's
// entries, the automatic exposure in trigger mode, and the two operations that send exposure time and gain
// to the device on behalf of the exposure logic.
#include "driver/core/CfgStore.h"
#include "driver/core/Log.h"
#include "driver/core/ModelInfo.h"
#include "driver/device/Cam.h"
#include "driver/device/CapabilityBits.h"
#include "driver/device/PlBase.h"
#include "driver/device/PreciseRange.h"

namespace {

// Turns a speed level into USB bandwidth and a precise frame rate, and keeps the sequencer and
// trigger settings that go with them. On models with the precise flag, unless kOtherKindsB is set
// too, a speed change runs through SetBandwidthLoose, SetBandwidth and SetPrecise and ends by
// sending the exposure time again. The member precise ties the parts together: while it is 0 on a
// precise model, PSetExpoTime holds the exposure time back. Rate limits are read from the device
// on each request, and the bandwidth goes out before the rate is chosen.
constexpr uint64_t kSensorTypeBits = 0x7;

}  // namespace

bool PlBase::HasSensor() const {
    return (model->flag & kSensorTypeBits) != 0;
}

bool PlBase::HasPreciseFrameRate() const {
    return (model->flag & ModelFlag::kPrecise) != 0;
}

HRESULT PlBase::SetDdrDepth(int32_t depth) {
    if (static_cast<int32_t>(ddrDepth) == depth) return S_FALSE;
    ddrDepth = static_cast<uint32_t>(depth);
    return S_OK;
}

// Both arrays hold one slot fewer than count, because entry 0 is written by PSetExpoTime and
// PSetExpoGain: a count of 4 gives three slots, for steps 1 to 3. Slots added by a resize start at
// 0, and the ones that remain keep their values.
HRESULT PlBase::SetSequencerCount(uint16_t count) {
    seqExpoTimes.resize(count - 1, 0);
    seqGains.resize(count - 1, 0);
    return device->SetSequencerNumber(count);
}

HRESULT PlBase::SetSequencerStep(bool time, uint32_t step, uint32_t value) {
    // Step n lives in slot n - 1, so the largest step accepted equals the array size.
    if (step > seqExpoTimes.size()) return E_INVALIDARG;
    if (device && device->IsOpen()) {
        // With this capability, an exposure time given while precise is still 0 is stored without
        // being sent. Gains are not held back this way.
        const bool deferred = time && HasPreciseFrameRate() && precise == 0 &&
                              (device->GetCaps() & kCapsSequencerWithoutPrecise);
        if (!deferred) {
            const HRESULT hr = time ? device->bSetSeqExpoTime(step, value)
                                    : device->bSetSeqExpoGain(step, static_cast<uint16_t>(value));
            // A value the device refuses is not stored, so the arrays keep what they held before.
            if (Failed(hr)) return hr;
        }
    }
    if (time)
        seqExpoTimes[step - 1] = value;
    else
        seqGains[step - 1] = static_cast<uint16_t>(value);
    return S_OK;
}

HRESULT PlBase::SetAutoExpoTrigger(bool on) {
    if ((autoExpoTrigger != 0) == on) return S_FALSE;
    autoExpoTrigger = on ? 1 : 0;
    return S_OK;
}

HRESULT PlBase::SetSpeed(uint16_t s, bool force) {
    if (LogOn(LOGMASK_DEBUG)) LogPrintf("%s: %hu, bForce = %d", "tSetSpeed", s, force ? 1 : 0);
    if (!force && s == speed) {
        if (LogOn(LOGMASK_DEBUG)) LogPrintf("%s: sfalse", "tSetSpeed");
        return S_FALSE;
    }
    speed = s;
    if (!HasPreciseFrameRate()) {
        // A stopped camera only remembers the level; InitPipeLineStep2 sends it at the next start
        // on models with kOtherKindsA.
        if (started && device) {
            if (LogOn(LOGMASK_DEBUG)) LogPrintf("%s: bSetSpeed, %hu", "tSetSpeed", s);
            const HRESULT hr = device->bSetSpeed(s);
            if (Failed(hr)) return hr;
        }
    } else if (!(model->flag & ModelFlag::kOtherKindsB)) {
        // S_FALSE for an unchanged bandwidth does not count as a failure, so the rate is still
        // moved to the device's maximum, which is read after the bandwidth went out.
        const HRESULT hr = SetBandwidthLoose(BandwidthOfSpeed(s, model->maxSpeed));
        if (Failed(hr)) return hr;
        SetPrecise(GetPreciseMax());
    }
    if (LogOn(LOGMASK_DEBUG)) LogPrintf("%s", "CallExpoTime");
    return exposure.SendTime(true);
}

// The comparison comes before the limit: with bandwidth at 100, a request for 150 is not equal, is
// cut to 100 and goes out again. The store is written only after the device accepted the value.
HRESULT PlBase::SetBandwidthLoose(uint32_t b) {
    if (LogOn(LOGMASK_DEBUG)) LogPrintf("%s: %u", "SetBandwidthLoose", b);
    if (b == bandwidth) {
        if (LogOn(LOGMASK_DEBUG)) LogPrintf("%s: sfalse, %u", "SetBandwidthLoose", b);
        return S_FALSE;
    }
    const HRESULT hr = SetBandwidth(static_cast<uint8_t>(b > 100 ? 100 : b), true);
    if (Succeeded(hr) && store) store->PutUChar("Bandwidth", bandwidth);
    return hr;
}

// Keeps the member within 1 to 100, so 0 becomes 1. It is set before the device is asked and holds
// the new value even when the call fails. The parameter precise hides the member of that name and
// only feeds the log.
HRESULT PlBase::SetBandwidth(uint8_t b, bool precise) {
    if (LogOn(LOGMASK_DEBUG))
        LogPrintf("%s: %u, precise = %s", "SetBandwidth", b, precise ? "true" : "false");
    bandwidth = b == 0 ? 1 : b > 100 ? 100 : b;
    return device ? device->bSetBandwidth(bandwidth) : E_UNEXPECTED;
}

HRESULT PlBase::PSetExpoTime(uint32_t t) {
    if (!HasSensor()) return S_OK;
    if (LogOn(LOGMASK_DEBUG)) LogPrintf("%s: %u", "PSetExpoTime", t);
    // A frame rate has to be chosen first; SetPrecise sends the exposure time again once it has
    // set one.
    if (HasPreciseFrameRate() && precise == 0) {
        if (LogOn(LOGMASK_DEBUG)) LogPrintf("%s: sfalse, precise is zero", "PSetExpoTime");
        return S_FALSE;
    }
    if (!started || !device) return S_OK;
    HRESULT hr = device->bSetExpoTime(t);
    // Entry 0 of the sequencer follows the plain exposure time, and is written only if that was
    // accepted.
    if (Succeeded(hr) && (device->GetCaps() & kCapsSequencer)) hr = device->bSetSeqExpoTime(0, t);
    return Failed(hr) ? hr : S_OK;
}

// Works like PSetExpoTime, but a gain does not wait for the precise frame rate.
HRESULT PlBase::PSetExpoGain(uint16_t g) {
    if (!HasSensor()) return S_OK;
    if (LogOn(LOGMASK_DEBUG)) LogPrintf("%s: %hu", "PSetExpoGain", g);
    if (!started || !device) return S_OK;
    HRESULT hr = device->bSetExpoGain(g);
    if (Succeeded(hr) && (device->GetCaps() & kCapsSequencer)) hr = device->bSetSeqExpoGain(0, g);
    return Failed(hr) ? hr : S_OK;
}

PreciseRange PlBase::DevicePreciseRange() {
    return device ? PreciseRange::FromDevice(device->PreciseMin(), device->PreciseMax())
                  : PreciseRange::FromDevice(0, 0);
}

uint32_t PlBase::GetPreciseMax() {
    return DevicePreciseRange().max;
}

uint32_t PlBase::GetPreciseMin() {
    return DevicePreciseRange().min;
}

void PlBase::SetPrecise(uint32_t rate) {
    if (LogOn(LOGMASK_DEBUG)) LogPrintf("%s: %u", "SetPrecise", rate);
    if (rate == 0) return;
    const PreciseRange range = DevicePreciseRange();
    if (LogOn(LOGMASK_DEBUG))
        LogPrintf("%s: %u, min = %u, max = %u", "SetPrecise", rate, range.min, range.max);
    // Has to be set before exposure.SendTime, because PSetExpoTime sends nothing on a precise
    // model while this is 0.
    precise = range.Clamp(rate);
    if (model->flag & ModelFlag::kNonCamera) {
        if (device) device->bSetPrecise(precise);
        return;
    }
    if (LogOn(LOGMASK_DEBUG)) LogPrintf("%s", "CallExpoTime");
    exposure.SendTime(true);
    // Entry 0 went out with the exposure time; entry 1 keeps what the sequencer option sent.
    for (size_t i = 1; i < seqExpoTimes.size() && device; ++i)
        device->bSetSeqExpoTime(static_cast<uint32_t>(i + 1), seqExpoTimes[i]);
}

// Only computes a rate and neither stores nor sends it. 0 asks for a default of 90 percent of the
// maximum: a maximum of 200 gives 180, which is still raised if the minimum is higher.
uint32_t PlBase::FixPrecise(uint32_t rate) {
    const PreciseRange range = DevicePreciseRange();
    if (LogOn(LOGMASK_DEBUG))
        LogPrintf("%s: %u, min = %u, max = %u", "FixPrecise", rate, range.min, range.max);
    if (rate == 0) rate = range.max * 90 / 100;
    rate = range.Clamp(rate);
    if (LogOn(LOGMASK_DEBUG)) LogPrintf("%s: %u", "FixPrecise", rate);
    return rate;
}
