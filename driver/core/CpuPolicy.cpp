// CpuPolicy.cpp - the idle-priority thread that keeps a processor awake while cameras stream.
#include "driver/core/CpuPolicy.h"

#include <pthread.h>
#include <sched.h>

#include <array>
#include <fstream>
#include <mutex>
#include <thread>

#include "driver/core/CpuFeatures.h"
#include "driver/core/Log.h"
#include "driver/core/Options.h"
#include "driver/core/PreciseTimer.h"

// Counts the streaming cameras and runs one background thread while that count is above zero.
// CpuPolicyEnter starts the thread with the first camera and joins it with the last, both under
// the lock in PolicyState. The thread watches the count without taking that lock, so joining it
// with the lock held cannot deadlock. Between sleeps it samples processor load, which picks the
// argument of the next PreciseSleep.
std::atomic<int32_t> runningCameras{0};

namespace {

constexpr uint64_t kNoCpuPolicy = 0x2000000;    // model flag: never part of the CPU policy
constexpr uint64_t kNoUsageThread = 0x1000000;  // model flag: no CPU-usage thread
constexpr size_t kRing = 50;

struct CpuTimes {
    uint64_t kernel = 0;  // includes idle time, so busy = kernel + user - idle
    uint64_t user = 0;
    uint64_t idle = 0;
};

CpuTimes SampleCpuTimes() {
    std::ifstream in("/proc/stat");
    std::string cpu;
    uint64_t user = 0, nice = 0, system = 0, idle = 0, iowait = 0, irq = 0, softirq = 0;
    in >> cpu >> user >> nice >> system >> idle >> iowait >> irq >> softirq;
    if (!in || cpu != "cpu") return {};
    const uint64_t allIdle = idle + iowait;
    return {system + irq + softirq + allIdle, user + nice, allIdle};
}

void DebugTrace(const char* format, const char* tag) {
    if (LogOn(LOGMASK_DEBUG) && LogTrace()) LogPrintf(format, tag);
}

void CpuUsageLoop() {
    DebugTrace("%s: <--", "thread_cpu_usage");
    sched_param param{};
    pthread_setschedparam(pthread_self(), SCHED_IDLE, &param);
    std::array<CpuTimes, kRing> ring{};
    for (uint64_t turn = 0; runningCameras.load() != 0; ++turn) {
        ring[turn % kRing] = SampleCpuTimes();
        // Turns 0 to 48 only fill the ring; load is measured once all 50 slots hold samples.
        if (turn + 1 < kRing) {
            PreciseSleep(false);
            continue;
        }
        // The slot after the newest is the next to be overwritten and so holds the oldest sample.
        const CpuTimes& oldest = ring[(turn + 1) % kRing];
        const CpuTimes& newest = ring[turn % kRing];
        const uint64_t total = (newest.kernel - oldest.kernel) + (newest.user - oldest.user);
        // Total 200 with 150 idle gives 25, above the limit of 19. The test for 0 avoids a
        // division by zero.
        const uint64_t busy = total ? (total - (newest.idle - oldest.idle)) * 100 / total : 0;
        PreciseSleep(busy > 19);
    }
    DebugTrace("%s: -->", "thread_cpu_usage");
}

// The policy's lock and thread; the destructor stops a thread still running at process exit.
struct PolicyState {
    std::mutex lock;
    std::thread usageThread;

    // The count must be 0 first, or the join waits on a loop that keeps running.
    void StopThread() {
        DebugTrace("%s", "cleanup_cpu_usage");
        if (usageThread.joinable()) usageThread.join();
    }
    ~PolicyState() {
        std::lock_guard guard(lock);
        runningCameras = 0;
        StopThread();
    }
};

PolicyState& State() {
    static PolicyState state;
    return state;
}

}  // namespace

// A skipped start is not counted, so a stop must come with the same flags and latency.
void CpuPolicyEnter(bool start, uint64_t modelFlags, int32_t cpuLatency) {
    if ((modelFlags & kNoCpuPolicy) || cpuLatency < 0) return;
    if (optCpuPolicy != 2 || processorCount < 2 || (modelFlags & kNoUsageThread)) return;
    PolicyState& state = State();
    std::lock_guard guard(state.lock);
    if (start) {
        if (runningCameras.fetch_add(1) == 0) {
            // Assigning to a thread that is still joinable would end the process.
            if (state.usageThread.joinable()) state.usageThread.join();
            state.usageThread = std::thread(CpuUsageLoop);
        }
        return;
    }
    if (runningCameras.load() <= 0) return;  // a stop without its start
    if (runningCameras.fetch_sub(1) == 1) state.StopThread();
}

bool CpuUsageThreadActive() {
    PolicyState& state = State();
    std::lock_guard guard(state.lock);
    return state.usageThread.joinable();
}
