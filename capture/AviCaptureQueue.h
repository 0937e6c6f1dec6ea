// AviCaptureQueue.h - the queue and writer thread of a time-lapse's AVI file.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

#include "platform/picfile/DibLayout.h"

struct FramehubAvi;

// Frames of an AVI time-lapse go through this queue to one writer thread, so the grabbing thread
// never waits for the encoder. A null entry is the close request: the writer finishes the file behind
// the frames queued before it and then calls `closed`. Without an open file frames are dropped.
class AviCaptureQueue {
  public:
    // `availableMemory` gives the bytes of free physical memory (sysinfo when empty); `closed` runs on
    // the writer thread after a file was finished, with whether it was finished cleanly.
    AviCaptureQueue(std::function<uint64_t()> availableMemory, std::function<void(bool ok)> closed);
    ~AviCaptureQueue();
    AviCaptureQueue(const AviCaptureQueue&) = delete;
    AviCaptureQueue& operator=(const AviCaptureQueue&) = delete;

    // Takes the file the next frames go into.
    void Open(FramehubAvi* avi);
    // Whether a file is open (a close request not yet carried out counts as open).
    bool IsOpen() const;
    bool HasMemoryForCapture() const;
    // Queues a frame (24-bit DIB) or, with null, the close request; starts the writer on first use.
    void EnqueueAviFrame(DibBuffer dib);
    size_t Queued() const;

  private:
    void Run();

    std::function<uint64_t()> availableMemory_;
    std::function<void(bool)> closed_;
    mutable std::mutex lock_;
    std::condition_variable wake_;
    std::deque<DibBuffer> queue_;
    FramehubAvi* avi_ = nullptr;  // under lock_
    bool run_ = true;             // under lock_
    std::thread thread_;
};
