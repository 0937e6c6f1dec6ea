// OfficePackage.cpp - reading a zip package part by part under the size and ratio limits, and writing it.
#include "platform/office/OfficePackage.h"

#include <sys/stat.h>
#include <unistd.h>
#include <zip.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <set>

#include "platform/picfile/InputFile.h"

namespace {

// Frees the archive without writing anything back, on every way out of the function that holds it.
struct ArchiveCloser {
    void operator()(zip_t* archive) const { zip_discard(archive); }
};
using Archive = std::unique_ptr<zip_t, ArchiveCloser>;

// Reads one entry, trusting neither the sizes it states nor its compression.
std::optional<std::string> ReadEntry(zip_t* archive, zip_uint64_t index) {
    zip_stat_t stat;
    zip_stat_init(&stat);
    if (zip_stat_index(archive, index, 0, &stat) != 0 || !(stat.valid & ZIP_STAT_SIZE)) return std::nullopt;
    if (stat.size > kMaxOfficePartBytes) return std::nullopt;
    // Multiplying keeps a stated packed size of 0 from being a divisor: it then admits only an
    // empty entry. With 1,000 packed bytes, an entry may state up to 100,000.
    if ((stat.valid & ZIP_STAT_COMP_SIZE) && stat.size > stat.comp_size * kMaxOfficePackRatio)
        return std::nullopt;
    zip_file_t* file = zip_fopen_index(archive, index, 0);
    if (!file) return std::nullopt;
    // The stated size was held to the part limit above, so this allocation is bounded.
    std::string bytes(size_t(stat.size), '\0');
    zip_int64_t got = bytes.empty() ? 0 : zip_fread(file, bytes.data(), bytes.size());
    char extra;
    // Asks for one byte past the stated size. Only 0, a clean end, is accepted: a byte means the
    // entry is longer than it says, and -1 is a failed read.
    const bool more = zip_fread(file, &extra, 1) != 0;
    zip_fclose(file);
    if (got != zip_int64_t(bytes.size()) || more) return std::nullopt;
    return bytes;
}

// How often `mark` stands in the bytes.
uint64_t MarksIn(const std::string& bytes, char mark) {
    uint64_t count = 0;
    const char* end = bytes.data() + bytes.size();
    // The step past each match keeps it from being found again. After a match on the last byte the
    // remaining length is 0 and memchr ends the loop.
    for (const char* at = bytes.data();
         (at = static_cast<const char*>(std::memchr(at, mark, size_t(end - at)))); ++at)
        ++count;
    return count;
}

// True when the sizes the central directory states keep to the package's limits, which bounds the
// work of unpacking before it starts.
bool WithinPackageLimits(zip_t* archive, zip_int64_t count, size_t archiveBytes) {
    // The sign is tested first, since a negative count would turn into a huge number in the cast.
    if (count < 0 || uint64_t(count) > kMaxOfficeParts) return false;
    uint64_t total = 0;
    for (zip_int64_t i = 0; i < count; ++i) {
        zip_stat_t stat;
        zip_stat_init(&stat);
        if (zip_stat_index(archive, zip_uint64_t(i), 0, &stat) != 0 || !(stat.valid & ZIP_STAT_SIZE))
            return false;
        if (stat.size > kMaxOfficePartBytes) return false;
        total += stat.size;
        // Checked after each addition of at most one part's limit, so the sum cannot overflow.
        if (total > kMaxOfficePackageBytes) return false;
    }
    // Measured against the real size of the archive and not the stated packed sizes, which entries
    // sharing bytes would each count again. An archive of 10,000 bytes may unpack to 1,000,000 at
    // most.
    return total <= archiveBytes * kMaxOfficePackRatio;
}

// False when any entry is refused.
bool ReadArchive(zip_t* opened, size_t archiveBytes,
                 std::vector<std::pair<std::string, std::string>>& parts) {
    // Takes ownership before the first return, so the caller must not close the archive
    // afterwards, whatever the result.
    Archive archive(opened);
    const zip_int64_t count = zip_get_num_entries(archive.get(), 0);
    if (!WithinPackageLimits(archive.get(), count, archiveBytes)) return false;
    std::set<std::string> seen;
    uint64_t marks = 0;
    for (zip_int64_t i = 0; i < count; ++i) {
        const char* name = zip_get_name(archive.get(), zip_uint64_t(i), 0);
        if (!name || !IsSafePartName(name) || !seen.insert(name).second) return false;
        // Folder entries have their names checked like the others but are not kept as parts. The
        // name is not empty here, so back() is valid.
        if (std::string(name).back() == '/') continue;
        std::optional<std::string> bytes = ReadEntry(archive.get(), zip_uint64_t(i));
        if (!bytes) return false;
        // The count runs on over all parts, pictures included, because nothing here tells XML from
        // other bytes.
        marks += MarksIn(*bytes, '<') + MarksIn(*bytes, '=');
        if (marks > kMaxOfficeXmlMarks) return false;
        parts.emplace_back(name, std::move(*bytes));
    }
    return true;
}

}  // namespace

