// The parameter layer's tone-curve tables and self-trigger record, handed to the pipeline or the device.
#include <cstring>

#include "driver/core/Log.h"
#include "driver/core/ModelInfo.h"
#include "driver/device/Cam.h"
#include "driver/device/PlBase.h"
#include "driver/pipeline/tone/CurveTables.h"

namespace {

// The self-trigger record as the caller lays it out.
struct SelfTriggerRecord {
    // Passes tone-curve tables to the pipeline and a checked self-trigger record to the device,
    // remembering both in the parameter layer. The field order and widths here are the caller's
    // memory layout and must not change.
    uint32_t x, y, width, height;
    uint32_t threshold[2];
    uint32_t expoTime;
    uint16_t expoGain;
    uint16_t count[2];
};

}  // namespace

void PlBase::SetCurveTables(const uint8_t* table8, const uint16_t* table16) {
    // Keeps the pointers, not copies, so the caller's tables must outlive their use here. Without
    // a pipeline they are only remembered.
    curve8 = table8;
    curve16 = table16;
    if (HasPipeline()) WithPipeline([&](auto& p) { PL_SetCurveTables(p, curve8, curve16); });
}

HRESULT PlBase::SetSelfTrigger(const void* setting) {
    SelfTriggerRecord r;
    // Copies the whole struct with its tail padding, so the caller must supply sizeof r readable
    // bytes.
    std::memcpy(&r, setting, sizeof r);
    if (LogOn(LOGMASK_DEBUG)) {
        LogPrintf("%s: sensing = [%u, %u, %u, %u]", "SetSelfTrigger", r.x, r.y, r.width, r.height);
        LogPrintf("%s: threshold = [%u, %u], count = [%u, %u]", "SetSelfTrigger", r.threshold[0],
                  r.threshold[1], r.count[0], r.count[1]);
        LogPrintf("%s: expoTime = %u, expoGain = %hu", "SetSelfTrigger", r.expoTime, r.expoGain);
    }
    uint32_t width = 0, height = 0;
    BinnedFrameSize(width, height);
    // Widened to 64 bits because x = 0xFFFFFFFF with width 1 would wrap to 0 and pass. The
    // rectangle is measured in the binned frame.
    const bool valid = uint64_t{r.x} + r.width <= width && uint64_t{r.y} + r.height <= height &&
                       r.expoTime >= exposure.Range().min && r.expoTime <= exposure.Range().max &&
                       r.expoGain >= model->gainMin && r.expoGain <= model->gainMax && r.count[0] >= 1 &&
                       r.count[0] <= 1000 && r.count[1] >= 1 && r.count[1] <= 1000;
    if (!valid) {
        if (LogOn(LOGMASK_ERROR)) LogPrintf("%s: invalidarg", "SetSelfTrigger");
        return E_INVALIDARG;
    }
    static_assert(sizeof r <= sizeof selfTrigger);
    // Zero-filled so that bytes beyond the record compare equal on a repeated call.
    uint8_t bytes[sizeof selfTrigger] = {};
    std::memcpy(bytes, &r, sizeof r);
    if (std::memcmp(bytes, selfTrigger, sizeof selfTrigger) == 0) {
        if (LogOn(LOGMASK_DEBUG)) LogPrintf("%s: sfalse", "SetSelfTrigger");
        return S_FALSE;
    }
    std::memcpy(selfTrigger, bytes, sizeof selfTrigger);
    return device ? device->bSetSelfTrigger(1) : S_OK;
}
