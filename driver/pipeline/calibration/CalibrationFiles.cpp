// Export and import of the calibration tables.
#include "driver/pipeline/calibration/CalibrationFiles.h"

#include <cstring>
#include <fstream>
#include <mutex>
#include <system_error>
#include <type_traits>
#include <vector>

#include "driver/core/Log.h"
#include "driver/pipeline/PixelKinds.h"
#include "driver/pipeline/calibration/DefectCorrection.h"

namespace {

// Saves a pipeline's flat-field, dark-field or fixed-pattern table to a file and loads it back.
// The kind number selects the signature, planes, mutex and loaded flag through small helpers, so
// the three kinds share one path. Export builds the whole file in memory under the kind's lock and
// passes it to the writer; import holds the same lock while it reads, checks and swaps the planes
// in, and calls the done hook after letting it go. The header is 16 signature bytes, two 4-byte
// sizes and one depth byte, 25 in all.
constexpr size_t kCalHead = 25;
// The row index is the kind, so a kind outside 0..2 must not reach this table.
constexpr uint8_t kCalSignatures[3][16] = {
    {0x16, 0x97, 0x9B, 0x49, 0x41, 0xA2, 0xE8, 0x4E, 0xB1, 0x9F, 0x9F, 0xB4, 0xE9, 0x0F, 0xE5, 0x17},
    {0x6C, 0x6A, 0x0A, 0xF6, 0x15, 0x51, 0xA8, 0x4E, 0x9D, 0xB0, 0x30, 0x1F, 0x74, 0xBE, 0xBE, 0x7F},
    {0x70, 0x7B, 0x72, 0x2A, 0x24, 0xD2, 0x6A, 0x46, 0xA3, 0x29, 0x82, 0x1C, 0xA1, 0xF3, 0x1D, 0x91},
};
const char* const kImportTags[3] = {"PL_FfcImport", "PL_DfcImport", "PL_FpncImport"};

// Takes the vector only to deduce its element type, so a generic lambda can ask for the entry size
// of whichever plane it is given.
template <typename V>
size_t EntryBytes(const std::vector<V>&) {
    return sizeof(V);
}

// Calls f(plane vector) for the one plane or for the three, in file order.
template <typename T, typename F>
void WithCalPlanes(Pipeline<T>& p, int kind, bool three, F&& f) {
    // The order of the calls is the order of the planes in the file; changing it would swap
    // colours in files already written.
    if (kind == 0) {
        if (three) {
            f(p.ffcGainR), f(p.ffcGainG), f(p.ffcGainB);
        } else {
            f(p.ffcGain);
        }
    } else if (kind == 1) {
        if (three) {
            f(p.dfcR), f(p.dfcG), f(p.dfcB);
        } else {
            f(p.dfcTable);
        }
    } else {
        if (three) {
            f(p.fpncR), f(p.fpncG), f(p.fpncB);
        } else {
            f(p.fpncTable);
        }
    }
}

// Each kind has its own mutex, so work on one does not wait for another. It is not recursive: code
// holding it must not call export or import for the same kind.
template <typename T>
std::mutex& CalLock(Pipeline<T>& p, int kind) {
    return kind == 0 ? p.ffcLock : (kind == 1 ? p.dfcLock : p.fpncLock);
}

template <typename T>
bool& CalLoaded(Pipeline<T>& p, int kind) {
    return kind == 0 ? p.ffcLoaded : (kind == 1 ? p.dfcLoaded : p.fpncLoaded);
}

void PutCalU32(std::vector<uint8_t>& out, uint32_t v) {
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

// Least significant byte first, whatever the host's order: hex 80 07 00 00 gives 0x780, or 1920.
// The top byte is cast before its shift because a value of 0x80 or more moved up 24 bits does not
// fit a signed int.
uint32_t GetCalU32(const uint8_t* p) {
    return p[0] | p[1] << 8 | p[2] << 16 | static_cast<uint32_t>(p[3]) << 24;
}

}  // namespace

const uint8_t* CalibrationSignature(int kind) {
    return kCalSignatures[kind];
}

int32_t WriteCalibrationFile(const std::filesystem::path& path, const std::vector<uint8_t>& data) {
    std::filesystem::path temporary = path;
    // The temporary sits beside the target, so the rename stays within one directory and the old
    // file keeps its contents until the new one is complete.
    temporary += ".part";
    {
        std::ofstream file(temporary, std::ios::binary | std::ios::trunc);
        if (!file) return static_cast<int32_t>(0x80070057);
        file.write(reinterpret_cast<const char*>(data.data()), static_cast<std::streamsize>(data.size()));
        // Closing flushes the buffered bytes, so a write that fails only at that point still shows
        // in the stream state tested next.
        file.close();
        if (!file) {
            std::error_code ignored;
            std::filesystem::remove(temporary, ignored);
            return static_cast<int32_t>(0x80004005);
        }
    }
    std::error_code renamed;
    std::filesystem::rename(temporary, path, renamed);
    if (renamed) {
        std::filesystem::remove(temporary, renamed);
        return static_cast<int32_t>(0x80070057);
    }
    return 0;
}

template <typename T>
int32_t PL_CalibrationExport(Pipeline<T>& p, int kind, const std::filesystem::path& path, uint32_t width,
                             uint32_t height) {
    std::lock_guard guard(CalLock(p, kind));
    if (!CalLoaded(p, kind)) return static_cast<int32_t>(0x8000FFFF);
    const size_t pixels = size_t{width} * height;
    bool one = false, three = true;
    WithCalPlanes(p, kind, false, [&](auto& v) { one = v.size() >= pixels && pixels > 0; });
    WithCalPlanes(p, kind, true, [&](auto& v) { three = three && v.size() >= pixels && pixels > 0; });
    if (!one && !three) return static_cast<int32_t>(0x8000FFFF);
    std::vector<uint8_t> data(kCalSignatures[kind], kCalSignatures[kind] + 16);
    PutCalU32(data, width);
    PutCalU32(data, height);
    data.push_back(p.bitDepth);
    // The single plane wins when both layouts are filled. A vector may be longer than the frame,
    // so just its first `pixels` entries go out, copied in the host's byte order.
    WithCalPlanes(p, kind, !one, [&](auto& v) {
        const auto* bytes = reinterpret_cast<const uint8_t*>(v.data());
        data.insert(data.end(), bytes, bytes + pixels * EntryBytes(v));
    });
    return WriteCalibrationFile(path, data);
}

template <typename T>
int32_t PL_CalibrationImport(Pipeline<T>& p, int kind, const std::filesystem::path& path, uint32_t width,
                             uint32_t height) {
    const char* tag = kImportTags[kind];
    const PixelGroup group = PixelKindGroup(p.pixelKind);
    if (group == PixelGroup::Unknown) return static_cast<int32_t>(0x8000FFFF);
    // The pixel kind in use decides the number of planes. The header does not record it, so a file
    // with the other layout is caught by the size check.
    const bool three = group == PixelGroup::Rgb || group == PixelGroup::PackedYuv;
    int32_t result = 0;
    {
        std::lock_guard guard(CalLock(p, kind));
        std::ifstream file(path, std::ios::binary);
        if (!file) {
            if (LogOn(LOGMASK_ERROR)) LogPrintf("%s: failed to open file", tag);
            return static_cast<int32_t>(0x80070057);
        }
        file.seekg(0, std::ios::end);
        const std::streamoff size = file.tellg();
        file.seekg(0, std::ios::beg);
        // A failed tellg gives -1, which becomes an empty buffer and ends in the bad-format
        // return.
        std::vector<uint8_t> data(size > 0 ? static_cast<size_t>(size) : 0);
        if (!file.read(reinterpret_cast<char*>(data.data()), static_cast<std::streamsize>(data.size())))
            data.clear();
        if (data.size() < kCalHead) {
            if (LogOn(LOGMASK_ERROR)) LogPrintf("%s: bad file format", tag);
            return static_cast<int32_t>(0x80070057);
        }
        const uint32_t fileWidth = GetCalU32(data.data() + 16);
        const uint32_t fileHeight = GetCalU32(data.data() + 20);
        const uint8_t depth = data[24];
        if (fileWidth != width || fileHeight != height || depth != p.bitDepth ||
            std::memcmp(data.data(), kCalSignatures[kind], 16) != 0) {
            if (LogOn(LOGMASK_ERROR))
                LogPrintf("%s: mismatch, width(%d, %d), height(%d, %d), bitdepth(%hhu, %hhu)", tag, fileWidth,
                          width, fileHeight, height, depth, p.bitDepth);
            return static_cast<int32_t>(0x80070057);
        }
        // The whole file is checked against its exact size before any table changes.
        const size_t pixels = size_t{width} * height;
        size_t entry = 0;
        WithCalPlanes(p, kind, three, [&](auto& v) { entry = EntryBytes(v); });
        const size_t planes = three ? 3 : 1;
        // A 4 x 2 raw table with 2-byte entries needs 25 + 1 x 8 x 2 = 41 bytes, three planes of
        // it 73.
        if (data.size() != kCalHead + planes * pixels * entry) {
            if (LogOn(LOGMASK_ERROR)) LogPrintf("%s: read file failed", tag);
            return static_cast<int32_t>(0x80070057);
        }
        size_t at = kCalHead;
        WithCalPlanes(p, kind, three, [&](auto& v) {
            using V = typename std::remove_reference_t<decltype(v)>::value_type;
            // A fresh vector is swapped in, so the table ends up with exactly `pixels` entries
            // whatever its size was before.
            std::vector<V> plane(pixels);
            std::memcpy(plane.data(), data.data() + at, pixels * sizeof(V));
            at += pixels * sizeof(V);
            v.swap(plane);
        });
        // Runs after the swap because it scans dfcTable, and still under the dark-field lock so
        // the table cannot be replaced meanwhile. Three-plane tables do not fill dfcTable and are
        // not scanned.
        if (kind == 1 && !three)
            PL_FindHotPixels(p, static_cast<int>(width), static_cast<int>(height), p.bayerCode);
        bool& loaded = CalLoaded(p, kind);
        // The old flag must be read before it is set: it tells a first table (0) from a
        // replacement (1).
        result = loaded ? 1 : 0;
        loaded = true;
        if (LogOn(LOGMASK_DEBUG))
            LogPrintf(result ? (kind == 0 ? "%s: false" : "%s: sfalse") : "%s: ok", tag);
    }
    // The hook runs for a first table only, and outside the lock, so a callback that exports or
    // imports the same kind does not deadlock.
    if (result == 0) {
        const auto& hook = kind == 0 ? p.hooks.ffcDone : (kind == 1 ? p.hooks.dfcDone : p.hooks.fpncDone);
        if (hook) hook();
    }
    return result;
}

#define INSTANTIATE_CALIBRATION_FILES(T)                                                                \
    template int32_t PL_CalibrationExport<T>(Pipeline<T>&, int, const std::filesystem::path&, uint32_t, \
                                             uint32_t);                                                 \
    template int32_t PL_CalibrationImport<T>(Pipeline<T>&, int, const std::filesystem::path&, uint32_t, \
                                             uint32_t);

INSTANTIATE_CALIBRATION_FILES(uint8_t)
INSTANTIATE_CALIBRATION_FILES(uint16_t)

#undef INSTANTIATE_CALIBRATION_FILES
