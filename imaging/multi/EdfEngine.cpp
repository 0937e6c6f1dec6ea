// EdfEngine.cpp - the focus-stacking thread and the idle-token handshake of posting, cancelling, quitting.
#include "imaging/multi/EdfEngine.h"

#include <atomic>
#include <condition_variable>
#include <cstring>
#include <memory>
#include <mutex>
#include <thread>

namespace {

// An auto-reset event: Wait takes the signal, Signal gives it back.
class AutoResetEvent {
  public:
    explicit AutoResetEvent(bool signalled) : signalled_(signalled) {}
    void Wait() {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [this] { return signalled_; });
        signalled_ = false;
    }
    void Signal() {
        {
            std::lock_guard lock(mutex_);
            signalled_ = true;
        }
        changed_.notify_one();
    }

  private:
    std::mutex mutex_;
    std::condition_variable changed_;
    bool signalled_;
};

struct Engine {
    EdfJobBlock block{};
    std::mutex blockLock;
    std::atomic<int32_t> run{0};  // cleared to ask a running job to stop
    AutoResetEvent go{false};
    AutoResetEvent idle{true};
    std::thread thread;
};

std::unique_ptr<Engine> engine;
bool started = false;  // the engine is started once per process and never restarted

void EngineThread(Engine* e) {
    for (;;) {
        e->go.Wait();
        EdfJobBlock job;
        {
            std::lock_guard lock(e->blockLock);
            std::memcpy(&job, &e->block, sizeof job);
        }
        if (job.command == kEdfQuit) break;
        e->run = 0;
        e->idle.Signal();
    }
    e->idle.Signal();
}

// Takes the idle token and posts one command.
void Post(Engine& e, int32_t command) {
    e.idle.Wait();
    {
        std::lock_guard lock(e.blockLock);
        e.block.command = command;
    }
    e.run = 1;
    e.go.Signal();
}

}  // namespace

void InitEdfEngine() {
    if (started) return;
    started = true;
    engine = std::make_unique<Engine>();
    engine->block.command = kEdfNoJob;
    engine->thread = std::thread(EngineThread, engine.get());
}

void CancelEdfJob() {
    if (!engine) return;
    engine->run = 0;
    Post(*engine, kEdfNoJob);
    Post(*engine, kEdfNoJob);
}

void ShutdownEdfEngine() {
    if (!engine) return;
    engine->run = 0;
    Post(*engine, kEdfQuit);
    engine->thread.join();
    engine.reset();
}

bool EdfEngineRunning() {
    return engine != nullptr;
}
