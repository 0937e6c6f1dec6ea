// ReplaceFile.cpp - writing a file through a temporary name and a rename.
#include "platform/registry/ReplaceFile.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <optional>

namespace {

constexpr mode_t kNewFileMode = S_IRUSR | S_IWUSR | S_IRGRP | S_IWGRP | S_IROTH | S_IWOTH;
// Private, should the mask not be readable.
constexpr mode_t kUnknownMask = S_IRWXG | S_IRWXO;
constexpr std::string_view kMaskField = "Umask:";
constexpr int kOctal = 8;

// The process's file-creation mask, read without changing it (umask(2) would, for every thread at once).
mode_t FileCreationMask() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.starts_with(kMaskField))
            return static_cast<mode_t>(std::strtoul(line.c_str() + kMaskField.size(), nullptr, kOctal));
    return kUnknownMask;
}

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

bool WriteThroughTemporary(const std::string& path, std::string_view bytes, std::optional<mode_t> mode,
                           int* error) {
    std::string temp = path + ".XXXXXX";
    const int fd = mkstemp(temp.data());
    if (fd < 0) {
        if (error) *error = errno;
        return false;
    }
    const bool written = (!mode || fchmod(fd, *mode) == 0) && WriteAll(fd, bytes) && fsync(fd) == 0;
    int cause = written ? 0 : errno;
    const bool closed = close(fd) == 0;
    if (closed && written && std::rename(temp.c_str(), path.c_str()) == 0) return true;
    if (cause == 0) cause = errno;
    unlink(temp.c_str());
    if (error) *error = cause;
    return false;
}

}  // namespace

bool ReplaceFileBytes(const std::string& path, std::string_view bytes, int* error) {
    return WriteThroughTemporary(path, bytes, std::nullopt, error);
}

bool ExportFileBytes(const std::string& path, std::string_view bytes, int* error) {
    return WriteThroughTemporary(path, bytes, kNewFileMode & ~FileCreationMask(), error);
}
