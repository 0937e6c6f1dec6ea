// UvcPort.cpp - the camera pane's needs met through the capture engine's own controls of a UVC device.
#include "camera/ports/UvcPort.h"

#include "camera/CameraGroup.h"

namespace {

// The engine's flip bits.
constexpr uint32_t kEngineFlipHorizontal = 0x1;
constexpr uint32_t kEngineFlipVertical = 0x2;

uint32_t FlipBit(bool horizontal) {
    return horizontal ? kEngineFlipHorizontal : kEngineFlipVertical;
}

}  // namespace

FramehubHandle UvcPort::Handle() const {
    return static_cast<FramehubHandle>(context_.state.captureHandle);
}

std::optional<bool> UvcPort::Mirror(bool horizontal) const {
    if (!Handle()) return std::nullopt;
    return (framehub_get_flip(Handle()) & FlipBit(horizontal)) != 0;
}

bool UvcPort::SetMirror(bool horizontal, bool on) {
    if (!Handle()) return false;
    framehub_put_flip(Handle(), on ? FlipBit(horizontal) : 0, FlipBit(horizontal));
    return true;
}
