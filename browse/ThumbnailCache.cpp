// ThumbnailCache.cpp - naming, reading, writing, pruning and clearing thumbnail cache files.
#include "browse/ThumbnailCache.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "digest/Md5.h"
#include "platform/lingo/Utf.h"
#include "platform/registry/ReadKeptFile.h"
#include "platform/registry/ReplaceFile.h"

namespace {

// Keeps thumbnails on disk, one file per image, named by a hash of the image's path. A file holds
// a fixed-size path field, then a header and pixel rows for the large thumbnail and the same for
// the small one. Write builds all of it in memory before replacing the file; Read takes the parts
// back in that order and deletes an entry that is stale or malformed. PruneFolder and Clear walk
// the same two-digit subfolders that the hash names spread over.
constexpr size_t kCachePathField = 520;
constexpr size_t kCacheHeader = 40;

// File systems whose files are not local: network shares and user-space mounts.
constexpr long kRemoteFileSystems[] = {
    0x6969,      // NFS
    0x517B,      // SMB
    0xFE534D42,  // SMB2
    0xFF534D42,  // CIFS
    0x65735546,  // FUSE
    0x564C,      // NCP
    0x73757245,  // Coda
    0x5346414F,  // AFS
};

// Takes the parts of a cache file read whole, in order; nothing past its end.
class CacheCursor {
  public:
    // Keeps a reference only, so the string must outlive the cursor.
    explicit CacheCursor(const std::string& bytes) : bytes_(bytes) {}
    bool Take(void* data, size_t size) {
        // The offset never passes the end, so the subtraction cannot wrap, whatever size is asked
        // for. A refused request moves nothing.
        if (bytes_.size() - offset_ < size) return false;
        std::memcpy(data, bytes_.data() + offset_, size);
        offset_ += size;
        return true;
    }

  private:
    const std::string& bytes_;
    size_t offset_ = 0;
};

void Append(std::string& bytes, const void* data, size_t size) {
    bytes.append(static_cast<const char*>(data), size);
}

// Bytes are placed one by one, lowest first, so the file does not depend on the machine's byte
// order.
void PutLe32(uint8_t* p, uint32_t v) {
    for (int i = 0; i < 4; ++i)
        p[i] = uint8_t(v >> (8 * i));
}
void PutLe16(uint8_t* p, uint16_t v) {
    p[0] = uint8_t(v);
    p[1] = uint8_t(v >> 8);
}
uint32_t GetLe32(const uint8_t* p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}
uint16_t GetLe16(const uint8_t* p) {
    return uint16_t(p[0] | p[1] << 8);
}

// The layout is that of a BitmapInfoHeader with some fields reused: `kind` sits in the planes
// field, the original image's size in the two resolution fields and its bit depth in the
// colours-used field. Fields not set here stay zero.
void MakeCacheHeader(uint8_t* out, const ThumbnailPixels& thumb, const ThumbnailCacheRecord& record) {
    std::memset(out, 0, kCacheHeader);
    PutLe32(out, 40);
    PutLe32(out + 4, uint32_t(thumb.width));
    PutLe32(out + 8, uint32_t(thumb.height));
    // Bit 0 is set in every file, so a record read back carries it even if the one written did
    // not.
    PutLe16(out + 12, uint16_t(record.kind | 1));
    PutLe16(out + 14, 24);
    PutLe32(out + 24, uint32_t(record.imageWidth));
    PutLe32(out + 28, uint32_t(record.imageHeight));
    PutLe32(out + 32, record.bitCount);
}

// The path as the 520-byte field holds it; false when it does not fit with its terminator.
bool EncodeCachePathField(const std::string& path, uint8_t* field) {
    const std::u16string units = Utf8ToUtf16(path);
    // The field has 260 units and one is kept for the terminator, so 259 is the longest path.
    // These are UTF-16 units: a character outside the basic plane takes two.
    if (units.size() >= kCachePathField / 2) return false;
    std::memset(field, 0, kCachePathField);
    for (size_t i = 0; i < units.size(); ++i)
        PutLe16(field + 2 * i, uint16_t(units[i]));
    return true;
}

// The NUL-terminated path of a field; false when no terminator lies inside it.
bool DecodeCachePathField(const uint8_t* field, std::string& path) {
    std::u16string units;
    for (size_t i = 0; i < kCachePathField / 2; ++i) {
        const uint16_t unit = GetLe16(field + 2 * i);
        if (unit == 0) {
            path = Utf16ToUtf8(units);
            return true;
        }
        units.push_back(char16_t(unit));
    }
    return false;
}

// Reads one header and its rows, checking the thumbnail size against its box before allocating.
bool ReadCacheThumbnail(CacheCursor& cursor, int box, ThumbnailPixels& thumb, uint8_t* header) {
    if (!cursor.Take(header, kCacheHeader)) return false;
    // Read as signed, so a value with its top bit set turns negative and is refused below. The box
    // limit then bounds the allocation whatever the file claims.
    const int32_t width = int32_t(GetLe32(header + 4)), height = int32_t(GetLe32(header + 8));
    if (GetLe32(header) != 40 || GetLe16(header + 14) != 24) return false;
    if (width < 1 || height < 1 || width > box || height > box) return false;
    thumb.width = width;
    thumb.height = height;
    thumb.rows.resize(Rgb24RowBytes(width) * size_t(height));
    return cursor.Take(thumb.rows.data(), thumb.rows.size());
}

// The longest cache file: the path field, then each thumbnail at the most its box allows.
size_t LargestCacheFile(int largeBox, int smallBox) {
    size_t size = kCachePathField;
    for (int box : {largeBox, smallBox})
        size += kCacheHeader + Rgb24RowBytes(std::max(box, 0)) * size_t(std::max(box, 0));
    return size;
}

bool MakeFolderChain(const std::string& folder) {
    std::error_code error;
    // The error code decides, not the returned bool, which is also false when the folder already
    // exists. The mode set afterwards opens the last folder of the chain to its owner only.
    std::filesystem::create_directories(folder, error);
    if (error) return false;
    ::chmod(folder.c_str(), 0700);
    return true;
}

}  // namespace

