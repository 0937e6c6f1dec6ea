// CameraPorts.cpp - which camera kind's port serves the attached camera.
#include "camera/ports/CameraPorts.h"

#include "camera/CameraGroup.h"
#include "camera/ports/DriverPort.h"
#include "camera/ports/EnginePort.h"
#include "camera/ports/NetworkPort.h"
#include "camera/ports/UvcPort.h"
#include "capture/CaptureFamilyFlags.h"

CameraPorts::CameraPorts(const CameraGroupContext& context)
    : context_(context),
      driver_(std::make_unique<DriverPort>(context)),
      engine_(std::make_unique<EnginePort>(context)),
      uvc_(std::make_unique<UvcPort>(context)),
      network_(std::make_unique<NetworkPort>(context)) {}

CameraPorts::~CameraPorts() = default;

CameraPort* CameraPorts::Current() const {
    const CameraState& state = context_.state;
    switch (state.kind) {
        case CameraDriver:
            return state.camera ? driver_.get() : nullptr;
        case CameraNetwork:
            return state.camera ? network_.get() : nullptr;
        // The engine's ports are there while the device is the pane's kind, its handle or not: each call
        // without a handle reads and writes nothing.
        case CameraEngine:
            return (state.family & kFamilyEngineDevices) ? engine_.get() : uvc_.get();
        default:
            return nullptr;
    }
}
