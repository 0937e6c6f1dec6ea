// PullCopyThreads.h - threads that help the pulling thread copy a frame when they are awake to.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>

#include "driver/pipeline/RowSplit.h"

// A few threads, started with the stream and kept until it stops, that take pieces of a pulled frame's copy
// beside the pulling thread: one thread cannot fill the memory bandwidth a 4K frame's copy could use. The
// pulling thread never waits for a helper to wake: it takes every piece no helper has taken and waits only
// for pieces a helper is copying, so on a busy machine, where a woken thread may wait long for a processor,
// a pull costs what one thread's copy costs.
class PullCopyThreads {
  public:
    PullCopyThreads() = default;
    PullCopyThreads(const PullCopyThreads&) = delete;
    PullCopyThreads& operator=(const PullCopyThreads&) = delete;
    ~PullCopyThreads() { Stop(); }

    // Starts the helpers for the processors the process may use now (none on one processor).
    void Start();
    // Ends them; no pull may be copying (the stop sequence calls it after closing the pulls).
    void Stop();
    // A split of a copy of `bytes` bytes over the caller and the helpers, holding them until `hold` is
    // released; empty (the caller copies alone) for a small frame, with no helpers, or while another pull
    // holds them.
    zv::RowSplit Split(size_t bytes, std::unique_lock<std::mutex>& hold);

  private:
    void Rows(int rows, const std::function<void(int, int)>& body);
    // Takes and copies pieces of job `generation` until none is left.
    void TakePieces(uint64_t generation);
    // Waits for the wake count to move from `seen`, then takes pieces, until the stop.
    void HelperLoop(uint32_t seen);

    std::mutex busy_;
    std::thread helpers_[3];
    uint32_t helperCount_ = 0;
    std::atomic<bool> running_{false};
    // Bumped for every job and at stop; idle helpers wait for it to change.
    std::atomic<uint32_t> wake_{0};
    // The job's generation (high 32 bits), its piece count (next 16) and the next piece to take (low 16): a
    // helper that wakes after its job ended finds the generation moved or no piece left and touches nothing.
    std::atomic<uint64_t> claim_{0};
    // Helpers between looking at claim_ and leaving their last piece: the caller waits until none is.
    std::atomic<uint32_t> active_{0};
    // The job, written before claim_ publishes it and read only by whoever took a piece of it.
    const std::function<void(int, int)>* body_ = nullptr;
    int rows_ = 0;
    int pieceRows_ = 0;
};
