// Naming, holding and removing the hidden temporaries of saves.
#include "platform/picfile/TemporaryFiles.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <chrono>
#include <mutex>
#include <set>

namespace {

// Letters mkstemp puts in place of "XXXXXX".
constexpr size_t kRandomLength = 6;
// A temporary is taken for left behind only when unchanged this long: it covers the moment between
// its creation and its writer holding it.
constexpr auto kStaleAfter = std::chrono::minutes(1);

bool IsRandomPart(const std::string& text, size_t at) {
    if (text.size() < at + kRandomLength) return false;
    for (size_t i = at; i < at + kRandomLength; ++i)
        if (!std::isalnum(static_cast<unsigned char>(text[i]))) return false;
    return true;
}

bool EndsWith(const std::string& text, const std::string& end) {
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

bool IsStale(const struct stat& st) {
    const auto changed =
        std::chrono::system_clock::time_point(std::chrono::duration_cast<std::chrono::system_clock::duration>(
            std::chrono::seconds(st.st_mtim.tv_sec) + std::chrono::nanoseconds(st.st_mtim.tv_nsec)));
    return S_ISREG(st.st_mode) && st.st_uid == ::geteuid() &&
           std::chrono::system_clock::now() - changed >= kStaleAfter;
}

void RemoveIfStale(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return;
    struct stat st {};
    // A writer that still runs holds its temporary: the lock is not ours then.
    if (::fstat(fd, &st) == 0 && IsStale(st) && ::flock(fd, LOCK_EX | LOCK_NB) == 0) ::unlink(path.c_str());
    ::close(fd);
}

}  // namespace

bool IsOwnTemporaryName(const std::string& name) {
    static const std::string kFits = ".fits-";
    static const std::string kPart = ".part";
    if (name.size() == kFits.size() + kRandomLength && name.compare(0, kFits.size(), kFits) == 0)
        return IsRandomPart(name, kFits.size());
    // "." + at least one character of the target's name + "." + random part + ".part"
    const size_t minimum = 3 + kRandomLength + kPart.size();
    if (name.size() < minimum || name[0] != '.' || !EndsWith(name, kPart)) return false;
    const size_t random = name.size() - kPart.size() - kRandomLength;
    return name[random - 1] == '.' && IsRandomPart(name, random);
}

bool HoldTemporary(int fd) {
    return ::flock(fd, LOCK_SH) == 0;
}

void RemoveStaleTemporaries(const std::string& folder) {
    static std::mutex lock;
    static std::set<std::string> swept;
    std::string where = folder.empty() ? "." : folder;
    while (where.size() > 1 && where.back() == '/')
        where.pop_back();
    {
        std::lock_guard guard(lock);
        if (!swept.insert(where).second) return;
    }
    DIR* dir = ::opendir(where.c_str());
    if (!dir) return;
    while (const dirent* entry = ::readdir(dir)) {
        const std::string name = entry->d_name;
        if (IsOwnTemporaryName(name)) RemoveIfStale(where + "/" + name);
    }
    ::closedir(dir);
}
