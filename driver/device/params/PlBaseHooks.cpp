// The twelve hooks through which the pipeline reports back to the parameter layer: camera events,
// automatic-exposure decisions, one-shot balance results, calibration completions and what a device
// with its own image processor applies instead of the software pipeline.
#include "driver/core/CfgStore.h"
#include "driver/core/Log.h"
#include "driver/core/ModelInfo.h"
#include "driver/core/Options.h"
#include "driver/device/Cam.h"
#include "driver/device/CapabilityBits.h"
#include "driver/device/PlBase.h"

namespace {

// Connects the pipeline to the parameter layer through callbacks that MakeHooks builds and PLNew
// hands to the new pipeline. Results flow to the exposure, colour and calibration parts, some
// followed by an event to the client, while matrix, white balance and tone data flow on to the
// device. That second path is gated by IspInUse, by an option per function and by ispReady.
constexpr uint32_t kEventTempTint = 2;
constexpr uint32_t kEventWbGain = 6;

}  // namespace

// ispEnable decides first: 1 means yes and -1 means no. With another value the image processor is
// used unless raw is set without rawMinus.
bool PlBase::IspInUse() const {
    if (!store) return false;
    if (store->ispEnable == 1) return true;
    return store->ispEnable != -1 && (!store->raw || store->rawMinus);
}

void PlBase::DeliverEvent(uint32_t code) {
    if (eventHook) eventHook(code, 0, 0);
}

// Returns S_OK when the device cannot take a table, so callers see no error for a step that does
// not apply. The pointer type is nominal: WriteIspTables passes bytes at 8 bits or fewer, and the
// depth travels along.
HRESULT PlBase::SendIspGamma(const void* table) {
    if (!ispReady || !device || (device->GetCaps() & kCapsNoIspGamma)) return S_OK;
    const uint32_t bits = model->ispBitDepth ? model->ispBitDepth : model->maxBitDepth;
    return device->bIspSetGamma(static_cast<const uint16_t*>(table), bits);
}

HRESULT PlBase::SendIspBlackBalance(const int16_t levels[3]) {
    if (!IspInUse() || !ispReady || !device) return S_OK;
    // The sign is lost in the cast but the bit pattern is kept: -1 goes out as 65535.
    return device->bIspSetBB(static_cast<uint16_t>(levels[0]), static_cast<uint16_t>(levels[1]),
                             static_cast<uint16_t>(levels[2]));
}

// The callbacks capture this, so the object must outlive a pipeline that holds them.
HookSlots PlBase::MakeHooks() {
    HookSlots h;
    h.event = [this](uint32_t code) {
        if (LogOn(LOGMASK_DEBUG)) LogPrintf("%s: 0x%x", "EventProc", code);
        DeliverEvent(code);
        return S_OK;
    };
    h.expoBoth = [this](uint32_t time, uint32_t realTime, uint16_t gain) {
        return exposure.TakeAutoStep(time, realTime, gain);
    };
    h.tempTint = [this](uint32_t temperature, uint32_t tint) {
        // The colour part gets the values before the event goes out, so a client reacting to the
        // event does not run ahead of them.
        colour.ReportTempTint(static_cast<int32_t>(temperature), static_cast<int32_t>(tint));
        DeliverEvent(kEventTempTint);
        return S_OK;
    };
    h.wbResult = [this](const int32_t* gains) {
        colour.ReportGains(gains);
        DeliverEvent(kEventWbGain);
        return S_OK;
    };
    h.bbResult = [this](const int16_t* measured) {
        colour.ReportBlackBalance(measured);
        return S_OK;
    };
    h.ffcDone = [this] {
        calibration.Done(CalibrationControl::kFlat);
        return S_OK;
    };
    h.dfcDone = [this] {
        calibration.Done(CalibrationControl::kDark);
        return S_OK;
    };
    h.fpncDone = [this] {
        calibration.Done(CalibrationControl::kPattern);
        return S_OK;
    };
    h.ispMatrix = [this](const double* m) {
        if (!IspInUse() || !optIspMatrix || !ispReady || !device) return S_OK;
        return device->bIspSetMatrix(m);
    };
    h.ispWb = [this](const int32_t* g) {
        if (!IspInUse() || !optIspWB || !ispReady || !device) return S_OK;
        return device->bIspSetWB(g[0], g[1], g[2]);
    };
    h.ispTone = [this](const void* table) {
        if (!IspInUse() || !optIspGamma) return S_OK;
        // Readiness and the device's presence are checked inside SendIspGamma.
        return SendIspGamma(table);
    };
    // Every device class of this library can set any exposure time it is given.
    h.expoTime = [](uint32_t time) { return time; };
    return h;
}
