// EdfEngine.cpp - the focus-stacking thread and the idle-token handshake of posting, cancelling, quitting.
#include "imaging/multi/EdfEngine.h"

#include <fftw3.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstring>
#include <memory>
#include <mutex>
#include <system_error>
#include <thread>

#include "imaging/multi/edf/EdfJobRunner.h"
#include "imaging/ops/ImageBands.h"

namespace {

// An auto-reset event: Wait takes the signal, Signal gives it back.
class AutoResetEvent {
  public:
    explicit AutoResetEvent(bool signalled) : signalled_(signalled) {}
    void Wait() {
        std::unique_lock lock(mutex_);
        // The predicate guards against spurious wake-ups and lets a signal given before the wait
        // count. Signals are not added up: two in a row release one wait.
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

// go starts unsignalled and idle signalled, so the thread sleeps at first while the first post
// gets through at once.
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
        EdfJobBlock job;  // the job works on this copy, so the block may be refilled meanwhile
        {
            std::lock_guard lock(e->blockLock);
            std::memcpy(&job, &e->block, sizeof job);
        }
        if (job.command == kEdfQuit) break;
        if (job.command == kEdfImageJob)
            RunEdfImageJob(job.images, job.count, job.width, job.height, job.result, job.jobWord, job.params,
                           job.callback, job.context, e->run);
        else if (job.command == kEdfFileJob)
            RunEdfFileJob(job.images, job.count, job.jobWord, job.params, job.callback, job.context, e->run);
        // run is cleared before the token goes back. In the other order, a waiting poster could
        // set run to 1 for its new job and have it wiped here, which would cancel that job.
        e->run = 0;
        e->idle.Signal();
    }
    // Quitting returns the token as well, so the handshake stays balanced for the last command
    // too.
    e->idle.Signal();
}

// Takes the idle token and posts one command; `fill` completes the block under the lock.
template <typename Fill>
void Post(Engine& e, int32_t command, Fill fill) {
    // Blocks until the previous command is finished. The engine thread itself must not post, for
    // instance from a job callback, because it would wait for a token that only it can return.
    e.idle.Wait();
    {
        std::lock_guard lock(e.blockLock);
        e.block.command = command;
        fill(e.block);
    }
    // Set before go is signalled, so the thread cannot start the job while run still holds the 0
    // of the previous one.
    e.run = 1;
    e.go.Signal();
}

void Post(Engine& e, int32_t command) {
    Post(e, command, [](EdfJobBlock&) {});
}

bool fftwThreads = false;

}  // namespace

void InitEdfEngine() {
    if (started) return;
    started = true;
    const unsigned processors = unsigned(AllowedProcessorCount());
    if (processors >= 2 && fftwf_init_threads() != 0) {
        fftwThreads = true;
        // Affects only plans made afterwards, so it is set before the engine thread exists.
        fftwf_plan_with_nthreads(int(processors));
    }
    engine = std::make_unique<Engine>();
    engine->block.command = kEdfNoJob;
    try {
        engine->thread = std::thread(EngineThread, engine.get());
    } catch (const std::system_error&) {
        engine.reset();  // no thread to give the idle token back: submits end at once instead
    }
}

// The first post gets through once the running job has returned the token, the second once the
// thread has finished that empty command. At most another empty command is then pending.
void CancelEdfJob() {
    if (!engine) return;
    engine->run = 0;
    Post(*engine, kEdfNoJob);
    Post(*engine, kEdfNoJob);
}

// The thread is joined before the engine and FFTW's thread data are released, as it uses the
// engine until its end. started stays true, so a later InitEdfEngine does nothing.
void ShutdownEdfEngine() {
    if (engine) {
        engine->run = 0;
        Post(*engine, kEdfQuit);
        engine->thread.join();
        engine.reset();
    }
    if (fftwThreads) fftwf_cleanup_threads();
    fftwThreads = false;
}

void SubmitEdfImages(const void* const* images, uint64_t count, int32_t width, int32_t height,
                     int32_t jobWord, const EdfParams& params, void* result, EdfCallback callback,
                     uint64_t context) {
    if (!engine) {
        callback(0, 0, 0, context, kEdfNoMemory);
        return;
    }
    // Capturing by reference works because Post runs the lambda before it returns.
    Post(*engine, kEdfImageJob, [&](EdfJobBlock& b) {
        b.callback = callback;
        b.context = context;
        // Copies pointers, not pixels, and takes at most kEdfMaxImages of them; the count below is
        // cut to the same limit, so 600 images become 512.
        std::copy(images, images + std::min<uint64_t>(count, kEdfMaxImages), b.images);
        b.result = result;
        b.jobWord = jobWord;
        b.count = std::min<uint64_t>(count, kEdfMaxImages);
        b.width = width;
        b.height = height;
        b.params = params;
    });
}

void SubmitEdfFiles(const char* const* files, uint64_t count, int32_t jobWord, const EdfParams& params,
                    EdfCallback callback, uint64_t context) {
    if (!engine) {
        callback(0, 0, 0, context, kEdfNoMemory);
        return;
    }
    Post(*engine, kEdfFileJob, [&](EdfJobBlock& b) {
        b.callback = callback;
        b.context = context;
        // The block keeps pointers to the path strings, and Post returns without waiting for the
        // job, so the strings must outlive this call.
        std::copy(files, files + std::min<uint64_t>(count, kEdfMaxImages), b.images);
        b.result = nullptr;
        b.jobWord = jobWord;
        b.count = std::min<uint64_t>(count, kEdfMaxImages);
        b.width = 0;
        b.height = 0;
        b.params = params;
    });
}

bool EdfEngineRunning() {
    return engine != nullptr;
}
