// FrameBands - a few threads that run one job on the horizontal bands of a frame together.
#include "platform/framehub/FrameBands.h"

#include <algorithm>

// Splits a job over long-lived threads. Run publishes the job under the lock with a new generation
// and wakes the threads; each runs its own band and counts down, while the caller runs the last
// band and waits for zero. Job and count are shared, so two Run calls must not overlap.
FrameBands::FrameBands(int bands) {
    for (int band = 0; band + 1 < std::max(bands, 1); ++band)
        threads_.emplace_back([this, band] { Loop(band); });
}

FrameBands::~FrameBands() {
    {
        std::lock_guard lock(lock_);
        stopping_ = true;
    }
    start_.notify_all();
    for (std::thread& thread : threads_)
        thread.join();
}

void FrameBands::Run(const std::function<void(int band)>& job) {
    {
        std::lock_guard lock(lock_);
        job_ = &job;
        unfinished_ = int(threads_.size());
        ++generation_;
    }
    start_.notify_all();
    job(Count() - 1);
    std::unique_lock lock(lock_);
    done_.wait(lock, [this] { return unfinished_ == 0; });
    job_ = nullptr;
}

void FrameBands::Loop(int band) {
    uint64_t seen = 0;
    for (;;) {
        const std::function<void(int)>* job = nullptr;
        {
            std::unique_lock lock(lock_);
            start_.wait(lock, [&] { return stopping_ || generation_ != seen; });
            if (stopping_) return;
            // Remembering the generation keeps a thread from running its band twice when it waits
            // again before the next Run.
            seen = generation_;
            job = job_;
        }
        (*job)(band);
        std::lock_guard lock(lock_);
        if (--unfinished_ == 0) done_.notify_one();
    }
}
