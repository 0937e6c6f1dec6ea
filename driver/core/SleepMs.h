// SleepMs.h - a pause of the calling thread in milliseconds.
#pragma once

#include <chrono>
#include <cstdint>
#include <thread>

inline void SleepMs(uint32_t ms) {
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}
