// NetworkPort.h - the port of network cameras: the camera pane's needs met through the network-camera
// library's parameters.
#pragma once

#include <cstdint>

#include "camera/ports/CameraPorts.h"
#include "camera/ports/FlipPort.h"
#include "camera/ports/LightPort.h"
#include "camera/ports/SamplePort.h"

class NetworkPort : public CameraPort, public FlipPort, public LightPort, public SamplePort {
  public:
    explicit NetworkPort(const CameraGroupContext& context) : context_(context) {}

    bool HasMirror(bool horizontal) const override;
    std::optional<bool> Mirror(bool horizontal) const override;
    bool SetMirror(bool horizontal, bool on) override;

    std::optional<Range> LightRange() const override;
    std::optional<int32_t> Light() const override;
    void SetLight(int32_t level) override;
    Follow LightFollow() const override { return Follow::kNotices; }
    std::optional<int32_t> LightAfterDrag() const override;

    std::optional<int32_t> Sampling() const override;
    void SetSampling(int32_t skip) override;

  private:
    // Whether the camera's record offers the parameter.
    bool Supported(uint32_t para) const;
    bool Get(uint32_t para, int32_t* value) const;
    bool Put(uint32_t para, int32_t value) const;

    const CameraGroupContext& context_;
};
