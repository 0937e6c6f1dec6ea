// The live stitcher of the processing component: frames cut from a textured picture along a path are placed
// where they were cut, the canvas grows and the panorama shows the picture; a frame from elsewhere is lost;
// where no frame lies the panorama shows the chosen background.
#include <gtest/gtest.h>

#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdint>
#include <cstdlib>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/picfile/DibLayout.h"
#include "platform/pixwork/PixworkLiveStitch.h"

namespace {

constexpr int kFrameWidth = 100, kFrameHeight = 80;
constexpr int kPictureWidth = 600, kPictureHeight = 400;
constexpr int kStepX = 7, kStepY = 3, kSteps = 30;
constexpr int kStartX = 40, kStartY = 60;
constexpr int kDefaultPrecision = 2, kDefaultThreshold = 2;
constexpr int kWaitSeconds = 20;
constexpr double kLevelTolerance = 2.0;
// A dark sample: the picture's levels scaled down and lifted, so it spreads over a few grey levels only.
constexpr double kDimContrast = 0.1, kDimLevel = 20;
// The checker pattern's squares and greys.
constexpr size_t kCheckerSquare = 16;
constexpr uint8_t kCheckerLight = 255, kCheckerDark = 204;

size_t StitchRowBytes(int width) {
    return (size_t(width) * 24 + 31) / 32 * 4;
}

// Colour blotches at two sizes, the same for every run.
cv::Mat StitchScene(uint64_t seed) {
    cv::RNG rng(seed);
    cv::Mat coarse(kPictureHeight / 8, kPictureWidth / 8, CV_8UC3),
        fine(kPictureHeight, kPictureWidth, CV_8UC3);
    rng.fill(coarse, cv::RNG::UNIFORM, 0, 255);
    rng.fill(fine, cv::RNG::UNIFORM, 0, 255);
    cv::resize(coarse, coarse, fine.size(), 0, 0, cv::INTER_CUBIC);
    cv::GaussianBlur(fine, fine, cv::Size(5, 5), 1.5);
    cv::Mat picture;
    cv::addWeighted(coarse, 0.7, fine, 0.3, 0, picture);
    return picture;
}

// A frame as the capture engine hands it: top row first, rows padded to 4 bytes.
std::vector<uint8_t> StitchFrameAt(const cv::Mat& picture, int x, int y) {
    std::vector<uint8_t> frame(StitchRowBytes(kFrameWidth) * kFrameHeight);
    cv::Mat view(kFrameHeight, kFrameWidth, CV_8UC3, frame.data(), StitchRowBytes(kFrameWidth));
    picture(cv::Rect(x, y, kFrameWidth, kFrameHeight)).copyTo(view);
    return frame;
}

struct StitchReports {
    std::mutex lock;
    std::condition_variable arrived;
    std::vector<PixworkStitchUpdate> updates;
    std::vector<int32_t> codes;
    std::atomic<bool> stopped{false};
    std::atomic<int> lateCalls{0};

    static void Update(void* context, const PixworkStitchUpdate& u) {
        auto* self = static_cast<StitchReports*>(context);
        if (self->stopped) ++self->lateCalls;
        std::lock_guard guard(self->lock);
        self->updates.push_back(u);
        self->arrived.notify_all();
    }
    static void Status(void* context, int32_t code) {
        auto* self = static_cast<StitchReports*>(context);
        if (self->stopped) ++self->lateCalls;
        std::lock_guard guard(self->lock);
        self->codes.push_back(code);
    }

