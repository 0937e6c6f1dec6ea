// UvcPort.h - the port of UVC devices the capture engine opens: the camera pane's needs met through the
// engine's own controls.
#pragma once

#include "camera/ports/CameraPorts.h"
#include "camera/ports/FlipPort.h"
#include "platform/framehub/FramehubEngine.h"

class UvcPort : public CameraPort, public FlipPort {
  public:
    explicit UvcPort(const CameraGroupContext& context) : context_(context) {}

    bool HasMirror(bool) const override { return true; }
    std::optional<bool> Mirror(bool horizontal) const override;
    bool SetMirror(bool horizontal, bool on) override;
    bool MirrorsFollowRestart() const override { return true; }

  private:
    FramehubHandle Handle() const;

    const CameraGroupContext& context_;
};
