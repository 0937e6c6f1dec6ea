// The live stacker of the processing component: means and sums over the number of frames, alignment and
// the kinds of result it reports, through its own thread.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <vector>

#include "platform/pixwork/Pixwork.h"

namespace {

// 50 pixels of three bytes pad each row to 152 bytes.
constexpr int kWidth = 50, kHeight = 40;
constexpr size_t kStride = (size_t(kWidth) * 24 + 31) / 32 * 4;
constexpr int kAdditive = 1, kAverage = 2, kPlanet = 1, kDeepSky = 2;
constexpr int kResultWaitSeconds = 20;

struct Result {
    int32_t kind;
    std::vector<uint8_t> pixels;  // empty without a result
};

// Collects what the stack's thread hands back.
struct Collector {
    std::mutex lock;
    std::condition_variable arrived;
    std::vector<Result> results;

    static void Take(void* context, const uint8_t*, int32_t width, int32_t height, int32_t kind,
                     const uint8_t* result) {
        auto* self = static_cast<Collector*>(context);
        Result r{kind, {}};
        if (result) r.pixels.assign(result, result + kStride * size_t(height));
        EXPECT_EQ(width, kWidth);
        std::lock_guard guard(self->lock);
        self->results.push_back(std::move(r));
        self->arrived.notify_all();
    }

    // Hands in a frame and waits for its result: the stack keeps only the latest frame waiting.
    Result Stack(PixworkLiveStack* stack, const std::vector<uint8_t>& frame) {
        std::unique_lock guard(lock);
        const size_t before = results.size();
        guard.unlock();
        EXPECT_EQ(pixwork_livestack_add(stack, frame.data(), kWidth, kHeight), 0);
        guard.lock();
        const bool came = arrived.wait_for(guard, std::chrono::seconds(kResultWaitSeconds),
                                           [&] { return results.size() > before; });
        return came ? results.back() : Result{-1, {}};
    }
};

std::vector<uint8_t> Uniform(uint8_t level) {
    std::vector<uint8_t> frame(kStride * kHeight, 0);
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < 3 * kWidth; ++x)
            frame[y * kStride + x] = level;
    return frame;
}

// A grey frame with a bright disc (a planet) centred at (cx, cy).
std::vector<uint8_t> Disc(double cx, double cy) {
    std::vector<uint8_t> frame = Uniform(20);
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
            if (std::hypot(x - cx, y - cy) < 8)
                for (int c = 0; c < 3; ++c)
                    frame[y * kStride + 3 * x + c] = 220;
    return frame;
}

uint8_t At(const Result& result, int x, int y) {
    return result.pixels.at(y * kStride + 3 * x + 1);
}

PixworkLiveStack* Started(int mode, int type, Collector& collector, int number, bool align) {
    PixworkLiveStack* stack = pixwork_livestack_new(mode, type, &Collector::Take, &collector);
    if (!stack) return nullptr;
    pixwork_livestack_setalign(stack, align ? 1 : 0);
    pixwork_livestack_setnum(stack, number);
    EXPECT_EQ(pixwork_livestack_start(stack), 0);
    return stack;
}

// Frames of 10, 30 and 50 stacked two at a time: the mean holds the frames so far, then weighs each new one
// by a half; the sum is the mean times the frames held and clips at white.
TEST(LiveStacker, MeanAndSumOverTheNumberOfFrames) {
    struct Case {
        int mode;
        std::vector<uint8_t> levels;
        std::vector<uint8_t> expected;
    };
    const Case cases[] = {
        {kAverage, {10, 30, 50}, {10, 20, 35}},
        {kAdditive, {10, 30, 50}, {10, 40, 70}},
        {kAdditive, {200, 200}, {200, 255}},
    };
    for (const Case& c : cases) {
        Collector collector;
        PixworkLiveStack* stack = Started(c.mode, kPlanet, collector, 2, false);
        ASSERT_NE(stack, nullptr);
        for (size_t i = 0; i < c.levels.size(); ++i) {
            const Result result = collector.Stack(stack, Uniform(c.levels[i]));
            ASSERT_EQ(result.kind, 0) << "mode " << c.mode << " frame " << i;
            EXPECT_EQ(At(result, 0, 0), c.expected[i]) << "mode " << c.mode << " frame " << i;
            EXPECT_EQ(At(result, kWidth - 1, kHeight - 1), c.expected[i]) << "the last pixel of a padded row";
        }
        pixwork_livestack_delete(stack);
        EXPECT_EQ(collector.results.size(), c.levels.size());
    }
}

