// FocusMotorPort.h - what the focus-motor group needs of a camera: its focus motor's travel and position.
#pragma once

#include <cstdint>

class FocusMotorPort {
  public:
    struct Travel {
        int32_t smallest, largest;
    };
    virtual ~FocusMotorPort() = default;
    virtual Travel FocusTravel() const = 0;
    // The motor's position; -1 when it could not be read.
    virtual int32_t FocusPosition() const = 0;
    virtual void SetFocusPosition(int32_t position) = 0;
};
