// DefectCache.h - defect tables prepared for one frame geometry, as the pipeline repairs them.
#pragma once

#include <cstdint>
#include <vector>

// One defect to repair, in frame coordinates. Kinds: 1..4 listed neighbours, 5 the four
// neighbours at the standard distance, 6 a row segment, 7 a column segment, 0 an empty slot.
struct DefectItem {
    int16_t x;
    int16_t y;
    int8_t dx[4];
    int8_t dy[4];
    uint8_t kind;
};

// A defect table prepared for one frame geometry; the pipeline keeps one per resolution slot.
struct DefectCacheEntry {
    int32_t count = 0;
    int32_t geometry[4] = {};  // left, top, right, bottom it was prepared for
    std::vector<DefectItem> items;
};

inline constexpr int kDefectSlots = 32;

// The defect table of one resolution slot as the parameter layer hands it to the pipeline.
struct DefectSource {
    int16_t slot = 0;
    bool shifted = false;  // the table moved by the sensor's readout offsets (second bank)
    int32_t count = 0;
    const void* entries = nullptr;  // 14-byte entries as read from the camera
};
