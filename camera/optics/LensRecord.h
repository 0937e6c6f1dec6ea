// LensRecord.h - the lens record the lens group shows, composed from a capture-engine device's lens
// properties or a network camera's lens parameters, or read from a driver camera's lens record, and the
// F-number texts.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

inline constexpr int kFNumberCount = 30;
extern const char* const kFNumberTexts[kFNumberCount];

struct LensRecord {
    uint16_t id = 0;
    bool manualFocus = false;
    uint32_t focal = 0;
    int32_t focusMaximum = 0, focusPosition = 0, focusMinimum = 0;
    // Capture-engine and network lenses: the F-number indexes into kFNumberTexts the camera takes.
    int smallest = 0, largest = 0;
    // The F-number texts offered, and the current one's place among them.
    std::vector<std::string> fNumbers;
    int current = 0;
    int Steps() const { return int(fNumbers.size()); }
    const char* FNumberText(int index) const { return fNumbers[size_t(index)].c_str(); }
    std::string name;
    bool operator==(const LensRecord&) const = default;
};

// Reads one property or parameter; false when the camera refused it.
using LensRead = std::function<bool(uint32_t code, int32_t* value)>;
// Looks the lens name up by id; null when it is not known.
using LensNameLookup = const char* (*)(uint16_t id);

// Any failed read, or an F-number range that is not smallest < largest below 30, gives false.
bool ComposeEngineLensRecord(const LensRead& read, LensNameLookup names, LensRecord* record);
bool ComposeNetworkLensRecord(const LensRead& read, LensNameLookup names, LensRecord* record);

// The driver library's lens record as `get_LensInfo` fills it.
inline constexpr size_t kDriverLensRecordBytes = 48;
// False when the lens offers no F-numbers yet (its aperture table is not built).
bool ReadDriverLensRecord(const uint8_t (&bytes)[kDriverLensRecordBytes], LensRecord* record);
