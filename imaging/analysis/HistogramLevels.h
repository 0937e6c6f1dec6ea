// HistogramLevels.h - the level-line arithmetic of the histogram graph: where a level is drawn,
// which line a point hits, and the levels that a dropped line leaves.
#pragma once

#include <cstdint>

// Channel numbers of the graph: 0 blue, 1 green, 2 red, 3 luminance, 4 all three colour channels.
constexpr int kGraphLuminance = 3;
constexpr int kGraphAllColours = 4;
constexpr int kGraphLevelSlots = 4;

enum class LevelLine { None, Low, High };

struct LevelPair {
    int low = 0;
    int high = 0;
};

// The levels of one channel as the graph shows them: low and high apart, in order.
LevelPair ShownLevels(int low, int high, int maxValue);

// The levels that hit-testing uses: for all colour channels the widest range of the three.
LevelPair HitLevels(const uint16_t low[kGraphLevelSlots], const uint16_t high[kGraphLevelSlots], int channel);

// The x of a level on a plot of this left edge and width.
int LevelX(int level, int left, int width, int maxValue);

// The level under x, limited to the value range.
int LevelAtX(int x, int left, int width, int maxValue);

// Stores a dropped line's level into the arrays: all colour channels take it unordered; a single
// channel is kept in order and never left with equal ends.
void DropLevel(uint16_t low[kGraphLevelSlots], uint16_t high[kGraphLevelSlots], int channel, LevelLine line,
               int level, int maxValue);
