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
    for (int k = 0; k < wanted; ++k) {
        try {
            threads_.emplace_back([this, k] { Loop(k); });
        } catch (const std::system_error&) {
            break;  // the job goes on with the workers that started
        }
    }
    int usable = int(threads_.size());
    usable -= usable % 2;
    // A started worker beyond the usable count is never handed a task and ends with the pool.
    std::lock_guard lock(mutex_);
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
    int n;
    {
        std::lock_guard lock(mutex_);
        n = count_;
        if (n > 0) {
            task_ = &task;
            pending_ = n;
            ++generation_;
        }
    }
    if (n == 0) return task(0, 1);
    go_.notify_all();
    std::unique_lock lock(mutex_);
    done_.wait(lock, [this] { return pending_ == 0; });
    task_ = nullptr;
}

void EdfWorkerPool::Loop(int k) {
    uint64_t seen = 0;
    std::unique_lock lock(mutex_);
    for (;;) {
        go_.wait(lock, [&] { return quit_ || (k < count_ && generation_ != seen); });
        if (quit_) return;
        seen = generation_;
        const EdfTask& task = *task_;
        const int n = count_;
        lock.unlock();
        task(k, n);
        lock.lock();
        if (--pending_ == 0) done_.notify_one();
    }
}
