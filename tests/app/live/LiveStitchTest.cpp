// LiveStitchTest.cpp - a user stitches live: the simulated ZG410 pans over a larger picture, "Stitch..."
// on the live window opens the growing panorama, "Stitch..." again keeps it; closing the camera or the
// panorama's window while frames arrive ends live stitching with no frame hook left behind.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <limits>
#include <vector>

#include "LiveFrameFixture.h"
#include "app/live/VideoFrame.h"
#include "app/stitch/LiveStitch.h"
#include "capture/LiveVideoGeometry.h"
#include "platform/framehub/LiveSession.h"
#include "platform/picfile/DibLayout.h"
#include "tests/support/GuiHarness.h"
#include "view/ScopeView.h"
#include "view/ScopeViewList.h"

namespace {

// 8 x 8 digital binning, averaged, keeps the 4K sensor's frames, and the canvas of four by four of them,
// small.
constexpr int kDigitalBinAveraged = 0x80 | 8;
constexpr int kCanvasFrames = 4;
constexpr int kStitchWaitMilliseconds = 60000;
constexpr int kCloseRounds = 20;
// Two frames of the noisy scene at one place differ by a few levels; a few pixels off, by far more.
constexpr double kSamePlaceLevels = 12.0;
constexpr double kOtherPlaceFactor = 2.0;
// What the window showed is what the panorama keeps, but for rounding.
constexpr double kKeptLevels = 1.0;
constexpr int kSampleStep = 6;
constexpr int kSearchStep = 3;
constexpr int kOffPlace = 6;

// A frame as the video stores it: BGR rows, top row first.
struct StitchPicture {
    std::vector<uint8_t> pixels;
    int width = 0, height = 0;
    size_t stride = 0;
    const uint8_t* At(int x, int y) const { return pixels.data() + size_t(y) * stride + size_t(x) * 3; }
};

StitchPicture LatestStitchFrame(CVideoFrame* live) {
    StitchPicture p;
    live->CaptureHandle()->ReadLatestFrame([&](const LiveFrame& f) {
        p.pixels = f.pixels;
        p.width = f.width;
        p.height = f.height;
        p.stride = size_t(f.stride);
    });
    return p;
}

// An image block's rows turned top row first.
StitchPicture StitchPictureOf(const uint8_t* dib) {
    const BitmapInfoHeader& h = *DibHeader(dib);
    StitchPicture p;
    p.width = h.biWidth;
    p.height = h.biHeight;
    p.stride = DibStride(h);
    p.pixels.resize(p.stride * size_t(p.height));
    for (int y = 0; y < p.height; ++y)
        std::copy_n(DibPixels(dib) + size_t(p.height - 1 - y) * p.stride, p.stride,
                    p.pixels.data() + size_t(y) * p.stride);
    return p;
}

// The part of a picture from (x, y), width by height.
StitchPicture StitchPart(const StitchPicture& whole, int x, int y, int width, int height) {
    StitchPicture part;
    part.width = width;
    part.height = height;
    part.stride = size_t(width) * 3;
    for (int row = 0; row < height; ++row)
        part.pixels.insert(part.pixels.end(), whole.At(x, y + row), whole.At(x, y + row) + part.stride);
    return part;
}

// Mean absolute difference of `part` laid at (x, y) on `whole`, over a grid of its pixels.
double StitchDiffAt(const StitchPicture& whole, const StitchPicture& part, int x, int y) {
    uint64_t sum = 0, count = 0;
    for (int py = 0; py < part.height; py += kSampleStep)
        for (int px = 0; px < part.width; px += kSampleStep) {
            const uint8_t* a = part.At(px, py);
            const uint8_t* b = whole.At(x + px, y + py);
            for (int c = 0; c < 3; ++c)
                sum += uint64_t(std::abs(int(a[c]) - int(b[c])));
            count += 3;
        }
    return count ? double(sum) / double(count) : std::numeric_limits<double>::max();
}

struct StitchPlace {
    int x = -1, y = -1;
    double diff = std::numeric_limits<double>::max();
};

// Where `part` fits `whole` best: a coarse search, then every place around the best one.
StitchPlace BestStitchPlace(const StitchPicture& whole, const StitchPicture& part) {
    StitchPlace best;
    const auto consider = [&](int x, int y) {
        if (x < 0 || y < 0 || x + part.width > whole.width || y + part.height > whole.height) return;
        if (const double d = StitchDiffAt(whole, part, x, y); d < best.diff) best = {x, y, d};
    };
    for (int y = 0; y + part.height <= whole.height; y += kSearchStep)
        for (int x = 0; x + part.width <= whole.width; x += kSearchStep)
            consider(x, y);
    const StitchPlace coarse = best;
    for (int y = coarse.y - kSearchStep; y <= coarse.y + kSearchStep; ++y)
        for (int x = coarse.x - kSearchStep; x <= coarse.x + kSearchStep; ++x)
            consider(x, y);
    return best;
}

uint64_t StitchFramesReceived(CVideoFrame* live) {
    FramehubInfo info{};
    return framehub_info(live->CaptureHandle(), &info) ? info.framesReceived : 0;
}

class LiveStitchTest : public LiveFrameFixture {
  protected:
    void SetUp() override {
        setenv("ZENVOYCAM_SIM_SCENE", "pan", 1);
        ASSERT_NO_FATAL_FAILURE(OpenMainFrame());
    }
    void TearDown() override {
        LiveFrameFixture::TearDown();
        unsetenv("ZENVOYCAM_SIM_SCENE");
    }

