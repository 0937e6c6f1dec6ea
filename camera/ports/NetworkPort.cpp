// NetworkPort.cpp - the camera pane's needs met through the network-camera library's parameters.
#include "camera/ports/NetworkPort.h"

#include "camera/CameraGroup.h"
#include "platform/orielnam/OrielnamParams.h"

namespace {

uint32_t MirrorPara(bool horizontal) {
    return horizontal ? kNetParaHorizontalFlip : kNetParaVerticalFlip;
}

}  // namespace

bool NetworkPort::Supported(uint32_t para) const {
    const NetCameraParam* record = NetCameraParamFor(context_.state.netInfo, int(para));
    return record && record->unsupported == 0;
}

bool NetworkPort::Get(uint32_t para, int32_t* value) const {
    return context_.net.get && context_.net.get(context_.state.camera, para, value) >= 0;
}

bool NetworkPort::Put(uint32_t para, int32_t value) const {
    return context_.net.put && context_.net.put(context_.state.camera, para, value) >= 0;
}

bool NetworkPort::HasMirror(bool horizontal) const {
    return Supported(MirrorPara(horizontal));
}

std::optional<bool> NetworkPort::Mirror(bool horizontal) const {
    int32_t value = 0;
    if (!HasMirror(horizontal) || !Get(MirrorPara(horizontal), &value)) return std::nullopt;
    return value != 0;
}

bool NetworkPort::SetMirror(bool horizontal, bool on) {
    // Cameras without the parameters mirror through calls the network library does not offer here.
    if (!HasMirror(horizontal)) return false;
    Put(MirrorPara(horizontal), on ? 1 : 0);
    return true;
}

std::optional<LightPort::Range> NetworkPort::LightRange() const {
    const NetCameraParam* record = NetCameraParamFor(context_.state.netInfo, int(kNetParaLight));
    if (!record) return std::nullopt;
    return Range{record->minimum, record->maximum};
}

std::optional<int32_t> NetworkPort::Light() const {
    int32_t level = 0;
    if (!Get(kNetParaLight, &level)) return std::nullopt;
    return level;
}

void NetworkPort::SetLight(int32_t level) {
    Put(kNetParaLight, level);
}

std::optional<int32_t> NetworkPort::LightAfterDrag() const {
    if (!Supported(kNetParaLight)) return std::nullopt;
    return Light();
}

std::optional<int32_t> NetworkPort::Sampling() const {
    int32_t skip = 0;
    if (!Supported(kNetParaSampling) || !Get(kNetParaSampling, &skip)) return std::nullopt;
    return skip;
}

void NetworkPort::SetSampling(int32_t skip) {
    if (Supported(kNetParaSampling)) Put(kNetParaSampling, skip);
}
