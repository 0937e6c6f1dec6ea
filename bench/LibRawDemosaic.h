// LibRawDemosaic.h - LibRaw's VNG, PPG and AHD interpolations of a mosaic in memory, as anchors for our
// demosaic methods: the picture, and the time of the interpolation step alone.
#pragma once

#include <cstdint>
#include <vector>

// LibRaw's interpolations by its quality number.
enum class LibRawMethod { kVng = 1, kPpg = 2, kAhd = 3 };

struct LibRawResult {
    bool ok = false;
    // Red, green, blue of each pixel, rows of exactly 3 x width samples, in the scale of the mosaic.
    std::vector<uint16_t> rgb;
    // Wall time of the interpolation step within LibRaw's processing, in seconds.
    double interpolationSeconds = 0;
    // Processor time of the whole process over that step (every thread counted), in seconds.
    double interpolationProcessorSeconds = 0;
};

// Demosaics a red-green / green-blue mosaic of `width` x `height` samples, each of `bits` significant bits,
// with no white balance, colour matrix or gamma, so that the picture is comparable with ours; on one thread.
LibRawResult LibRawDemosaic(const uint16_t* raw, int width, int height, int bits, LibRawMethod method);
