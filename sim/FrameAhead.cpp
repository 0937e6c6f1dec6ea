// FrameAhead.cpp - a simulated camera's next frame rendered on its own thread.
#include "sim/FrameAhead.h"

#include "driver/core/ThreadName.h"

namespace sim {

// Passes one frame at a time between a caller and a render thread: start posts a job, run renders
// it, and take collects it if the stamp matches. wanted_, busy_ and ready_, guarded by mutex_,
// mark the stages, and changed_ wakes the waiting side. Buffers are moved, not copied, with one
// spare in leftover_. Destruction goes through halt because destroying a joinable std::thread ends
// the program.
FrameAhead::~FrameAhead() {
    halt();
}

void FrameAhead::halt() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    changed_.notify_all();
    // Joined without the lock: a render in progress is finished first and needs mutex_ to store
    // its frame, so joining under it would deadlock.
    if (thread_.joinable()) thread_.join();
    std::lock_guard lock(mutex_);
    stopping_ = wanted_ = ready_ = turnedDown_ = false;
    source_.reset();
    if (leftover_.empty()) leftover_ = std::move(frame_);
    frame_.clear();
}

std::vector<uint8_t> FrameAhead::take(const Stamp& stamp) {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [&] { return !wanted_ && !busy_; });
    turnedDown_ = ready_ && !(stamp_ == stamp);
    if (!ready_) return {};
    ready_ = false;
    if (!turnedDown_) return std::move(frame_);
    leftover_ = std::move(frame_);
    return {};
}

bool FrameAhead::ready() {
    std::lock_guard lock(mutex_);
    return ready_;
}

bool FrameAhead::turnedDown() {
    std::lock_guard lock(mutex_);
    return turnedDown_;
}

std::vector<uint8_t> FrameAhead::leftover() {
    std::lock_guard lock(mutex_);
    return std::move(leftover_);
}

void FrameAhead::keep(std::vector<uint8_t> storage) {
    std::lock_guard lock(mutex_);
    if (leftover_.empty()) leftover_ = std::move(storage);
}

void FrameAhead::start(const Stamp& stamp, std::shared_ptr<FrameSource> source, std::vector<uint8_t> storage,
                       size_t bytes) {
    {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [&] { return !wanted_ && !busy_; });
        // A frame still unclaimed is dropped; its storage is kept for the one after.
        if (ready_ && leftover_.empty()) leftover_ = std::move(frame_);
        ready_ = false;
        stamp_ = stamp;
        source_ = std::move(source);
        frame_ = std::move(storage);
        bytes_ = bytes;
        wanted_ = true;
        if (!thread_.joinable()) thread_ = std::thread([this] { run(); });
    }
    changed_.notify_all();
}

void FrameAhead::run() {
    NameThisThread("sim render");
    std::unique_lock lock(mutex_);
    for (;;) {
        changed_.wait(lock, [&] { return stopping_ || wanted_; });
        if (stopping_) return;
        wanted_ = false;
        busy_ = true;
        const Stamp stamp = stamp_;
        std::shared_ptr<FrameSource> source = std::move(source_);
        std::vector<uint8_t> frame = std::move(frame_);
        frame.resize(bytes_);
        // Rendering runs unlocked so that ready and keep need not wait for it; busy_ holds back
        // take and start until the frame is stored.
        lock.unlock();
        source->render(frame.data(), stamp.width, stamp.height, stamp.highBitDepth, stamp.sequence);
        source.reset();
        lock.lock();
        frame_ = std::move(frame);
        busy_ = false;
        ready_ = true;
        changed_.notify_all();
    }
}

}  // namespace sim
