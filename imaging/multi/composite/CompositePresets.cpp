// CompositePresets.cpp - writing and checked reading of the preset blob.
#include "imaging/multi/composite/CompositePresets.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "digest/Md5.h"

namespace {

using Signature = std::array<uint8_t, 16>;
// The 16 bytes at the start of a blob alone decide its version. New blobs carry kVersion3; the two
// older signatures are only compared against when reading, so changing a byte of them makes blobs
// stored in that form unreadable.
constexpr Signature kVersion3 = {0x9C, 0xAF, 0x1A, 0xB6, 0x7D, 0xEE, 0x46, 0x4C,
                                 0xAB, 0x56, 0x85, 0x88, 0x79, 0x57, 0x90, 0xB2};
constexpr Signature kVersion2 = {0x50, 0xAD, 0xDB, 0x63, 0xA3, 0xE8, 0xBB, 0x47,
                                 0x9C, 0x49, 0xC7, 0xE1, 0xAC, 0x68, 0x87, 0x70};
constexpr Signature kVersion1 = {0x24, 0x88, 0x2E, 0x52, 0x42, 0x28, 0x63, 0x4A,
                                 0xB2, 0x19, 0x95, 0x16, 0x07, 0x88, 0x5D, 0xF9};
// A blob is laid out as signature in bytes 0 to 15, digest in 16 to 31, then the body from 32. The
// body opens with the preset count, which is why kBodyAt and kCountAt hold the same offset.
constexpr size_t kDigestAt = 16;
constexpr size_t kBodyAt = 32;
constexpr size_t kCountAt = 32;
// Offset 32 plus the four bytes of the count: exactly what an empty preset list takes.
constexpr size_t kShortestBlob = 36;
// Sixteen characters that hold the digest's place until the body is complete; the closing null of
// the array is not copied into the blob.
constexpr char kPlaceholder[] = "0123456789abcdef";
// The fewest bytes a preset and a channel of each version take.
constexpr size_t kFewestPresetBytes = 4 + 5 * 4 + 4;
// Indexed by version. Version 1 has seven numbers per channel, version 2 adds three for exposure
// and gain, and version 3 adds the four-byte length of a dye name. Entry 0 would be a division by
// zero in ReadPreset, so version 0 must be turned away before.
constexpr size_t kChannelBytes[4] = {0, 7 * 4, 10 * 4, 10 * 4 + 4};

// Appends the lowest byte first whatever the host's byte order: 0x01020304 becomes 04 03 02 01.
// Negative numbers are passed as their unsigned bit pattern, and Reader::Int turns them back.
void PutInt(std::vector<uint8_t>& out, uint32_t v) {
    for (int i = 0; i < 4; ++i)
        out.push_back(uint8_t(v >> (8 * i)));
}

// UTF-8 to UTF-16 units, at most `most` units.
std::u16string Utf16(const std::string& text, size_t most) {
    std::u16string out;
    for (size_t i = 0; i < text.size() && out.size() < most;) {
        const uint8_t c = uint8_t(text[i]);
        uint32_t cp = c;
        size_t n = 1;
        // The lead byte gives the sequence length, so the longest form is tested first, and the
        // index tests keep the reads inside the text. For example C3 A9 gives 3 << 6 | 0x29 =
        // 0xE9, a single unit.
        if (c >= 0xF0 && i + 3 < text.size() + 0) {
            cp = (c & 0x07u) << 18 | (uint8_t(text[i + 1]) & 0x3Fu) << 12 |
                 (uint8_t(text[i + 2]) & 0x3Fu) << 6 | (uint8_t(text[i + 3]) & 0x3Fu);
            n = 4;
        } else if (c >= 0xE0 && i + 2 < text.size()) {
            cp = (c & 0x0Fu) << 12 | (uint8_t(text[i + 1]) & 0x3Fu) << 6 | (uint8_t(text[i + 2]) & 0x3Fu);
            n = 3;
        } else if (c >= 0xC0 && i + 1 < text.size()) {
            cp = (c & 0x1Fu) << 6 | (uint8_t(text[i + 1]) & 0x3Fu);
            n = 2;
        }
        i += n;
        if (cp >= 0x10000) {
            // A surrogate pair goes in whole or not at all: with a limit of 63 and 62 units taken,
            // the text ends at 62. U+1F600 less 0x10000 is 0xF600, which splits into D83D and
            // DE00.
            if (out.size() + 2 > most) break;
            cp -= 0x10000;
            out.push_back(char16_t(0xD800 + (cp >> 10)));
            out.push_back(char16_t(0xDC00 + (cp & 0x3FF)));
        } else {
            out.push_back(char16_t(cp));
        }
    }
    return out;
}

// The way back from Utf16: a high surrogate takes the unit after it along, so D83D DE00 joins to
// U+1F600 again, and each code point is then written in one to four bytes by its size.
std::string Utf8(const std::u16string& text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        uint32_t cp = text[i];
        if (cp >= 0xD800 && cp < 0xDC00 && i + 1 < text.size())
            cp = 0x10000 + ((cp - 0xD800) << 10) + (text[++i] - 0xDC00);
        if (cp < 0x80) {
            out.push_back(char(cp));
        } else if (cp < 0x800) {
            out.push_back(char(0xC0 | (cp >> 6)));
            out.push_back(char(0x80 | (cp & 0x3F)));
        } else if (cp < 0x10000) {
            out.push_back(char(0xE0 | (cp >> 12)));
            out.push_back(char(0x80 | ((cp >> 6) & 0x3F)));
            out.push_back(char(0x80 | (cp & 0x3F)));
        } else {
            out.push_back(char(0xF0 | (cp >> 18)));
            out.push_back(char(0x80 | ((cp >> 12) & 0x3F)));
            out.push_back(char(0x80 | ((cp >> 6) & 0x3F)));
            out.push_back(char(0x80 | (cp & 0x3F)));
        }
    }
    return out;
}

