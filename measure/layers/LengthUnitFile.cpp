// LengthUnitFile.cpp - the ".unit" file's records and separators, read and written whole.
#include "measure/layers/LengthUnitFile.h"

#include <algorithm>
#include <cstring>
#include <optional>

#include "digest/Md5.h"
#include "measure/layers/LengthUnits.h"
#include "measure/settings/LittleEndian.h"
#include "measure/settings/MagicJsonFile.h"
#include "measure/settings/UserDataPath.h"
#include "platform/registry/ReplaceFile.h"

namespace {

// The separator text has 38 characters; the 39th byte is its terminating zero, which is part of
// the file. This is why the strings below are built with an explicit length.
constexpr size_t kSeparatorSize = 39;
// Two 4-byte flags, an 8-byte scale, 64 name units and 16 key units: 4 + 4 + 8 + 128 + 32 = 176.
// The name therefore starts at offset 16 and the key at 144, the offsets UserUnit reads from.
constexpr size_t kRecordSize = 176;
const std::string kSeparator("{D67AA8E2-D559-4B75-9C1B-D03F58D42DE7}", kSeparatorSize);
const std::string kOlderSeparator("{064E3698-563A-4457-AB34-2A4B85014F4B}", kSeparatorSize);
constexpr int kOlderRecordCount = 12;
// Every record, the angle and current unit after their separators, and the digest.
constexpr size_t kUnitFileMaxBytes =
    (kSeparatorSize + kRecordSize) * kLengthUnitCount + 2 * (kSeparatorSize + 4) + 16;

// The abbreviation is not stored. UserUnit fills both key and abbreviation from the key field.
std::string Record(const LengthUnit& unit) {
    std::string record;
    PutLe32(record, unit.builtIn);
    PutLe32(record, unit.inUse);
    PutLeDouble(record, unit.scale);
    PutUtf16Field(record, unit.name, 64);
    PutUtf16Field(record, unit.key, 16);
    return record;
}

// Reads the file's parts in order, digesting what the digest covers.
class UnitFileReader {
  public:
    // Keeps a reference to the bytes and returns pointers into them, so the string must outlive
    // the reader. Callers alternate Separator and Digested and finish with DigestMatches.
    explicit UnitFileReader(const std::string& bytes) : bytes_(bytes) { MD5Init(&md5_); }

    // Separators are checked but not fed to the digest, just as UnitFileBytes leaves them out.
    bool Separator(const std::string& separator) {
        const char* p = Take(kSeparatorSize);
        return p && std::memcmp(p, separator.data(), kSeparatorSize) == 0;
    }
    const char* Digested(size_t size) {
        const char* p = Take(size);
        if (p) Md5Feed(md5_, p, size);
        return p;
    }
    // Closes the running digest, so it may be called once, after the last digested part.
    bool DigestMatches() {
        uint8_t digest[16];
        MD5Final(digest, &md5_);
        const char* stored = Take(sizeof digest);
        return stored && std::memcmp(stored, digest, sizeof digest) == 0;
    }

  private:
    const char* Take(size_t size) {
        // offset_ never passes the end, so the subtraction cannot wrap, whereas adding size to
        // offset_ could. A failed call leaves the position unchanged.
        if (bytes_.size() - offset_ < size) return nullptr;
        const char* p = bytes_.data() + offset_;
        offset_ += size;
        return p;
    }

