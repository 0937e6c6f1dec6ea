// AxisLayout.h - where the surface plot's axis bands put their ticks and numbers.
#pragma once

#include <vector>

// The tick spacing of the axes: a tenth of the larger image side kept to one significant digit, at
// least 1 so that small images still get a band with ticks.
int AxisMajorStep(int width, int height);

// The ticks and numbers of one band of `length` pixels with major step `step`: major ticks every step,
// half ticks between them, minor ticks every tenth of a step, numbers at every second major tick
// after 0. A spacing that comes to 0 (small images) leaves its ticks out.
struct AxisTicks {
    std::vector<int> major, half, minor, numbers;
};
AxisTicks AxisTicksAlong(int length, int step);

// The luminance band: 0 to 255 with ticks every 50, 25 and 5 and numbers at 100 and 200.
inline constexpr int kLuminanceAxisLength = 255;
AxisTicks LuminanceAxisTicks();
