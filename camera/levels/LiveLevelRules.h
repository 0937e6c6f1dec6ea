// LiveLevelRules.h - the level range of the live histogram group: what its edits show and what a
// typed level does to the four channels' ranges.
#pragma once

#include <cstdint>

constexpr int kLiveLevelSlots = 4;  // 0 blue, 1 green, 2 red, 3 luminance of a monochrome camera
constexpr int kLiveAllColours = 4;
constexpr unsigned kLiveLevelTop = 255;

struct LiveLevels {
    uint16_t low[kLiveLevelSlots] = {0, 0, 0, 0};
    uint16_t high[kLiveLevelSlots] = {255, 255, 255, 255};
    bool operator==(const LiveLevels&) const = default;
};

// The low and high the edits show: the channel's own, or for all colours the smallest low and the
// largest high of the three.
void ShownLiveLevels(const LiveLevels& levels, int channel, unsigned* low, unsigned* high);

// A level typed into the low (or high) edit, already within 0..255: the channel's range takes it, kept
// in order; for all colours the three take it together with the other end of their widest range.
void TypeLiveLevel(LiveLevels& levels, int channel, bool lowEdit, unsigned value);

// Where the callback of the camera thread puts the next histogram: buffer 0 unless it still waits to
// be shown, else buffer 1 (overwritten when it waits too).
inline int NextLiveBuffer(uint32_t pending) {
    return (pending & 1u) ? 1 : 0;
}