    const std::string& bytes_;
    size_t offset_ = 0;
    MD5Context md5_;
};

// A user unit of a record, when the record holds one worth taking.
std::optional<LengthUnit> UserUnit(const char* record) {
    const double scale = GetLeDouble(record + 8);
    LengthUnit unit;
    unit.inUse = 1;
    unit.scale = scale;
    unit.name = GetUtf16Field(record + 16, 63);
    unit.key = unit.abbreviation = GetUtf16Field(record + 144, 15);
    // Built-in units are in the file too but are skipped here, as the table already has them.
    // Writing the range test as a negation also refuses a NaN scale.
    if (GetLe32(record + 4) == 0 || GetLe32(record) != 0 || !(scale >= 1e-36 && scale <= 1e36) ||
        unit.name.empty())
        return std::nullopt;
    return unit;
}

// Takes the first free slot. After the built-in units are set up that is slot 10, so user units
// follow without a gap, as CountUnitsInUse needs. With all 24 slots taken the unit is dropped.
void TakeUserUnit(const LengthUnit& unit) {
    for (auto& slot : LengthUnits()) {
        if (!slot.inUse) {
            slot = unit;
            return;
        }
    }
}

void ClearUserSlots() {
    for (auto& slot : LengthUnits()) {
        if (!slot.builtIn) {
            slot = LengthUnit{};
            // A cleared slot gets scale 0 instead of the default -1; both mean that there is no
            // physical scale.
            slot.scale = 0;
        }
    }
}

}  // namespace

bool ReadUnitFile(const std::string& path) {
    // Resets the whole table first, so reading twice does not add the user units a second time.
    InitBuiltInLengthUnits();
    const auto bytes = ReadFileBytes(path, kUnitFileMaxBytes);
    if (!bytes) return false;
    // The first separator decides the format: the older one goes with 12 records instead of 24 and
    // is then expected before every part.
    const bool older = bytes->compare(0, kSeparatorSize, kOlderSeparator) == 0;
    const std::string& separator = older ? kOlderSeparator : kSeparator;
    const int records = older ? kOlderRecordCount : kLengthUnitCount;

    UnitFileReader reader(*bytes);
    bool ok = true;
    for (int i = 0; ok && i < records; ++i) {
        const char* record = reader.Separator(separator) ? reader.Digested(kRecordSize) : nullptr;
        if (!record)
            ok = false;
        else if (const auto unit = UserUnit(record))
            TakeUserUnit(*unit);
    }
    const char* angle = ok && reader.Separator(separator) ? reader.Digested(4) : nullptr;
    if (angle) SetAngleUnit(int32_t(GetLe32(angle)));
    const char* current = angle && reader.Separator(separator) ? reader.Digested(4) : nullptr;
    // Units and angle were taken over before the digest could be checked, so a mismatch has to
    // undo them here.
    if (!current || !reader.DigestMatches()) {
        ClearUserSlots();
        SetAngleUnit(1);
        SetCurrentLengthUnit(0);
        return false;
    }
    const int count = CountUnitsInUse();
    // Comes after the units, because SetCurrentLengthUnit ignores an index beyond those in use.
    // With 12 units a stored 20 becomes 11, and a negative value becomes 0.
    SetCurrentLengthUnit(std::clamp(int(int32_t(GetLe32(current))), 0, std::max(count - 1, 0)));
    return true;
}

// Writes the newer format with all 24 slots, empty ones included: 24 * (39 + 176) + 2 * (39 + 4) +
// 16 = 5262 bytes, exactly kUnitFileMaxBytes.
std::string UnitFileBytes() {
    std::string bytes, digested;
    for (const auto& unit : LengthUnits()) {
        const std::string record = Record(unit);
        bytes += kSeparator + record;
        digested += record;
    }
    // Collects angle unit and current unit without the separators between them, which is the form
    // the digest needs.
    std::string tail;
    PutLe32(tail, uint32_t(AngleUnit()));
    bytes += kSeparator + tail.substr(0, 4);
    bytes += kSeparator;
    PutLe32(tail, uint32_t(CurrentLengthUnit()));
    bytes += tail.substr(4);
    digested += tail;
    const Md5Digest digest = Md5Of(digested);
    bytes.append(reinterpret_cast<const char*>(digest.data()), digest.size());
    return bytes;
}

void WriteUnitFile(const std::string& path) {
    ReplaceFileBytes(path, UnitFileBytes());
}

void LoadUnitFile() {
    const auto path = GetUserDataPath(".unit");
    if (path)
        ReadUnitFile(*path);
    else
        InitBuiltInLengthUnits();
}

void SaveUnitFile() {
    if (const auto path = GetUserDataPath(".unit")) WriteUnitFile(*path);
}
