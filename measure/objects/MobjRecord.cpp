// MobjRecord.cpp - writing and reading objects' record base parts and point lists, and the factory.
#include "measure/objects/MobjRecord.h"

#include <cstring>
#include <map>

#include "measure/objects/MeasureSettings.h"
#include "measure/objects/ObjectCoordinates.h"

namespace {

// Turns an object's base part into a byte record and back, and builds whole objects from such
// records. CreateMobjFromRecord checks the stated size and class code, picks a creator from the
// table that RegisterMobjCreator fills, and lets Read take the fields from the same cursor. Write
// produces one layout, the newest, while Read follows the version it is given, so the field order
// of both must change together. Every step moves the shared cursor, and Write relies on its caller
// for a large enough buffer.
constexpr uint32_t kPolyMark = 0x594C4F50;  // "POLY"

template <typename T>
void Put(uint8_t*& cursor, T value) {
    // Fields follow each other without padding, so after a one-byte field the cursor is no longer
    // aligned for wider types; memcpy works at any address.
    std::memcpy(cursor, &value, sizeof value);
    cursor += sizeof value;
}

template <typename T>
T Take(const uint8_t*& cursor) {
    T value;
    std::memcpy(&value, cursor, sizeof value);
    cursor += sizeof value;
    return value;
}

// The map is built on the first call, so a class can register from a static initialiser in any
// source file.
std::map<MobjFamily, MobjCreator>& Creators() {
    static std::map<MobjFamily, MobjCreator> creators;
    return creators;
}

// The bytes a base part of this version needs at least, before its label items.
size_t BaseBytes(int version) {
    // Bounds, pen flag, pen, brush flag and brush make 52 bytes; the 8 bytes of size and class
    // code are not in the sum. Version 22 gives 52 + 137 + 1 + 8 = 198. Read checks separately for
    // the item count and the label colour.
    size_t n = 16 + 4 + 16 + 4 + 12;
    if (version >= 4) n += 1 + 8 + 128;
    if (version >= 11) n += 1;
    if (version >= 15) n += 8;
    return n;
}

}  // namespace

uint32_t Mobj::GetRecordSize() const {
    // The fixed 211 bytes are 8 for size and class code, the 198 of BaseBytes, 1 for the item
    // count and 4 for the label colour. An item of two characters adds 3, its length byte
    // included.
    uint32_t size = kMobjBaseRecordSize;
    for (const std::string& item : labelItems)
        size += 1 + uint32_t(std::min<size_t>(item.size(), 255));
    return size;
}

bool Mobj::Write(uint8_t*& cursor, int originX, int originY) const {
    Put<uint32_t>(cursor, GetRecordSize());
    Put<uint32_t>(cursor, classCode);
    Put<int32_t>(cursor, bounds.left - originX);
    Put<int32_t>(cursor, bounds.top - originY);
    Put<int32_t>(cursor, bounds.right - originX);
    Put<int32_t>(cursor, bounds.bottom - originY);
    Put<uint32_t>(cursor, bPen);
    Put<uint32_t>(cursor, logpen.style);
    Put<int32_t>(cursor, logpen.widthX);
    Put<int32_t>(cursor, logpen.widthY);
    Put<uint32_t>(cursor, logpen.colour);
    Put<uint32_t>(cursor, bBrush);
    Put<uint32_t>(cursor, logbrush.style);
    Put<uint32_t>(cursor, logbrush.colour);
    Put<uint32_t>(cursor, uint32_t(logbrush.hatch));
    // Versions before 15 kept a single label quantity here. Read still steps over this byte in
    // newer records, so it has to stay.
    Put<uint8_t>(cursor, 0);
    Put<int32_t>(cursor, labelOffset.x);
    Put<int32_t>(cursor, labelOffset.y);
    char16_t field[64] = {};
    // At most 63 units go into the zeroed field, so a zero always ends the name and a longer name
    // is cut.
    std::memcpy(field, name.data(), std::min<size_t>(name.size(), 63) * 2);
    std::memcpy(cursor, field, sizeof field);
    cursor += sizeof field;
    Put<uint8_t>(cursor, labelpos);
    Put<uint64_t>(cursor, labelMix);
    Put<uint8_t>(cursor, uint8_t(std::min<size_t>(labelItems.size(), 255)));
    for (size_t i = 0; i < labelItems.size() && i < 255; ++i) {
        uint8_t length = uint8_t(std::min<size_t>(labelItems[i].size(), 255));
        Put<uint8_t>(cursor, length);
        std::memcpy(cursor, labelItems[i].data(), length);
        cursor += length;
    }
    Put<uint32_t>(cursor, labelColor);
    return true;
}

