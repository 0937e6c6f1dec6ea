// BackBuffers.cpp - the pull queues: back-buffer pool, finished live frames and stills, and their waits.
#include "driver/api/camera/BackBuffers.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <new>

#include "driver/api/camera/FrontBufferPool.h"
#include "driver/core/Log.h"

// Keeps the pull side of frame delivery: back-buffer slots circulate from the free list through
// the pipeline into the live or still queue, out to a pull, and back through Return. A waiting
// pull can also offer its own buffer with TakeLiveOrOffer; the pipeline claims it with
// ClaimTarget, writes the frame there and ends with FillTarget, so no slot is used. Lists, queues
// and target state share `mutex_`, and entries move by unique_ptr, so each has one owner. At a
// stop, reset_backbuffer runs before FreeAll, and init_backbuffer then builds the next pool.
BackBuffers::~BackBuffers() = default;

// Storage left by FreeAll is reused only on an exact size match. With count 4 and two matching
// spares, slots 0 and 1 take them and slots 2 and 3 allocate; leftovers are dropped after the
// loop.
void BackBuffers::init_backbuffer(uint32_t count, size_t size) {
    std::lock_guard<std::mutex> guard(mutex_);
    for (uint32_t i = 0; i < count; ++i) {
        auto entry = std::make_unique<BackEntry>();
        if (size != 0 && !spare_.empty() && spare_.back().size() == size) {
            entry->storage = std::move(spare_.back());
            spare_.pop_back();
            entry->data = entry->storage.data();
        } else if (size != 0) {
            try {
                entry->storage = AlignedBuffer(size, 256);
            } catch (const std::bad_alloc&) {
                if (LogOn(LOGMASK_ERROR))
                    LogPrintf("%s: out of memory, i = %u, size = %u", "init_backbuffer", i,
                              static_cast<unsigned>(size));
                // The slots made so far stay usable, so the pool may hold fewer than `count`.
                break;
            }
            entry->data = entry->storage.data();
        }
        backFree_.push_back(std::move(entry));
    }
    spare_.clear();
    overflowReported_ = false;
    if (LogOn(LOGMASK_DEBUG))
        LogPrintf("%s: num = %u, backend = %d, size = %u, free = %u", "init_backbuffer", count,
                  static_cast<int>(count), static_cast<unsigned>(size),
                  static_cast<unsigned>(backFree_.size()));
}

BackEntryPtr BackBuffers::TakeFree() {
    std::lock_guard<std::mutex> guard(mutex_);
    return TakeFreeLocked();
}

// The caller holds `mutex_`. The flag makes a run of misses count once: miss, miss, take, miss
// adds 2 to `backOverflows`, not 3.
BackEntryPtr BackBuffers::TakeFreeLocked() {
    if (backFree_.empty()) {
        if (!overflowReported_) {
            overflowReported_ = true;
            ++backOverflows;
        }
        return nullptr;
    }
    BackEntryPtr entry = std::move(backFree_.back());
    backFree_.pop_back();
    overflowReported_ = false;
    return entry;
}

BackEntryPtr BackBuffers::TakeFreeOrWait() {
    std::unique_lock<std::mutex> lock(mutex_);
    BackEntryPtr entry = TakeFreeLocked();
    // A wake-up sent between the caller's gate check and this wait would be lost, so the wait is bounded
    // and the caller checks its gate again.
    if (!entry) condition_.wait_for(lock, std::chrono::milliseconds(100));
    // Still null after a wait, even when a slot came back meanwhile; the next call takes it.
    return entry;
}

// The discarded frames and the new one change places under one lock, so a pull never finds the
// queue empty in between.
uint32_t BackBuffers::QueueLive(BackEntryPtr entry, bool replace) {
    uint32_t moved = 0;
    {
        std::lock_guard<std::mutex> guard(mutex_);
        if (replace) {
            while (!backQueue_.empty()) {
                BackEntryPtr old = std::move(backQueue_.back());
                backQueue_.pop_back();
                ReleaseFrontOf(*old);
                backFree_.push_back(std::move(old));
                ++moved;
            }
        }
        backQueue_.push_back(std::move(entry));
    }
    // Signalled after the lock is dropped, so the woken thread need not block on it at once.
    if (moved != 0) condition_.notify_one();
    arrivals.Notify();
    return moved;
}

void BackBuffers::QueueStill(BackEntryPtr entry) {
    {
        std::lock_guard<std::mutex> guard(mutex_);
        stillQueue_.push_back(std::move(entry));
    }
    arrivals.Notify();
}

// `queue` is a member passed by reference and must be examined only once the lock is held here.
BackEntryPtr BackBuffers::TakeOldest(std::deque<BackEntryPtr>& queue) {
    std::lock_guard<std::mutex> guard(mutex_);
    if (queue.empty()) return nullptr;
    BackEntryPtr entry = std::move(queue.front());
    queue.pop_front();
    return entry;
}

