// CameraAttach.h - capability discovery when a camera is attached to the camera pane.
#pragma once

// Capability discovery when a camera is attached to the pane: the switches, the pixel-format class
// and the device type, probed by camera kind.

#include <cstdint>
#include <string>

#include "camera/CameraState.h"

// What discovery asks of a driver camera.
class DriverCameraProbe {
  public:
    virtual ~DriverCameraProbe() = default;
    virtual uint64_t ModelFlags() = 0;
    virtual int32_t QueryFeature(const char* name) = 0;
    virtual int32_t DevicePixelFormat(int32_t index, int32_t* format) = 0;
    // value may be null: the probe without value.
    virtual int32_t GetOption(uint32_t option, int32_t* value) = 0;
    virtual int32_t BinningNumber() = 0;
    virtual void DisableVignetting() = 0;
    // A device listed by the driver library has the filter-wheel flag (bit 44).
    virtual bool AnyFilterWheelListed() = 0;
};

// The driver camera object reached through its slots.
class IcamProbe : public DriverCameraProbe {
  public:
    IcamProbe(ICam* camera, const ZenvoycamModelV2* model) : camera_(camera), model_(model) {}
    uint64_t ModelFlags() override;
    int32_t QueryFeature(const char* name) override;
    int32_t DevicePixelFormat(int32_t index, int32_t* format) override;
    int32_t GetOption(uint32_t option, int32_t* value) override;
    int32_t BinningNumber() override;
    void DisableVignetting() override;
    bool AnyFilterWheelListed() override;

  private:
    ICam* camera_;
    const ZenvoycamModelV2* model_;
};

// Pixel-format class of a driver camera (0 to 3).
int DriverFormatType(DriverCameraProbe& probe, uint64_t flags);
// Switches and device type of a driver camera; `stillCount` the model's number of still resolutions.
void ProbeDriverCamera(DriverCameraProbe& probe, uint32_t stillCount, CameraPaneCaps& caps);
// Switches and device type of a network camera from its device record.
void ProbeNetworkCamera(const NetCameraInfo& info, CameraPaneCaps& caps);
// Family bits of a his device of that version (engine property 20) without a focus range.
uint32_t HisFamilyFlags(int version);
// Device type of a capture-engine device by its family bits; `uvcWhiteBalance` whether a plain UVC
// device offers an automatic or manual white balance.
void ProbeEngineDevice(uint32_t family, bool uvcWhiteBalance, CameraPaneCaps& caps);
