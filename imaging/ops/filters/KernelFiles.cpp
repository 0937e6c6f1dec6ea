// KernelFiles.cpp - reading and writing the kernel library files through one bounded cursor.
#include "imaging/ops/filters/KernelFiles.h"

#include <filesystem>

#include "imaging/ops/filters/KernelDefaults.h"
#include "platform/registry/ReadKeptFile.h"
#include "platform/registry/ReplaceFile.h"

namespace {

// Loads and saves the two kernel library files and falls back to the default sets when there is
// nothing usable to load. ParseKernelFile walks the bytes with one Cursor and ReadEntry, checking
// each count against the bytes left before it allocates; SerializeKernelFile writes the same
// layout back. LoadKernelLibraries looks at the files only after MarkKernelLibrarySetUp has stored
// its registry value, and until then supplies the defaults.
constexpr int32_t kNameMarker = -1;  // first integer of the form with UTF-16 names
constexpr int32_t kMaxKernelSide = 9;
constexpr size_t kMaxLegacyNameBytes = 255;  // the older form read names into a 256-byte buffer
// Thousands of kernels of at most 9 x 9; a longer file is not a kernel library.
constexpr size_t kKernelFileMaxBytes = 16 * 1024 * 1024;
constexpr const char* kShareDataKey = "Share_Data";
constexpr const char* kFirstOpenValue = "FirstOpen";

// Reads little-endian integers and byte runs; every read past the end fails and stays failed.
class Cursor {
  public:
    explicit Cursor(std::string_view bytes) : bytes_(bytes) {}
    // Puts the value together byte by byte, so the host's byte order does not matter: 80 00 00 00
    // gives 128 and FF FF FF FF gives -1. On failure neither the value nor the position changes.
    bool Int(int32_t& value) {
        if (!Has(sizeof value)) return false;
        uint32_t v = 0;
        for (size_t i = 0; i < sizeof value; ++i)
            v |= uint32_t(uint8_t(bytes_[at_ + i])) << (8 * i);
        value = int32_t(v);
        at_ += sizeof value;
        return true;
    }
    // True when `count` items of `size` bytes remain.
    bool Has(size_t count, size_t size = 1) const {
        // Divides instead of multiplying, so a huge count cannot overflow: with 100 bytes left and
        // items of 28, at most 3 fit.
        return size == 0 || count <= (bytes_.size() - at_) / size;
    }
    // The caller must have checked Has for n bytes. The result points into the parsed bytes and
    // lives no longer than they do.
    std::string_view Take(size_t n) {
        const std::string_view run = bytes_.substr(at_, n);
        at_ += n;
        return run;
    }

  private:
    std::string_view bytes_;
    size_t at_ = 0;
};

// Reads one entry in file order: six integers, the taps, the name length, the name, the weights.
// False means the entry is cut short or breaks a limit, and it may then be partly filled.
bool ReadEntry(Cursor& in, bool utf16Names, KernelEntry& entry) {
    int32_t count = 0;
    if (!in.Int(entry.width) || !in.Int(entry.height) || !in.Int(entry.anchorX) || !in.Int(entry.anchorY) ||
        !in.Int(count) || !in.Int(entry.bias))
        return false;
    // All checked before the resize below, so the tap count is bounded by the file's real length
    // at two integers per tap.
    if (entry.width < 1 || entry.width > kMaxKernelSide || entry.height < 1 ||
        entry.height > kMaxKernelSide || entry.anchorX < 0 || entry.anchorX >= entry.width ||
        entry.anchorY < 0 || entry.anchorY >= entry.height || count < 0 ||
        !in.Has(size_t(count), 2 * sizeof(int32_t)))
        return false;
    entry.taps.resize(size_t(count));
    for (KernelTap& tap : entry.taps)
        if (!in.Int(tap.dx) || !in.Int(tap.dy)) return false;
    // Upholds the rule that every tap lies in the rectangle, which the filters depend on.
    if (!entry.TapsInside()) return false;
    int32_t length = 0;
    if (!in.Int(length) || length < 0) return false;
    const size_t unitSize = utf16Names ? 2 : 1;
    // The length counts characters, not bytes: 10 takes 20 bytes in the UTF-16 form and 10 in the
    // older one.
    if (!in.Has(size_t(length), unitSize) || (!utf16Names && size_t(length) > kMaxLegacyNameBytes))
        return false;
    const std::string_view name = in.Take(size_t(length) * unitSize);
    entry.name.clear();
    // UTF-16 units are stored low byte first; a byte of the older form becomes the unit of the
    // same value.
    for (size_t i = 0; i < size_t(length); ++i)
        entry.name.push_back(utf16Names ? char16_t(uint8_t(name[2 * i]) | uint8_t(name[2 * i + 1]) << 8)
                                        : char16_t(uint8_t(name[i])));
    // Covers all the weights at once, so the Int calls below cannot fail and their results need no
    // check.
    if (!in.Has(size_t(count), sizeof(int32_t))) return false;
    entry.weights.resize(size_t(count));
    for (int32_t& weight : entry.weights)
        in.Int(weight);
    return true;
}

void PutInt(std::string& out, int32_t value) {
    for (size_t i = 0; i < sizeof value; ++i)
        out.push_back(char(uint32_t(value) >> (8 * i) & 0xFF));
}

std::optional<std::string> ReadWholeFile(const std::filesystem::path& path) {
    return ReadKeptFile(path.string(), kKernelFileMaxBytes);
}

// Set up means the value exists and is 0; a missing key, a missing value or any other number
// counts as first use.
bool IsSetUp(const registry::RegKey* pddll) {
    if (!pddll) return false;
    const auto share = pddll->OpenSubKey(kShareDataKey);
    if (!share) return false;
    const auto firstOpen = share->QueryDword(kFirstOpenValue);
    return firstOpen && *firstOpen == 0;
}

// Reads one file into `list`: false when it cannot be opened; a damaged file gives `defaults`.
bool LoadOne(const std::filesystem::path& path, const KernelList& defaults, KernelList& list, bool& damaged) {
    const auto bytes = ReadWholeFile(path);
    if (!bytes) return false;
    auto parsed = ParseKernelFile(*bytes);
    if (parsed) {
        list = std::move(*parsed);
    } else {
        // The flag is raised but never lowered, so one variable can gather the outcome of both
        // files.
        list = defaults;
        damaged = true;
    }
    return true;
}

}  // namespace

