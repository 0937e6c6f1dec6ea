// EdfWorkerPool.h - the worker threads one focus-stacking job splits its pixel loops over.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

// One task body: worker k of n does its share (rows or columns k, k + n, ...).
using EdfTask = std::function<void(int k, int n)>;

// Workers a job of `images` images of width by height (planes padded to paddedWidth by
// paddedHeight) gets on a machine of `processors` processors: 0, 2 or 4, none for small jobs.
int EdfWorkersFor(size_t images, int32_t width, int32_t height, int32_t paddedWidth, int32_t paddedHeight,
                  unsigned processors);

// Up to `wanted` workers: the calling thread and threads started once. Run hands one task's shares 0 to
// n - 1 out to whichever of them comes for one, the caller included, and returns when every share is done.
// A pool whose workers did not come to an even count of at least two keeps none and runs every task inline
// as share 0 of 1. A job hands out hundreds of short tasks, so workers between tasks and the caller waiting
// for them spin a little before they sleep; as shares go to whoever is free, a worker the system has not
// run for a while holds no task up.
class EdfWorkerPool {
  public:
    explicit EdfWorkerPool(int wanted = 0);
    ~EdfWorkerPool();
    EdfWorkerPool(const EdfWorkerPool&) = delete;
    EdfWorkerPool& operator=(const EdfWorkerPool&) = delete;

    int count() const { return count_; }
    void Run(const EdfTask& task);

  private:
    void Loop();
    // Takes shares of the current task and runs them until none is left.
    void RunShares();

    std::vector<std::thread> threads_;
    int count_ = 0;
    const EdfTask* task_ = nullptr;
    // The current task's number (high half) and its next share not yet taken (low half): a worker late
    // for one task cannot take a share of the next by mistake.
    std::atomic<uint64_t> shares_{0};
    std::atomic<int> finished_{0};         // shares of the current task done
    std::atomic<uint64_t> generation_{0};  // one more for every task handed out
    std::atomic<bool> quit_{false};
    std::mutex mutex_;
    std::condition_variable go_, done_;
    int sleeping_ = 0;      // threads asleep on go_
    bool waiting_ = false;  // the caller asleep on done_
};
