// VideoProcAmp.h - the video amplifier interface the engine hands out for a device's gain and white balance.
#pragma once

// The video processing amplifier of an engine device, asked for by its interface id through
// framehub_get_interface. Flags: 1 automatic, 2 manual. Results are HRESULTs.

#include <cstdint>

// The interface id text framehub_get_interface takes for it.
inline constexpr char kIidVideoProcAmp[] = "{4050560E-42A7-413A-85C2-09269A2D0F44}";

// The picture controls, by their amplifier property numbers.
enum VideoProcAmpProperty : int32_t {
    kAmpBrightness = 0,
    kAmpContrast = 1,
    kAmpHue = 2,
    kAmpSaturation = 3,
    kAmpSharpness = 4,
    kAmpGamma = 5,
    // The mains frequency of the light the camera avoids flicker for: 0 none, 1 50 Hz, 2 60 Hz.
    kAmpPowerLineFrequency = 13,
};

class IVideoProcAmp {
  public:
    virtual int32_t getRange_Gain(int32_t* minimum, int32_t* maximum, int32_t* step, int32_t* defaultValue,
                                  int32_t* flags) = 0;
    virtual int32_t get_Gain(int32_t* value, int32_t* flags) = 0;
    virtual int32_t put_Gain(int32_t value, int32_t flags) = 0;
    virtual int32_t getRange_WhiteBalance(int32_t* minimum, int32_t* maximum, int32_t* step,
                                          int32_t* defaultValue, int32_t* flags) = 0;
    virtual int32_t get_WhiteBalance(int32_t* value, int32_t* flags) = 0;
    virtual int32_t put_WhiteBalance(int32_t value, int32_t flags) = 0;
    // Hue, saturation, sharpness, brightness, contrast, gamma and power-line frequency by property number;
    // E_NOTIMPL for one the device lacks.
    virtual int32_t getRange_Property(int32_t property, int32_t* minimum, int32_t* maximum, int32_t* step,
                                      int32_t* defaultValue, int32_t* flags) = 0;
    virtual int32_t get_Property(int32_t property, int32_t* value, int32_t* flags) = 0;
    virtual int32_t put_Property(int32_t property, int32_t value, int32_t flags) = 0;

  protected:
    ~IVideoProcAmp() = default;
};