std::optional<KernelList> ParseKernelFile(std::string_view bytes) {
    Cursor in(bytes);
    int32_t first = 0;
    if (!in.Int(first)) return std::nullopt;
    // The marker -1 is followed by the real count; otherwise the first integer is itself the count
    // of an older file.
    const bool utf16Names = first == kNameMarker;
    int32_t count = first;
    if (utf16Names && !in.Int(count)) return std::nullopt;
    KernelList list;
    // A negative count gives an empty list, not a damaged file.
    if (count < 0) return list;
    // Each entry holds at least its seven integers, so a count beyond that is a damaged header.
    constexpr size_t kSmallestEntry = 7 * sizeof(int32_t);
    if (!in.Has(size_t(count), kSmallestEntry)) return std::nullopt;
    list.resize(size_t(count));
    // One bad entry rejects the whole file. Bytes after the last entry are ignored.
    for (KernelEntry& entry : list)
        if (!ReadEntry(in, utf16Names, entry)) return std::nullopt;
    return list;
}

// Writes the UTF-16 form whatever form was read. The field order must stay in step with ReadEntry.
std::string SerializeKernelFile(const KernelList& list) {
    std::string out;
    PutInt(out, kNameMarker);
    PutInt(out, int32_t(list.size()));
    for (const KernelEntry& entry : list) {
        for (const int32_t v : {entry.width, entry.height, entry.anchorX, entry.anchorY,
                                int32_t(entry.taps.size()), entry.bias})
            PutInt(out, v);
        for (const KernelTap tap : entry.taps) {
            PutInt(out, tap.dx);
            PutInt(out, tap.dy);
        }
        PutInt(out, int32_t(entry.name.size()));
        for (const char16_t unit : entry.name) {
            out.push_back(char(unit & 0xFF));
            out.push_back(char(unit >> 8));
        }
        // The reader expects one weight per tap, so missing ones are written as 0: three taps with
        // one weight give two zeros.
        for (size_t i = 0; i < entry.taps.size(); ++i)
            PutInt(out, i < entry.weights.size() ? entry.weights[i] : 0);
    }
    return out;
}

KernelLoadResult LoadKernelLibraries(const std::string& folder, const registry::RegKey* pddll,
                                     KernelList& elements, KernelList& kernels) {
    KernelLoadResult result;
    const std::filesystem::path base(folder);
    // The defaults are appended to what the lists already hold, whereas a file that is read
    // replaces its list.
    if (!IsSetUp(pddll)) {
        result.firstUse = true;
        AddDefaultKernels(elements, kernels);
        return result;
    }
    // If the element file cannot be read, both lists get defaults and the kernel file is not
    // tried. If just the kernel file is unreadable, the loaded elements stay. Neither case raises
    // the damaged flag.
    if (!LoadOne(base / kStructuringElementFile, DefaultStructuringElements(), elements, result.damaged)) {
        AddDefaultKernels(elements, kernels);
        return result;
    }
    if (!LoadOne(base / kConvolutionKernelFile, DefaultConvolutionKernels(), kernels, result.damaged))
        kernels = DefaultConvolutionKernels();
    return result;
}

KernelSaveResult SaveKernelLibraries(const std::string& folder, const KernelList& elements,
                                     const KernelList& kernels) {
    std::error_code error;
    // The error code form does not throw, and the code is not looked at: a folder that could not
    // be made shows up in the two write results.
    std::filesystem::create_directories(folder, error);
    const std::filesystem::path base(folder);
    KernelSaveResult result;
    // Each file is replaced on its own, so one may be written while the other fails; the result
    // reports them separately.
    result.elementsWritten =
        ReplaceFileBytes((base / kStructuringElementFile).string(), SerializeKernelFile(elements));
    result.kernelsWritten =
        ReplaceFileBytes((base / kConvolutionKernelFile).string(), SerializeKernelFile(kernels));
    return result;
}

// Stores the 0 that IsSetUp looks for, so later loads turn to the files. False when the key is
// null or cannot be written.
bool MarkKernelLibrarySetUp(const registry::RegKey* pddll) {
    if (!pddll) return false;
    const auto share = pddll->CreateSubKey(kShareDataKey);
    return share && share->SetDword(kFirstOpenValue, 0);
}
