// CoolerPort.h - what the cooling group needs of a camera: its cooler, the cooler's target and its fan.
#pragma once

#include <cstdint>

class CoolerPort {
  public:
    virtual ~CoolerPort() = default;
    // The camera's answers (negative on failure). The target is in tenths of a degree Celsius.
    virtual int32_t GetCooler(int32_t* on) const = 0;
    virtual int32_t SetCooler(int32_t on) = 0;
    virtual int32_t GetCoolerTarget(int32_t* tenths) const = 0;
    virtual int32_t SetCoolerTarget(int32_t tenths) = 0;
    virtual int32_t GetFan(int32_t* speed) const = 0;
    virtual int32_t SetFan(int32_t speed) = 0;
    virtual int32_t FanMaxSpeed() const = 0;
};
