// LiveStitchTest.cpp - a user stitches live: the simulated ZG410 pans over a larger picture, "Stitch..."
// on the live window opens the growing panorama with the current frame outlined, "Stitch..." again keeps
// it; closing the camera or the panorama's window while frames arrive ends live stitching with no frame
// hook left behind; the live tools that take the live frame's frames are offered one at a time.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <string>
#include <vector>

#include "LiveFrameFixture.h"
#include "LiveFramePace.h"
#include "LiveSettingValues.h"
#include "app/DyeingCommand.h"
#include "app/edf/LiveEdf.h"
#include "app/live/VideoFrame.h"
#include "app/stitch/LiveStitch.h"
#include "app/stitch/StitchOverlay.h"
#include "capture/LiveVideoGeometry.h"
#include "imaging/multi/composite/CompositeDlg.h"
#include "platform/framehub/LiveSession.h"
#include "platform/picfile/DibLayout.h"
#include "sim/SimScene.h"
#include "tests/support/GuiHarness.h"
#include "view/ScopeView.h"
#include "view/ScopeViewList.h"

namespace {

// The camera's smallest resolution binned 4 x 4, averaged, keeps the frames, and the canvas of four by four
// of them, small: the same frame as the 4K sensor's binned 8 x 8, at a quarter of the sensor's and the
// demosaic's work.
constexpr int kCanvasFrames = 4;
constexpr int kStitchWaitMilliseconds = 60000;
constexpr int kCloseRounds = 10;
// Two frames of the noisy scene at one place differ by a few levels; a few pixels off, by far more.
constexpr double kSamePlaceLevels = 12.0;
constexpr double kOtherPlaceFactor = 2.0;
// What the window showed is what the panorama keeps, but for rounding.
constexpr double kKeptLevels = 1.0;
constexpr int kSampleStep = 6;
constexpr int kSearchStep = 3;
// How far down, as a part of the frame's height, the matched place may lie from the camera's travel.
constexpr int kPanDownSlack = 16;
constexpr int kOffPlace = 6;
// Pixels either side of the frame's edge where its outline may lie.
constexpr int kOutlineReach = 3;
// The camera's pace while the panorama is frozen: each frame it pans meanwhile takes the place the stitcher
// has to find again a step further, and a loaded machine can take tens of seconds for a click.
constexpr const char* kHeldPanFrameMilliseconds = "3000";
// Once the camera streams, the closing rounds need a frame placed, not the camera's travel: at this pace the
// panorama stays within its first canvas however long a round takes on a loaded machine.
constexpr const char* kCloseRoundFrameMilliseconds = "1000";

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

// Whether the screen shows the outline's colour across the frame's top edge, half way along it, and
// across its left edge, half way down.
bool OutlineShown(CScopeView* view, const wxRect& frame, const wxColour& colour) {
    const wxImage shot = GuiScreenshot(view);
    const auto across = [&](int x0, int y0, int dx, int dy) {
        for (int k = -kOutlineReach; k <= kOutlineReach; ++k) {
            const int x = x0 + k * dx, y = y0 + k * dy;
            if (x >= 0 && y >= 0 && x < shot.GetWidth() && y < shot.GetHeight() &&
                shot.GetRed(x, y) == colour.Red() && shot.GetGreen(x, y) == colour.Green() &&
                shot.GetBlue(x, y) == colour.Blue())
                return true;
        }
        return false;
    };
    return across(frame.x + frame.width / 2, frame.y, 0, 1) &&
           across(frame.x, frame.y + frame.height / 2, 1, 0);
}

// Whether the latest frame the video stored holds no green and no blue: tinted red.
bool LatestFrameRed(CVideoFrame* live) {
    uint64_t red = 0, other = 0;
    live->CaptureHandle()->ReadLatestFrame([&](const LiveFrame& f) {
        for (int y = 0; y < f.height; ++y)
            for (int x = 0; x < f.width; ++x) {
                const uint8_t* p = f.pixels.data() + size_t(y) * size_t(f.stride) + size_t(x) * 3;
                other += p[0] + p[1];
                red += p[2];
            }
    });
    return red > 0 && other == 0;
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

    // The ZG410 open at its smallest resolution and binned, its binned frames arriving; the frame size
    // through `width` and `height`.
    CVideoFrame* OpenBinnedCamera(int* width, int* height) {
        // Its first full-size frames are not waited for: the resolution changes at once.
        CVideoFrame* live = OpenCamera("410");
        if (!live) return nullptr;
        // A camera opened again comes back binned as it was closed; the resolution is changed unbinned.
        live->SetLiveDigitalBin(kNoDigitalBin, false);
        if (!SwitchToSmallestResolution(live)) return nullptr;
        live->SetLiveDigitalBin(kDigitalBinAveraged, false);
        const bool binned = GuiWaitFor(
            [&] {
                // Only the size is looked at: copying the whole frame at every look costs more than the wait.
                *width = *height = 0;
                live->CaptureHandle()->ReadLatestFrame([&](const LiveFrame& f) {
                    *width = f.width;
                    *height = f.height;
                });
                return *width == GetVideoWidth() && *height == GetVideoHeight();
            },
            kGuiLongWaitMilliseconds);
        return binned ? live : nullptr;
    }

    // Rounds of stitching, then closing the camera's window (the panorama stays in its window as an ordinary
    // image) or the panorama's (the video goes on without the hook) while frames arrive. Closing the camera
    // opens it afresh for the next round; closing the panorama stitches the same video again.
    void CloseWhileFramesArrive(bool closeCamera) {
        DialogAnswers answers;
        answers.yesNoAnswer = wxID_NO;
        CVideoFrame* live = nullptr;
        int w = 0, h = 0;
        for (int round = 0; round < kCloseRounds; ++round) {
            SCOPED_TRACE(round);
            if (!live) {
                live = OpenBinnedCamera(&w, &h);
                ASSERT_NE(live, nullptr);
            } else {
                live->Activate();
                ASSERT_TRUE(GuiWaitFor([&] { return frame_->GetActiveChild() == live; }));
            }
            const LiveFramePace slowed(kCloseRoundFrameMilliseconds);
            CScopeView* view = StartStitching();
            ASSERT_NE(view, nullptr);
            ASSERT_TRUE(
                GuiWaitFor([] { return LiveStitchShown().framesPlaced > 0; }, kGuiLongWaitMilliseconds));
            const size_t windows = ScopeViewList().size();
            if (closeCamera) {
                live->Close(true);
                live = nullptr;
                ASSERT_TRUE(
                    GuiWaitFor([] { return ActiveVideoFrame() == nullptr; }, kGuiLongWaitMilliseconds));
                EXPECT_FALSE(LiveStitchRunning());
                EXPECT_TRUE(view->HasSource());
                EXPECT_LE(DibHeader(view->Image())->biWidth, kCanvasFrames * w);
                view->GetParent()->Close(true);
            } else {
                view->GetParent()->Close(true);
                ASSERT_TRUE(
                    GuiWaitFor([&] { return ScopeViewList().size() < windows; }, kGuiLongWaitMilliseconds));
                EXPECT_FALSE(LiveStitchRunning());
                EXPECT_TRUE(
                    LiveFramesReceived(live, StitchFramesReceived(live) + 2, kGuiLongWaitMilliseconds));
            }
            GuiSettle(kGuiStepSettleRounds);
        }
        if (live) {
            live->Close(true);
            ASSERT_TRUE(GuiWaitFor([] { return ActiveVideoFrame() == nullptr; }, kGuiLongWaitMilliseconds));
        }
    }

    // "Stitch..." from the menu bar, and the panorama's window once it runs.
    CScopeView* StartStitching() {
        if (!ClickFrameMenuLabelled(frame_, "Stitch...")) return nullptr;
        GuiWaitFor([] { return LiveStitchView() != nullptr; }, kGuiLongWaitMilliseconds);
        return LiveStitchView();
    }

    // Each case waits on windows and menus far longer than on frames.
    const LiveFramePace pace_{kSparseFrameMilliseconds};
};

TEST_F(LiveStitchTest, PanningCameraGrowsThePanoramaThatStitchAgainKeeps) {
    const LiveFramePace pace(kPanFrameMilliseconds);
    int w = 0, h = 0;
    CVideoFrame* live = OpenBinnedCamera(&w, &h);
    ASSERT_NE(live, nullptr);
    CScopeView* view = StartStitching();
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(LiveStitchRunning());
    // A canvas of four by four frames, the first frame two frames in from the left and the bottom.
    ASSERT_NE(view->Image(), nullptr);
    // On a loaded machine the window may open after the camera has panned far enough to grow it rightwards.
    EXPECT_GE(DibHeader(view->Image())->biWidth, kCanvasFrames * w);
    EXPECT_EQ(DibHeader(view->Image())->biHeight, kCanvasFrames * h);
    // While it grows the panorama is no image to work on.
    const auto imageSizeOffered = [this] {
        wxMenuItem* item = FrameMenuItemLabelled(frame_, "Image Size...");
        return item && item->IsEnabled();
    };
    EXPECT_FALSE(view->HasSource());
    EXPECT_FALSE(imageSizeOffered());
    // A busy machine hands the stitcher frames far apart, and one may be lost; a matched report comes.
    ASSERT_TRUE(GuiWaitFor(
        [] { return LiveStitchShown().framesPlaced > 0 && LiveStitchShown().matchState == kStitchMatched; },
        kGuiLongWaitMilliseconds));
    const PixworkStitchUpdate first = LiveStitchShown();
    // The report shown may already hold more frames, each a step right and a smaller step down from the
    // first; a loaded machine shows it late, so the steps taken are read from across and checked down.
    const double steps = double(first.frameX - 2 * w) / (double(w) / sim::kScenePanStepsAcross);
    EXPECT_GE(steps, -1.0);
    EXPECT_NEAR(std::abs(first.frameY - 2 * h), steps * h / sim::kScenePanStepsDown, h / kPanDownSlack);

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
    // The stitcher finds its place again only while the next frame still overlaps the last one placed.
    ASSERT_TRUE(ClickFrameMenuLabelled(frame_, "Freeze"));
    wxMenuItem* freeze = FrameMenuItemLabelled(frame_, "Freeze");
    ASSERT_NE(freeze, nullptr);
    EXPECT_TRUE(freeze->IsChecked());
    const int held = LiveStitchShown().framesPlaced;
    {
        // However long the window takes on a loaded machine, the camera pans on slowly while the panorama is
        // frozen, so the next frame still overlaps the last one placed.
        const LiveFramePace slowed(kHeldPanFrameMilliseconds);
        EXPECT_TRUE(LiveFramesReceived(live, StitchFramesReceived(live) + 2, kStitchWaitMilliseconds));
        // A frame handed in just before may still land.
        EXPECT_LE(LiveStitchShown().framesPlaced, held + 1);
        ASSERT_TRUE(ClickFrameMenuLabelled(frame_, "Freeze"));
    }
    ASSERT_TRUE(
        GuiWaitFor([&] { return LiveStitchShown().framesPlaced >= held + 3; }, kStitchWaitMilliseconds))
        << "match state " << LiveStitchShown().matchState;
    // Frozen again for good: the last frame placed is outlined in the colour of its match, and the window
    // shows what the stitcher holds: a part of the last frame's place, as the window shows it, is found in
    // the kept panorama as it is.
    ASSERT_TRUE(ClickFrameMenuLabelled(frame_, "Freeze"));
    EXPECT_TRUE(LiveFramesReceived(live, StitchFramesReceived(live) + 3, kGuiLongWaitMilliseconds));
    // The stitcher may still report a frame handed in before the freeze, moving the outline or changing
    // its colour, so the place and the colour are read again with each look at the screen.
    const auto outlineShown = [view] {
        const PixworkStitchUpdate frozen = LiveStitchShown();
        const StitchOverlay overlay = StitchOverlayFor(frozen.matchState, frozen.match * 100, false);
        const wxRect outlined = LiveStitchFrameOnScreen();
        return overlay.outline && !outlined.IsEmpty() && OutlineShown(view, outlined, overlay.colour);
    };
    EXPECT_TRUE(GuiWaitFor(outlineShown, kGuiLongWaitMilliseconds));
    EXPECT_TRUE(SaveWindowShot(frame_, "live-stitch-outline.png"));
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
    if (offX + seen.width <= panorama.width) {
        EXPECT_GT(StitchDiffAt(panorama, seen, offX, at.y), kOtherPlaceFactor * at.diff);
    }
    const StitchPlace shownAt = BestStitchPlace(panorama, shownPart);
    ASSERT_GE(shownAt.x, 0);
    EXPECT_LT(shownAt.diff, kKeptLevels);
    // The window now holds an ordinary image; the live video goes on.
    EXPECT_TRUE(view->HasSource());
    EXPECT_TRUE(imageSizeOffered());
    EXPECT_TRUE(LiveFramesReceived(live, StitchFramesReceived(live) + 2, kGuiLongWaitMilliseconds));
    GuiSettle();
    EXPECT_TRUE(SaveWindowShot(frame_, "live-stitch-kept.png"));
}

// Each closing runs its rounds in a test of its own, so that neither nears the time limit on a busy machine.
TEST_F(LiveStitchTest, ClosingTheCameraWhileFramesArriveKeepsThePanoramaAndLeavesNoHook) {
    CloseWhileFramesArrive(true);
}

TEST_F(LiveStitchTest, ClosingThePanoramaWhileFramesArriveLeavesTheVideoWithoutTheHook) {
    CloseWhileFramesArrive(false);
}

}  // namespace

