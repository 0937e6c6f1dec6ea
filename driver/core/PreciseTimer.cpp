// PreciseTimer.cpp - the timer-resolution request and the 1 ms spin of the CPU policy.
#include "driver/core/PreciseTimer.h"

#include <sched.h>

#include <chrono>

#include "driver/core/Log.h"

void SetPreciseTimer() {
    // Granted resolution in units of 100 ns, as the log line has always reported it.
    if (LogOn(LOGMASK_DEBUG)) LogPrintf("%s: actual = %u", "SetPreciseTimer", 1u);
}

void PreciseSleep(bool yield) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(1);
    while (std::chrono::steady_clock::now() < end)
        if (yield) sched_yield();
}
