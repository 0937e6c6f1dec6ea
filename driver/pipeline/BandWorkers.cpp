// BandWorkers.cpp - starts, feeds and stops the threads that run a stage on bands of a frame.
#include "driver/pipeline/BandWorkers.h"

#include <algorithm>
#include <system_error>

#include "driver/core/Log.h"

uint32_t BandWorkers::CountFor(uint32_t processors) {
    if (processors < 2) return 0;
    return processors - 1 < kMaxWorkers ? processors - 1 : kMaxWorkers;
}

uint32_t BandWorkers::Start(uint32_t count) {
    if (running_ || count == 0) return workerCount_;
    if (count > kMaxWorkers) count = kMaxWorkers;
    running_ = true;
    doneCount_ = 0;
    doneEvent_ = std::make_unique<AutoResetEvent>();
    for (uint32_t i = 0; i < count; ++i) {
        startEvent_[i] = std::make_unique<AutoResetEvent>();
        try {
            thread_[i] = std::thread(&BandWorkers::WorkerLoop, this, i);
        } catch (const std::system_error&) {
            // Later workers would take bands out of order, so stop at the first that cannot start.
            startEvent_[i].reset();
            break;
        }
        ++workerCount_;
    }
    if (LogOn(LOGMASK_DEBUG)) LogPrintf("%s: thread = %u", "PL_Start", count);
    return workerCount_;
}

void BandWorkers::Stop() {
    if (!running_) return;
    running_ = false;
    for (uint32_t i = 0; i < workerCount_; ++i) {
        if (thread_[i].joinable()) {
            startEvent_[i]->Set();
            thread_[i].join();
        }
        startEvent_[i].reset();
    }
    doneEvent_.reset();
    workerCount_ = 0;
    doneCount_ = 0;
    body_ = nullptr;
    bandMono = false;
    for (uint32_t i = 0; i < kMaxWorkers; ++i) {
        bandRows[i] = 0;
        bandStart[i] = nullptr;
    }
}

void BandWorkers::WorkerLoop(uint32_t index) {
    if (LogOn(LOGMASK_DEBUG)) LogPrintf("%s: <--", "threadBottom");
    while (running_) {
        startEvent_[index]->Wait();
        if (running_) (*body_)(bandStart[index], bandRows[index], index);
        if (doneCount_.fetch_add(1) + 1 == static_cast<int32_t>(workerCount_)) doneEvent_->Set();
    }
    if (LogOn(LOGMASK_DEBUG)) LogPrintf("%s: -->", "threadBottom");
}

void BandWorkers::DispatchRange(uint32_t count, const RangeBody& body,
                                const std::function<void()>& frameThreadFirst) {
    const uint32_t takers = workerCount_ + 1;
    // Pieces a quarter of a band, taken in turn: a thread the system holds back leaves its pieces to the
    // others instead of holding up the frame.
    const uint32_t piece = std::max(count / (4 * takers), 1u);
    std::atomic<uint32_t> next{0};
    // One band for every thread, with no picture behind it: only the band index matters.
    Dispatch(nullptr, 0, takers, bandMono, [&](uint8_t*, uint32_t, uint32_t band) {
        if (band == takers - 1 && frameThreadFirst) frameThreadFirst();
        for (uint32_t first = next.fetch_add(piece); first < count; first = next.fetch_add(piece))
            body(first, std::min(piece, count - first), band);
    });
}

void BandWorkers::Dispatch(uint8_t* output, size_t rowPitch, uint32_t rows, bool mono, const BandBody& body) {
    const uint32_t workers = workerCount_;
    bandMono = mono;
    const uint32_t perBand = rows / (workers + 1);
    body_ = &body;
    for (uint32_t i = 0; i < workers; ++i) {
        bandRows[i] = perBand;
        bandStart[i] = output + rowPitch * i * perBand;
        startEvent_[i]->Set();
    }
    const uint32_t first = workers * perBand;
    body(output + rowPitch * first, rows - first, workers);
    if (workers == 0) return;
    doneEvent_->Wait();
    doneCount_ = 0;
}
