// KeptFileHazards.h - what a test puts in place of a file the program keeps (a FIFO, a folder, a link to
// the zero device, a sparse file of 4 GB), a disk that fills during a save, and a reader's cost.
#pragma once

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>

enum class KeptFileHazard { Fifo, Folder, ZeroDevice, Sparse };

struct KeptFileHazardCase {
    KeptFileHazard hazard;
    const char* name;
};

inline constexpr KeptFileHazardCase kKeptFileHazards[] = {
    {KeptFileHazard::Fifo, "a FIFO without a writer"},
    {KeptFileHazard::Folder, "a folder"},
    {KeptFileHazard::ZeroDevice, "a link to the zero device"},
    {KeptFileHazard::Sparse, "a sparse file of 4 GB"},
};

// More than any kept file may hold, and more than a reader may take into memory.
inline constexpr off_t kSparseHazardBytes = off_t(4) << 30;

// Puts the hazard at `path`, replacing whatever was there; false when it could not be made.
inline bool PlaceKeptFileHazard(const std::string& path, KeptFileHazard hazard) {
    std::error_code error;
    std::filesystem::remove_all(path, error);
    switch (hazard) {
        case KeptFileHazard::Fifo:
            return ::mkfifo(path.c_str(), 0600) == 0;
        case KeptFileHazard::Folder:
            return std::filesystem::create_directory(path, error);
        case KeptFileHazard::ZeroDevice:
            return ::symlink("/dev/zero", path.c_str()) == 0;
        case KeptFileHazard::Sparse: {
            const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
            const bool made = fd >= 0 && ::ftruncate(fd, kSparseHazardBytes) == 0;
            if (fd >= 0) ::close(fd);
            return made;
        }
    }
    return false;
}

// Runs `save` while no file of the process may grow past its first byte: write() then fails with EFBIG
// as on a full disk (the signal that would end the process is ignored meanwhile).
inline void WithFullDisk(const std::function<void()>& save) {
    rlimit before{};
    ::getrlimit(RLIMIT_FSIZE, &before);
    struct sigaction ignore {
    }, previous{};
    ignore.sa_handler = SIG_IGN;
    ::sigaction(SIGXFSZ, &ignore, &previous);
    rlimit full = before;
    full.rlim_cur = 1;
    ::setrlimit(RLIMIT_FSIZE, &full);
    save();
    ::setrlimit(RLIMIT_FSIZE, &before);
    ::sigaction(SIGXFSZ, &previous, nullptr);
}

// What one read cost: its wall time and how far the process's peak memory rose.
struct ReadCost {
    std::chrono::steady_clock::duration time;
    long peakRiseKb;
};

inline long PeakMemoryKb() {
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

inline ReadCost MeasureRead(const std::function<void()>& read) {
    const long peak = PeakMemoryKb();
    const auto start = std::chrono::steady_clock::now();
    read();
    return {std::chrono::steady_clock::now() - start, PeakMemoryKb() - peak};
}

// A hazard must be refused at once and without taking its size into memory.
inline constexpr std::chrono::seconds kHazardReadTime{1};
inline constexpr long kHazardPeakRiseKb = 64 * 1024;
