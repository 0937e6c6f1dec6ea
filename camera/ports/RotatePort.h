// RotatePort.h - what the rotate group needs of a camera: the quarter turns it rotates its picture by.
#pragma once

#include <cstdint>

class RotatePort {
  public:
    virtual ~RotatePort() = default;
    // The camera's rotation in degrees (0 when it could not be read).
    virtual int32_t Rotation() const = 0;
};
