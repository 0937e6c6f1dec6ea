// AntiFlickerPort.h - what the driver cameras' anti-flicker group needs of a camera: the mains frequency
// its exposure follows.
#pragma once

#include <cstdint>
#include <optional>

class AntiFlickerPort {
  public:
    virtual ~AntiFlickerPort() = default;
    // The frequency the camera's exposure follows (its anti-flicker setting); nothing when not read.
    virtual std::optional<int32_t> AntiFlicker() const = 0;
    virtual void SetAntiFlicker(int32_t hz) = 0;
};
