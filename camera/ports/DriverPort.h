// DriverPort.h - the port of cameras the driver runs: the camera pane's needs met through the driver's
// camera interface.
#pragma once

#include "camera/ports/CameraPorts.h"
#include "camera/ports/FlipPort.h"
#include "camera/ports/RotatePort.h"
#include "driver/include/zenvoycam.h"

class DriverPort : public CameraPort, public FlipPort, public RotatePort {
  public:
    explicit DriverPort(const CameraGroupContext& context) : context_(context) {}

    bool HasMirror(bool) const override { return true; }
    std::optional<bool> Mirror(bool horizontal) const override;
    bool SetMirror(bool horizontal, bool on) override;

    int32_t Rotation() const override;

  private:
    ICam* Camera() const;

    const CameraGroupContext& context_;
};
