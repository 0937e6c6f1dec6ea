// EnginePort.cpp - the camera pane's needs met through the properties of the capture engine's device
// families.
#include "camera/ports/EnginePort.h"

#include "camera/CameraGroup.h"
#include "capture/CaptureFamilyFlags.h"

namespace {

// Each engine family keeps its mirrors in properties of its own.
struct EngineMirrorRoad {
    uint32_t family;
    int32_t (*get)(FramehubHandle, int32_t, int32_t*);
    int32_t (*put)(FramehubHandle, int32_t, int32_t);
    int32_t horizontal, vertical;
};
constexpr EngineMirrorRoad kEngineMirrorRoads[] = {
    {kFamilyFbs, framehub_get_fbs, framehub_put_fbs, kFbsMirrorLeftRight, kFbsMirrorTopBottom},
    {kFamilyHis, framehub_get_his, framehub_put_his, kHisMirrorLeftRight, kHisMirrorTopBottom},
    {kFamilySam, framehub_get_sam, framehub_put_sam, kSamMirrorLeftRight, kSamMirrorTopBottom},
};

const EngineMirrorRoad* MirrorRoadOf(uint32_t family) {
    for (const EngineMirrorRoad& road : kEngineMirrorRoads)
        if (family & road.family) return &road;
    return nullptr;
}

// The lamp of the sam devices, else of the his devices; null for a device without one.
struct EngineLightRoad {
    uint32_t family;
    int32_t (*range)(FramehubHandle, int32_t, int32_t*, int32_t*, int32_t*);
    int32_t (*get)(FramehubHandle, int32_t, int32_t*);
    int32_t (*put)(FramehubHandle, int32_t, int32_t);
    int32_t property;
    // A his device without a lamp gives an empty range.
    bool needsSpan;
};
constexpr EngineLightRoad kEngineLightRoads[] = {
    {kFamilySam, framehub_range_sam, framehub_get_sam, framehub_put_sam, kSamLightSource, false},
    {kFamilyHis, framehub_range_his, framehub_get_his, framehub_put_his, kHisLightSource, true},
};

const EngineLightRoad* LightRoadOf(uint32_t family) {
    for (const EngineLightRoad& road : kEngineLightRoads)
        if (family & road.family) return &road;
    return nullptr;
}

}  // namespace

FramehubHandle EnginePort::Handle() const {
    return static_cast<FramehubHandle>(context_.state.captureHandle);
}

uint32_t EnginePort::Family() const {
    return context_.state.family;
}

std::optional<bool> EnginePort::Mirror(bool horizontal) const {
    const EngineMirrorRoad* road = MirrorRoadOf(Family());
    if (!Handle() || !road) return std::nullopt;
    // A failed read leaves the value at 0: the mirror counts as off.
    int32_t value = 0;
    road->get(Handle(), horizontal ? road->horizontal : road->vertical, &value);
    return value != 0;
}

bool EnginePort::SetMirror(bool horizontal, bool on) {
    const EngineMirrorRoad* road = MirrorRoadOf(Family());
    if (!Handle() || !road) return false;
    road->put(Handle(), horizontal ? road->horizontal : road->vertical, on ? 1 : 0);
    return true;
}

std::optional<bool> EnginePort::ReportedMirror(bool horizontal) const {
    // Only sam devices report their mirrors' changes.
    if (!Handle() || !(Family() & kFamilySam)) return std::nullopt;
    int32_t value = 0;
    if (framehub_get_sam(Handle(), horizontal ? kSamMirrorLeftRight : kSamMirrorTopBottom, &value) < 0)
        return std::nullopt;
    return value != 0;
}

std::optional<LightPort::Range> EnginePort::LightRange() const {
    const EngineLightRoad* road = LightRoadOf(Family());
    int32_t minimum = 0, maximum = 0, standard = 0;
    if (!Handle() || !road || road->range(Handle(), road->property, &minimum, &maximum, &standard) < 0 ||
        (road->needsSpan && minimum >= maximum))
        return std::nullopt;
    return Range{minimum, maximum};
}

std::optional<int32_t> EnginePort::Light() const {
    const EngineLightRoad* road = LightRoadOf(Family());
    int32_t level = 0;
    if (!Handle() || !road || road->get(Handle(), road->property, &level) < 0) return std::nullopt;
    return level;
}

void EnginePort::SetLight(int32_t level) {
    if (const EngineLightRoad* road = LightRoadOf(Family()); Handle() && road)
        road->put(Handle(), road->property, level);
}
