// CameraPorts.h - the port of each camera kind through which the pane's groups reach the attached camera.
#pragma once

// A group names what it needs of a camera as an interface of its own (FlipPort ...); each camera kind's
// port implements the needs that kind of camera meets. The one choice by kind is made here, so a group
// asks for its need and works with whatever port answers it, or with none.

#include <memory>

struct CameraGroupContext;

// The port of one camera kind: the driver, the capture engine's device families, UVC devices, network
// cameras.
class CameraPort {
  public:
    virtual ~CameraPort() = default;
};

class CameraPorts {
  public:
    explicit CameraPorts(const CameraGroupContext& context);
    ~CameraPorts();
    CameraPorts(const CameraPorts&) = delete;
    CameraPorts& operator=(const CameraPorts&) = delete;

    // The port of the attached camera's kind; null while no camera is attached.
    CameraPort* Current() const;

  private:
    const CameraGroupContext& context_;
    std::unique_ptr<CameraPort> driver_, engine_, uvc_, network_;
};
