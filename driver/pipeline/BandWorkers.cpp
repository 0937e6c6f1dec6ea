// BandWorkers.cpp - starts, feeds and stops the threads that run a stage on bands of a frame.
#include "driver/pipeline/BandWorkers.h"

#include <algorithm>
#include <chrono>
#include <system_error>
#include <thread>

#include "driver/core/Log.h"
#include "driver/core/ThreadName.h"

uint32_t BandWorkers::CountFor(uint32_t processors) {
    if (processors < 2) return 0;
    return processors - 1 < kMaxWorkers ? processors - 1 : kMaxWorkers;
}

void BandWorkers::Pause() {
#if defined(__x86_64__) || defined(__i386__)
    __builtin_ia32_pause();
#else
    std::this_thread::yield();
#endif
}

namespace {

// What kSpinPauses take: stages that follow one another sooner than that find a thread that has just
// finished still awake; over a longer gap it sleeps.
constexpr auto kSpinTime = std::chrono::microseconds(30);
// The shortest spin a thread goes back to after a sleep that a spin would have spared.
constexpr int kLeastSpin = 32;

// Waits until `value` no longer holds `old`, spinning up to `spin` pauses first; the value it then holds.
// Each waiting thread learns its spin from its own waits: a sleep shorter than the longest spin doubles the
// next spin, a longer one halves it. So a worker whose next stage is a frame away (a frame path of one
// stage) soon sleeps at once, leaving the processor to the threads that make and take the frames, while
// stages that follow closely keep their threads spinning.
uint32_t AwaitChange(const std::atomic<uint32_t>& value, uint32_t old, int& spin) {
    for (int i = 0; i < spin; ++i) {
        const uint32_t now = value.load(std::memory_order_acquire);
        if (now != old) return now;
        BandWorkers::Pause();
    }
    const auto slept = std::chrono::steady_clock::now();
    value.wait(old, std::memory_order_acquire);
    const bool shortSleep = std::chrono::steady_clock::now() - slept < kSpinTime;
    spin = shortSleep ? std::clamp(2 * spin, kLeastSpin, BandWorkers::kSpinPauses) : spin / 2;
    return value.load(std::memory_order_acquire);
}

}  // namespace

uint32_t BandWorkers::Start(uint32_t count) {
    if (running_ || count == 0) return workerCount_;
    if (count > kMaxWorkers) count = kMaxWorkers;
    running_ = true;
    unfinished_ = 0;
    const uint32_t generation = generation_.load();
    for (uint32_t i = 0; i < count; ++i) {
        try {
            thread_[i] = std::thread(&BandWorkers::WorkerLoop, this, i, generation);
        } catch (const std::system_error&) {
            // Later workers would take bands out of order, so stop at the first that cannot start.
            break;
        }
        ++workerCount_;
    }
    if (LogOn(LOGMASK_DEBUG)) LogPrintf("%s: thread = %u", "PL_Start", count);
    return workerCount_;
}

void BandWorkers::Stop() {
    if (!running_) return;
    running_ = false;
    generation_.fetch_add(1, std::memory_order_release);
    generation_.notify_all();
    for (uint32_t i = 0; i < workerCount_; ++i)
        if (thread_[i].joinable()) thread_[i].join();
    workerCount_ = 0;
    unfinished_ = 0;
    body_ = nullptr;
    bandMono = false;
    for (uint32_t i = 0; i < kMaxWorkers; ++i) {
        bandRows[i] = 0;
        bandStart[i] = nullptr;
    }
}

void BandWorkers::WorkerLoop(uint32_t index, uint32_t seen) {
    NameThisThread(threadName_);
    if (LogOn(LOGMASK_DEBUG)) LogPrintf("%s: <--", "threadBottom");
    int spin = kSpinPauses;
    for (;;) {
        seen = AwaitChange(generation_, seen, spin);
        if (!running_) break;
        (*body_)(bandStart[index], bandRows[index], index);
        if (unfinished_.fetch_sub(1, std::memory_order_acq_rel) == 1) unfinished_.notify_one();
    }
    if (LogOn(LOGMASK_DEBUG)) LogPrintf("%s: -->", "threadBottom");
}

void BandWorkers::DispatchRange(uint32_t count, const RangeBody& body,
                                const std::function<void()>& frameThreadFirst) {
    const uint32_t takers = workerCount_ + 1;
    // Pieces a quarter of a band, taken in turn: a thread the system holds back leaves its pieces to the
    // others instead of holding up the frame.
    const uint32_t piece = std::max(count / (4 * takers), 1u);
    std::atomic<uint32_t> next{0};
    // One band for every thread, with no picture behind it: only the band index matters.
    Dispatch(nullptr, 0, takers, bandMono, [&](uint8_t*, uint32_t, uint32_t band) {
        if (band == takers - 1 && frameThreadFirst) frameThreadFirst();
        for (uint32_t first = next.fetch_add(piece); first < count; first = next.fetch_add(piece))
            body(first, std::min(piece, count - first), band);
    });
}

void BandWorkers::Dispatch(uint8_t* output, size_t rowPitch, uint32_t rows, bool mono, const BandBody& body) {
    const uint32_t workers = workerCount_;
    bandMono = mono;
    const uint32_t perBand = rows / (workers + 1);
    body_ = &body;
    for (uint32_t i = 0; i < workers; ++i) {
        bandRows[i] = perBand;
        bandStart[i] = output + rowPitch * i * perBand;
    }
    if (workers > 0) {
        unfinished_.store(workers, std::memory_order_relaxed);
        generation_.fetch_add(1, std::memory_order_release);
        generation_.notify_all();
    }
    const uint32_t first = workers * perBand;
    body(output + rowPitch * first, rows - first, workers);
    for (uint32_t left = unfinished_.load(std::memory_order_acquire); left != 0;
         left = unfinished_.load(std::memory_order_acquire))
        AwaitChange(unfinished_, left, frameThreadSpin_);
}
