// BackBuffers.h - the pull side of frame delivery: free back buffers and queued live frames and stills.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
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

// The buffer of a pull waiting for a live frame, offered to the pipeline: the next live frame is made right
// in it when its layout is what the copy out of a back buffer would give, so that frame is never copied.
struct PullTarget {
    uint8_t* data = nullptr;
    uint32_t kind = 0;     // the output kind the pull checked `bits` against
    int32_t bits = 0;      // checked bits per pixel
    int32_t rowPitch = 0;  // as the pull was given it
    FrameInfo info{};      // of the frame made in `data`, once filled
};

// What a pull's look at the live queue found.
enum class LiveTake {
    kEntry,    // the oldest queued frame
    kFilled,   // the pull's own target holds the next frame
    kWaiting,  // nothing yet: the pull's target, if it offered one, waits or is being filled
};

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
    // For a pull offering `target`: the oldest queued frame (withdrawing the target), else the target once it
    // is filled; with nothing queued, the target is offered when no other pull's is. Only one target is
    // offered at a time, and it is claimed only while nothing is queued, so frames leave in their order.
    LiveTake TakeLiveOrOffer(PullTarget& target, BackEntryPtr& entry);
    // The pipeline's side: the offered target when nothing is queued and `fits` accepts it; it then belongs
    // to the pipeline until FillTarget, and its pull waits for that. Null otherwise. With nothing to claim
    // and a last offer that `fits`, waits for a pull to offer one: up to `catchUp` while a pull is inside its
    // call (it may have queued frames to copy out first), else until `back` after a pull last left with a
    // frame (the time it has to come back with the next).
    PullTarget* ClaimTarget(const std::function<bool(const PullTarget&)>& fits,
                            std::chrono::microseconds back, std::chrono::microseconds catchUp);
    // Pulls that wait for a frame with a buffer, from their call to their return.
    void PullBegins();
    void PullEnds();
    // The claimed target holds its frame now, described by `info`; its pull is woken.
    void FillTarget(const FrameInfo& info);
    // Takes `target` back when the pull stops waiting: true when it holds a frame (a claimed target is
    // waited for: the pipeline is writing into the caller's buffer); false when it was not offered or not
    // claimed.
    bool WithdrawTarget(PullTarget& target);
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
    // The one offered target and its state; the pull that offered it waits on `targetDone_` while claimed.
    enum class TargetState { kOffered, kClaimed, kFilled };
    PullTarget* target_ = nullptr;
    TargetState targetState_ = TargetState::kOffered;
    std::condition_variable targetDone_;
    // The pipeline waiting in ClaimTarget for a target to be offered, or for a pull to leave.
    std::condition_variable targetOffered_;
    bool claimWaiting_ = false;
    uint32_t waitingPulls_ = 0;
    PullTarget lastOffer_;  // the layout of the last target offered since the start (null data: none)
    // When a pull last had its buffer filled or returned; ClaimTarget's `back` counts from then.
    std::chrono::steady_clock::time_point lastLeft_;
};
