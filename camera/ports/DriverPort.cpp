// DriverPort.cpp - the camera pane's needs met through the driver's camera interface.
#include "camera/ports/DriverPort.h"

#include "camera/CameraGroup.h"

ICam* DriverPort::Camera() const {
    return static_cast<ICam*>(context_.state.camera);
}

std::optional<bool> DriverPort::Mirror(bool horizontal) const {
    int32_t value = 0;
    if ((horizontal ? Camera()->get_HFlip(&value) : Camera()->get_VFlip(&value)) < 0) return std::nullopt;
    return value != 0;
}

bool DriverPort::SetMirror(bool horizontal, bool on) {
    const int32_t value = on ? 1 : 0;
    horizontal ? Camera()->put_HFlip(value) : Camera()->put_VFlip(value);
    return true;
}

int32_t DriverPort::Rotation() const {
    int32_t degrees = 0;
    if (Camera()->get_Option(ZENVOYCAM_OPTION_ROTATE, &degrees) < 0) degrees = 0;
    return degrees;
}