    // Hands in a frame and waits for its report.
    PixworkStitchUpdate Feed(PixworkStitcher* s, const std::vector<uint8_t>& frame) {
        std::unique_lock guard(lock);
        const size_t before = updates.size();
        guard.unlock();
        EXPECT_EQ(pixwork_stitch_frame(s, frame.data(), kFrameWidth, kFrameHeight, 8, 0), 0);
        guard.lock();
        EXPECT_TRUE(arrived.wait_for(guard, std::chrono::seconds(kWaitSeconds),
                                     [&] { return updates.size() > before; }));
        return updates.empty() ? PixworkStitchUpdate{} : updates.back();
    }
};

PixworkStitcher* NewTestStitcher(StitchReports& reports, int background = 0) {
    return pixwork_stitch_newV3(0, 0, kFrameWidth, kFrameHeight, background, kDefaultPrecision,
                                kDefaultThreshold, &StitchReports::Update, &StitchReports::Status, &reports);
}

double StitchMeanAbsDiff(const cv::Mat& a, const cv::Mat& b) {
    cv::Mat diff;
    cv::absdiff(a, b, diff);
    const cv::Scalar m = cv::mean(diff);
    return (m[0] + m[1] + m[2]) / 3;
}

TEST(LiveStitcherTest, FramesAlongAPathLandWhereTheyWereCutAndTheCanvasGrows) {
    const cv::Mat picture = StitchScene(7);
    StitchReports reports;
    PixworkStitcher* s = NewTestStitcher(reports);
    ASSERT_NE(s, nullptr);
    ASSERT_EQ(pixwork_stitch_start(s), 0);

    // The first frame: a canvas four frames wide and high, the frame two frames in from left and bottom.
    PixworkStitchUpdate u = reports.Feed(s, StitchFrameAt(picture, kStartX, kStartY));
    EXPECT_EQ(u.canvasWidth, 4 * kFrameWidth);
    EXPECT_EQ(u.canvasHeight, 4 * kFrameHeight);
    EXPECT_EQ(u.frameX, 2 * kFrameWidth);
    EXPECT_EQ(u.frameY, 2 * kFrameHeight);
    EXPECT_EQ(u.matchState, kStitchMatched);
    // Canvas positions of the picture's origin, top row first: followed through the canvas growing.
    int originX = u.frameX - kStartX;
    int originTop = u.canvasHeight - u.frameY - kFrameHeight - kStartY;
    bool grew = false;
    for (int i = 1; i <= kSteps; ++i) {
        const int px = kStartX + i * kStepX, py = kStartY + i * kStepY;
        const int width = u.canvasWidth, height = u.canvasHeight;
        const int fx = u.frameX, top = u.canvasHeight - u.frameY - kFrameHeight;
        u = reports.Feed(s, StitchFrameAt(picture, px, py));
        ASSERT_EQ(u.matchState, kStitchMatched) << "step " << i;
        if (u.canvasResized) {
            grew = true;
            // The canvas grows on the left or top by whole frames; the old content moves with it.
            const int newTop = u.canvasHeight - u.frameY - kFrameHeight;
            originX += int(std::lround(double(u.frameX - kStepX - fx) / kFrameWidth)) * kFrameWidth;
            originTop += int(std::lround(double(newTop - kStepY - top) / kFrameHeight)) * kFrameHeight;
            EXPECT_GT(u.canvasWidth * u.canvasHeight, width * height);
        }
        EXPECT_NEAR(u.frameX - originX, px, 1) << "step " << i;
        EXPECT_NEAR(u.canvasHeight - u.frameY - kFrameHeight - originTop, py, 1) << "step " << i;
        EXPECT_EQ(u.framesPlaced, i + 1);
    }
    EXPECT_TRUE(grew);

    // A frame from another picture matches nothing: it is reported lost and the place stays.
    const PixworkStitchUpdate last = u;
    u = reports.Feed(s, StitchFrameAt(StitchScene(99), 200, 200));
    EXPECT_EQ(u.matchState, kStitchLost);
    EXPECT_EQ(u.frameX, last.frameX);
    EXPECT_EQ(u.frameY, last.frameY);
    EXPECT_EQ(u.contentChanged, 0);

    // The last frame read back at its place, bottom-up rows as an image block holds them.
    std::vector<uint8_t> rows(StitchRowBytes(kFrameWidth) * kFrameHeight);
    ASSERT_EQ(pixwork_stitch_readdata(s, rows.data(), kFrameWidth, kFrameHeight, last.frameX, last.frameY,
                                      kFrameWidth, kFrameHeight),
              0);
    cv::Mat readBack;
    cv::flip(cv::Mat(kFrameHeight, kFrameWidth, CV_8UC3, rows.data(), StitchRowBytes(kFrameWidth)), readBack,
             0);
    const int lastX = kStartX + kSteps * kStepX, lastY = kStartY + kSteps * kStepY;
    EXPECT_LT(StitchMeanAbsDiff(readBack, picture(cv::Rect(lastX, lastY, kFrameWidth, kFrameHeight))),
              kLevelTolerance);
    EXPECT_LT(
        pixwork_stitch_readdata(s, rows.data(), kFrameWidth, kFrameHeight, -1, 0, kFrameWidth, kFrameHeight),
        0);

    // Kept and cropped: the panorama is the picture under the path, within a pixel of its size.
    uint8_t* kept = pixwork_stitch_stop(s, 1, 1);
    ASSERT_NE(kept, nullptr);
    const BitmapInfoHeader& h = *DibHeader(kept);
    EXPECT_EQ(h.biBitCount, 24);
    EXPECT_NEAR(h.biWidth, kSteps * kStepX + kFrameWidth, 1);
    EXPECT_NEAR(h.biHeight, kSteps * kStepY + kFrameHeight, 1);
    cv::Mat panorama;
    cv::flip(cv::Mat(h.biHeight, h.biWidth, CV_8UC3, DibPixels(kept), StitchRowBytes(h.biWidth)), panorama,
             0);
    // The last frame fills the panorama's bottom-right corner.
    const cv::Rect corner(panorama.cols - kFrameWidth, panorama.rows - kFrameHeight, kFrameWidth,
                          kFrameHeight);
    EXPECT_LT(StitchMeanAbsDiff(panorama(corner), picture(cv::Rect(lastX, lastY, kFrameWidth, kFrameHeight))),
              kLevelTolerance);
    std::free(kept);
    pixwork_stitch_delete(s);
}

// A dim, faint view stepping one row down or one column right from the first frame: the bright background
// just past the painted part must not weigh in how well the frame agrees with it.
TEST(LiveStitcherTest, ADimFrameOneRowOrColumnOnMatches) {
    cv::Mat picture;
    StitchScene(5).convertTo(picture, -1, kDimContrast, kDimLevel);
    const std::vector<cv::Point> steps = {{kStepX, 1}, {1, kStepY}, {1, 1}};
    for (const cv::Point& step : steps) {
        StitchReports reports;
        PixworkStitcher* s = NewTestStitcher(reports);
        ASSERT_NE(s, nullptr);
        ASSERT_EQ(pixwork_stitch_start(s), 0);
        const PixworkStitchUpdate first = reports.Feed(s, StitchFrameAt(picture, kStartX, kStartY));
        const PixworkStitchUpdate u =
            reports.Feed(s, StitchFrameAt(picture, kStartX + step.x, kStartY + step.y));
        EXPECT_EQ(u.matchState, kStitchMatched) << step;
        EXPECT_EQ(u.framesPlaced, 2) << step;
        EXPECT_NEAR(u.frameX - first.frameX, step.x, 1) << step;
        EXPECT_NEAR(first.frameY - u.frameY, step.y, 1) << step;
        pixwork_stitch_delete(s);
    }
}

TEST(LiveStitcherTest, StopWhileFramesArriveEndsEveryCallbackAndRefusesLaterFrames) {
    const cv::Mat picture = StitchScene(3);
    StitchReports reports;
    PixworkStitcher* s = NewTestStitcher(reports);
    ASSERT_NE(s, nullptr);
    ASSERT_EQ(pixwork_stitch_start(s), 0);
    EXPECT_LT(pixwork_stitch_start(s), 0);
    // Frames of another shape or depth are refused.
    const std::vector<uint8_t> frame = StitchFrameAt(picture, 10, 10);
    EXPECT_LT(pixwork_stitch_frame(s, frame.data(), kFrameWidth - 2, kFrameHeight, 8, 0), 0);
    EXPECT_LT(pixwork_stitch_frame(s, frame.data(), kFrameWidth, kFrameHeight, 16, 0), 0);
    std::atomic<bool> feeding{true};
    std::thread feeder([&] {
        for (int i = 0; feeding; i = (i + 1) % 40)
            pixwork_stitch_frame(s, StitchFrameAt(picture, 10 + i * 2, 10 + i).data(), kFrameWidth,
                                 kFrameHeight, 8, 0);
    });
    {
        std::unique_lock guard(reports.lock);
        reports.arrived.wait_for(guard, std::chrono::seconds(kWaitSeconds),
                                 [&] { return reports.updates.size() > 3; });
    }
    uint8_t* dropped = pixwork_stitch_stop(s, 0, 0);
    reports.stopped = true;
    EXPECT_EQ(dropped, nullptr);
    EXPECT_LT(pixwork_stitch_frame(s, frame.data(), kFrameWidth, kFrameHeight, 8, 0), 0);
    feeding = false;
    feeder.join();
    EXPECT_EQ(reports.lateCalls, 0);
    pixwork_stitch_delete(s);
    EXPECT_EQ(pixwork_stitch_newV3(0, 0, 0, kFrameHeight, 0, 2, 2, &StitchReports::Update,
                                   &StitchReports::Status, nullptr),
              nullptr);
}

// Whether a line of grey pixels is the checker pattern: two light greys alternating in runs of one square,
// shorter only at the line's ends.
bool CheckerLine(const std::vector<uint8_t>& line) {
    std::vector<size_t> runs{1};
    for (size_t i = 1; i < line.size(); ++i) {
        if (line[i] == line[i - 1]) {
            ++runs.back();
        } else {
            runs.push_back(1);
        }
    }
    for (uint8_t v : line)
        if (v != kCheckerLight && v != kCheckerDark) return false;
    for (size_t i = 1; i + 1 < runs.size(); ++i)
        if (runs[i] != kCheckerSquare) return false;
    return runs.size() > 2 && runs.front() <= kCheckerSquare && runs.back() <= kCheckerSquare;
}

TEST(LiveStitcherTest, WhereNoFrameLiesThePanoramaShowsTheChosenBackgroundAsTheCanvasGrows) {
    const cv::Mat picture = StitchScene(11);
    // The camera travels up and left, so the canvas grows on the left and the top; the first canvas's right
    // column and bottom row stay uncovered and run through the grown parts.
    constexpr int kBackStartX = 450, kBackStartY = 300, kBackStepX = -12, kBackStepY = -8;
    for (int background : {0, 1, 2}) {
        SCOPED_TRACE(background);
        StitchReports reports;
        PixworkStitcher* s = NewTestStitcher(reports, background);
        ASSERT_NE(s, nullptr);
        ASSERT_EQ(pixwork_stitch_start(s), 0);
        PixworkStitchUpdate u = reports.Feed(s, StitchFrameAt(picture, kBackStartX, kBackStartY));
        bool grew = false;
        for (int i = 1; i <= kSteps; ++i) {
            u = reports.Feed(
                s, StitchFrameAt(picture, kBackStartX + i * kBackStepX, kBackStartY + i * kBackStepY));
            ASSERT_EQ(u.matchState, kStitchMatched) << "step " << i;
            grew = grew || u.canvasResized;
        }
        EXPECT_TRUE(grew);
        EXPECT_GT(u.canvasWidth, 4 * kFrameWidth);
        EXPECT_GT(u.canvasHeight, 4 * kFrameHeight);
        uint8_t* kept = pixwork_stitch_stop(s, 1, 0);
        ASSERT_NE(kept, nullptr);
        const BitmapInfoHeader& h = *DibHeader(kept);
        cv::Mat panorama;
        cv::flip(cv::Mat(h.biHeight, h.biWidth, CV_8UC3, DibPixels(kept), StitchRowBytes(h.biWidth)),
                 panorama, 0);
        std::vector<uint8_t> column, row;
        for (int y = 0; y < panorama.rows; ++y)
            column.push_back(panorama.at<cv::Vec3b>(y, panorama.cols - 1)[1]);
        for (int x = 0; x < panorama.cols; ++x)
            row.push_back(panorama.at<cv::Vec3b>(panorama.rows - 1, x)[1]);
        if (background == 0) {
            EXPECT_TRUE(CheckerLine(column));
            EXPECT_TRUE(CheckerLine(row));
        } else {
            const uint8_t level = background == 1 ? 255 : 0;
            EXPECT_EQ(std::count(column.begin(), column.end(), level), panorama.rows);
            EXPECT_EQ(std::count(row.begin(), row.end(), level), panorama.cols);
        }
        std::free(kept);
        pixwork_stitch_delete(s);
    }
}

}  // namespace
