// SamplePort.h - what the sample group needs of a camera: whether its sensor bins or skips.
#pragma once

#include <cstdint>
#include <optional>

class SamplePort {
  public:
    virtual ~SamplePort() = default;
    // 0 bins, anything else skips; nothing when the camera did not tell or has no such setting.
    virtual std::optional<int32_t> Sampling() const = 0;
    virtual void SetSampling(int32_t skip) = 0;
    // Whether the camera's frame-rate range follows its sampling.
    virtual bool SamplingMovesFrameRate() const { return false; }
};
