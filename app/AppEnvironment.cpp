// AppEnvironment.cpp - the locale's decimal separator and the display budget from the machine's memory.
#include "app/AppEnvironment.h"

#include <unistd.h>

#include <cstdio>

char DetectDecimalSeparator() {
    char text[16];
    std::snprintf(text, sizeof text, "%.1f", 1.2);
    return text[2] == '2' ? text[1] : '.';
}

uint64_t DisplayBudgetForMemory(uint64_t physicalMiB) {
    constexpr uint64_t kMiB = 1024 * 1024;
    if (physicalMiB < 2048) return 512 * kMiB;
    if (physicalMiB < 8192) return 1024 * kMiB;
    if (physicalMiB < 16384) return 2048 * kMiB;
    return 4096 * kMiB;
}

uint64_t PhysicalMemoryMiB() {
    const long pages = sysconf(_SC_PHYS_PAGES);
    const long size = sysconf(_SC_PAGE_SIZE);
    if (pages <= 0 || size <= 0) return 0;
    return static_cast<uint64_t>(pages) * static_cast<uint64_t>(size) / (1024 * 1024);
}
