// ImageBands.cpp - the pool of threads that image commands share their rows with.
#include "imaging/ops/ImageBands.h"

#include <sched.h>
#include <unistd.h>

#include <algorithm>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

namespace {

using BandBody = std::function<void(int band, int first, int last)>;

// Set on a thread while it works a band, so that a command called from a band runs inline.
thread_local bool inBand = false;

// One thread fewer than the allowed processors (the caller works bands too), started on first use and
// stopped at exit. The bands of one command are claimed one at a time by whichever thread is free.
class BandPool {
  public:
    static BandPool& Instance() {
        static BandPool pool;
        return pool;
    }

    int bands() const { return int(threads_.size()) + 1; }

    // Works `count` bands of `body` with the pool; false, doing nothing, while another command has it.
    bool TryRun(int count, int rows, const BandBody& body) {
        std::unique_lock<std::mutex> held(busy_, std::try_to_lock);
        if (!held.owns_lock()) return false;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            body_ = &body;
            count_ = count;
            rows_ = rows;
            next_ = 0;
            unfinished_ = count;
            ++generation_;
        }
        wake_.notify_all();
        WorkBands();
        std::unique_lock<std::mutex> lock(mutex_);
        done_.wait(lock, [this] { return unfinished_ == 0; });
        body_ = nullptr;
        return true;
    }

  private:
    BandPool() {
        const int workers = AllowedProcessorCount() - 1;
        for (int i = 0; i < workers; ++i)
            threads_.emplace_back([this] { Loop(); });
    }

    ~BandPool() {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            stop_ = true;
        }
        wake_.notify_all();
        for (std::thread& t : threads_)
            t.join();
    }

    void Loop() {
        uint64_t seen = 0;
        for (;;) {
            {
                std::unique_lock<std::mutex> lock(mutex_);
                wake_.wait(lock, [&] { return stop_ || generation_ != seen; });
                if (stop_) return;
                seen = generation_;
            }
            WorkBands();
        }
    }

    // Claims and works bands of the current command until none is left.
    void WorkBands() {
        inBand = true;
        for (;;) {
            int band;
            const BandBody* body;
            {
                std::lock_guard<std::mutex> lock(mutex_);
                if (!body_ || next_ >= count_) break;
                band = next_++;
                body = body_;
            }
            const int64_t rows = rows_;
            (*body)(band, int(rows * band / count_), int(rows * (band + 1) / count_));
            std::lock_guard<std::mutex> lock(mutex_);
            if (--unfinished_ == 0) done_.notify_one();
        }
        inBand = false;
    }

    std::mutex busy_;  // held by the command that has the pool
    std::mutex mutex_;
    std::condition_variable wake_, done_;
    const BandBody* body_ = nullptr;
    int count_ = 0, rows_ = 0, next_ = 0, unfinished_ = 0;
    uint64_t generation_ = 0;
    bool stop_ = false;
    std::vector<std::thread> threads_;
};

}  // namespace

int AllowedProcessorCount() {
    cpu_set_t mask;
    CPU_ZERO(&mask);
    if (sched_getaffinity(0, sizeof mask, &mask) == 0) return std::max(1, CPU_COUNT(&mask));
    return int(std::max(1L, sysconf(_SC_NPROCESSORS_ONLN)));
}

int ImageBandCount() {
    return BandPool::Instance().bands();
}

int ForImageBands(int rows, int64_t pixels, const BandBody& body) {
    if (rows <= 0) return 0;
    if (pixels >= kImageBandMinPixels && !inBand) {
        BandPool& pool = BandPool::Instance();
        const int count = std::min(rows, pool.bands());
        if (count > 1 && pool.TryRun(count, rows, body)) return count;
    }
    body(0, 0, rows);
    return 1;
}
