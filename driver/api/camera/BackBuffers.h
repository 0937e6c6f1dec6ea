// BackBuffers.h - the pull side of frame delivery: free back buffers and queued live frames and stills.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <vector>

#include "driver/api/camera/FrontBuffer.h"
#include "driver/api/camera/PullGuard.h"
#include "driver/device/FrameRecord.h"
#include "driver/pipeline/kernels/AlignedBuffer.h"

class FrontBufferImpl;

// One finished frame, or a free slot for one, of the pull queues.
struct BackEntry {
    static constexpr char kBack = 'B';     // slot of the back-buffer pool
    static constexpr char kStill = 'S';    // still buffer from the still free list
    static constexpr char kLiveRaw = 'N';  // raw still taken from the live stream, data in a front buffer

    uint8_t* data = nullptr;       // the frame (owned by `storage`, or the caller's buffer)
    FrontBuffer* front = nullptr;  // front buffer holding a raw frame; goes back to the pool when consumed
    FrameInfo info{};              // width and height are those of the delivered frame
    uint8_t format = 0;            // raw pixel format
    char kind = kBack;
    bool raw = false;
    AlignedBuffer storage;
};

using BackEntryPtr = std::unique_ptr<BackEntry>;

// The pull side of delivery: free back buffers, finished live frames, finished stills and the free still
// buffers, all under one mutex whose condition wakes the pipeline waiting for a free back buffer.
class BackBuffers {
  public:
    explicit BackBuffers(FrontBufferImpl& pool) : pool_(pool) {}
    ~BackBuffers();
    BackBuffers(const BackBuffers&) = delete;
    BackBuffers& operator=(const BackBuffers&) = delete;

    // `count` slots of `size` bytes each (0: slots that will reference front buffers). A failed
    // allocation ends the pool early with an error line.
    void init_backbuffer(uint32_t count, size_t size);
    // The most recently freed slot, or null when none is free; a miss counts one overflow per run of
    // misses.
    BackEntryPtr TakeFree();
    // As TakeFree; on a miss waits once for a slot to come back, WakeOne or a short time, and answers null.
    BackEntryPtr TakeFreeOrWait();
    // Wakes the pipeline waiting for a slot and every waiting pull (the stop sequence calls it).
    void WakeOne() {
        condition_.notify_one();
        arrivals.Notify();
    }
    // Signalled whenever a frame or still is queued, the queues are reset, or WakeOne is called.
    PullSignal arrivals;

    // Appends a live frame; `replace` first gives every waiting live frame back (newest first). Returns
    // how many were given back.
    uint32_t QueueLive(BackEntryPtr entry, bool replace);
    void QueueStill(BackEntryPtr entry);

    // Oldest entry of the queue, or null.
    BackEntryPtr TakeLive();
    BackEntryPtr TakeStill();
    // The oldest entry's frame information without taking it; false when the queue is empty.
    bool PeekLive(FrameInfo* info);
    bool PeekStill(FrameInfo* info);
    // Hands a consumed entry back: its front buffer to the pool, then the slot by kind.
    void Return(BackEntryPtr entry);

    // A still buffer of at least `size` bytes: a free one, else a new zeroed one; null when allocation
    // fails.
    AlignedBuffer TakeStillBuffer(size_t size);
    // An empty buffer is ignored.
    void ReturnStillBuffer(AlignedBuffer buffer);

    // Stop: waiting frames give their front buffers back and return to the free slots; stills end.
    void reset_backbuffer(uint32_t backEnd);
    // Destruction of every buffer, with the counts logged; runs after reset_backbuffer gave the front
    // buffers back, so no entry still references one. The pool's own storage is kept for the next start,
    // which takes it when the frame size is unchanged instead of allocating and touching it anew.
    void FreeAll();

    uint32_t LiveCount() const;
    uint32_t FreeCount() const;
    uint32_t backOverflows = 0;  // written under the mutex
    // The count read under the mutex, for other threads.
    uint32_t OverflowCount() const;

  private:
    BackEntryPtr TakeFreeLocked();
    BackEntryPtr TakeOldest(std::deque<BackEntryPtr>& queue);
    bool Peek(const std::deque<BackEntryPtr>& queue, FrameInfo* info);
    void ReleaseFrontOf(BackEntry& entry);

    FrontBufferImpl& pool_;
    mutable std::mutex mutex_;
    std::condition_variable condition_;
    std::vector<BackEntryPtr> backFree_;
    std::deque<BackEntryPtr> backQueue_;
    std::deque<BackEntryPtr> stillQueue_;
    std::vector<AlignedBuffer> stillFree_;
    std::vector<AlignedBuffer> spare_;  // storage of the pool's slots between a stop and the next start
    bool overflowReported_ = false;
};