BackEntryPtr BackBuffers::TakeLive() {
    return TakeOldest(backQueue_);
}

// The checks run in frame order: a filled or claimed target precedes anything queued. `entry` is
// set only for kEntry. While another pull's target is on offer, this one gets kWaiting and has to
// call again to offer its own.
LiveTake BackBuffers::TakeLiveOrOffer(PullTarget& target, BackEntryPtr& entry) {
    std::lock_guard<std::mutex> guard(mutex_);
    if (target_ == &target && targetState_ == TargetState::kFilled) {
        target_ = nullptr;
        return LiveTake::kFilled;
    }
    // A claimed target is the next frame: nothing can be queued before the pipeline fills it.
    if (target_ == &target && targetState_ == TargetState::kClaimed) return LiveTake::kWaiting;
    if (!backQueue_.empty()) {
        // The pull leaves with a queued frame, so its buffer must no longer be claimable.
        if (target_ == &target) target_ = nullptr;
        entry = std::move(backQueue_.front());
        backQueue_.pop_front();
        return LiveTake::kEntry;
    }
    if (target_ == nullptr) {
        target_ = &target;
        targetState_ = TargetState::kOffered;
        // A copy that outlives the offer, letting ClaimTarget judge whether the next one is worth
        // waiting for.
        lastOffer_ = target;
        if (claimWaiting_) targetOffered_.notify_one();
    }
    return LiveTake::kWaiting;
}

// `fits` runs with `mutex_` held and must not call back into this object. The returned pointer
// stays valid after the lock is released because WithdrawTarget blocks while the target is
// claimed.
PullTarget* BackBuffers::ClaimTarget(const std::function<bool(const PullTarget&)>& fits,
                                     std::chrono::microseconds back, std::chrono::microseconds catchUp) {
    using Clock = std::chrono::steady_clock;
    std::unique_lock<std::mutex> lock(mutex_);
    const auto offered = [&] {
        return target_ != nullptr && targetState_ == TargetState::kOffered && backQueue_.empty();
    };
    // Only pulls whose buffers fit are waited for (the last offer tells). One inside its call offers again
    // once it has copied the queued frames out, or leaves with the frame just made in its buffer: a frame
    // made ahead would only be one more to copy.
    const auto fitting = [&] { return lastOffer_.data != nullptr && fits(lastOffer_); };
    const Clock::time_point start = Clock::now();
    while (!offered()) {
        Clock::time_point until = start;
        // Recomputed on each pass, since pulls come and go during the wait. With no pull inside,
        // `back` 3 ms and the last one gone 1 ms before `start`, the wait ends 2 ms after `start`;
        // gone 5 ms before, it ends at once.
        if (fitting()) until = waitingPulls_ != 0 ? start + catchUp : std::max(start, lastLeft_ + back);
        if (Clock::now() >= until) break;
        claimWaiting_ = true;
        targetOffered_.wait_until(lock, until);
        claimWaiting_ = false;
    }
    // The loop judged the last offer; the target now present may come from a pull with another
    // layout.
    if (!offered() || !fits(*target_)) return nullptr;
    targetState_ = TargetState::kClaimed;
    return target_;
}

void BackBuffers::PullBegins() {
    std::lock_guard<std::mutex> guard(mutex_);
    ++waitingPulls_;
}

// Pairs with one PullBegins; the count is unsigned and would wrap on an extra call. The claimer is
// woken because its deadline now follows `lastLeft_`.
void BackBuffers::PullEnds() {
    std::lock_guard<std::mutex> guard(mutex_);
    --waitingPulls_;
    lastLeft_ = std::chrono::steady_clock::now();
    if (claimWaiting_) targetOffered_.notify_one();
}

// Call only after ClaimTarget returned a target and its pixels are written: `target_` is used
// unchecked, and kFilled lets the pull return the buffer to its caller. `target_` stays set until
// that pull collects or withdraws it.
void BackBuffers::FillTarget(const FrameInfo& info) {
    {
        std::lock_guard<std::mutex> guard(mutex_);
        target_->info = info;
        targetState_ = TargetState::kFilled;
        lastLeft_ = std::chrono::steady_clock::now();
    }
    targetDone_.notify_all();
    arrivals.Notify();
}

// Must run before the caller's buffer is given up. Each successful claim has to reach FillTarget,
// or this wait does not end.
bool BackBuffers::WithdrawTarget(PullTarget& target) {
    std::unique_lock<std::mutex> lock(mutex_);
    if (target_ != &target) return false;
    targetDone_.wait(lock, [&] { return targetState_ != TargetState::kClaimed; });
    target_ = nullptr;
    return targetState_ == TargetState::kFilled;
}

BackEntryPtr BackBuffers::TakeStill() {
    return TakeOldest(stillQueue_);
}

// `info` may be null to ask only whether something is queued. It is copied under the lock because
// another pull could take the entry right after.
bool BackBuffers::Peek(const std::deque<BackEntryPtr>& queue, FrameInfo* info) {
    std::lock_guard<std::mutex> guard(mutex_);
    if (queue.empty()) return false;
    if (info != nullptr) *info = queue.front()->info;
    return true;
}

