// EdfLiveFusionTest.cpp - the processing component's live focus stacking: a focus series fused frame by
// frame by each method, its results read in both pixel sizes, what it refuses, and stopping while frames
// keep coming.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>
#include <vector>

#include "FocusSeries.h"
#include "platform/pixwork/Pixwork.h"

namespace {

// Rows of 512 pixels of three bytes need no padding.
constexpr int kFusedWidth = 512, kFusedHeight = 384;
constexpr double kLeastFusedBandSharpness = 0.8;
constexpr int kFusionWaitSeconds = 20;
constexpr int kFusionStops = 20;

// Counts what the fusion's thread reports.
struct FusionReports {
    std::mutex lock;
    std::condition_variable arrived;
    int results = 0;
    int errors = 0;

    static void Result(void* context) {
        auto* self = static_cast<FusionReports*>(context);
        std::lock_guard guard(self->lock);
        ++self->results;
        self->arrived.notify_all();
    }
    static void Error(void* context, int32_t) {
        auto* self = static_cast<FusionReports*>(context);
        std::lock_guard guard(self->lock);
        ++self->errors;
        self->arrived.notify_all();
    }

    // Hands in a frame and waits until it was fused: only the latest frame waits.
    bool Fuse(PixworkEdf* edf, const cv::Mat& frame) {
        std::unique_lock guard(lock);
        const int before = results;
        guard.unlock();
        if (pixwork_edf_frame(edf, frame.data, frame.cols, frame.rows, 8, 0) != 0) return false;
        guard.lock();
        return arrived.wait_for(guard, std::chrono::seconds(kFusionWaitSeconds),
                                [&] { return results > before; });
    }
};

cv::Mat ReadFused(PixworkEdf* edf) {
    cv::Mat fused(kFusedHeight, kFusedWidth, CV_8UC3, cv::Scalar::all(0));
    EXPECT_EQ(pixwork_edf_readdata(edf, fused.data, int32_t(fused.step), kFusedWidth, kFusedHeight), 0);
    return fused;
}

// Every band of the fused series keeps at least 80 % of the sharp picture's variance of Laplacian,
// whichever method fuses it, and the blend and the choice both land near the sharp picture.
TEST(EdfLiveFusion, EveryMethodKeepsEveryBandSharp) {
    const cv::Mat sharp = focus_series::TexturedPicture(kFusedWidth, kFusedHeight);
    const std::vector<cv::Mat> slices = focus_series::Slices(sharp);
    for (int method : {0, 1, 2}) {
        FusionReports reports;
        PixworkEdf* edf = pixwork_edf_new(method, &FusionReports::Result, &FusionReports::Error, &reports);
        ASSERT_NE(edf, nullptr);
        ASSERT_EQ(pixwork_edf_start(edf), 0);
        EXPECT_LT(pixwork_edf_start(edf), 0) << "running already";
        for (const cv::Mat& slice : slices)
            ASSERT_TRUE(reports.Fuse(edf, slice)) << "method " << method;
        const cv::Mat fused = ReadFused(edf);
        EXPECT_GE(focus_series::WorstBandSharpness(fused, sharp), kLeastFusedBandSharpness)
            << "method " << method;
        const cv::Mat single = slices.front();
        EXPECT_GT(focus_series::LaplacianVariance(fused), 2 * focus_series::LaplacianVariance(single))
            << "method " << method;
        pixwork_edf_delete(edf);
        EXPECT_EQ(reports.errors, 0);
    }
}

// A negative method (-1 is method 0) reads the same result as four bytes a pixel with an opaque fourth byte,
// rows walked backwards into a bottom-up picture when the stride is negative; a wrong size or no result yet
// is refused, and so are frames of other depths and methods out of range.
TEST(EdfLiveFusion, ReadsWideAndBottomUpAndRefusesWhatDoesNotFit) {
    EXPECT_EQ(pixwork_edf_new(3, &FusionReports::Result, &FusionReports::Error, nullptr), nullptr);
    EXPECT_EQ(pixwork_edf_new(-4, &FusionReports::Result, &FusionReports::Error, nullptr), nullptr);
    EXPECT_EQ(pixwork_edf_new(0, nullptr, &FusionReports::Error, nullptr), nullptr);
    const cv::Mat frame = focus_series::TexturedPicture(kFusedWidth, kFusedHeight);
    FusionReports reports;
    PixworkEdf* wide = pixwork_edf_new(-1, &FusionReports::Result, &FusionReports::Error, &reports);
    ASSERT_NE(wide, nullptr);
    std::vector<uint8_t> pixels(size_t(kFusedWidth) * kFusedHeight * 4);
    EXPECT_LT(pixwork_edf_frame(wide, frame.data, kFusedWidth, kFusedHeight, 8, 0), 0) << "not started";
    ASSERT_EQ(pixwork_edf_start(wide), 0);
    EXPECT_LT(pixwork_edf_readdata(wide, pixels.data(), kFusedWidth * 4, kFusedWidth, kFusedHeight), 0)
        << "nothing fused yet";
    EXPECT_LT(pixwork_edf_frame(wide, frame.data, kFusedWidth, kFusedHeight, 16, 0), 0);
    ASSERT_TRUE(reports.Fuse(wide, frame));
    EXPECT_LT(pixwork_edf_readdata(wide, pixels.data(), kFusedWidth * 4, kFusedWidth - 1, kFusedHeight), 0);
    // The last row first: the picture comes out upside down.
    const int32_t stride = kFusedWidth * 4;
    ASSERT_EQ(pixwork_edf_readdata(wide, pixels.data() + size_t(stride) * (kFusedHeight - 1), -stride,
                                   kFusedWidth, kFusedHeight),
              0);
    for (const cv::Point at :
         {cv::Point(0, 0), cv::Point(kFusedWidth - 1, 7), cv::Point(100, kFusedHeight - 1)}) {
        const uint8_t* out = pixels.data() + size_t(stride) * (kFusedHeight - 1 - at.y) + 4 * size_t(at.x);
        const cv::Vec3b in = frame.at<cv::Vec3b>(at);
        EXPECT_EQ(out[0], in[0]);
        EXPECT_EQ(out[1], in[1]);
        EXPECT_EQ(out[2], in[2]);
        EXPECT_EQ(out[3], 0xFF);
    }
    pixwork_edf_delete(wide);
    pixwork_edf_delete(nullptr);
}

// Frames keep arriving from another thread while the fusion is made, started and stopped twenty times: no
// callback comes after stop returns, and nothing is left running.
TEST(EdfLiveFusion, StopsInMidStreamWithoutLateCallbacks) {
    const cv::Mat frame = focus_series::TexturedPicture(kFusedWidth, kFusedHeight);
    std::atomic<PixworkEdf*> current{nullptr};
    std::mutex handOver;
    std::atomic<bool> done{false};
    std::thread feeder([&] {
        while (!done.load()) {
            std::lock_guard guard(handOver);
            if (PixworkEdf* edf = current.load())
                pixwork_edf_frame(edf, frame.data, kFusedWidth, kFusedHeight, 8, 0);
        }
    });
    for (int i = 0; i < kFusionStops; ++i) {
        FusionReports reports;
        PixworkEdf* edf = pixwork_edf_new(i % 3, &FusionReports::Result, &FusionReports::Error, &reports);
        ASSERT_NE(edf, nullptr);
        ASSERT_EQ(pixwork_edf_start(edf), 0);
        current.store(edf);
        {
            std::unique_lock guard(reports.lock);
            ASSERT_TRUE(reports.arrived.wait_for(guard, std::chrono::seconds(kFusionWaitSeconds),
                                                 [&] { return reports.results > 0; }));
        }
        pixwork_edf_stop(edf);
        int stoppedAt = 0;
        {
            std::lock_guard guard(reports.lock);
            stoppedAt = reports.results;
        }
        // Frames still handed in after stop are refused and fuse nothing.
        EXPECT_LT(pixwork_edf_frame(edf, frame.data, kFusedWidth, kFusedHeight, 8, 0), 0);
        {
            std::lock_guard guard(handOver);
            current.store(nullptr);
        }
        std::lock_guard guard(reports.lock);
        EXPECT_EQ(reports.results, stoppedAt);
        EXPECT_EQ(reports.errors, 0);
        pixwork_edf_delete(edf);
    }
    done.store(true);
    feeder.join();
}

}  // namespace
