// PullCopyThreads.cpp - the helpers of a pulled frame's copy: started, woken per copy, stopped.
#include "driver/api/camera/PullCopyThreads.h"

#include <algorithm>
#include <iterator>
#include <system_error>

#include "driver/core/CpuFeatures.h"
#include "driver/core/ThreadName.h"
#include "driver/pipeline/BandWorkers.h"

namespace {

// Below this a copy is over before woken helpers would join it.
constexpr size_t kSplitBytes = size_t{1} << 20;
// Pieces per thread of the job: a helper that wakes late still finds some.
constexpr int kPiecesPerThread = 4;
constexpr uint64_t kPieceMask = 0xFFFF;
constexpr int kCountShift = 16;
constexpr int kGenerationShift = 32;
// About 30 microseconds of pauses before the waiting thread yields.
constexpr int kSpinPauses = 1000;

}  // namespace

void PullCopyThreads::Start() {
    if (running_) return;
    const uint32_t wanted = std::min<uint32_t>(std::max(AllowedCpuCount(), 1u) - 1, std::size(helpers_));
    running_ = true;
    for (helperCount_ = 0; helperCount_ < wanted; ++helperCount_) {
        try {
            // The count is read here, not by the new thread: a stop before it first runs must still wake it.
            helpers_[helperCount_] = std::thread(&PullCopyThreads::HelperLoop, this, wake_.load());
        } catch (const std::system_error&) {
            break;
        }
    }
}

void PullCopyThreads::Stop() {
    std::lock_guard lock(busy_);
    if (!running_) return;
    running_ = false;
    wake_.fetch_add(1);
    wake_.notify_all();
    for (uint32_t i = 0; i < helperCount_; ++i)
        helpers_[i].join();
    helperCount_ = 0;
}

zv::RowSplit PullCopyThreads::Split(size_t bytes, std::unique_lock<std::mutex>& hold) {
    if (bytes < kSplitBytes || helperCount_ == 0) return {};
    hold = std::unique_lock(busy_, std::try_to_lock);
    if (!hold.owns_lock() || helperCount_ == 0) return {};
    return [this](int rows, const std::function<void(int, int)>& body) { Rows(rows, body); };
}

void PullCopyThreads::Rows(int rows, const std::function<void(int, int)>& body) {
    const int pieces = std::min<int>(kPiecesPerThread * static_cast<int>(helperCount_ + 1), rows);
    if (pieces <= 1) return body(0, rows);
    body_ = &body;
    rows_ = rows;
    pieceRows_ = (rows + pieces - 1) / pieces;
    const uint64_t count = static_cast<uint64_t>((rows + pieceRows_ - 1) / pieceRows_);
    const uint64_t generation = (claim_.load() >> kGenerationShift) + 1;
    claim_.store(generation << kGenerationShift | count << kCountShift);
    wake_.fetch_add(1);
    wake_.notify_all();
    TakePieces(generation);
    // A helper still copying is running, so a short spin ends soon; one the system has held back gets the
    // processor back sooner when this thread yields.
    for (int spins = 0; active_.load() != 0; ++spins) {
        if (spins < kSpinPauses)
            BandWorkers::Pause();
        else
            std::this_thread::yield();
    }
}

void PullCopyThreads::TakePieces(uint64_t generation) {
    for (uint64_t c = claim_.load();;) {
        const uint64_t next = c & kPieceMask;
        if (c >> kGenerationShift != generation || next >= ((c >> kCountShift) & kPieceMask)) return;
        if (!claim_.compare_exchange_weak(c, c + 1)) continue;
        const int first = static_cast<int>(next) * pieceRows_;
        (*body_)(first, std::min(first + pieceRows_, rows_));
        c = claim_.load();
    }
}

void PullCopyThreads::HelperLoop(uint32_t seen) {
    NameThisThread("zv pull copy");
    for (;;) {
        wake_.wait(seen);
        seen = wake_.load();
        if (!running_) return;
        active_.fetch_add(1);
        TakePieces(claim_.load() >> kGenerationShift);
        active_.fetch_sub(1);
    }
}