bool BackBuffers::PeekLive(FrameInfo* info) {
    return Peek(backQueue_, info);
}

bool BackBuffers::PeekStill(FrameInfo* info) {
    return Peek(stillQueue_, info);
}

// Clearing the pointer keeps a second pass over the same entry from releasing the front buffer
// twice.
void BackBuffers::ReleaseFrontOf(BackEntry& entry) {
    if (entry.front == nullptr) return;
    pool_.ReleaseFront(entry.front);
    entry.front = nullptr;
}

// A kLiveRaw entry matches neither branch and is simply destroyed: its pixels were in the front
// buffer just released.
void BackBuffers::Return(BackEntryPtr entry) {
    if (!entry) return;
    ReleaseFrontOf(*entry);
    if (entry->kind == BackEntry::kBack) {
        {
            std::lock_guard<std::mutex> guard(mutex_);
            backFree_.push_back(std::move(entry));
        }
        condition_.notify_one();
    } else if (entry->kind == BackEntry::kStill) {
        ReturnStillBuffer(std::move(entry->storage));
    }
}

// Allocation and zeroing run outside the lock, so a large still does not hold up live frames.
AlignedBuffer BackBuffers::TakeStillBuffer(size_t size) {
    {
        std::lock_guard<std::mutex> guard(mutex_);
        if (!stillFree_.empty()) {
            AlignedBuffer buffer = std::move(stillFree_.back());
            stillFree_.pop_back();
            return buffer;
        }
    }
    try {
        AlignedBuffer buffer(size, 256);
        std::memset(buffer.data(), 0, size);
        return buffer;
    } catch (const std::bad_alloc&) {
        return AlignedBuffer();
    }
}

void BackBuffers::ReturnStillBuffer(AlignedBuffer buffer) {
    if (!buffer) return;
    std::lock_guard<std::mutex> guard(mutex_);
    stillFree_.push_back(std::move(buffer));
}

void BackBuffers::reset_backbuffer(uint32_t backEnd) {
    if (LogOn(LOGMASK_DEBUG)) LogPrintf("reset_backbuffer");
    {
        std::lock_guard<std::mutex> guard(mutex_);
        while (!backQueue_.empty()) {
            BackEntryPtr entry = std::move(backQueue_.back());
            backQueue_.pop_back();
            ReleaseFrontOf(*entry);
            backFree_.push_back(std::move(entry));
        }
        for (BackEntryPtr& entry : stillQueue_) {
            ReleaseFrontOf(*entry);
            // Only pool slots go back; other stills are destroyed by the clear below, along with
            // their storage.
            if (entry->kind == BackEntry::kBack) backFree_.push_back(std::move(entry));
        }
        stillQueue_.clear();
        if (LogOn(LOGMASK_DEBUG))
            LogPrintf("%s: backend = %d, free = %u", "reset_backbuffer", static_cast<int>(backEnd),
                      static_cast<unsigned>(backFree_.size()));
        // Null data stops ClaimTarget from waiting on a layout offered before the stop.
        lastOffer_ = PullTarget{};
    }
    condition_.notify_one();
    arrivals.Notify();
}

void BackBuffers::FreeAll() {
    std::lock_guard<std::mutex> guard(mutex_);
    const bool log = LogOn(LOGMASK_DEBUG);
    if (log) LogPrintf("%s: still front buffer, %u", "FreeBuffers", static_cast<unsigned>(stillFree_.size()));
    stillFree_.clear();
    if (log) LogPrintf("%s: free back buffer, %u", "FreeBuffers", static_cast<unsigned>(backFree_.size()));
    // Older spares go first, so the list holds storage of the latest pool only. Slots made with
    // size 0 own none and are skipped.
    spare_.clear();
    for (BackEntryPtr& entry : backFree_)
        if (entry->kind == BackEntry::kBack && entry->storage) spare_.push_back(std::move(entry->storage));
    backFree_.clear();
    if (log) LogPrintf("%s: used back buffer, %u", "FreeBuffers", static_cast<unsigned>(backQueue_.size()));
    backQueue_.clear();
    if (log) LogPrintf("%s: still back buffer, %u", "FreeBuffers", static_cast<unsigned>(stillQueue_.size()));
    stillQueue_.clear();
}

// A snapshot: the queue may change as soon as the lock is released.
uint32_t BackBuffers::LiveCount() const {
    std::lock_guard<std::mutex> guard(mutex_);
    return static_cast<uint32_t>(backQueue_.size());
}

uint32_t BackBuffers::OverflowCount() const {
    std::lock_guard<std::mutex> guard(mutex_);
    return backOverflows;
}

uint32_t BackBuffers::FreeCount() const {
    std::lock_guard<std::mutex> guard(mutex_);
    return static_cast<uint32_t>(backFree_.size());
}
