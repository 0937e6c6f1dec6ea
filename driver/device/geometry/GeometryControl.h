// GeometryControl.h - the camera's geometry part in the picture: the horizontal and vertical flip and the
// rotation by quarter turns.
#pragma once

#include <cstdint>

#include "driver/core/HResult.h"
#include "driver/device/PartHost.h"
#include "driver/pipeline/Orientation.h"

// Owned by the parameter layer and the one writer of the flip and rotation settings. They live in the
// pipeline's settings, the record the pipeline works on per frame and keeps in the settings store and in the
// presets; this part sets and reads them there. The setters and getters return E_UNEXPECTED without a
// pipeline.
class GeometryControl {
  public:
    explicit GeometryControl(PartHost& host) : host_(host) {}
    GeometryControl(const GeometryControl&) = delete;
    GeometryControl& operator=(const GeometryControl&) = delete;

    enum Flip : uint8_t { kHorizontal = zv::kFlipHorizontal, kVertical = zv::kFlipVertical };
    // S_FALSE when the flip was already so.
    HRESULT SetFlip(Flip which, bool on);
    HRESULT GetFlip(Flip which, int32_t* on);

    // Rotation clockwise by 0, 90, 180 or 270 degrees (checked by the caller); the pipeline must exist.
    void SetRotation(int32_t degrees);
    int32_t Rotation();
    // True while the picture is turned by 90 or 270 degrees, so that its width and height swap; false
    // without a pipeline.
    bool QuarterTurned();

  private:
    PartHost& host_;
};
