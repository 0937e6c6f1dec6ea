// GeometryControl.cpp - the geometry part's flip and rotation, kept in the pipeline's settings.
#include "driver/device/geometry/GeometryControl.h"

#include <mutex>

#include "driver/pipeline/PipelineSettings.h"

namespace {

// Holds the flip as bits of the mirror byte and the rotation as flags in the settings' flags word,
// translating the flags to and from degrees. Access goes through WithPipeline, which runs a lambda
// on the pipeline's record. The flip methods and QuarterTurned test for a pipeline first;
// SetRotation and Rotation leave that to the caller.
constexpr uint32_t kQuarterTurns = PipelineFlag::kRotate90 | PipelineFlag::kRotate270;
constexpr uint32_t kAllTurns = kQuarterTurns | PipelineFlag::kRotate180;

uint32_t RotationFlag(int32_t degrees) {
    switch (degrees) {
        case 90:
            return PipelineFlag::kRotate90;
        case 180:
            return PipelineFlag::kRotate180;
        case 270:
            return PipelineFlag::kRotate270;
        // Zero degrees has no flag of its own: it is the absence of all three.
        default:
            return 0;
    }
}

int32_t RotationDegrees(uint32_t flags) {
    if (flags & PipelineFlag::kRotate90) return 90;
    if (flags & PipelineFlag::kRotate180) return 180;
    if (flags & PipelineFlag::kRotate270) return 270;
    return 0;
}

}  // namespace

HRESULT GeometryControl::SetFlip(Flip which, bool on) {
    if (!HasPipeline(host_)) return E_UNEXPECTED;
    const uint8_t bit = which;
    return WithPipeline(host_, [bit, on](auto& p) {
        const uint8_t before = p.settings.mirror;
        p.settings.mirror = on ? (before | bit) : (before & ~bit);
        // With mirror at 1, switching bit 1 on again leaves 1 and gives S_FALSE; switching it off
        // gives 0 and S_OK.
        return p.settings.mirror == before ? S_FALSE : S_OK;
    });
}

HRESULT GeometryControl::GetFlip(Flip which, int32_t* on) {
    if (on == nullptr) return E_POINTER;
    if (!HasPipeline(host_)) return E_UNEXPECTED;
    const uint8_t bit = which;
    *on = WithPipeline(host_, [bit](auto& p) { return (p.settings.mirror & bit) ? 1 : 0; });
    return S_OK;
}

void GeometryControl::SetRotation(int32_t degrees) {
    const uint32_t flag = RotationFlag(degrees);
    WithPipeline(host_, [flag](auto& p) {
        std::lock_guard lock(p.settingsLock);
        // The old turn is cleared first, since RotationDegrees reports the first flag it finds:
        // going from 90 to 180 would otherwise still read as 90. Unrelated flags survive.
        p.settings.flags = (p.settings.flags & ~kAllTurns) | flag;
    });
}

int32_t GeometryControl::Rotation() {
    return WithPipeline(host_, [](auto& p) { return RotationDegrees(p.settings.flags); });
}

bool GeometryControl::QuarterTurned() {
    if (!HasPipeline(host_)) return false;
    return WithPipeline(host_, [](auto& p) { return (p.settings.flags & kQuarterTurns) != 0; });
}
