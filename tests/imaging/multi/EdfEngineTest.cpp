// EdfEngineTest.cpp - tests that the focus-stacking thread starts once, runs one job at a time,
// cancels and ends, and that without a thread a submit ends at once.
#include "imaging/multi/EdfEngine.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <condition_variable>
#include <cstddef>
#include <mutex>
#include <thread>
#include <vector>

#include "tests/imaging/multi/FocusSeries.h"

namespace {

// The codes of one job; the first progress report waits until the test lets it go on.
struct Job {
    std::mutex lock;
    std::condition_variable changed;
    bool started = false;
    bool mayGoOn = true;
    std::vector<int32_t> finals;

    void WaitForStart() {
        std::unique_lock l(lock);
        changed.wait(l, [this] { return started; });
    }
    void LetGoOn() {
        std::lock_guard l(lock);
        mayGoOn = true;
        changed.notify_all();
    }
};

void* Track(intptr_t value, uint32_t, uint32_t, uint64_t context, int32_t code) {
    auto& job = *reinterpret_cast<Job*>(context);
    std::unique_lock l(job.lock);
    if (code < 0 || (code == 0 && value != 0)) {
        job.finals.push_back(code);
    } else if (!job.started && code <= kEdfDone) {
        job.started = true;
        job.changed.notify_all();
        job.changed.wait(l, [&] { return job.mayGoOn; });
    }
    return nullptr;
}

TEST(EdfEngine, RunsOneJobAtATimeCancelsAndEndsItsThreadOnce) {
    static_assert(offsetof(EdfJobBlock, images) + sizeof(void*) * kEdfMaxImages ==
                  offsetof(EdfJobBlock, result));
    ShutdownEdfEngine();  // nothing started: returns at once
    CancelEdfJob();
    InitEdfEngine();
    EXPECT_TRUE(EdfEngineRunning());
    InitEdfEngine();
    for (int i = 0; i < 3; ++i)
        CancelEdfJob();  // each returns once the engine took both commands

    const auto slices = focus_series::Slices(focus_series::TexturedPicture(256, 192));
    std::vector<const void*> images;
    for (const cv::Mat& s : slices)
        images.push_back(s.data);
    cv::Mat first(192, 256, CV_8UC3), second(192, 256, CV_8UC3), third(192, 256, CV_8UC3);
    const EdfParams params{{100, 100, 100, 0, 0, 10}};

    Job a, b;
    SubmitEdfImages(images.data(), images.size(), 256, 192, kEdfMethodMaxFocus, params, first.data, Track,
                    uint64_t(&a));
    SubmitEdfImages(images.data(), images.size(), 256, 192, kEdfMethodWeighted, params, second.data, Track,
                    uint64_t(&b));
    {
        std::lock_guard l(a.lock);
        EXPECT_EQ(a.finals, std::vector<int32_t>{0});  // the second submit waited for the first job's end
    }

    Job c;
    c.mayGoOn = false;
    SubmitEdfImages(images.data(), images.size(), 256, 192, kEdfMethodMaxFocus, params, third.data, Track,
                    uint64_t(&c));
    c.WaitForStart();  // b has ended: the engine took c
    {
        std::lock_guard l(b.lock);
        EXPECT_EQ(b.finals, std::vector<int32_t>{0});
    }
    std::thread release([&] { c.LetGoOn(); });
    CancelEdfJob();
    release.join();
    EXPECT_EQ(c.finals, std::vector<int32_t>{kEdfCancelled});

    Job d;
    SubmitEdfImages(images.data(), 2, 256, 192, kEdfMethodFft, params, third.data, Track, uint64_t(&d));
    ShutdownEdfEngine();  // stops the job and waits for its end
    EXPECT_EQ(d.finals, std::vector<int32_t>{kEdfCancelled});
    EXPECT_FALSE(EdfEngineRunning());

    InitEdfEngine();  // never restarted: a submit ends at once
    EXPECT_FALSE(EdfEngineRunning());
    Job e;
    SubmitEdfImages(images.data(), 2, 256, 192, kEdfMethodFft, params, third.data, Track, uint64_t(&e));
    EXPECT_EQ(e.finals, std::vector<int32_t>{kEdfNoMemory});
    ShutdownEdfEngine();
}

// In a child process of its own: an unprivileged user allowed one process, so no thread can be made; the
// process leaves at once, as the leak check at exit would need a thread of its own.
[[noreturn]] void SubmitWithoutAThread() {
    constexpr uid_t kUnprivileged = 65534;
    constexpr int kSetupFailed = 2, kWrongOutcome = 3;
    if (geteuid() == 0 && setuid(kUnprivileged) != 0) _exit(kSetupFailed);
    const rlimit one{1, 1};
    if (setrlimit(RLIMIT_NPROC, &one) != 0) _exit(kSetupFailed);
    InitEdfEngine();
    const bool running = EdfEngineRunning();
    cv::Mat result(8, 8, CV_8UC3);
    const void* images[2] = {result.data, result.data};
    Job job;
    SubmitEdfImages(images, 2, 8, 8, kEdfMethodMaxFocus, EdfParams{{100, 100, 100, 0, 0, 10}}, result.data,
                    Track, uint64_t(&job));
    ShutdownEdfEngine();
    _exit(!running && job.finals == std::vector<int32_t>{kEdfNoMemory} ? 0 : kWrongOutcome);
}

TEST(EdfEngine, WithoutAThreadASubmitEndsAtOnceWithNoMemoryAndShutdownReturns) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(SubmitWithoutAThread(), ::testing::ExitedWithCode(0), "");
}

}  // namespace
