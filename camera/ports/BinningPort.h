// BinningPort.h - what the binning groups need of a camera: the binning it does itself on each frame and
// the binnings its sensor offers.
#pragma once

#include <cstdint>

class BinningPort {
  public:
    virtual ~BinningPort() = default;
    // The camera's answers (negative on failure). The digital binning is one word of factor and method.
    virtual int32_t GetDigitalBinning(int32_t* value) const = 0;
    // The sensor's binnings: how many, each as text ("2x2"), the methods by name, and the current one.
    virtual int32_t BinningCount() const = 0;
    virtual int32_t GetBinningValue(uint32_t index, const char** value) const = 0;
    virtual int32_t GetBinningMethod(uint32_t index, const char** name) const = 0;
    virtual int32_t GetBinning(const char** value, const char** method) const = 0;
    virtual int32_t SetBinning(const char* value, const char* method) = 0;
};
