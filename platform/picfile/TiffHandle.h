// TiffHandle.h - an owned libtiff handle and the photometric codes of raw sensor data.
#pragma once

#include <tiffio.h>

#include <cstdint>
#include <memory>

struct TiffCloser {
    void operator()(TIFF* t) const { TIFFClose(t); }
};
using TiffHandle = std::unique_ptr<TIFF, TiffCloser>;

constexpr uint16_t kPhotometricCfa = 32803;
constexpr uint16_t kPhotometricLinearRaw = 34892;
