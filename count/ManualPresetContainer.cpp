// ManualPresetContainer.cpp - writing and reading the manual counting presets' container.
#include "count/ManualPresetContainer.h"

#include <cstring>
#include <optional>

#include "count/CountPresetBlob.h"
#include "digest/Md5.h"

namespace {

constexpr uint8_t kSignatureV2[16] = {0x64, 0x42, 0x41, 0xBF, 0x90, 0xBB, 0xBA, 0x43,
                                      0xBC, 0x33, 0xA1, 0x9A, 0x2B, 0x4B, 0x3D, 0x8F};
constexpr uint8_t kSignatureV1[16] = {0x0E, 0xBE, 0xD7, 0xCB, 0x99, 0x96, 0x1E, 0x4A,
                                      0x9F, 0x58, 0xF5, 0xA1, 0x9C, 0x05, 0x98, 0x66};
constexpr size_t kSignatureSize = sizeof kSignatureV2;
constexpr size_t kPayloadOffset = kSignatureSize + 16;
// The smallest records: a preset's two counts; a category's colour and name length, with the size
// and shape bytes from version 2.
constexpr size_t kLeastPresetBytes = 8;
constexpr size_t kLeastCategoryBytesV1 = 8;
constexpr size_t kLeastCategoryBytesV2 = 10;

void PutU32(std::string& out, uint32_t value) {
    for (int shift = 0; shift < 32; shift += 8)
        out += char((value >> shift) & 0xFF);
}

void PutText(std::string& out, const std::u16string& text) {
    PutU32(out, uint32_t(text.size()));
    for (char16_t c : text) {
        out += char(c & 0xFF);
        out += char(c >> 8);
    }
}

// Reads fields in order; a field that would reach past the end fails and leaves the cursor there.
class Cursor {
  public:
    explicit Cursor(std::string_view bytes, size_t at) : bytes_(bytes), at_(at) {}
    size_t Left() const { return bytes_.size() - at_; }
    std::optional<uint32_t> U32() {
        if (Left() < 4) return std::nullopt;
        uint32_t value = 0;
        for (int i = 3; i >= 0; --i)
            value = (value << 8) | uint8_t(bytes_[at_ + size_t(i)]);
        at_ += 4;
        return value;
    }
    std::optional<uint8_t> U8() {
        if (Left() < 1) return std::nullopt;
        return uint8_t(bytes_[at_++]);
    }
    // `units` UTF-16LE code units, checked against the bytes left before anything is allocated.
    bool Text(uint32_t units, std::u16string& text) {
        if (uint64_t(units) * 2 > Left()) return false;
        text.resize(units);
        for (uint32_t i = 0; i < units; ++i)
            text[i] = char16_t(uint8_t(bytes_[at_ + 2 * i]) | (uint8_t(bytes_[at_ + 2 * i + 1]) << 8));
        at_ += size_t(units) * 2;
        return true;
    }

  private:
    std::string_view bytes_;
    size_t at_;
};

// Reads the categories of one preset; false when the input ended inside them.
bool ReadCategories(Cursor& in, bool version2, std::vector<CountManualSaveV2>& categories) {
    for (CountManualSaveV2& category : categories) {
        const std::optional<uint32_t> colour = in.U32();
        if (!colour) return false;
        category.colour = *colour;
        if (version2) {
            const std::optional<uint8_t> size = in.U8();
            const std::optional<uint8_t> shape = size ? in.U8() : std::nullopt;
            if (!shape) return false;
            category.size = *size;
            category.shape = *shape;
        } else {
            category.size = kVersion1MarkerSize;
        }
        const std::optional<uint32_t> length = in.U32();
        if (!length || !in.Text(*length, category.name)) return false;
    }
    return true;
}

}  // namespace

std::string WritePresetContainer(const std::vector<CountManualPreset>& presets) {
    std::string out(reinterpret_cast<const char*>(kSignatureV2), kSignatureSize);
    out += "0123456789abcdef";
    PutU32(out, uint32_t(presets.size()));
    for (const CountManualPreset& preset : presets) {
        PutText(out, preset.name);
        PutU32(out, uint32_t(preset.categories.size()));
        for (const CountManualSaveV2& category : preset.categories) {
            PutU32(out, category.colour);
            out += char(category.size);
            out += char(category.shape);
            PutText(out, category.name);
        }
    }
    const Md5Digest digest = Md5Of(std::string_view(out).substr(kPayloadOffset));
    std::memcpy(out.data() + kSignatureSize, digest.data(), digest.size());
    return out;
}

std::vector<CountManualPreset> ReadPresetContainer(std::string_view bytes) {
    if (bytes.size() < kManualContainerHead) return {};
    const bool version2 = std::memcmp(bytes.data(), kSignatureV2, kSignatureSize) == 0;
    if (!version2 && std::memcmp(bytes.data(), kSignatureV1, kSignatureSize) != 0) return {};
    const Md5Digest digest = Md5Of(bytes.substr(kPayloadOffset));
    if (std::memcmp(digest.data(), bytes.data() + kSignatureSize, digest.size()) != 0) return {};
    Cursor in(bytes, kPayloadOffset);
    const uint32_t count = *in.U32();
    if (uint64_t(count) * kLeastPresetBytes > in.Left()) return {};
    std::vector<CountManualPreset> presets(count);
    const size_t leastCategory = version2 ? kLeastCategoryBytesV2 : kLeastCategoryBytesV1;
    for (CountManualPreset& preset : presets) {
        const std::optional<uint32_t> length = in.U32();
        if (!length || !in.Text(*length, preset.name)) break;
        const std::optional<uint32_t> categories = in.U32();
        if (!categories) break;
        if (uint64_t(*categories) * leastCategory > in.Left()) return {};
        preset.categories.resize(*categories);
        if (!ReadCategories(in, version2, preset.categories)) break;
    }
    if (presets.size() > kMostCountPresets) presets.resize(kMostCountPresets);
    return presets;
}