    // The ZG410 open and binned, its binned frames arriving; the frame size through `width` and `height`.
    CVideoFrame* OpenBinnedCamera(int* width, int* height) {
        CVideoFrame* live = OpenCamera("410", 2);
        if (!live) return nullptr;
        live->SetLiveDigitalBin(kDigitalBinAveraged, false);
        const bool binned = GuiWaitFor(
            [&] {
                const StitchPicture p = LatestStitchFrame(live);
                *width = p.width;
                *height = p.height;
                return p.width == GetVideoWidth() && p.height == GetVideoHeight();
            },
            kGuiLongWaitMilliseconds);
        return binned ? live : nullptr;
    }

    // "Stitch..." from the menu bar, and the panorama's window once it runs.
    CScopeView* StartStitching() {
        if (!ClickFrameMenuLabelled(frame_, "Stitch...")) return nullptr;
        GuiWaitFor([] { return LiveStitchView() != nullptr; }, kGuiLongWaitMilliseconds);
        return LiveStitchView();
    }
};

TEST_F(LiveStitchTest, PanningCameraGrowsThePanoramaThatStitchAgainKeeps) {
    int w = 0, h = 0;
    CVideoFrame* live = OpenBinnedCamera(&w, &h);
    ASSERT_NE(live, nullptr);
    CScopeView* view = StartStitching();
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(LiveStitchRunning());
    // A canvas of four by four frames, the first frame two frames in from the left and the bottom.
    ASSERT_NE(view->Image(), nullptr);
    EXPECT_EQ(DibHeader(view->Image())->biWidth, kCanvasFrames * w);
    EXPECT_EQ(DibHeader(view->Image())->biHeight, kCanvasFrames * h);
    ASSERT_TRUE(GuiWaitFor([] { return LiveStitchShown().framesPlaced > 0; }, kGuiLongWaitMilliseconds));
    const PixworkStitchUpdate first = LiveStitchShown();
    EXPECT_EQ(first.matchState, kStitchMatched);
    // The report shown may already hold a few more frames, each a small step on.
    EXPECT_NEAR(first.frameX, 2 * w, w / 4);
    EXPECT_NEAR(first.frameY, 2 * h, h / 4);

    // The camera pans right: the canvas grows beyond its four frames, and the window shows it.
    ASSERT_TRUE(GuiWaitFor([&] { return LiveStitchShown().canvasWidth > kCanvasFrames * w; },
                           kStitchWaitMilliseconds));
    ASSERT_TRUE(GuiWaitFor([&] { return DibHeader(view->Image())->biWidth == LiveStitchShown().canvasWidth; },
                           kGuiLongWaitMilliseconds));
    // A frame seen now, and a few frames later the panorama is kept.
    const StitchPicture seen = LatestStitchFrame(live);
    const int placed = LiveStitchShown().framesPlaced;
    ASSERT_TRUE(
        GuiWaitFor([&] { return LiveStitchShown().framesPlaced >= placed + 3; }, kStitchWaitMilliseconds));
    GuiSettle();
    EXPECT_TRUE(SaveWindowShot(frame_, "live-stitch-running.png"));

    // Freeze in the panorama's window: the camera moves on, the panorama holds; Freeze again lets it grow.
    ASSERT_TRUE(ClickFrameMenuLabelled(frame_, "Freeze"));
    GuiSettle();
    wxMenuItem* freeze = FrameMenuItemLabelled(frame_, "Freeze");
    ASSERT_NE(freeze, nullptr);
    EXPECT_TRUE(freeze->IsChecked());
    const int held = LiveStitchShown().framesPlaced;
    EXPECT_TRUE(LiveFramesReceived(live, StitchFramesReceived(live) + 3, kGuiLongWaitMilliseconds));
    GuiSettle();
    // A frame handed in just before may still land.
    EXPECT_LE(LiveStitchShown().framesPlaced, held + 1);
    ASSERT_TRUE(ClickFrameMenuLabelled(frame_, "Freeze"));
    ASSERT_TRUE(
        GuiWaitFor([&] { return LiveStitchShown().framesPlaced >= held + 3; }, kStitchWaitMilliseconds));
    // Frozen again, the window shows what the stitcher holds: a part of the last frame's place, as the
    // window shows it, is found in the kept panorama as it is.
    ASSERT_TRUE(ClickFrameMenuLabelled(frame_, "Freeze"));
    EXPECT_TRUE(LiveFramesReceived(live, StitchFramesReceived(live) + 3, kGuiLongWaitMilliseconds));
    GuiSettle();
    const PixworkStitchUpdate last = LiveStitchShown();
    const StitchPicture shownPart = StitchPart(StitchPictureOf(view->Image()), last.frameX + w / 4,
                                               last.canvasHeight - last.frameY - h + h / 4, w / 2, h / 2);

    ASSERT_TRUE(ClickFrameMenuLabelled(frame_, "Stitch..."));
    ASSERT_TRUE(GuiWaitFor([] { return !LiveStitchRunning(); }));
    // The panorama, cropped to what the frames covered: wider than a frame, and the frame seen lies in it
    // where the frames around it overlap, at one place only.
    const StitchPicture panorama = StitchPictureOf(view->Image());
    EXPECT_GT(panorama.width, w + w / 4);
    EXPECT_GE(panorama.height, h);
    const StitchPlace at = BestStitchPlace(panorama, seen);
    ASSERT_GE(at.x, 0);
    EXPECT_LT(at.diff, kSamePlaceLevels);
    const int offX = at.x >= kOffPlace ? at.x - kOffPlace : at.x + kOffPlace;
    if (offX + seen.width <= panorama.width)
        EXPECT_GT(StitchDiffAt(panorama, seen, offX, at.y), kOtherPlaceFactor * at.diff);
    const StitchPlace shownAt = BestStitchPlace(panorama, shownPart);
    ASSERT_GE(shownAt.x, 0);
    EXPECT_LT(shownAt.diff, kKeptLevels);
    // The window now holds an ordinary image; the live video goes on.
    EXPECT_TRUE(view->HasSource());
    EXPECT_TRUE(LiveFramesReceived(live, StitchFramesReceived(live) + 2, kGuiLongWaitMilliseconds));
    GuiSettle();
    EXPECT_TRUE(SaveWindowShot(frame_, "live-stitch-kept.png"));
}

TEST_F(LiveStitchTest, ClosingTheCameraOrThePanoramaWhileFramesArriveLeavesNoHook) {
    DialogAnswers answers;
    answers.yesNoAnswer = wxID_NO;
    for (int round = 0; round < kCloseRounds; ++round) {
        SCOPED_TRACE(round);
        int w = 0, h = 0;
        CVideoFrame* live = OpenBinnedCamera(&w, &h);
        ASSERT_NE(live, nullptr);
        CScopeView* view = StartStitching();
        ASSERT_NE(view, nullptr);
        ASSERT_TRUE(GuiWaitFor([] { return LiveStitchShown().framesPlaced > 0; }, kGuiLongWaitMilliseconds));
        const size_t windows = ScopeViewList().size();
        if (round % 2 == 0) {
            // The camera's window closes: the panorama stays in its window as an ordinary image.
            live->Close(true);
            ASSERT_TRUE(GuiWaitFor([] { return ActiveVideoFrame() == nullptr; }, kGuiLongWaitMilliseconds));
            EXPECT_FALSE(LiveStitchRunning());
            EXPECT_TRUE(view->HasSource());
            EXPECT_LE(DibHeader(view->Image())->biWidth, kCanvasFrames * w);
            view->GetParent()->Close(true);
        } else {
            // The panorama's window closes: the video goes on without the hook.
            view->GetParent()->Close(true);
            ASSERT_TRUE(
                GuiWaitFor([&] { return ScopeViewList().size() < windows; }, kGuiLongWaitMilliseconds));
            EXPECT_FALSE(LiveStitchRunning());
            EXPECT_TRUE(LiveFramesReceived(live, StitchFramesReceived(live) + 2, kGuiLongWaitMilliseconds));
            live->Close(true);
            ASSERT_TRUE(GuiWaitFor([] { return ActiveVideoFrame() == nullptr; }, kGuiLongWaitMilliseconds));
        }
        GuiSettle(kGuiStepSettleRounds);
    }
}

}  // namespace
