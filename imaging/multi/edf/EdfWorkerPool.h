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

// Up to `wanted` workers: the calling thread and threads started once. Run hands one task to all of them,
// the caller doing share 0, and returns when every worker has done its share. A pool whose workers did
// not come to an even count of at least two keeps none and runs every task inline as worker 0 of 1.
// A job hands out hundreds of short tasks, so workers between tasks and the caller waiting for them
// spin a little before they sleep.
class EdfWorkerPool {
  public:
    explicit EdfWorkerPool(int wanted = 0);
    ~EdfWorkerPool();
    EdfWorkerPool(const EdfWorkerPool&) = delete;
    EdfWorkerPool& operator=(const EdfWorkerPool&) = delete;

    int count() const { return count_; }
    void Run(const EdfTask& task);

  private:
    void Loop(int k);

    std::vector<std::thread> threads_;
    int count_ = 0;
    const EdfTask* task_ = nullptr;
    std::atomic<uint64_t> generation_{0};  // one more for every task handed out
    std::atomic<int> pending_{0};          // threads still at the current task
    std::atomic<bool> quit_{false};
    std::mutex mutex_;
    std::condition_variable go_, done_;
    int sleeping_ = 0;      // threads asleep on go_
    bool waiting_ = false;  // the caller asleep on done_
};