// The length is counted in UTF-16 units, not bytes, and is taken after the cut, so it agrees with
// the units that follow. Reader::Text depends on this form.
void PutText(std::vector<uint8_t>& out, const std::string& text, size_t most) {
    const std::u16string units = Utf16(text, most);
    PutInt(out, uint32_t(units.size()));
    for (char16_t u : units) {
        out.push_back(uint8_t(u));
        out.push_back(uint8_t(u >> 8));
    }
}

// Reads fields while their bytes lie within the blob.
class Reader {
  public:
    // The bytes are borrowed and must outlive the reader. The start position must not lie beyond
    // the size, since Left subtracts unsigned numbers.
    Reader(const uint8_t* bytes, size_t size, size_t at) : bytes_(bytes), size_(size), at_(at) {}
    // Cannot wrap around, because the position moves only after a check that the bytes are there.
    size_t Left() const { return size_ - at_; }
    bool Int(int32_t& v) {
        // A short read moves nothing and leaves the target as it was, so a preset's field keeps
        // its default.
        if (Left() < 4) return false;
        uint32_t u = 0;
        for (int i = 0; i < 4; ++i)
            u |= uint32_t(bytes_[at_ + size_t(i)]) << (8 * i);
        at_ += 4;
        v = int32_t(u);
        return true;
    }
    // A text of a length that the bytes left can hold, cut to `most` units.
    bool Text(std::string& text, size_t most) {
        int32_t n = 0;
        // A negative length is refused before the cast would make it huge, and halving the bytes
        // left avoids doubling an unchecked length. With 9 bytes left at most 4 units are
        // accepted.
        if (!Int(n) || n < 0 || size_t(n) > Left() / 2) return false;
        std::u16string units(std::min(size_t(n), most), u'\0');
        for (size_t i = 0; i < units.size(); ++i)
            units[i] = char16_t(bytes_[at_ + 2 * i] | bytes_[at_ + 2 * i + 1] << 8);
        // Steps over the stored length, not the cut one, or the next field would be read from the
        // middle of the name: of 70 units 63 are kept, yet the position moves 140 bytes.
        at_ += 2 * size_t(n);
        text = Utf8(units);
        return true;
    }

  private:
    const uint8_t* bytes_;
    size_t size_;
    size_t at_;
};

// A level or shift read from the bytes, clamped into its range: the composite adds shifts and makes
// tables from levels, which values from a file must not overflow.
bool Level(Reader& in, int32_t& v) {
    if (!in.Int(v)) return false;
    v = std::clamp(v, 0, kPresetLevelTop);
    return true;
}

bool Shift(Reader& in, int32_t& v) {
    // Only missing bytes count as a failure; a number out of range is pulled to the nearer limit
    // and reading goes on.
    if (!in.Int(v)) return false;
    v = std::clamp(v, -kPresetMostShift, kPresetMostShift);
    return true;
}

// Brightness, contrast, gamma, then the shift across and up.
bool LevelsAndShifts(Reader& in, int32_t& brightness, int32_t& contrast, int32_t& gamma, int32_t& offsetX,
                     int32_t& offsetY) {
    // The && chain runs left to right, which is the order in the file, and stops at the first
    // field that is cut off.
    return Level(in, brightness) && Level(in, contrast) && Level(in, gamma) && Shift(in, offsetX) &&
           Shift(in, offsetY);
}