// The live frame's one frame hook: while live stitching, live focus stacking or the tinted video holds it,
// the other live tools are greyed and their menu items do nothing; the live composite takes over from the
// tint, which it lets go.
TEST_F(LiveStitchTest, OneLiveToolAtATimeTakesTheLiveFrame) {
    int w = 0, h = 0;
    CVideoFrame* live = OpenBinnedCamera(&w, &h);
    ASSERT_NE(live, nullptr);
    // The dye colour dialog answered with the colour it opens on: red, the first time.
    DialogAnswers answers([](wxDialog*) { return wxID_OK; });
    answers.yesNoAnswer = wxID_NO;
    const auto enabled = [this](const char* label) {
        wxMenuItem* item = FrameMenuItemLabelled(frame_, label);
        return item && item->IsEnabled();
    };
    // The live window brought to the front, as a click on its tab does.
    const auto onLive = [&] {
        live->Activate();
        const bool active = GuiWaitFor([&] { return frame_->GetActiveChild() == live; });
        GuiSettle();
        return active;
    };
    const char* const liveTools[] = {"Stitch...", "EDF...", "Color Composite...", "Dyeing..."};
    for (const char* label : liveTools)
        EXPECT_TRUE(enabled(label)) << label;

    // Live stitching: the growing panorama is no image to compose or dye, and the other tools wait.
    CScopeView* panorama = StartStitching();
    ASSERT_NE(panorama, nullptr);
    EXPECT_FALSE(enabled("Color Composite..."));
    EXPECT_FALSE(enabled("Dyeing..."));
    EXPECT_FALSE(enabled("EDF..."));
    EXPECT_TRUE(enabled("Stitch..."));
    ASSERT_TRUE(onLive());
    EXPECT_TRUE(enabled("Stitch..."));
    for (const char* label : {"EDF...", "Color Composite...", "Dyeing..."})
        EXPECT_FALSE(ClickFrameMenuLabelled(frame_, label)) << label;
    EXPECT_EQ(RunningLiveEdf(), nullptr);
    EXPECT_EQ(ShownTopLevel<CDialogColorComposite>(), nullptr);
    EXPECT_FALSE(LiveDyeing(*live));
    ASSERT_TRUE(GuiWaitFor([] { return LiveStitchShown().framesPlaced > 0; }, kGuiLongWaitMilliseconds));
    ASSERT_TRUE(ClickFrameMenuLabelled(frame_, "Stitch..."));
    ASSERT_TRUE(GuiWaitFor([] { return !LiveStitchRunning(); }));

    // Live focus stacking.
    ASSERT_TRUE(onLive());
    ASSERT_TRUE(ClickFrameMenuLabelled(frame_, "EDF..."));
    ASSERT_TRUE(GuiWaitFor([] { return RunningLiveEdf() != nullptr; }, kGuiLongWaitMilliseconds));
    ASSERT_TRUE(onLive());
    for (const char* label : {"Stitch...", "Color Composite...", "Dyeing..."})
        EXPECT_FALSE(ClickFrameMenuLabelled(frame_, label)) << label;
    EXPECT_FALSE(LiveStitchRunning());
    EXPECT_FALSE(LiveDyeing(*live));
    ASSERT_TRUE(ClickFrameMenuLabelled(frame_, "EDF..."));
    ASSERT_TRUE(GuiWaitFor([] { return RunningLiveEdf() == nullptr; }, kGuiLongWaitMilliseconds));

    // The tinted video: stitching and stacking wait; the composite takes the frames over.
    ASSERT_TRUE(onLive());
    ASSERT_TRUE(ClickFrameMenuLabelled(frame_, "Dyeing..."));
    ASSERT_TRUE(LiveDyeing(*live));
    const uint64_t tinted = StitchFramesReceived(live) + 2;
    EXPECT_TRUE(LiveFramesReceived(live, tinted, kGuiLongWaitMilliseconds));
    EXPECT_TRUE(LatestFrameRed(live));
    for (const char* label : {"Stitch...", "EDF..."})
        EXPECT_FALSE(ClickFrameMenuLabelled(frame_, label)) << label;
    ASSERT_TRUE(ClickFrameMenuLabelled(frame_, "Color Composite..."));
    CDialogColorComposite* dialog = nullptr;
    ASSERT_TRUE(GuiWaitFor([&] { return (dialog = ShownTopLevel<CDialogColorComposite>()) != nullptr; }));
    EXPECT_FALSE(LiveDyeing(*live));
    ASSERT_TRUE(onLive());
    for (const char* label : liveTools)
        EXPECT_FALSE(enabled(label)) << label;

    // The composite window closed: every tool is offered again.
    wxWeakRef<CDialogColorComposite> alive(dialog);
    dialog->Close();
    ASSERT_TRUE(GuiWaitFor([&] { return !alive; }, kGuiLongWaitMilliseconds));
    ASSERT_TRUE(onLive());
    for (const char* label : liveTools)
        EXPECT_TRUE(enabled(label)) << label;
}

