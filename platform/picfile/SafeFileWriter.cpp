// SafeFileWriter.cpp - writes through a temporary file in the same folder and renames it into place.
#include "platform/picfile/SafeFileWriter.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <mutex>
#include <vector>

#include "platform/picfile/TemporaryFiles.h"

namespace {

// umask can only be read by setting it, so the mask is 022 for a moment and then put back. The
// lock keeps a second caller from taking that 022 for the real mask.
mode_t CurrentUmask() {
    static std::mutex lock;
    std::lock_guard<std::mutex> guard(lock);
    mode_t mask = ::umask(022);
    ::umask(mask);
    return mask;
}

// The mode the file keeps: an existing file's own, otherwise what a plain create would give.
mode_t TargetMode(const std::string& path) {
    struct stat st;
    if (::stat(path.c_str(), &st) == 0) return st.st_mode & 07777;
    return 0666 & ~CurrentUmask();
}

// The trailing slash stays on: "a/b.x" gives "a/" and a bare name gives an empty text, so
// TemplateFor can join the parts directly.
std::string FolderOf(const std::string& path) {
    size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

std::string TemplateFor(const std::string& path) {
    std::string folder = FolderOf(path);
    return folder + "." + path.substr(folder.size()) + ".XXXXXX.part";
}

}  // namespace

bool WriteFileSafely(const std::string& path, const std::function<bool(int fd)>& write) {
    if (path.empty()) return false;
    RemoveStaleTemporaries(FolderOf(path));
    std::string pattern = TemplateFor(path);
    std::vector<char> temp(pattern.begin(), pattern.end());
    temp.push_back('\0');
    // 5 is the length of ".part", the ending mkstemps leaves alone while it fills in the X letters
    // before it.
    int fd = ::mkstemps(temp.data(), 5);
    if (fd < 0) return false;
    std::string tempPath(temp.data());
    HoldTemporary(fd);
    ::fchmod(fd, TargetMode(path));
    int writerFd = ::dup(fd);
    bool ok = writerFd >= 0 && write(writerFd);
    // The data reaches the disk before the rename gives it the final name.
    ok = ok && ::fsync(fd) == 0;
    // close stands first so that it also runs after a failure.
    ok = ::close(fd) == 0 && ok;
    if (ok && ::rename(tempPath.c_str(), path.c_str()) == 0) return true;
    ::unlink(tempPath.c_str());
    return false;
}
