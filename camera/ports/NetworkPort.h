// NetworkPort.h - the port of network cameras: the camera pane's needs met through the network-camera
// library's parameters.
#pragma once

#include <cstdint>

#include "camera/ports/CameraPorts.h"
#include "camera/ports/FlipPort.h"

class NetworkPort : public CameraPort, public FlipPort {
  public:
    explicit NetworkPort(const CameraGroupContext& context) : context_(context) {}

    bool HasMirror(bool horizontal) const override;
    std::optional<bool> Mirror(bool horizontal) const override;
    bool SetMirror(bool horizontal, bool on) override;

  private:
    // Whether the camera's record offers the parameter.
    bool Supported(uint32_t para) const;
    bool Get(uint32_t para, int32_t* value) const;
    bool Put(uint32_t para, int32_t value) const;

    const CameraGroupContext& context_;
};
