// GridPresets.cpp - reading and writing the ".grid" file of named grid presets, checked by digest.
#include "measure/layers/GridPresets.h"

#include <optional>

#include "digest/Md5.h"
#include "measure/settings/LittleEndian.h"
#include "measure/settings/MagicJsonFile.h"
#include "measure/settings/UserDataPath.h"
#include "platform/registry/ReplaceFile.h"

namespace {

// {291994E9-6310-4565-9990-2361484C99CA} and, for the earlier layout, {1E5B05C6-9276-4905-BE75-ADC1F4E84913}.
const std::string kSignature("\xE9\x94\x19\x29\x10\x63\x65\x45\x99\x90\x23\x61\x48\x4C\x99\xCA", 16);
const std::string kOlderSignature("\xC6\x05\x5B\x1E\x76\x92\x05\x49\xBE\x75\xAD\xC1\xF4\xE8\x49\x13", 16);
constexpr size_t kGridDigestSize = 16;
// Far more presets and lines than anyone draws; a longer file is refused before it is read.
constexpr size_t kGridFileMaxBytes = 16 * 1024 * 1024;

// Returns the raw digest bytes, ready to be appended to a file or compared with its tail.
std::string GridDigest(const char* data, size_t size) {
    const Md5Digest digest = Md5Of(data, size);
    return std::string(reinterpret_cast<const char*>(digest.data()), kGridDigestSize);
}

// Walks the bytes after the signature; every count and length is checked against what is left.
class GridFileCursor {
  public:
    // Keeps a reference, so the bytes must outlive the cursor, and the offset must not lie past
    // their end.
    GridFileCursor(const std::string& bytes, size_t offset) : bytes_(bytes), offset_(offset) {}
    // Subtracting from the size avoids the overflow that adding a large size to the offset could
    // cause. It relies on the offset staying within the bytes.
    bool Has(size_t size) const { return bytes_.size() - offset_ >= size; }
    // Does not check the bounds itself, and neither does Take: call Has first.
    uint32_t U32() {
        const uint32_t v = GetLe32(bytes_.data() + offset_);
        offset_ += 4;
        return v;
    }
    const char* Take(size_t size) {
        const char* p = bytes_.data() + offset_;
        offset_ += size;
        return p;
    }
    size_t offset() const { return offset_; }

  private:
    const std::string& bytes_;
    size_t offset_;
};

// Expects the 16 signature bytes to have been checked already. After them come the preset count
// and, for each preset, the name length in 16-bit units, the name, the line count and the line
// records; the digest closes the content. Bytes after the digest are not looked at.
std::optional<std::vector<GridPreset>> ParseGridFile(const std::string& bytes, size_t lineSize) {
    GridFileCursor cursor(bytes, 16);
    if (!cursor.Has(4)) return std::nullopt;
    const uint32_t count = cursor.U32();
    std::vector<GridPreset> presets;
    for (uint32_t i = 0; i < count; ++i) {
        GridPreset preset;
        if (!cursor.Has(4)) return std::nullopt;
        const uint32_t length = cursor.U32();
        if (!cursor.Has(size_t(length) * 2)) return std::nullopt;
        const char* name = cursor.Take(size_t(length) * 2);
        // The casts to uint8_t matter where char is signed: a low byte of 0xE4 would otherwise
        // extend its sign over the high byte.
        for (uint32_t k = 0; k < length; ++k)
            preset.name += char16_t(uint8_t(name[2 * k]) | (uint8_t(name[2 * k + 1]) << 8));
        if (!cursor.Has(4)) return std::nullopt;
        const uint32_t lines = cursor.U32();
        // One check covers all the records taken below, and dividing avoids an overflowing
        // product. With 40 bytes left and 16-byte records, at most 2 lines are accepted.
        if ((bytes.size() - cursor.offset()) / lineSize < lines) return std::nullopt;
        for (uint32_t k = 0; k < lines; ++k) {
            const char* record = cursor.Take(lineSize);
            GridLine line;
            line.flags = GetLe32(record);
            line.value = int32_t(GetLe32(record + 4));
            // Records of the short layout end after the value, so the spacing keeps its default of
            // 0.
            if (lineSize == sizeof(GridLine)) line.spacing = GetLeDouble(record + 8);
            preset.lines.push_back(line);
        }
        presets.push_back(std::move(preset));
    }
    // The digest's place is known only once the presets have been walked. It covers the bytes from
    // the count to the last line, without the signature.
    const size_t end = cursor.offset();
    if (!cursor.Has(kGridDigestSize) ||
        GridDigest(bytes.data() + 16, end - 16) != bytes.substr(end, kGridDigestSize))
        return std::nullopt;
    return presets;
}

// Parses into a separate list and moves it over at the end, so a failure leaves the caller's
// presets as they were.
int ReadGridFile(const std::string& path, std::vector<GridPreset>& presets, const std::string& signature,
                 size_t lineSize) {
    const auto bytes = ReadFileBytes(path, kGridFileMaxBytes);
    if (!bytes) return kGridFileCannotOpen;
    if (bytes->size() < 16 || bytes->compare(0, 16, signature) != 0) return kGridFileBad;
    auto parsed = ParseGridFile(*bytes, lineSize);
    if (!parsed) return kGridFileBad;
    presets = std::move(*parsed);
    return kGridFileOk;
}

}  // namespace

std::vector<GridPreset>& GridPresetList() {
    static std::vector<GridPreset> presets;
    return presets;
}

// The body is built apart from the signature because the digest covers the body alone. An empty
// list makes a file of 16 + 4 + 16 = 36 bytes; one preset with a one-letter name and one line adds
// 4 + 2 + 4 + 16 = 26. Field order and widths must match ParseGridFile.
int WriteGridFile(const std::string& path, const std::vector<GridPreset>& presets) {
    std::string body;
    PutLe32(body, uint32_t(presets.size()));
    for (const auto& preset : presets) {
        PutLe32(body, uint32_t(preset.name.size()));
        for (char16_t c : preset.name) {
            body += char(c & 0xFF);
            body += char(c >> 8);
        }
        PutLe32(body, uint32_t(preset.lines.size()));
        for (const auto& line : preset.lines) {
            PutLe32(body, line.flags);
            PutLe32(body, uint32_t(line.value));
            PutLeDouble(body, line.spacing);
        }
    }
    return ReplaceFileBytes(path, kSignature + body + GridDigest(body.data(), body.size()))
               ? kGridFileOk
               : kGridFileCannotOpen;
}

int ReadGridFileV2(const std::string& path, std::vector<GridPreset>& presets) {
    return ReadGridFile(path, presets, kSignature, sizeof(GridLine));
}

int ReadGridFileV1(const std::string& path, std::vector<GridPreset>& presets) {
    // 8 bytes are the flags and the value, 4 each.
    return ReadGridFile(path, presets, kOlderSignature, 8);
}

// The older layout is tried only when the file could be read but did not fit the current one. A
// file that cannot be opened returns at once, with the list emptied. A damaged file of the current
// layout fails the second attempt at the signature.
int LoadGridFile(const std::string& path, std::vector<GridPreset>& presets) {
    const int code = ReadGridFileV2(path, presets);
    if (code == kGridFileOk) return code;
    presets.clear();
    if (code != kGridFileBad) return code;
    return ReadGridFileV1(path, presets);
}

// Does nothing when there is no user data path.
void SaveGridPresets() {
    if (const auto path = GetUserDataPath(".grid")) WriteGridFile(*path, GridPresetList());
}
