// ReplaceFile.cpp - writing a file through a temporary name and a rename.
#include "platform/registry/ReplaceFile.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>

namespace {

bool WriteAll(int fd, std::string_view bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<size_t>(n);
    }
    return true;
}

}  // namespace

bool ReplaceFileBytes(const std::string& path, std::string_view bytes, int* error) {
    std::string temp = path + ".XXXXXX";
    const int fd = mkstemp(temp.data());
    if (fd < 0) {
        if (error) *error = errno;
        return false;
    }
    const bool written = WriteAll(fd, bytes) && fsync(fd) == 0;
    int cause = written ? 0 : errno;
    const bool closed = close(fd) == 0;
    if (closed && written && std::rename(temp.c_str(), path.c_str()) == 0) return true;
    if (cause == 0) cause = errno;
    unlink(temp.c_str());
    if (error) *error = cause;
    return false;
}
