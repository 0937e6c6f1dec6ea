// PeakMemory.h - the process's peak resident memory, reset before and read after the work a test bounds.
#pragma once

#include <cstdint>
#include <fstream>
#include <string>

// Starts a new peak: the peak resident size becomes the present one.
inline void ResetPeakMemory() {
    std::ofstream("/proc/self/clear_refs") << "5";
}

// The peak resident size since the last reset, in bytes (0 when it cannot be read).
inline uint64_t PeakMemoryBytes() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmHWM:", 0) == 0) return std::stoull(line.substr(6)) * 1024;
    return 0;
}

// The present resident size, in bytes.
inline uint64_t ResidentMemoryBytes() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmRSS:", 0) == 0) return std::stoull(line.substr(6)) * 1024;
    return 0;
}
