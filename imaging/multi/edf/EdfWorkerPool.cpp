// EdfWorkerPool.cpp - how many workers a focus-stacking job gets, their start, dispatch and stop.
#include "imaging/multi/edf/EdfWorkerPool.h"

#include <algorithm>
#include <system_error>

namespace {

constexpr size_t kFewestImages = 4;
constexpr int64_t kCellsPerShare = 4194304;  // one worker per this many cells of all planes
constexpr int32_t kSmallestSide = 128;
constexpr int kMostWorkers = 4;
constexpr int kFewestWorkers = 2;
// About 30 microseconds of pauses: the gap between a job's tasks is mostly shorter.
constexpr int kSpins = 1000;
constexpr int kShareBits = 32;
constexpr uint64_t kShareMask = (uint64_t(1) << kShareBits) - 1;

void Pause() {
#if defined(__x86_64__) || defined(__i386__)
    __builtin_ia32_pause();
#else
    std::this_thread::yield();
#endif
}

}  // namespace

int EdfWorkersFor(size_t images, int32_t width, int32_t height, int32_t paddedWidth, int32_t paddedHeight,
                  unsigned processors) {
    if (images < kFewestImages) return 0;
    const int64_t shares = int64_t(images) * (int64_t(paddedWidth) * paddedHeight) / kCellsPerShare;
    if (shares <= 1 || width < kSmallestSide || height < kSmallestSide) return 0;
    if (processors < unsigned(kFewestWorkers)) return 0;
    int n = int(std::min<int64_t>({int64_t(processors), kMostWorkers, shares}));
    n -= n % 2;  // the work splits evenly over an even count
    return n < kFewestWorkers ? 0 : n;
}

EdfWorkerPool::EdfWorkerPool(int wanted) {
    // The caller takes shares too; threads are the other wanted - 1 workers.
    for (int k = 1; k < wanted; ++k) {
        try {
            threads_.emplace_back([this] { Loop(); });
        } catch (const std::system_error&) {
            break;  // the job goes on with the workers that started
        }
    }
    int usable = int(threads_.size()) + 1;
    usable -= usable % 2;
    // The work splits into count_ shares; a thread started beyond it only takes shares sooner.
    count_ = usable < kFewestWorkers ? 0 : usable;
}

EdfWorkerPool::~EdfWorkerPool() {
    {
        std::lock_guard lock(mutex_);
        quit_ = true;
    }
    go_.notify_all();
    for (std::thread& t : threads_)
        t.join();
}

void EdfWorkerPool::Run(const EdfTask& task) {
    const int n = count_;
    if (n == 0) return task(0, 1);
    task_ = &task;
    finished_.store(0, std::memory_order_relaxed);
    const uint64_t number = (shares_.load(std::memory_order_relaxed) >> kShareBits) + 1;
    {
        // Under the lock, so that a thread on its way to sleep sees the new task.
        std::lock_guard lock(mutex_);
        shares_.store(number << kShareBits, std::memory_order_release);
        generation_.fetch_add(1, std::memory_order_release);
        if (sleeping_ > 0) go_.notify_all();
    }
    RunShares();
    for (int spin = 0; spin < kSpins && finished_.load(std::memory_order_acquire) != n; ++spin)
        Pause();
    if (finished_.load(std::memory_order_acquire) != n) {
        std::unique_lock lock(mutex_);
        waiting_ = true;
        done_.wait(lock, [&] { return finished_.load(std::memory_order_acquire) == n; });
        waiting_ = false;
    }
}

void EdfWorkerPool::RunShares() {
    const auto n = uint64_t(count_);
    uint64_t word = shares_.load(std::memory_order_acquire);
    while ((word & kShareMask) < n) {
        // Taking a share orders this thread after the task's hand-out, so task_ is the share's task; and
        // the task stays until its every share is done.
        if (!shares_.compare_exchange_weak(word, word + 1, std::memory_order_acq_rel,
                                           std::memory_order_acquire))
            continue;
        (*task_)(int(word & kShareMask), count_);
        if (finished_.fetch_add(1, std::memory_order_acq_rel) + 1 == count_) {
            std::lock_guard lock(mutex_);
            if (waiting_) done_.notify_one();
        }
        word = shares_.load(std::memory_order_acquire);
    }
}

void EdfWorkerPool::Loop() {
    uint64_t seen = 0;
    for (;;) {
        uint64_t now = generation_.load(std::memory_order_acquire);
        for (int spin = 0; spin < kSpins && now == seen && !quit_.load(std::memory_order_relaxed); ++spin) {
            Pause();
            now = generation_.load(std::memory_order_acquire);
        }
        if (now == seen) {
            std::unique_lock lock(mutex_);
            ++sleeping_;
            go_.wait(lock, [&] { return quit_.load() || generation_.load() != seen; });
            --sleeping_;
            now = generation_.load(std::memory_order_acquire);
        }
        if (quit_.load()) return;
        seen = now;
        RunShares();
    }
}
