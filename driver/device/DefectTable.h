// DefectTable.h - the defect entries as the camera's EEPROM stores them.
#pragma once

#include <cstdint>
#include <vector>

// One defect as read from the camera's EEPROM; what parameter, value and kind mean belongs to the
// pipeline's defect correction.
#pragma pack(push, 2)
struct DefectEntry {
    int16_t x;
    int16_t y;
    int16_t parameter;
    uint8_t extra[2];
    uint32_t value;
    uint8_t kind;
    uint8_t reserved;
};
#pragma pack(pop)
static_assert(sizeof(DefectEntry) == 14);

// The defects of one resolution slot.
struct DefectTable {
    int16_t slot = 0;
    int16_t second = 0;
    int32_t count = 0;
    uint8_t shifted = 0;  // set in the copy moved by the sensor's readout offsets
    std::vector<DefectEntry> entries;
};

inline constexpr int kDefectTableSlots = 32;
