// OptionPort.h - what the sensor and readout groups need of a camera: its numbered options and its
// named features.
#pragma once

#include <cstdint>

class OptionPort {
  public:
    virtual ~OptionPort() = default;
    // The camera's answers (negative on failure, E_NOTIMPL for an option it does not have); a null value
    // asks only whether the option is there.
    virtual int32_t GetOption(uint32_t option, int32_t* value) const = 0;
    virtual int32_t PutOption(uint32_t option, int32_t value) = 0;
    virtual int32_t QueryFeature(const char* name, int32_t* value) const = 0;
};
