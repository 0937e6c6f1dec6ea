// LiveLevelRules.cpp - the level range rules of the live histogram group.
#include "camera/levels/LiveLevelRules.h"

#include <algorithm>
#include <utility>

// Reduces the stored channel ranges to the one low and high that are shown, and writes a typed
// level back into them. Slot 3 takes no part in the all-colours case; any other channel indexes
// the arrays directly, so it must be 0..3. After a typed level, low is not above high in the slots
// it wrote.
void ShownLiveLevels(const LiveLevels& levels, int channel, unsigned* low, unsigned* high) {
    if (channel == kLiveAllColours) {
        *low = std::min({levels.low[0], levels.low[1], levels.low[2]});
        *high = std::max({levels.high[0], levels.high[1], levels.high[2]});
        return;
    }
    *low = levels.low[channel];
    *high = levels.high[channel];
}

void TypeLiveLevel(LiveLevels& levels, int channel, bool lowEdit, unsigned value) {
    uint16_t d = uint16_t(std::min(value, kLiveLevelTop));
    if (channel == kLiveAllColours) {
        if (lowEdit) {
            uint16_t f = std::max({levels.high[0], levels.high[1], levels.high[2]});
            // With highs of 100, 150 and 120, typing a low of 200 gives f = 150, and the swap
            // stores 150..200 in all three.
            if (f < d) std::swap(f, d);
            for (int i = 0; i < 3; ++i)
                levels.low[i] = d, levels.high[i] = f;
        } else {
            uint16_t f = std::min({levels.low[0], levels.low[1], levels.low[2]});
            if (d < f) std::swap(f, d);
            for (int i = 0; i < 3; ++i)
                levels.low[i] = f, levels.high[i] = d;
        }
        return;
    }
    if (lowEdit) {
        levels.low[channel] = d;
        if (levels.high[channel] < d) std::swap(levels.low[channel], levels.high[channel]);
    } else {
        levels.high[channel] = d;
        if (d < levels.low[channel]) std::swap(levels.low[channel], levels.high[channel]);
    }
}
