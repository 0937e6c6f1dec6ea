// Pixwork.h - the processing component's calls that the program makes (resizing).
#pragma once

#include <cstdint>

// Resamples `source` into `destination`, whose header (size, depth) the caller filled. 24-bit and
// deep colour (three 16-bit samples) images; method -1 area, 0 nearest, 1 bilinear, 2 bicubic,
// 3 area, 4 Lanczos, others bilinear. 0 on success, negative for other depths or shapes.
int32_t pixwork_resizeV1(const uint8_t* source, uint8_t* destination, int method);
