// MagnificationTable.cpp - the magnification table and its ".magn" file in each stored layout.
#include "measure/layers/MagnificationTable.h"

#include <iconv.h>

#include <cstring>
#include <optional>

#include "digest/Md5.h"
#include "measure/settings/LittleEndian.h"
#include "measure/settings/MagicJsonFile.h"
#include "platform/registry/ReplaceFile.h"

namespace {

// The ".magn" file ends with this many bytes of MD5, taken over the records and the 4-byte index
// before them.
constexpr size_t kMagnDigestSize = 16;

// One stored layout: record size, record count, and how a record is taken.
enum class NameKind { Wide, Narrow };
// Real is an 8-byte little-endian double, Integer a signed 4-byte whole number; this width also
// decides where a following unit would start.
enum class ResolutionKind { Real, Integer };
struct Layout {
    size_t recordSize;
    int records;
    NameKind name;
    ResolutionKind resolution;
    bool hasUnit;
    bool stopAtEmptyName;
};

// A record here is 64 bytes of name, 8 of resolution and 32 of unit, 104 in all. WriteMagnFile
// emits exactly this shape, so a change to MagnificationRecord must be carried into both.
constexpr Layout kCurrent{104, 1024, NameKind::Wide, ResolutionKind::Real, true, false};
constexpr Layout kLayouts[] = {
    kCurrent,
    {72, 1024, NameKind::Wide, ResolutionKind::Real, false, false},
    {68, 1024, NameKind::Wide, ResolutionKind::Integer, false, true},
    {36, 20, NameKind::Narrow, ResolutionKind::Integer, false, true},
};

// Records, index and digest: 104 * 1024 + 4 + 16 gives 106516 bytes for the current layout and 36
// * 20 + 20 gives 740 for the oldest. ReadMagnFile tells the layouts apart by this size alone, so
// no two may share it.
constexpr size_t FileSize(const Layout& layout) {
    return layout.recordSize * layout.records + 4 + kMagnDigestSize;
}

uint16_t Le16(const uint8_t* p) {
    return uint16_t(p[0] | (p[1] << 8));
}

// Wide text of `units` UTF-16LE units, cut at its terminator and kept terminated.
void ReadWide(char16_t* out, size_t capacity, const uint8_t* p, size_t units) {
    // The bound leaves the last unit of `out` for the terminator, even when the source fills all
    // its units.
    for (size_t i = 0; i < units && i + 1 < capacity; ++i) {
        out[i] = char16_t(Le16(p + 2 * i));
        if (!out[i]) break;
    }
    out[capacity - 1] = 0;
}

// Names of the oldest layout are in the Western code page.
void ReadNarrow(char16_t* out, size_t capacity, const uint8_t* p, size_t bytes) {
    // A name that fills its whole field has no terminator, so the search is bounded by the field.
    const size_t length = strnlen(reinterpret_cast<const char*>(p), bytes);
    iconv_t cd = iconv_open("UTF-16LE", "CP1252");
    // Without the converter the name stays empty, which makes the entry count as unused.
    if (cd == iconv_t(-1)) return;
    char in[64] = {};
    std::memcpy(in, p, length);
    char wide[64 * 2] = {};
    char* src = in;
    char* dst = wide;
    // With a capacity of 32 there is room for 31 units, or 62 bytes. The zeroed buffer terminates
    // whatever was converted, and a byte iconv cannot convert ends the name there.
    size_t left = length, room = (capacity - 1) * 2;
    iconv(cd, &src, &left, &dst, &room);
    iconv_close(cd);
    ReadWide(out, capacity, reinterpret_cast<const uint8_t*>(wide), capacity - 1);
}

std::array<uint8_t, kMagnDigestSize> MagnDigest(const uint8_t* data, size_t size) {
    return Md5Of(data, size);
}

// `p` must point at a full record of `layout`. Fields the layout lacks are left alone, so the
// caller clears the record first.
void TakeRecord(MagnificationRecord& record, const Layout& layout, const uint8_t* p) {
    if (layout.name == NameKind::Wide)
        ReadWide(record.name, 32, p, 32);
    else
        ReadNarrow(record.name, 32, p, 32);
    const uint8_t* value = p + (layout.name == NameKind::Wide ? 64 : 32);
    if (layout.resolution == ResolutionKind::Real) {
        record.resolution = GetLeDouble(reinterpret_cast<const char*>(value));
    } else {
        // The cast through int32_t keeps the sign: stored 0xFFFFFFFF becomes -1.0, not
        // 4294967295.0.
        record.resolution = double(int32_t(GetLe32(reinterpret_cast<const char*>(value))));
    }
    if (layout.hasUnit) ReadWide(record.unit, 16, p + 72, 16);
}

void Empty(MagnificationEntries& table, int& index) {
    table.fill(MagnificationRecord{});
    index = -1;
}

}  // namespace

