// FrameBands.h - a few threads that run one job on the horizontal bands of a frame together.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

// Threads kept for the life of a video file, so each frame's bands start without starting threads: the
// calling thread runs the last band itself while the others run the rest.
class FrameBands {
  public:
    explicit FrameBands(int bands);
    ~FrameBands();
    FrameBands(const FrameBands&) = delete;
    FrameBands& operator=(const FrameBands&) = delete;

    int Count() const { return int(threads_.size()) + 1; }
    // Runs job(band) for every band 0..Count()-1 and returns when all are done.
    void Run(const std::function<void(int band)>& job);

  private:
    void Loop(int band);

    std::mutex lock_;
    std::condition_variable start_;
    std::condition_variable done_;
    const std::function<void(int)>* job_ = nullptr;  // under lock_
    uint64_t generation_ = 0;                        // under lock_: one more for every Run
    int unfinished_ = 0;                             // under lock_: bands of the threads still running
    bool stopping_ = false;                          // under lock_
    std::vector<std::thread> threads_;
};
