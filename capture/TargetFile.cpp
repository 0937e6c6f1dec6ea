// TargetFile.cpp - reading and writing the astronomy target list, and the rule for a target's name.
#include "capture/TargetFile.h"

#include <cstring>

#include "digest/Md5.h"
#include "measure/settings/LittleEndian.h"
#include "measure/settings/MagicJsonFile.h"
#include "measure/settings/UserDataPath.h"
#include "platform/registry/ReplaceFile.h"

namespace {

// {C89614E2-6CDA-4EC2-A0FE-DC3E9A86C4EA} in its in-memory byte order.
const std::string kSignature("\xE2\x14\x96\xC8\xDA\x6C\xC2\x4E\xA0\xFE\xDC\x3E\x9A\x86\xC4\xEA", 16);
constexpr size_t kDigestSize = 16;
// Room for the most names a list holds, each far longer than a target's name.
constexpr size_t kTargetFileMaxBytes = 16 * 1024 * 1024;

// Returns the digest as 16 raw bytes, not hex text, so it can be appended to the file and compared
// with a slice of it as it stands.
std::string Md5(const std::string& bytes) {
    const Md5Digest digest = Md5Of(bytes);
    return std::string(reinterpret_cast<const char*>(digest.data()), kDigestSize);
}

}  // namespace

std::optional<std::vector<std::u16string>> ReadTargetFile(const std::string& path) {
    const auto bytes = ReadFileBytes(path, kTargetFileMaxBytes);
    // The smallest size accepted is 20 bytes, the signature and the count, so the count at offset
    // 16 can be read without a further test.
    if (!bytes || bytes->size() < kSignature.size() + 4 || bytes->compare(0, 16, kSignature) != 0)
        return std::nullopt;
    const std::string& b = *bytes;
    // Counts and lengths are checked against the bytes there are before anything is made of them.
    const uint32_t count = GetLe32(b.data() + 16);
    if (count > kMaxTargetNames) return std::nullopt;
    size_t offset = 20;
    std::vector<std::u16string> names;
    for (uint32_t i = 0; i < count; ++i) {
        if (b.size() - offset < 4) return std::nullopt;
        const uint32_t length = GetLe32(b.data() + offset);
        offset += 4;
        // Dividing the bytes left, rather than doubling the stored length, keeps a huge length
        // from overflowing: with 7 bytes left, a length of 3 passes and 4 is refused.
        if ((b.size() - offset) / 2 < length) return std::nullopt;
        std::u16string name(length, u'\0');
        // The casts to uint8_t keep bytes from 0x80 up from being sign-extended and spoiling the
        // other half of the unit.
        for (uint32_t k = 0; k < length; ++k)
            name[k] = char16_t(uint8_t(b[offset + 2 * k]) | (uint8_t(b[offset + 2 * k + 1]) << 8));
        offset += 2 * size_t(length);
        names.push_back(std::move(name));
    }
    // The digest covers the count and all names but not the signature, the same span as `body` in
    // WriteTargetFile. The size test comes first, so a full digest is there to compare.
    if (b.size() - offset < kDigestSize || Md5(b.substr(16, offset - 16)) != b.substr(offset, kDigestSize))
        return std::nullopt;
    return names;
}

void WriteTargetFile(const std::string& path, const std::vector<std::u16string>& names) {
    std::string body;
    PutLe32(body, uint32_t(names.size()));
    for (const auto& name : names) {
        PutLe32(body, uint32_t(name.size()));
        // Each UTF-16 unit goes out low byte first, as ReadTargetFile joins them: U+0416 becomes
        // 16 04.
        for (char16_t c : name) {
            body += char(c & 0xFF);
            body += char(c >> 8);
        }
    }
    ReplaceFileBytes(path, kSignature + body + Md5(body));
}

std::optional<std::vector<std::u16string>> LoadTargetFile() {
    const auto path = GetUserDataPath(".tgt");
    if (!path) return std::nullopt;
    return ReadTargetFile(*path);
}

bool IsValidTargetName(const std::string& name) {
    if (name.empty() || name == "." || name == "..") return false;
    // As unsigned values, the bytes of UTF-8 letters outside ASCII are 0x80 or more and pass; as
    // negative chars they would fall below 0x20. That first test also catches a zero byte.
    for (const unsigned char c : name)
        if (c < 0x20 || c == 0x7F || std::strchr("<>:\"/\\|?*", c)) return false;
    return true;
}
