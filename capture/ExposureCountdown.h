// ExposureCountdown.h - the text of the live frame's exposure countdown (elapsed over total time).
#pragma once

#include <cstdint>
#include <string>

// Times are tenths of a second; `frames` exposures make one countdown. Empty below three seconds in all.
struct ExposureCountdownText {
    std::string time;  // "04.0 / 12.5", "2.5 / (5.0 x 2)" ...
    uint32_t percent = 0;
};

// `mul` is the localised multiplication sign placed between a total and the frame count.
ExposureCountdownText FormatExposureCountdownTime(uint32_t elapsed, uint32_t total, uint32_t frames,
                                                  const std::string& mul);
