// ReadKeptFile.cpp - reading a file the program keeps for itself: a regular file only, within a size limit.
#include "platform/registry/ReadKeptFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <new>

namespace {

// Closes the descriptor on every way out.
class Descriptor {
  public:
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor() {
        if (fd_ >= 0) close(fd_);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return fd_; }

  private:
    int fd_;
};

int Refusal(const struct stat& st, size_t limit) {
    if (S_ISDIR(st.st_mode)) return EISDIR;
    if (!S_ISREG(st.st_mode)) return EINVAL;
    if (st.st_size < 0 || static_cast<unsigned long long>(st.st_size) > limit) return EFBIG;
    return 0;
}

// Reads to the end of the file, never more than one byte past the limit: a file that grew since fstat is
// caught without reading it all.
int ReadBounded(int fd, size_t expected, size_t limit, std::string& bytes) {
    bytes.resize(expected + 1);
    size_t done = 0;
    for (;;) {
        if (done == bytes.size()) {
            if (done > limit) return EFBIG;
            bytes.resize(std::min(limit + 1, done * 2));
        }
        const ssize_t n = read(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return errno;
        if (n == 0) break;
        done += static_cast<size_t>(n);
    }
    bytes.resize(done);
    return 0;
}

std::optional<std::string> Read(const std::string& path, size_t limit, int& error) {
    // Not blocking, so that opening a FIFO without a writer returns at once and fstat refuses it.
    const Descriptor fd(open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY));
    struct stat st {};
    if (fd.get() < 0 || fstat(fd.get(), &st) != 0) {
        error = errno;
        return std::nullopt;
    }
    if ((error = Refusal(st, limit)) != 0) return std::nullopt;
    std::string bytes;
    if ((error = ReadBounded(fd.get(), static_cast<size_t>(st.st_size), limit, bytes)) != 0)
        return std::nullopt;
    return bytes;
}

}  // namespace

std::optional<std::string> ReadKeptFile(const std::string& path, size_t limit, int* error) {
    int cause = 0;
    std::optional<std::string> bytes;
    try {
        bytes = Read(path, limit, cause);
    } catch (const std::bad_alloc&) {
        cause = ENOMEM;
    }
    if (error) *error = cause;
    return bytes;
}
