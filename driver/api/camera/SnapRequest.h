// SnapRequest.h - a pending still request of Snap: context, count, resolution and raw flag.
#pragma once

#include <cstdint>

// A still request of Snap: caller context, stills still to deliver, still resolution, raw flag.
struct SnapRequest {
    uint64_t context = 0;
    uint32_t count = 0;
    uint8_t resolution = 0;
    int8_t raw = 0;
};
