// IoControlTable.h - the I/O control codes a camera checks: names, ranges, kept and camera-wide codes.
#pragma once

#include <cstdint>

// One write code of the I/O control table; the read code is the one just below it.
struct IoControlRow {
    uint32_t code;
    const char* name;
    uint32_t min;
    uint32_t max;
    // Stored after a successful write and restored at the next open, within [min, max] (min when not stored).
    bool kept;
};

inline constexpr uint32_t kIoTriggerSourceWrite = 14;
inline constexpr uint32_t kIoTriggerSourceDefault = 5;
inline constexpr uint32_t kIoTriggerSourceMax = 5;
inline constexpr uint32_t kIoTriggerDelayRead = 15;
inline constexpr uint32_t kIoTriggerDelayWrite = 16;
// The trigger delay also answers on this line when the camera has fewer lines.
inline constexpr uint32_t kIoTriggerDelayLine = 4;

// The row of a write code, null when the code has none.
const IoControlRow* FindIoControlRow(uint32_t writeCode);
// Every row, in table order.
const IoControlRow* IoControlRows(uint32_t* count);
// Codes that act on the camera as a whole: their line is taken as 0.
bool IsCameraWideIoCode(uint32_t code);
// The capability bit a code needs, 0 when it needs none.
uint64_t IoCodeCapability(uint32_t code);
// Written values checked against the maximum exposure time.
bool IsExposureBoundIoCode(uint32_t code);
// The name of the read-only counters, null for other codes.
const char* IoCounterName(uint32_t code);
