// ExposureCountdown.cpp - the text of the live frame's exposure countdown (elapsed over total time).
#include "capture/ExposureCountdown.h"

#include <algorithm>
#include <cstdio>

namespace {

// One time in the layout the total's whole seconds choose.
std::string CountdownClock(uint32_t tenths, uint32_t totalSeconds) {
    // 125 tenths give s = 12 and t = 5. The total, not this time, picks the layout, so the elapsed
    // part keeps the total's padding while it grows.
    const uint32_t s = tenths / 10, t = tenths % 10;
    char text[48];
    if (totalSeconds < 10)
        std::snprintf(text, sizeof text, "%u.%u", s, t);
    else if (totalSeconds < 60)
        std::snprintf(text, sizeof text, "%02u.%u", s, t);
    else if (totalSeconds < 600)
        std::snprintf(text, sizeof text, "%u:%02u.%u", s / 60, s % 60, t);
    else if (totalSeconds < 3600)
        std::snprintf(text, sizeof text, "%02u:%02u.%u", s / 60, s % 60, t);
    else
        std::snprintf(text, sizeof text, "%u:%02u:%02u.%u", s / 3600, s % 3600 / 60, s % 60, t);
    return text;
}

}  // namespace

ExposureCountdownText FormatExposureCountdownTime(uint32_t elapsed, uint32_t total, uint32_t frames,
                                                  const std::string& mul) {
    ExposureCountdownText out;
    // The product is taken in 64 bits so that a long total cannot wrap. This test also keeps the
    // divisor of the percentage below from being zero.
    if (frames == 0 || uint64_t{total} * frames < 30) return out;
    // An exposure that runs over its time is shown as full, not beyond the total.
    const uint32_t e = std::min(elapsed, total);
    const uint32_t ts = total / 10;
    const std::string totalText = CountdownClock(total, ts);
    out.time = CountdownClock(e, ts) + " / " +
               (frames == 1 ? totalText : "(" + totalText + " " + mul + " " + std::to_string(frames) + ")");
    // With one frame, 40 of 125 tenths give 4000 / 125 = 32 percent, rounded down.
    out.percent = static_cast<uint32_t>(uint64_t{e} * 100 / (uint64_t{total} * frames));
    return out;
}
