// HistogramPool.cpp - handing live histograms over through a fixed set of buffers.
#include "imaging/analysis/HistogramPool.h"

#include <algorithm>

// In live use a histogram moves from the free queue through Push to the ready queue, and
// TakeCurrent makes it the shown one and frees the one before it. A still histogram has one
// buffer, which Push overwrites in place. Reset replaces all buffers and raises the generation,
// which tells Push that a buffer it holds is out of date.
void HistogramPool::Reset(int bits, bool mono, bool live) {
    const int depth = bits & 0xFF;
    // Declared outside the locked block, so the queued buffers are freed only after the lock is
    // released.
    std::deque<BufferPtr> dropped;
    {
        std::lock_guard<std::mutex> guard(lock_);
        ++generation_;
        dropped.swap(free_);
        for (BufferPtr& b : ready_)
            dropped.push_back(std::move(b));
        ready_.clear();
        current_.reset();
        bits_ = depth;
        mono_ = mono;
        live_ = live;
        if (depth == 0) return;
        const size_t values = Bins() * size_t(Channels());
        if (live) {
            for (int i = 0; i < kLiveBuffers; ++i)
                free_.push_back(std::make_unique<Buffer>(Buffer{std::vector<uint32_t>(values), generation_}));
        } else {
            current_ = std::make_unique<Buffer>(Buffer{std::vector<uint32_t>(values), generation_});
        }
    }
}

bool HistogramPool::Push(const uint32_t* counts, int bits, bool mono) {
    if (!counts || bits <= 0) return false;
    const size_t values = (size_t(1) << bits) * size_t(mono ? 1 : 3);
    BufferPtr buffer;
    {
        std::lock_guard<std::mutex> guard(lock_);
        if (!Fits(bits, mono)) return false;
        if (!live_) {
            if (!current_) return false;
            std::copy(counts, counts + values, current_->counts.begin());
            return true;
        }
        if (free_.empty()) return false;
        buffer = std::move(free_.front());
        free_.pop_front();
        buffer->generation = generation_;
    }
    // Copied without the lock: the buffer is in neither queue now, so no other thread can reach
    // it, and TakeCurrent need not wait.
    std::copy(counts, counts + values, buffer->counts.begin());
    std::lock_guard<std::mutex> guard(lock_);
    // A reset while the copy ran made this buffer one of the old shape: it goes with the old pool.
    if (buffer->generation != generation_) return false;
    ready_.push_back(std::move(buffer));
    return true;
}

const uint32_t* HistogramPool::TakeCurrent() {
    std::lock_guard<std::mutex> guard(lock_);
    if (!ready_.empty()) {
        // After a live reset there is no shown buffer until the first swap.
        if (current_) free_.push_back(std::move(current_));
        current_ = std::move(ready_.front());
        ready_.pop_front();
    }
    return current_ ? current_->counts.data() : nullptr;
}