// Aligned, a planet that moved is laid back onto the first frame's; frames with nothing to align on and a
// deep-sky frame without stars give their kinds without a result, and the stack goes on.
TEST(LiveStacker, AlignsToTheFirstFrameAndReportsWhatItCannotAlign) {
    Collector collector;
    PixworkLiveStack* stack = Started(kAverage, kPlanet, collector, 10, true);
    ASSERT_NE(stack, nullptr);
    ASSERT_EQ(collector.Stack(stack, Disc(20, 18)).kind, 0);
    const Result moved = collector.Stack(stack, Disc(26, 15));
    ASSERT_EQ(moved.kind, 0);
    EXPECT_EQ(At(moved, 20, 18), 220) << "the disc's centre where the first frame had it";
    EXPECT_EQ(At(moved, 32, 15), 20) << "nothing left where the moved disc's edge was";
    const Result flat = collector.Stack(stack, Uniform(90));
    EXPECT_EQ(flat.kind, 1);
    EXPECT_TRUE(flat.pixels.empty());
    EXPECT_EQ(collector.Stack(stack, Disc(20, 18)).kind, 0);
    pixwork_livestack_delete(stack);

    // A smooth sky with no point standing above it.
    std::vector<uint8_t> sky = Uniform(0);
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < 3 * kWidth; ++x)
            sky[y * kStride + x] = uint8_t(40 + y);
    Collector deep;
    stack = Started(kAverage, kDeepSky, deep, 10, true);
    ASSERT_NE(stack, nullptr);
    const Result starless = deep.Stack(stack, sky);
    EXPECT_EQ(starless.kind, 2);
    EXPECT_TRUE(starless.pixels.empty());
    pixwork_livestack_delete(stack);
}

// Codes outside the listed ones make no stack; a stack that is not running takes no frames; stopping twice
// and deleting a stack that never ran are harmless.
TEST(LiveStacker, RefusesWrongCodesAndFramesWhileStopped) {
    Collector collector;
    EXPECT_EQ(pixwork_livestack_new(3, kPlanet, &Collector::Take, &collector), nullptr);
    EXPECT_EQ(pixwork_livestack_new(kAverage, 0, &Collector::Take, &collector), nullptr);
    EXPECT_EQ(pixwork_livestack_new(kAverage, kPlanet, nullptr, &collector), nullptr);
    PixworkLiveStack* stack = pixwork_livestack_new(kAverage, kPlanet, &Collector::Take, &collector);
    ASSERT_NE(stack, nullptr);
    const std::vector<uint8_t> frame = Uniform(5);
    EXPECT_LT(pixwork_livestack_add(stack, frame.data(), kWidth, kHeight), 0);
    ASSERT_EQ(pixwork_livestack_start(stack), 0);
    EXPECT_LT(pixwork_livestack_start(stack), 0);
    EXPECT_LT(pixwork_livestack_add(stack, nullptr, kWidth, kHeight), 0);
    EXPECT_LT(pixwork_livestack_add(stack, frame.data(), 0, kHeight), 0);
    pixwork_livestack_stop(stack);
    pixwork_livestack_stop(stack);
    EXPECT_LT(pixwork_livestack_add(stack, frame.data(), kWidth, kHeight), 0);
    pixwork_livestack_delete(stack);
    pixwork_livestack_delete(nullptr);
    EXPECT_TRUE(collector.results.empty());
}

}  // namespace