MagnificationEntries& MagnificationTable() {
    static MagnificationEntries table;
    return table;
}

int& CurrentMagnificationIndex() {
    static int index = -1;
    return index;
}

// Counting stops at the first empty name, so named entries behind a gap are not counted.
int CountMagnifications(const MagnificationEntries& table) {
    int count = 0;
    while (count < kMagnificationCount && table[count].name[0])
        ++count;
    return count;
}

std::function<std::optional<ActiveNosePosition>()>& ActiveNosePositionHook() {
    static std::function<std::optional<ActiveNosePosition>()> hook;
    return hook;
}

namespace {

// Calling an empty std::function throws, so an unset hook is answered here as no active nosepiece.
std::optional<ActiveNosePosition> MagnActiveNose() {
    const auto& hook = ActiveNosePositionHook();
    return hook ? hook() : std::nullopt;
}

}  // namespace

std::optional<std::u16string> GetCurrentMagnificationName() {
    if (const auto nose = MagnActiveNose()) return nose->name;
    if (IsMagnificationUnset()) return std::nullopt;
    const MagnificationRecord& r = MagnificationTable()[CurrentMagnificationIndex()];
    return std::u16string(r.name, std::char_traits<char16_t>::length(r.name));
}

bool GetCurrentMagnificationResolution(double& resolution) {
    resolution = 0;
    if (const auto nose = MagnActiveNose()) {
        // An active nosepiece without a usable resolution fails the lookup and does not fall back
        // to the table. The negated comparison also turns away NaN.
        if (!(nose->resolution > 0)) return false;
        resolution = nose->resolution;
        return true;
    }
    if (IsMagnificationUnset()) return false;
    resolution = MagnificationTable()[CurrentMagnificationIndex()].resolution;
    return true;
}

bool IsMagnificationUnset() {
    const int index = CurrentMagnificationIndex();
    return index < 0 || index >= kMagnificationCount || !MagnificationTable()[index].name[0];
}

bool ReadMagnFile(MagnificationEntries& table, int& index, const std::string& path) {
    // Every layout is smaller than the current one, so a longer file is none of them.
    const auto bytes = ReadFileBytes(path, FileSize(kCurrent));
    const Layout* layout = nullptr;
    if (bytes) {
        // The sizes all differ, so at most one layout matches.
        for (const auto& candidate : kLayouts)
            if (bytes->size() == FileSize(candidate)) layout = &candidate;
    }
    if (!layout) {
        Empty(table, index);
        return false;
    }
    const auto* data = reinterpret_cast<const uint8_t*>(bytes->data());
    const size_t block = layout->recordSize * layout->records;
    // The digest also covers the index, and it is compared before any record is taken, so a
    // damaged file cannot leave a half-filled table.
    const auto digest = MagnDigest(data, block + 4);
    if (std::memcmp(digest.data(), data + block + 4, kMagnDigestSize) != 0) {
        Empty(table, index);
        return false;
    }
    // Older layouts carry no unit, may end early or hold just 20 records; whatever they do not
    // supply must read as empty.
    table.fill(MagnificationRecord{});
    for (int i = 0; i < layout->records; ++i) {
        const uint8_t* record = data + i * layout->recordSize;
        // A wide name is empty only when both bytes of its first unit are 0, since a character
        // such as U+0100 has a zero low byte.
        if (layout->stopAtEmptyName && record[0] == 0 && (layout->name == NameKind::Narrow || record[1] == 0))
            break;
        TakeRecord(table[i], *layout, record);
    }
    index = int32_t(GetLe32(reinterpret_cast<const char*>(data + block)));
    const int count = CountMagnifications(table);
    // With 5 entries a stored 9 becomes 4 and a stored -7 becomes -1. For an empty table the
    // stored number stays, and IsMagnificationUnset still reports no current entry.
    if (count > 0) {
        if (index < 0) index = -1;
        if (index >= count) index = count - 1;
    }
    return true;
}

void WriteMagnFile(const MagnificationEntries& table, int index, const std::string& path) {
    std::string bytes;
    bytes.reserve(FileSize(kCurrent));
    for (const auto& record : table) {
        // All units are written, including those behind the terminator, to keep the record at its
        // fixed size.
        for (char16_t c : record.name) {
            bytes += char(c & 0xFF);
            bytes += char(c >> 8);
        }
        PutLeDouble(bytes, record.resolution);
        for (char16_t c : record.unit) {
            bytes += char(c & 0xFF);
            bytes += char(c >> 8);
        }
    }
    // An index of -1 is stored as 0xFFFFFFFF, which ReadMagnFile turns back through int32_t. It
    // must be appended before the digest is computed.
    PutLe32(bytes, uint32_t(index));
    const auto digest = MagnDigest(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
    bytes.append(reinterpret_cast<const char*>(digest.data()), digest.size());
    ReplaceFileBytes(path, bytes);
}
