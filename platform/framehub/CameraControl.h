// CameraControl.h - the camera-control interfaces the engine hands out for a UVC device's exposure.
#pragma once

// What framehub_get_interface gives for a plain UVC device besides its video amplifier: the exposure
// control (value in log2 seconds) and the general camera control, which numbers its properties (4
// exposure, 19 low-light compensation). Flags: 1 automatic, 2 manual. Results are HRESULTs.

#include <cstdint>

// The interface id texts framehub_get_interface takes for them.
inline constexpr char kIidCameraControl[] = "{2BA1785D-4D1B-44EF-85E8-C7F1D3F20184}";
inline constexpr char kIidAMCameraControl[] = "{C6E13370-30AC-11D0-A18C-00A0C9118956}";

// The property numbers of the general camera control.
enum CameraControlProperty : int32_t { kCameraControlExposure = 4, kCameraControlLowLight = 19 };

class ICameraControl {
  public:
    virtual int32_t getRange_Exposure(int32_t* minimum, int32_t* maximum, int32_t* step,
                                      int32_t* defaultValue, int32_t* flags) = 0;
    virtual int32_t get_Exposure(int32_t* value, int32_t* flags) = 0;
    virtual int32_t put_Exposure(int32_t value, int32_t flags) = 0;

  protected:
    ~ICameraControl() = default;
};

class IAMCameraControl {
  public:
    virtual int32_t GetRange(int32_t property, int32_t* minimum, int32_t* maximum, int32_t* step,
                             int32_t* defaultValue, int32_t* flags) = 0;
    virtual int32_t Set(int32_t property, int32_t value, int32_t flags) = 0;
    virtual int32_t Get(int32_t property, int32_t* value, int32_t* flags) = 0;

  protected:
    ~IAMCameraControl() = default;
};
