// EnginePort.h - the port of the capture engine's fbs, his and sam devices: the camera pane's needs met
// through each family's properties.
#pragma once

#include "camera/ports/CameraPorts.h"
#include "camera/ports/FlipPort.h"
#include "camera/ports/LightPort.h"
#include "platform/framehub/FramehubEngine.h"

class EnginePort : public CameraPort, public FlipPort, public LightPort {
  public:
    explicit EnginePort(const CameraGroupContext& context) : context_(context) {}

    bool HasMirror(bool) const override { return true; }
    std::optional<bool> Mirror(bool horizontal) const override;
    bool SetMirror(bool horizontal, bool on) override;
    std::optional<bool> ReportedMirror(bool horizontal) const override;
    bool MirrorsFollowRestart() const override { return true; }

    // The sam and his devices' lamps; the fbs devices have none.
    std::optional<Range> LightRange() const override;
    std::optional<int32_t> Light() const override;
    void SetLight(int32_t level) override;
    Follow LightFollow() const override { return Follow::kPoll; }

  private:
    FramehubHandle Handle() const;
    uint32_t Family() const;

    const CameraGroupContext& context_;
};
