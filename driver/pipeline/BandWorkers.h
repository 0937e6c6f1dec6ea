// BandWorkers.h - extra threads that run one stage of a frame on horizontal bands in parallel.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <thread>

// Extra threads, one fewer than the processors the process may use, that run one stage of a frame on
// horizontal bands while the frame thread runs the last band itself.
class BandWorkers {
  public:
    static constexpr uint32_t kMaxWorkers = 15;
    // Pauses a waiting thread spins at most before it sleeps: about 30 microseconds.
    static constexpr int kSpinPauses = 1000;

    // (first byte of the band, rows in it, band index); workers run bands 0..n-1, the frame thread band n.
    using BandBody = std::function<void(uint8_t* start, uint32_t rows, uint32_t band)>;

    // `threadName` names the workers (15 characters at most are kept).
    explicit BandWorkers(const char* threadName = "zv bands") : threadName_(threadName) {}
    BandWorkers(const BandWorkers&) = delete;
    BandWorkers& operator=(const BandWorkers&) = delete;
    ~BandWorkers() { Stop(); }

    // Workers to start when the process may run on this many processors: one for every processor but the
    // frame thread's, at most kMaxWorkers, so that frame thread and workers never outnumber them.
    static uint32_t CountFor(uint32_t processors);

    // One short pause of a thread that spins while it waits for another (the processor's spin-wait hint).
    static void Pause();

    // Starts up to `count` workers; returns how many started (those are always workers 0..n-1).
    uint32_t Start(uint32_t count);

    // Wakes every worker, waits until each has left its loop and clears the state; idempotent.
    void Stop();

    bool running() const { return running_.load(); }
    uint32_t workerCount() const { return workerCount_; }
    bool hasWorkers() const { return workerCount_ > 0; }

    // Splits `rows` rows of `rowPitch` bytes into workerCount + 1 bands of rows / (workers + 1) rows,
    // the frame thread keeping the remainder in the last band, and returns when every band is done.
    void Dispatch(uint8_t* output, size_t rowPitch, uint32_t rows, bool mono, const BandBody& body);

    // Runs body(first, n, band) over the items 0..count-1 (cell rows, picture rows) in pieces that the
    // frame thread and the workers take in turn (`band` names the thread); returns when all are done.
    // `frameThreadFirst`, when given, runs on the frame thread before it takes its first piece.
    using RangeBody = std::function<void(uint32_t first, uint32_t n, uint32_t band)>;
    void DispatchRange(uint32_t count, const RangeBody& body,
                       const std::function<void()>& frameThreadFirst = {});

    // The current frame's bands, read by the stage bodies.
    uint32_t bandRows[kMaxWorkers] = {};
    uint8_t* bandStart[kMaxWorkers] = {};
    bool bandMono = false;

  private:
    void WorkerLoop(uint32_t index, uint32_t seen);

    std::atomic<bool> running_{false};
    uint32_t workerCount_ = 0;
    // Bumped for each dispatch and at stop; workers wait for it to change.
    std::atomic<uint32_t> generation_{0};
    // Workers still on the current dispatch; the frame thread waits for it to reach 0.
    std::atomic<uint32_t> unfinished_{0};
    std::thread thread_[kMaxWorkers];
    const BandBody* body_ = nullptr;
    const char* threadName_;
    // Pauses the dispatching thread spins while it waits for the workers' bands (BandWorkers.cpp).
    int frameThreadSpin_ = kSpinPauses;
};
