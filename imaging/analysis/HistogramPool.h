// HistogramPool.h - the histogram on display and the buffers through which a camera thread hands
// live histograms to the user-interface thread.
#pragma once

#include <atomic>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <vector>

// Holds the shown histogram (2^bits counts per channel, one channel or red, green, blue blocks) and,
// for live use, three buffers that circulate between a free and a ready queue, so the camera thread
// never allocates and never writes the histogram on display. A histogram that finds no free buffer
// is dropped.
class HistogramPool {
  public:
    static constexpr int kLiveBuffers = 3;

    // User-interface thread: empties the pool and shapes it anew; bits 0 leaves it without a histogram.
    void Reset(int bits, bool mono, bool live);
    // Any thread: hands over one histogram of the given shape. Live, it goes through a free buffer
    // (false when none is free or the shape is no longer the pool's); otherwise into the shown one.
    bool Push(const uint32_t* counts, int bits, bool mono);
    // User-interface thread: swaps in the oldest ready histogram, if any, and gives the shown one.
    const uint32_t* TakeCurrent();
    // The shown histogram without taking a ready one; null when there is none.
    const uint32_t* Current() const { return current_ ? current_->counts.data() : nullptr; }

    // The shape, read without the lock by the camera thread's callback to decide on a reset.
    int Bits() const { return bits_; }
    bool Mono() const { return mono_; }
    bool Live() const { return live_; }
    size_t Bins() const { return bits_ ? size_t(1) << bits_ : 0; }
    int Channels() const { return mono_ ? 1 : 3; }
    // Whether a histogram of this shape fits the pool as it is now.
    bool Fits(int bits, bool mono) const { return bits == bits_ && mono == mono_; }

  private:
    struct Buffer {
        std::vector<uint32_t> counts;
        uint64_t generation = 0;
    };
    using BufferPtr = std::unique_ptr<Buffer>;

    std::mutex lock_;
    std::deque<BufferPtr> free_;
    std::deque<BufferPtr> ready_;
    BufferPtr current_;
    // Counts resets, so that a buffer taken before a reset never reaches the ready queue after it.
    uint64_t generation_ = 0;
    std::atomic<int> bits_ = 0;
    std::atomic<bool> mono_ = false;
    bool live_ = false;
};
