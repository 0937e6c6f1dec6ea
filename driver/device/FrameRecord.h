// FrameRecord.h - a frame on its way from device to pipeline, its information and still outcome.
#pragma once

#include <cstddef>
#include <cstdint>

#include "driver/device/Cam.h"

// Frame-information flags.
namespace FrameFlag {
inline constexpr uint32_t kSequence = 0x1;
inline constexpr uint32_t kTimestamp = 0x2;
inline constexpr uint32_t kGps = 0x40;
inline constexpr uint32_t kFocus = 0x80;
inline constexpr uint32_t kStill = 0x8000;
}  // namespace FrameFlag

// What the device and the transfer tell about one frame; handed to the caller as 112 bytes.
struct FrameInfo {
    uint32_t width;
    uint32_t height;
    uint32_t flags;
    uint32_t sequence;
    uint64_t timestamp;
    uint8_t reserved24[20];
    uint32_t luminance;
    uint64_t focus;
    uint8_t reserved56[16];
    uint64_t utcStart;  // start of exposure, UTC nanoseconds
    uint64_t utcEnd;
    int32_t longitude;  // millionths of a degree
    int32_t latitude;
    int32_t altitude;  // millimetres
    uint16_t satellites;
    uint8_t reserved102[10];
};
static_assert(sizeof(FrameInfo) == 112);
static_assert(offsetof(FrameInfo, luminance) == 44);
static_assert(offsetof(FrameInfo, focus) == 48);
static_assert(offsetof(FrameInfo, utcStart) == 72);
static_assert(offsetof(FrameInfo, satellites) == 100);

// One frame on its way from the device to the pipeline.
struct FrameRecord {
    uint8_t pixelFormat = 0;
    uint8_t roiFlag = 0;     // the readout rectangle is smaller than the frame
    uint8_t regionFlag = 0;  // the region of interest is smaller than the frame
    uint8_t binMode = 0;
    uint8_t binFactor = 1;
    CamRect readout;
    CamRect region;
    uint8_t* data = nullptr;
    uint8_t* buffer = nullptr;
    uint32_t trailerSize = 0;  // bytes the device appends behind the pixels
    FrameInfo info{};
};

// Outcome of a still grab.
struct StillResult {
    int32_t result = -1;  // 1 a frame, 0 stopped, negative failure
    uint8_t pixelFormat = 20;
    FrameInfo info{};
};