// The hash runs over the path's UTF-16 units, low byte first. Of its 32 hex digits the first two
// name the subfolder and the other 30 the file, so entries spread over 256 folders. Changing any
// of this would orphan the existing entries.
std::string ThumbnailCachePath(const std::string& path) {
    const std::u16string units = Utf8ToUtf16(path);
    std::string bytes;
    bytes.reserve(units.size() * 2);
    for (char16_t unit : units) {
        bytes.push_back(char(uint8_t(unit)));
        bytes.push_back(char(uint8_t(unit >> 8)));
    }
    const std::string hex = Md5Text(Md5Of(bytes));
    return hex.substr(0, 2) + "/" + hex.substr(2);
}

bool IsCacheableImagePath(const std::string& path) {
    if (path.empty() || path[0] != '/') return false;
    // Removable media are mounted below these folders; their images are not cached.
    if (path.rfind("/media/", 0) == 0 || path.rfind("/run/media/", 0) == 0) return false;
    struct statfs info {};
    // The folder decides: the image itself may not be written yet.
    if (::statfs(path.substr(0, path.rfind('/') + 1).c_str(), &info) != 0) return false;
    // The cast to 32 bits drops any sign extension, so that types with the top bit set, such as
    // CIFS, still match the table.
    for (long remote : kRemoteFileSystems)
        if (long(uint32_t(info.f_type)) == remote) return false;
    return true;
}

bool FileWriteTime(const std::string& path, int64_t& time) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return false;
    // Nanoseconds, so that two writes within one second can still be told apart.
    time = int64_t(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    return true;
}

ThumbnailCache::ThumbnailCache(std::string root, int largeBox, int smallBox)
    : root_(std::move(root)), largeBox_(largeBox), smallBox_(smallBox) {}

std::string ThumbnailCache::CacheFileOf(const std::string& imagePath) const {
    // An empty root switches the cache off: Read then finds nothing and Write does nothing. A root
    // that is set must end in a slash, as the path is appended directly.
    if (root_.empty() || !IsCacheableImagePath(imagePath)) return {};
    return root_ + ThumbnailCachePath(imagePath);
}