// Fills the preset in place, so when it returns false everything read up to that point stays in
// it, including the channel it was working on. The version must be 1 to 3.
bool ReadPreset(Reader& in, int version, CompositePreset& p) {
    if (!in.Text(p.name, kLongestPresetName)) return false;
    if (!LevelsAndShifts(in, p.brightness, p.contrast, p.gamma, p.offsetX, p.offsetY)) return false;
    int32_t count = 0;
    // Bounds the loop by what the bytes can hold at the least size of a channel: in version 3, 90
    // bytes left allow 90 / 44 = 2 channels, and a count of 3 is refused.
    if (!in.Int(count) || count < 0 || size_t(count) > in.Left() / kChannelBytes[version]) return false;
    for (int32_t c = 0; c < count; ++c) {
        CompositePresetChannel& ch = p.channels.emplace_back();
        if (!in.Int(ch.colour) ||
            !LevelsAndShifts(in, ch.brightness, ch.contrast, ch.gamma, ch.offsetX, ch.offsetY) ||
            !in.Int(ch.background))
            return false;
        // A version 1 channel ends with its background; exposure, gain and dye name keep their
        // defaults.
        if (version < 2) continue;
        for (int32_t* v : {&ch.autoExposure, &ch.exposureTime, &ch.gain})
            if (!in.Int(*v)) return false;
        // Dye names have no limit of their own, but Text still holds the length against the bytes
        // left.
        if (version == 3 && !in.Text(ch.dyeName, SIZE_MAX)) return false;
    }
    return true;
}

}  // namespace

std::vector<uint8_t> SerializeCompositePresets(const std::vector<CompositePreset>& presets) {
    std::vector<uint8_t> out(kVersion3.begin(), kVersion3.end());
    out.insert(out.end(), kPlaceholder, kPlaceholder + kDigestAt);
    PutInt(out, uint32_t(presets.size()));
    for (const CompositePreset& p : presets) {
        PutText(out, p.name, kLongestPresetName);
        for (int32_t v : {p.brightness, p.contrast, p.gamma, p.offsetX, p.offsetY})
            PutInt(out, uint32_t(v));
        PutInt(out, uint32_t(p.channels.size()));
        for (const CompositePresetChannel& c : p.channels) {
            // The numbers carry no marks, so this order has to match ReadPreset field for field; a
            // swap would still parse, with the values in the wrong places.
            for (int32_t v : {c.colour, c.brightness, c.contrast, c.gamma, c.offsetX, c.offsetY, c.background,
                              c.autoExposure, c.exposureTime, c.gain})
                PutInt(out, uint32_t(v));
            PutText(out, c.dyeName, SIZE_MAX);
        }
    }
    // Taken once the body is complete, as any later byte would make the digest wrong. The
    // signature lies outside the digest.
    const Md5Digest digest = Md5Of(out.data() + kBodyAt, out.size() - kBodyAt);
    std::memcpy(out.data() + kDigestAt, digest.data(), digest.size());
    return out;
}

// An empty result stands for a refused blob as well as for a valid list without presets; the
// caller cannot tell them apart. The length is tested first because the signature comparison reads
// 16 bytes without a check of its own.
std::vector<CompositePreset> ParseCompositePresets(const uint8_t* bytes, size_t size) {
    if (!bytes || size < kShortestBlob) return {};
    int version = 0;
    for (auto [signature, v] : {std::pair{kVersion1, 1}, std::pair{kVersion2, 2}, std::pair{kVersion3, 3}})
        if (std::equal(signature.begin(), signature.end(), bytes)) version = v;
    if (version == 0) return {};
    // Covers everything from the count to the end of the buffer, so the size passed in must be the
    // exact length of the blob: one extra byte at the end changes the digest.
    const Md5Digest digest = Md5Of(bytes + kBodyAt, size - kBodyAt);
    if (!std::equal(digest.begin(), digest.end(), bytes + kDigestAt)) return {};
    Reader in(bytes, size, kCountAt);
    int32_t count = 0;
    // The result needs no test: with at least 36 bytes, the four at offset 32 are there.
    in.Int(count);
    // A count the bytes left cannot hold is no preset list.
    if (count < 0 || size_t(count) > in.Left() / kFewestPresetBytes) return {};
    // The list gets its length before any preset is read. When ReadPreset fails, the loop stops
    // and the presets after that one stay at their defaults.
    std::vector<CompositePreset> presets(std::min(size_t(count), kMostPresets));
    for (CompositePreset& p : presets)
        if (!ReadPreset(in, version, p)) break;
    return presets;
}
