// The thread gate between a looping worker and the threads that hold, release and stop it.
#include "driver/api/camera/ThreadGate.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

namespace {

// Rounds of hold and release each controller makes against the worker.
constexpr int kRounds = 3000;
// Controllers holding the worker side by side, as a still grab and a caller's flush do.
constexpr int kControllers = 2;

// A worker that counts the passes of its loop until its gate stops it.
class Worker {
  public:
    explicit Worker(ThreadGate& gate) : gate_(gate) {
        gate_.Reset();
        thread_ = std::thread([this] {
            while (gate_.Check()) {
                passes_.fetch_add(1);
                std::this_thread::yield();
            }
        });
    }
    ~Worker() {
        if (thread_.joinable()) End();
    }
    uint64_t passes() const { return passes_.load(); }
    // Ends the worker; the gate stays stopped.
    void End() {
        gate_.Stop();
        thread_.join();
    }

  private:
    ThreadGate& gate_;
    std::atomic<uint64_t> passes_{0};
    std::thread thread_;
};

TEST(ThreadGate, NestedHoldsKeepTheWorkerParkedUntilTheLastRelease) {
    ThreadGate gate;
    Worker worker(gate);
    EXPECT_TRUE(gate.Hold());
    gate.WaitHeld();
    const uint64_t parkedAt = worker.passes();
    EXPECT_FALSE(gate.Hold());
    gate.WaitHeld();
    gate.Resume();
    EXPECT_EQ(gate.state(), ThreadGate::kHoldRequested);
    EXPECT_EQ(worker.passes(), parkedAt);
    gate.Resume();
    EXPECT_EQ(gate.state(), ThreadGate::kRunning);
}

// Each controller holds and releases the worker over and over, so one asks for a hold while the worker is
// still waking from the other's release; every hold must be entered and every release acknowledged.
TEST(ThreadGate, HoldsAskedWhileTheWorkerWakesAreServed) {
    ThreadGate gate;
    Worker worker(gate);
    std::atomic<int> runningWhileHeld{0};
    std::vector<std::thread> controllers;
    for (int c = 0; c < kControllers; ++c) {
        controllers.emplace_back([&] {
            for (int round = 0; round < kRounds; ++round) {
                gate.Hold();
                gate.WaitHeld();
                const uint64_t parkedAt = worker.passes();
                std::this_thread::yield();
                if (worker.passes() != parkedAt) runningWhileHeld.fetch_add(1);
                gate.Resume();
            }
        });
    }
    for (std::thread& controller : controllers)
        controller.join();
    EXPECT_EQ(runningWhileHeld.load(), 0);
    EXPECT_EQ(gate.state(), ThreadGate::kRunning);
}

TEST(ThreadGate, AStoppedGateIsNotHeldAgain) {
    ThreadGate gate;
    Worker worker(gate);
    worker.End();
    // The worker has ended: a hold neither revives the gate nor waits for it.
    EXPECT_FALSE(gate.Hold());
    gate.WaitHeld();
    EXPECT_EQ(gate.state(), ThreadGate::kStopped);
    gate.Resume();
    EXPECT_FALSE(gate.Check());
}

}  // namespace