bool ThumbnailCache::Read(const std::string& imagePath, int64_t imageTime,
                          ThumbnailCacheRecord& record) const {
    const std::string file = CacheFileOf(imagePath);
    if (file.empty()) return false;
    int64_t cacheTime = 0;
    if (!FileWriteTime(file, cacheTime)) return false;
    auto reject = [&] {
        ::unlink(file.c_str());
        return false;
    };
    // Equal times count as stale too, because the image may have changed in the same instant the
    // entry was written.
    if (cacheTime <= imageTime) return reject();
    int error = 0;
    const auto bytes = ReadKeptFile(file, LargestCacheFile(largeBox_, smallBox_), &error);
    // A file that is there but cannot be read is no entry; what is no cache file at all goes.
    if (!bytes) return error == EACCES || error == ENOENT ? false : reject();
    CacheCursor cursor(*bytes);
    uint8_t field[kCachePathField];
    std::string stored;
    // The stored path must match exactly, since two different paths could share a hash.
    if (!cursor.Take(field, sizeof field) || !DecodeCachePathField(field, stored) || stored != imagePath)
        return reject();
    uint8_t header[kCacheHeader];
    // Filled separately and moved out at the end, so the caller's record is untouched when any
    // part fails.
    ThumbnailCacheRecord read;
    if (!ReadCacheThumbnail(cursor, largeBox_, read.large, header)) return reject();
    // These must be taken before the small thumbnail is read, which reuses the header buffer.
    read.imageWidth = int32_t(GetLe32(header + 24));
    read.imageHeight = int32_t(GetLe32(header + 28));
    read.bitCount = GetLe32(header + 32);
    read.kind = GetLe16(header + 12);
    if (!ReadCacheThumbnail(cursor, smallBox_, read.small, header)) return reject();
    record = std::move(read);
    return true;
}

void ThumbnailCache::Write(const std::string& imagePath, const ThumbnailCacheRecord& record) const {
    // Both thumbnails are required because Read rejects an entry that lacks either.
    if (record.large.empty() || record.small.empty()) return;
    const std::string file = CacheFileOf(imagePath);
    if (file.empty()) return;
    uint8_t field[kCachePathField];
    if (!EncodeCachePathField(imagePath, field)) return;
    if (!MakeFolderChain(file.substr(0, file.rfind('/')))) return;
    std::string bytes;
    uint8_t header[kCacheHeader];
    Append(bytes, field, sizeof field);
    for (const ThumbnailPixels* thumb : {&record.large, &record.small}) {
        MakeCacheHeader(header, *thumb, record);
        Append(bytes, header, sizeof header);
        Append(bytes, thumb->rows.data(), thumb->rows.size());
    }
    ReplaceFileBytes(file, bytes);
}

// Only the low eight bits count: 167 is 0xa7 and gives "a7".
static std::string CacheSubFolderName(unsigned index) {
    static const char kHexDigits[] = "0123456789abcdef";
    return std::string{kHexDigits[(index >> 4) & 15], kHexDigits[index & 15]};
}

// Handles one subfolder per call, and any number will do: 300 & 255 is 44, the folder "2c".
void ThumbnailCache::PruneFolder(unsigned pick) const {
    const std::string folder = root_ + CacheSubFolderName(pick & 255);
    std::error_code error;
    // Stepped with an error code: a range-for's step throws when the folder cannot be read.
    std::error_code step;
    for (std::filesystem::directory_iterator entry(folder, step), end; !step && entry != end;
         entry.increment(step)) {
        if (!entry->is_regular_file(error)) continue;
        const std::string file = entry->path().string();
        const auto bytes = ReadKeptFile(file, LargestCacheFile(largeBox_, smallBox_));
        // A file whose bytes cannot be had is left in place; only one that was read is judged.
        if (!bytes) continue;
        uint8_t field[kCachePathField];
        std::string stored;
        CacheCursor cursor(*bytes);
        // An entry stays if its path field is complete and names something that still exists. Age
        // and thumbnails are not checked here; Read does that.
        const bool keep = cursor.Take(field, sizeof field) && DecodeCachePathField(field, stored) &&
                          std::filesystem::exists(stored, error);
        if (!keep) ::unlink(file.c_str());
    }
}

// A missing or unreadable subfolder ends only its own loop, and the next one is still cleared. The
// subfolders themselves remain.
void ThumbnailCache::Clear() const {
    for (unsigned index = 0; index < 256; ++index) {
        std::error_code error, step;
        for (std::filesystem::directory_iterator entry(root_ + CacheSubFolderName(index), step), end;
             !step && entry != end; entry.increment(step))
            if (entry->is_regular_file(error)) std::filesystem::remove(entry->path(), error);
    }
}

std::string MakeThumbnailCacheRoot(const std::string& applicationName) {
    std::string base;
    // Only an absolute path is accepted; a relative or unset one falls through to HOME, giving a
    // root such as "/home/user/.cache/name/cache/". With neither usable, or if the folders cannot
    // be made, the empty result leaves the cache off.
    if (const char* xdg = std::getenv("XDG_CACHE_HOME"); xdg && xdg[0] == '/')
        base = xdg;
    else if (const char* home = std::getenv("HOME"); home && home[0] == '/')
        base = std::string(home) + "/.cache";
    else
        return {};
    const std::string root = base + "/" + applicationName + "/cache/";
    if (!MakeFolderChain(root)) return {};
    return root;
}
