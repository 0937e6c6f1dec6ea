// FrameJob.h - one frame on its way through a frame path, and the path shape its stages pick by.
#pragma once

#include <cstdint>

#include "driver/pipeline/Pipeline.h"

// Which frame path runs a stage: the stages that exist in several variants pick theirs from it.
enum class FrameShape : uint8_t { Bayer, Mono, Rgb };

// One frame on its way through a frame path: what the caller handed in and the geometry derived from it.
template <typename T>
struct FrameJob {
    Pipeline<T>& p;
    FrameShape shape;
    T* raw;              // raw samples, rows of exactly `width` (the RGB path: null)
    uint8_t* out;        // the caller's picture, or null for the raw stages alone
    uint16_t* out16;     // 16-bit pipelines: the caller's 16-bit picture, or null
    T* picture;          // where the stages build the picture
    const int32_t* roi;  // left, top, right, bottom in sensor pixels, or null
    uint32_t bin;        // software binning factor, 1 for none
    bool still;
    uint32_t frameFlags;  // flag word of the frame's information record
    int width;
    int height;
    uint8_t bayerCode;  // shifted to the region's origin
};

// Frame-information flag of a frame the dark-field capture may use.
inline constexpr uint32_t kFrameDarkUsable = 0x200;