bool IsSafePartName(const std::string& name) {
    if (name.empty() || name[0] == '/' || name.find('\\') != std::string::npos) return false;
    size_t start = 0;
    // Goes through the name segment by segment; the last one sets start to size + 1, which ends
    // the loop. "a/../b" is refused at its second segment, while "a..b" is one segment and passes.
    while (start <= name.size()) {
        size_t end = name.find('/', start);
        if (end == std::string::npos) end = name.size();
        if (name.compare(start, end - start, "..") == 0 && end - start == 2) return false;
        start = end + 1;
    }
    return true;
}

std::optional<OfficePackage> OfficePackage::Open(const std::string& path) {
    // Never waits on a FIFO or device put in the file's place.
    struct stat status;
    const int in = OpenInputFile(path, status);
    if (in < 0) return std::nullopt;
    std::string bytes;
    // A file over the limit leaves `bytes` empty, so it is refused below together with an empty
    // file, after the descriptor is closed.
    if (uint64_t(status.st_size) <= kMaxOfficePartBytes) bytes.resize(size_t(status.st_size));
    size_t done = 0;
    // read may give less than asked for, hence the loop. An error or an early end stops it, and
    // the length check then refuses the file.
    while (done < bytes.size()) {
        const ssize_t got = read(in, bytes.data() + done, bytes.size() - done);
        if (got <= 0) break;
        done += size_t(got);
    }
    close(in);
    if (bytes.empty() || done != bytes.size()) return std::nullopt;
    return FromBytes(bytes.data(), bytes.size());
}

std::optional<OfficePackage> OfficePackage::FromBytes(const void* data, size_t size) {
    zip_error_t error;
    zip_error_init(&error);
    // The 0 leaves the buffer with the caller: libzip reads from it without freeing it. It is
    // needed only during this call, as the parts are copies.
    zip_source_t* source = zip_source_buffer_create(data, size, 0, &error);
    if (!source) return std::nullopt;
    zip_t* archive = zip_open_from_source(source, ZIP_RDONLY, &error);
    zip_error_fini(&error);
    if (!archive) {
        // The source passes to the archive only when opening succeeds; after a failure it has to
        // be freed here.
        zip_source_free(source);
        return std::nullopt;
    }
    OfficePackage package;
    if (!ReadArchive(archive, size, package.parts_) || package.parts_.empty()) return std::nullopt;
    // Names are unique by now, so each part gets its own index entry.
    for (size_t i = 0; i < package.parts_.size(); ++i)
        package.index_.emplace(package.parts_[i].first, i);
    return package;
}

bool OfficePackage::Has(const std::string& name) const {
    return index_.count(name) != 0;
}

// The reference points into the package, so it must not be used after a Write, which may move or
// replace the string.
const std::string& OfficePackage::Read(const std::string& name) const {
    static const std::string empty;
    const auto found = index_.find(name);
    return found == index_.end() ? empty : parts_[found->second].second;
}

void OfficePackage::Write(const std::string& name, std::string bytes) {
    // The size before appending is the position a new part will take. For a known name emplace
    // changes nothing, and the part keeps its place in the order.
    const auto [found, added] = index_.emplace(name, parts_.size());
    if (added)
        parts_.emplace_back(name, std::move(bytes));
    else
        parts_[found->second].second = std::move(bytes);
}

std::string OfficePackage::FreeName(const std::string& folder, const std::string& stem,
                                    const std::string& extension) const {
    // Takes the lowest free number: with 1 and 3 in use it gives 2. The name is not reserved, so a
    // second call before a Write gives the same one.
    for (int n = 1;; ++n) {
        std::string name = folder + stem + std::to_string(n) + extension;
        if (!Has(name)) return name;
    }
}

bool OfficePackage::Save(const std::string& path) const {
    // Being in the same folder, the finished file can be renamed over `path` in one step, and
    // until then the old file stays as it was.
    const std::string temporary = path + ".part";
    int error = 0;
    zip_t* archive = zip_open(temporary.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (!archive) return false;
    bool ok = true;
    for (const auto& [name, bytes] : parts_) {
        // The source refers to the part's bytes without copying them, and they are read only in
        // zip_close, so `parts_` must not change before that.
        zip_source_t* source = zip_source_buffer(archive, bytes.data(), bytes.size(), 0);
        if (!source || zip_file_add(archive, name.c_str(), source, ZIP_FL_ENC_UTF_8 | ZIP_FL_OVERWRITE) < 0) {
            // zip_file_add takes the source over only on success, so a refused one is freed here.
            zip_source_free(source);
            ok = false;
            break;
        }
    }
    if (!ok) {
        zip_discard(archive);
        std::remove(temporary.c_str());
        return false;
    }
    // Packing and writing happen here. A failed zip_close leaves the archive open, so it still has
    // to be discarded.
    if (zip_close(archive) != 0) {
        zip_discard(archive);
        std::remove(temporary.c_str());
        return false;
    }
    // A file already at `path` (the private copy of a report) keeps its permissions.
    struct stat existing;
    // Done before the rename, so the new file never stands at `path` with other permissions. The
    // mask drops the file type bits from the mode.
    if (::stat(path.c_str(), &existing) == 0) ::chmod(temporary.c_str(), existing.st_mode & 07777);
    return std::rename(temporary.c_str(), path.c_str()) == 0;
}
