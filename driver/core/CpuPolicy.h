// CpuPolicy.h - keeps frame delivery responsive while cameras stream.
#pragma once

#include <atomic>
#include <cstdint>

// Keeps frame delivery responsive while cameras stream. Policy 2 (the one Linux offers) runs one
// idle-priority thread that keeps a processor out of deep sleep until the last camera stops.

extern std::atomic<int32_t> runningCameras;

// Called with true when a camera starts and false when it stops, with the model's flag word and
// the settings store's latency (negative: this camera does not take part).
void CpuPolicyEnter(bool start, uint64_t modelFlags, int32_t cpuLatency);
bool CpuUsageThreadActive();
