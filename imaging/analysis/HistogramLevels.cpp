// HistogramLevels.cpp - the level-line arithmetic of the histogram graph.
#include "imaging/analysis/HistogramLevels.h"

#include <algorithm>
#include <utility>

// Converts between levels and pixels and keeps a channel's low and high level in order and apart.
// All of it is integer arithmetic without state, so drawing, hit-testing and dropping in the graph
// agree. Equal levels are spread by one within the range: 100 and 100 become 99 and 101, 0 and 0
// become 0 and 1.
LevelPair ShownLevels(int low, int high, int maxValue) {
    if (low > high) std::swap(low, high);
    if (low == high) {
        low = std::max(0, low - 1);
        high = std::min(maxValue, high + 1);
    }
    return {low, high};
}

LevelPair HitLevels(const uint16_t low[kGraphLevelSlots], const uint16_t high[kGraphLevelSlots],
                    int channel) {
    if (channel != kGraphAllColours) return {low[channel], high[channel]};
    return {std::min({low[0], low[1], low[2]}), std::max({high[0], high[1], high[2]})};
}

int LevelX(int level, int left, int width, int maxValue) {
    return left + level * width / maxValue;
}

int LevelAtX(int x, int left, int width, int maxValue) {
    if (width <= 0) return 0;
    // Clamping covers a release outside the plot. With width 300 and maximum 255, x 100 gives
    // level 85, which LevelX maps back to 100.
    return std::clamp(maxValue * (x - left) / width, 0, maxValue);
}

void DropLevel(uint16_t low[kGraphLevelSlots], uint16_t high[kGraphLevelSlots], int channel, LevelLine line,
               int level, int maxValue) {
    const uint16_t value = uint16_t(level);
    uint16_t* moved = line == LevelLine::Low ? low : high;
    if (channel == kGraphAllColours) {
        moved[0] = moved[1] = moved[2] = value;
        return;
    }
    moved[channel] = value;
    // A line dropped beyond its partner trades roles with it: low 50 dropped at 180 against high
    // 100 leaves 100 and 180.
    if (low[channel] > high[channel]) std::swap(low[channel], high[channel]);
    if (low[channel] == high[channel]) {
        low[channel] = uint16_t(std::max(0, int(low[channel]) - 1));
        high[channel] = uint16_t(std::min(maxValue, int(high[channel]) + 1));
    }
}