// Takes only the base part and leaves the cursor behind it. After a false result the object may be
// partly filled and is fit only to be dropped, as CreateMobjFromRecord does.
bool Mobj::Read(const uint8_t*& cursor, uint32_t recordSize, int version) {
    ResetContent();
    // The stated size bounds the base part: a record too short for it is refused.
    if (recordSize < 8 + BaseBytes(version)) return false;
    // The cursor arrives behind the size and class code, which recordSize counts too, hence the 8.
    const uint8_t* end = cursor + (recordSize - 8);
    bounds.left = Take<int32_t>(cursor);
    bounds.top = Take<int32_t>(cursor);
    bounds.right = Take<int32_t>(cursor);
    bounds.bottom = Take<int32_t>(cursor);
    bPen = Take<uint32_t>(cursor);
    logpen.style = Take<uint32_t>(cursor);
    logpen.widthX = Take<int32_t>(cursor);
    logpen.widthY = Take<int32_t>(cursor);
    logpen.colour = Take<uint32_t>(cursor);
    bBrush = Take<uint32_t>(cursor);
    logbrush.style = Take<uint32_t>(cursor);
    logbrush.colour = Take<uint32_t>(cursor);
    logbrush.hatch = Take<uint32_t>(cursor);
    if (version >= 4) {
        uint8_t quantity = Take<uint8_t>(cursor);
        // An older record names one quantity by number, which becomes one bit of the mix: 9 gives
        // 0x200. The remainder keeps the shift below 64, beyond which it is undefined.
        if (version < 15) labelMix = uint64_t(1) << (quantity % 64);
        labelOffset.x = Take<int32_t>(cursor);
        labelOffset.y = Take<int32_t>(cursor);
        char16_t field[64];
        std::memcpy(field, cursor, sizeof field);
        cursor += sizeof field;
        size_t units = 0;
        // A stored name may fill all 64 units without a closing zero, so the field's end stops the
        // count as well.
        while (units < 64 && field[units] != 0)
            ++units;
        name.assign(field, units);
        if (version >= 11) {
            labelpos = Take<uint8_t>(cursor);
            if (version >= 15) labelMix = Take<uint64_t>(cursor);
        }
    }
    if (version >= 20) {
        if (cursor >= end) return false;
        uint8_t count = Take<uint8_t>(cursor);
        for (uint8_t i = 0; i < count; ++i) {
            if (cursor >= end) return false;
            uint8_t length = Take<uint8_t>(cursor);
            if (size_t(end - cursor) < length) return false;
            std::string item(reinterpret_cast<const char*>(cursor), length);
            cursor += length;
            // An unknown key is dropped only after the cursor has passed it, so the next item and
            // the label colour are still found in their places.
            if (!item.empty() && GetMeasureSettings().IsUserColumnKey(item)) labelItems.push_back(item);
        }
    }
    if (version >= 21) {
        if (size_t(end - cursor) < 4) return false;
        labelColor = Take<uint32_t>(cursor);
    }
    finished = true;
    return true;
}

MobjFamily MobjFamilyForRecord(uint32_t code, uint32_t lastFour) {
    switch (code) {
        case 0:
            return MobjFamily::Point;
        case 1:
            return MobjFamily::Angle;
        case 3:
            // Class code 3 is shared by two families, and only the mark at the record's end tells
            // them apart. Codes without a case, such as 2 or 4, end as None and are refused by the
            // factory.
            return lastFour == kPolyMark ? MobjFamily::Poly : MobjFamily::Rect;
        case 5:
        case 6:
        case 16:
        case 17:
        case 19:
        case 22:
        case 26:
        case 29:
        case 30:
            return MobjFamily::Poly;
        case 7:
            return MobjFamily::Text;
        case 8:
        case 9:
        case 14:
        case 20:
        case 23:
        case 25:
        case 27:
        case 28:
            return MobjFamily::Line2;
        case 10:
        case 11:
        case 12:
        case 13:
        case 21:
            return MobjFamily::Circle;
        case 15:
            return MobjFamily::Scalebar;
    }
    return MobjFamily::None;
}

void RegisterMobjCreator(MobjFamily family, MobjCreator creator) {
    Creators()[family] = creator;
}

std::unique_ptr<Mobj> CreateMobjFromRecord(const uint8_t*& cursor, const uint8_t* end, int version,
                                           MobjLayer* layer) {
    const uint8_t* start = cursor;
    if (end - cursor < 4) return nullptr;
    uint32_t size = Take<uint32_t>(cursor);
    if (size <= 3) return nullptr;
    if (end - cursor < 4) return nullptr;
    uint32_t code = Take<uint32_t>(cursor);
    // A record must lie within the data it came in.
    if (size < 8 || size_t(end - start) < size) return nullptr;
    uint32_t lastFour;
    // The size is at least 8 and lies within the data by now, so these four bytes can be read.
    std::memcpy(&lastFour, start + size - 4, 4);
    MobjFamily family = MobjFamilyForRecord(code, lastFour);
    auto creator = Creators().find(family);
    if (family == MobjFamily::None || creator == Creators().end()) return nullptr;
    // The creator gets one code for a whole family here: 9 and 14 both arrive as 8, 11 and 21 both
    // as 10.
    uint32_t stored = family == MobjFamily::Line2 ? 8 : family == MobjFamily::Circle ? 10 : code;
    std::unique_ptr<Mobj> object = creator->second(stored);
    if (!object || !layer) return nullptr;
    object->layer = layer;
    if (!object->Read(cursor, size, version) || !MobjCoordinatesInRange(*object)) return nullptr;
    return object;
}

void WriteRelativePoints(uint8_t*& cursor, std::span<const IPoint> points, int originX, int originY,
                         bool compact) {
    // Neither the number of points nor the chosen form is written, so a reader must know both.
    // Compact offsets survive from -32768 to 32767; 70000 would be stored as 4464.
    for (IPoint p : points) {
        if (compact) {
            Put<int16_t>(cursor, int16_t(p.x - originX));
            Put<int16_t>(cursor, int16_t(p.y - originY));
        } else {
            Put<int32_t>(cursor, p.x - originX);
            Put<int32_t>(cursor, p.y - originY);
        }
    }
}
