// LensRecord.cpp - composing the lens record from the lens properties of a capture-engine device or the
// lens parameters of a network camera, and reading a driver camera's lens record.
#include "camera/optics/LensRecord.h"

#include <cstring>

#include "platform/framehub/FramehubEngine.h"

// Capture-engine and network cameras give apertures as indexes into this table, and SetApertures
// cuts a lens's own list out of it. Index 7 is "2.8", 10 is "4" and 22 is "16". The order is
// therefore part of the protocol: moving an entry would make the group show and send wrong
// F-numbers.
const char* const kFNumberTexts[kFNumberCount] = {
    "1.2", "1.4", "1.6", "1.8", "2",  "2.2", "2.5", "2.8", "3.2", "3.5", "4",  "4.5", "5",  "5.6", "6.3",
    "7.1", "8",   "9",   "10",  "11", "13",  "14",  "16",  "18",  "20",  "22", "25",  "29", "32",  "36"};

namespace {

// The lens parameters of a network camera.
enum NetLensPara : uint32_t {
    kNetLensFocus = 25,
    kNetLensFocal = 43,
    kNetLensApertures = 44,
    kNetLensFocusMaximum = 45,
    kNetLensId = 46,
    kNetLensManualFocus = 47,
};

constexpr int kByteBits = 8;
constexpr int32_t kByteMask = 0xFF;

int ByteOf(int32_t word, int index) {
    // The mask comes after the shift, so sign bits shifted into a negative word are cut off and
    // the result is 0 to 255. Byte 1 of 0x1607 is 0x16, or 22.
    return (word >> (index * kByteBits)) & kByteMask;
}

struct LensCodes {
    uint32_t id, manualFocus, focal, focusMaximum, focus;
};

bool ReadCommon(const LensRead& read, const LensCodes& codes, LensNameLookup names, LensRecord* record) {
    int32_t id = 0, manual = 0, focal = 0, maximum = 0, focus = 0;
    // All five values are read before any is stored, and the first failure ends the reading, so a
    // lens that stops answering here leaves the record untouched.
    if (!read(codes.id, &id) || !read(codes.manualFocus, &manual) || !read(codes.focal, &focal) ||
        !read(codes.focusMaximum, &maximum) || !read(codes.focus, &focus))
        return false;
    record->id = static_cast<uint16_t>(id);
    const char* name = names ? names(record->id) : nullptr;
    record->name = name ? name : "";
    record->manualFocus = manual != 0;
    record->focal = static_cast<uint32_t>(focal);
    record->focusMaximum = maximum;
    record->focusPosition = focus;
    // The properties and parameters read here give no lower focus end, so the range starts at 0.
    record->focusMinimum = 0;
    return true;
}

bool SetApertures(int smallest, int largest, int current, LensRecord* record) {
    // Both indexes must lie in the table and at least one step must lie between them; otherwise
    // the record is refused.
    if (smallest >= kFNumberCount || largest >= kFNumberCount || smallest >= largest) return false;
    record->smallest = smallest;
    record->largest = largest;
    record->fNumbers.assign(kFNumberTexts + smallest, kFNumberTexts + largest);
    // Stored relative to the smallest index: with 7 as the smallest, a current 10 becomes 3, which
    // is "4" in a list starting at "2.8". An index outside the range is shown as the first entry.
    record->current = current >= smallest && current <= largest ? current - smallest : 0;
    return true;
}

// Byte offsets of the driver's lens record.
enum DriverLensOffset : size_t {
    kDriverLensId = 0,
    kDriverLensManualMark = 3,
    kDriverLensFocal = 6,
    kDriverLensFocusMaximum = 10,
    kDriverLensFocusPosition = 12,
    kDriverLensFocusMinimum = 14,
    kDriverLensApertureIndex = 23,
    kDriverLensApertureCount = 28,
    kDriverLensApertureTexts = 32,
    kDriverLensName = 40,
};
// The mark of a lens whose focus is set by hand.
constexpr int8_t kManualFocusMark = -128;

template <class T>
T FieldAt(const uint8_t (&bytes)[kDriverLensRecordBytes], size_t offset) {
    // Copied byte by byte because a byte array promises no alignment for wider types. T must be a
    // plain type that may be filled this way.
    T value;
    std::memcpy(&value, bytes + offset, sizeof value);
    return value;
}

}  // namespace

bool ComposeEngineLensRecord(const LensRead& read, LensNameLookup names, LensRecord* record) {
    int32_t range = 0, current = 0;
    if (!ReadCommon(read,
                    {kHisLensId, kHisLensManualFocus, kHisLensFocal, kHisLensFocusMaximum, kHisLensFocus},
                    names, record) ||
        !read(kHisLensApertureRange, &range) || !read(kHisLensAperture, &current))
        return false;
    // The low byte holds the smallest index and the next one the largest: 0x1607 means 7 to 22.
    // The current index comes from a property of its own.
    return SetApertures(ByteOf(range, 0), ByteOf(range, 1), current, record);
}

bool ComposeNetworkLensRecord(const LensRead& read, LensNameLookup names, LensRecord* record) {
    int32_t apertures = 0;
    if (!ReadCommon(read,
                    {kNetLensId, kNetLensManualFocus, kNetLensFocal, kNetLensFocusMaximum, kNetLensFocus},
                    names, record) ||
        !read(kNetLensApertures, &apertures))
        return false;
    // One word holds all three indexes, with the first two the other way round than in the
    // engine's range: 0x0A0716 means largest 22, smallest 7 and current 10.
    return SetApertures(ByteOf(apertures, 1), ByteOf(apertures, 0), ByteOf(apertures, 2), record);
}

bool ReadDriverLensRecord(const uint8_t (&bytes)[kDriverLensRecordBytes], LensRecord* record) {
    const auto count = FieldAt<int32_t>(bytes, kDriverLensApertureCount);
    const auto texts = FieldAt<const char* const*>(bytes, kDriverLensApertureTexts);
    // Checked before the record is touched and before the list is followed, so a refused lens
    // leaves the record as it was.
    if (count < 1 || count > kFNumberCount || !texts) return false;
    record->id = FieldAt<uint16_t>(bytes, kDriverLensId);
    record->manualFocus = FieldAt<int8_t>(bytes, kDriverLensManualMark) == kManualFocusMark;
    record->focal = FieldAt<uint16_t>(bytes, kDriverLensFocal);
    record->focusMaximum = FieldAt<int16_t>(bytes, kDriverLensFocusMaximum);
    record->focusPosition = FieldAt<int16_t>(bytes, kDriverLensFocusPosition);
    record->focusMinimum = FieldAt<int16_t>(bytes, kDriverLensFocusMinimum);
    // Both stay 0 because a driver lens brings its own F-number list, whose places are sent back
    // as they are, with no table index to add.
    record->smallest = record->largest = 0;
    record->fNumbers.clear();
    for (int32_t i = 0; i < count; ++i)
        record->fNumbers.emplace_back(texts[i] ? texts[i] : "");
    const int index = FieldAt<uint8_t>(bytes, kDriverLensApertureIndex);
    // An index beyond the list falls back to the first entry, so current is a valid place in
    // fNumbers.
    record->current = index < count ? index : 0;
    const auto name = FieldAt<const char*>(bytes, kDriverLensName);
    record->name = name ? name : "";
    return true;
}