// What the panorama's window draws over the current frame, by match state, match percentage and growth.
TEST(StitchOverlayTest, MatchStateChoosesTheOutlineItsTextAndTheNotice) {
    ASSERT_TRUE(lingo_init(std::string(RESOURCE_FOLDER) + "/lingo", "en"));
    const wxColour green(0, 255, 0), red(255, 0, 0), yellow(255, 255, 0);
    struct Case {
        int32_t state;
        float percent;
        bool growing;
        bool outline;
        wxColour colour;
        std::string match;
        bool notice;
    };
    const Case cases[] = {
        // The first frame while the canvas grows: green, and only the notice.
        {kStitchMatched, -100, true, true, green, "", true},
        {kStitchMatched, 93.44f, false, true, green, "Match: 93.4%", false},
        {kStitchLost, 12.5f, false, true, red, "Match: 12.5%", false},
        {2, 0, false, true, yellow, "", false},
        {4, 50, true, true, yellow, "Match: 50.0%", true},
        // No state, or one unknown: nothing at all.
        {0, 80, true, false, wxColour(), "", false},
        {7, 80, false, false, wxColour(), "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.state);
        const StitchOverlay overlay = StitchOverlayFor(c.state, c.percent, c.growing);
        EXPECT_EQ(overlay.outline, c.outline);
        if (c.outline) {
            EXPECT_EQ(overlay.colour, c.colour);
        }
        EXPECT_EQ(overlay.match, c.match);
        EXPECT_EQ(overlay.expanding, c.notice);
    }
}
