// LiveEdfTest.cpp - a user focus-stacks the live ZG410 looking at a focus sweep: "ED&F..." opens the live
// window, the fused picture grows sharp in every band, the inset is dragged to another corner, Freeze holds
// the picture and "ED&F..." again leaves a still image; stopping in mid-stream and closing the camera while
// it stacks leave nothing behind.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <vector>

#include "LiveFrameFixture.h"
#include "LiveFramePace.h"
#include "LiveMagnification.h"
#include "LiveSettingValues.h"
#include "app/edf/EdfView.h"
#include "app/edf/LiveEdf.h"
#include "app/live/VideoFrame.h"
#include "capture/LiveVideoGeometry.h"
#include "controls/WindowMessages.h"
#include "platform/framehub/LiveSession.h"
#include "platform/picfile/DibLayout.h"
#include "sim/SimScene.h"
#include "view/GraphicsSupport.h"
#include "view/ScopeViewList.h"
#include "view/ViewEnvironment.h"

namespace {

constexpr int kBands = int(sim::kSceneSweepBandShare);
// Rows left out on either side of a band edge, where focus passes from one band to the next.
constexpr int kEdgeRows = 12;
// A band of the chart with less than this has no detail to keep (the top one, a plain gradient).
constexpr double kDetailFloor = 0.1;
constexpr int kLeastDetailedBands = kBands - 2;
// A frame of the sweep, in focus in an eighth of its height, measures well below the chart.
constexpr double kSweepFrameShare = 0.6;
constexpr double kLeastBandSharpness = 0.8;
// The fused picture against one frame of the sweep, over all bands.
constexpr double kSharperThanAFrame = 1.5;
// On a loaded machine the sanitized fusion takes seconds a frame, and a band comes out sharp only once the
// frames it fuses have met each of its rows in focus: that can take several sweeps.
constexpr int kSweepWaitMilliseconds = 300000;
constexpr int kStops = 20;
// A 10X objective's calibration.
constexpr double kTenTimesPixelsPerMetre = 2.5e6;
constexpr int kTopLeft = 3;
// Starting and stopping need no detail: the video binned 4 x 4, averaged, keeps each start's fusion small.

// Every other column is measured: the picture is measured on every poll of the wait.
constexpr int kColumnStep = 2;
// The ZG410's 1920 x 1080: a quarter of the 4K frame's work for the fusion, which under sanitizers on a
// loaded machine must still meet every band in focus within the wait.

// Rows of blue, green and red, read from the top (or, bottom-up, from the last stored row).
struct Rows {
    const uint8_t* first = nullptr;
    ptrdiff_t stride = 0;
    int width = 0, height = 0;
};

// Variance of the 4-neighbour Laplacian of the green samples in each sweep band, edges left out.
std::array<double, kBands> BandSharpness(const Rows& p) {
    std::array<double, kBands> bands{};
    // Whole sums, exact; the loop reads plain pointers since this test program is not optimised and the
    // picture is measured on every poll.
    for (int b = 0; b < kBands; ++b) {
        const int top = std::max(1, b * p.height / kBands + kEdgeRows);
        const int bottom = std::min(p.height - 1, (b + 1) * p.height / kBands - kEdgeRows);
        int64_t sum = 0, squares = 0, count = 0;
        for (int y = top; y < bottom; ++y) {
            const uint8_t* row = p.first + p.stride * y + 1;
            const uint8_t* above = row - p.stride;
            const uint8_t* below = row + p.stride;
            for (int x = 1; x + 1 < p.width; x += kColumnStep) {
                const int at = 3 * x;
                const int64_t l =
                    int64_t(row[at - 3]) + row[at + 3] + above[at] + below[at] - 4 * int64_t(row[at]);
                sum += l;
                squares += l * l;
                ++count;
            }
        }
        const double mean = count ? double(sum) / double(count) : 0;
        bands[size_t(b)] = count ? double(squares) / double(count) - mean * mean : 0;
    }
    return bands;
}

double Whole(const std::array<double, kBands>& bands) {
    double sum = 0;
    for (double b : bands)
        sum += b;
    return sum;
}

// The bands of the live frame the video shows last, and its number; empty without a frame.
std::optional<std::array<double, kBands>> LatestFrameBands(CVideoFrame* live, uint32_t* sequence) {
    std::optional<std::array<double, kBands>> bands;
    live->CaptureHandle()->ReadLatestFrame([&](const LiveFrame& f) {
        if (f.pixels.empty()) return;
        bands = BandSharpness({f.pixels.data(), ptrdiff_t(f.stride), f.width, f.height});
        if (sequence) *sequence = f.sequence;
    });
    return bands;
}

// The width of the live frame the video shows last; 0 without a frame.
int LatestFrameWidth(CVideoFrame* live) {
    int width = 0;
    live->CaptureHandle()->ReadLatestFrame([&](const LiveFrame& f) { width = f.width; });
    return width;
}

// The view's picture upright.
Rows ViewRows(CScopeView* view) {
    const uint8_t* image = view->Image();
    if (!image) return {};
    const BitmapInfoHeader& h = *DibHeader(image);
    const int height = int(DibHeight(h));
    const ptrdiff_t stride = ptrdiff_t(DibStride(h));
    return {DibPixels(image) + stride * (height - 1), -stride, h.biWidth, height};
}

std::vector<uint8_t> ViewBytes(CScopeView* view) {
    const uint8_t* image = view->Image();
    return image ? std::vector<uint8_t>(DibPixels(image), DibPixels(image) + DibStride(*DibHeader(image)) *
                                                                                 DibHeight(*DibHeader(image)))
                 : std::vector<uint8_t>();
}

// The bands of the chart in focus everywhere, from a frame of the video after `after` frames arrived.
std::array<double, kBands> ChartBands(CVideoFrame* live, uint64_t after) {
    std::array<double, kBands> bands{};
    EXPECT_TRUE(LiveFramesReceived(live, after, kGuiLongWaitMilliseconds));
    if (auto frame = LatestFrameBands(live, nullptr)) bands = *frame;
    return bands;
}

class LiveEdfTest : public LiveFrameFixture {
  protected:
    void SetUp() override {
        // Without noise only the focus decides how sharp a band looks.
        setenv("ZENVOYCAM_SIM_NOISE", "0", 1);
        // Automatic exposure stays on, as the chart was measured with it: switched off, the camera would
        // also hand over every frame in turn rather than the newest, and the fusion would then meet the
        // sweep at a steady stride that can pass a band by on every round.
        profile_.WriteInt("Edf", "DisableAutoExpo", 0);
        ASSERT_NO_FATAL_FAILURE(OpenMainFrame());
    }
    void TearDown() override {
        LiveFrameFixture::TearDown();
        unsetenv("ZENVOYCAM_SIM_SCENE");
        unsetenv("ZENVOYCAM_SIM_NOISE");
    }

    // Turns the microscope's focus through the sweep.
    static void StartSweep() { setenv("ZENVOYCAM_SIM_SCENE", "sweep", 1); }

    // Brings the live frame to the front, so "ED&F..." stacks it.
    void ActivateLive(CVideoFrame* live) {
        live->Activate();
        ASSERT_TRUE(GuiWaitFor([&] { return frame_->GetActiveChild() == live; }));
    }

    // The fusion takes the newest frame once it is done with the last, and takes longer than a frame
    // of the usual trickle: frames it never fuses are sanitized work for nothing, and a sparser stream
    // moves the sweep less between two fused frames.
    const LiveFramePace pace_{kSparseFrameMilliseconds};
};

TEST_F(LiveEdfTest, SweepFusesEveryBandSharpInsetFreezeAndStopKeepsTheStill) {
    // The chart in focus everywhere first, then the sweep, which is blurred but in one band.
    CVideoFrame* live = OpenHalfSizeCamera();
    ASSERT_NE(live, nullptr);
    FramehubInfo info{};
    ASSERT_TRUE(framehub_info(live->CaptureHandle(), &info));
    const std::array<double, kBands> chart = ChartBands(live, info.framesReceived + 2);
    int detailed = 0;
    for (double band : chart)
        detailed += band >= kDetailFloor;
    ASSERT_GE(detailed, kLeastDetailedBands);
    StartSweep();
    ASSERT_TRUE(GuiWaitFor(
        [&] {
            const auto frame = LatestFrameBands(live, nullptr);
            return frame && Whole(*frame) < kSweepFrameShare * Whole(chart);
        },
        kGuiLongWaitMilliseconds));

    ASSERT_NO_FATAL_FAILURE(ClickEdf(true));
    CEdfView* view = RunningLiveEdf();
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(view->IsResultMode());
    EXPECT_FALSE(view->HasImage()) << "no still while it stacks";
    EXPECT_EQ(view->InsetCorner(), 1) << "bottom-left without a stored corner";

    // Every band with detail keeps at least 80 % of the chart's sharpness once the sweep went by.
    std::array<double, kBands> fused{};
    uint32_t measured = 0;
    const auto sharpEverywhere = [&] {
        // Measured again only once a new result shows.
        if (view->ResultsShown() == measured) return false;
        measured = view->ResultsShown();
        fused = BandSharpness(ViewRows(view));
        for (int b = 0; b < kBands; ++b)
            if (chart[size_t(b)] >= kDetailFloor && fused[size_t(b)] < kLeastBandSharpness * chart[size_t(b)])
                return false;
        return true;
    };
    const bool sharp = GuiWaitFor(sharpEverywhere, kSweepWaitMilliseconds);
    for (int b = 0; b < kBands; ++b)
        EXPECT_TRUE(chart[size_t(b)] < kDetailFloor ||
                    fused[size_t(b)] >= kLeastBandSharpness * chart[size_t(b)])
            << "band " << b << ": fused " << fused[size_t(b)] << ", chart " << chart[size_t(b)];
    ASSERT_TRUE(sharp);
    // The fused picture is sharper than any one frame of the sweep.
    const auto single = LatestFrameBands(live, nullptr);
    ASSERT_TRUE(single.has_value());
    EXPECT_GT(Whole(BandSharpness(ViewRows(view))), kSharperThanAFrame * Whole(*single));
    EXPECT_TRUE(SaveWindowShot(frame_, "live-edf-fused.png"));

    // The inset dragged from its corner to the top left.
    ViewRect inset = view->GetInsetRect(view->InsetCorner());
    ASSERT_FALSE(inset.IsEmpty());
    const wxPoint from =
        view->ClientToScreen(wxPoint((inset.left + inset.right) / 2, (inset.top + inset.bottom) / 2));
    const wxPoint to = view->ClientToScreen(wxPoint(8, 8));
    EXPECT_TRUE(DragUntil(from, to, [&] { return view->InsetCorner() == kTopLeft; }));

    // Freeze: the picture stays while frames go on arriving; Freeze again lets it grow.
    ASSERT_TRUE(ClickFrameMenuLabelled(frame_, "Freeze"));
    ASSERT_TRUE(view->Frozen());
    // The result in flight when Freeze was clicked may still land; then neither the results shown nor the
    // picture change for a whole sweep of new frames.
    std::vector<uint8_t> held;
    uint32_t heldResults = 0;
    uint64_t heldSince = 0;
    EXPECT_TRUE(GuiWaitFor(
        [&] {
            FramehubInfo now{};
            framehub_info(live->CaptureHandle(), &now);
            if (view->ResultsShown() != heldResults || held.empty()) {
                heldResults = view->ResultsShown();
                held = ViewBytes(view);
                heldSince = now.framesReceived;
                return false;
            }
            return now.framesReceived >= heldSince + kBands;
        },
        kSweepWaitMilliseconds));
    EXPECT_TRUE(ViewBytes(view) == held);
    ASSERT_TRUE(ClickFrameMenuLabelled(frame_, "Freeze"));
    EXPECT_FALSE(view->Frozen());
    EXPECT_TRUE(GuiWaitFor([&] { return view->ResultsShown() > heldResults; }, kSweepWaitMilliseconds))
        << "fusing again";

    // "ED&F..." again: the window stays with the fused picture as a still image; the corner is kept.
    ASSERT_NO_FATAL_FAILURE(ClickEdf(false));
    EXPECT_FALSE(view->IsResultMode());
    EXPECT_TRUE(view->HasImage());
    const auto& views = ScopeViewList();
    EXPECT_NE(std::find(views.begin(), views.end(), view), views.end());
    EXPECT_EQ(profile_.GetInt("EDF", "Pos", 0), kTopLeft);
    const std::array<double, kBands> kept = BandSharpness(ViewRows(view));
    for (int b = 0; b < kBands; ++b)
        EXPECT_TRUE(chart[size_t(b)] < kDetailFloor ||
                    kept[size_t(b)] >= kLeastBandSharpness * chart[size_t(b)])
            << "band " << b;
    GuiSettle();
    EXPECT_TRUE(SaveWindowShot(frame_, "live-edf-still.png"));
}

TEST_F(LiveEdfTest, StopsInMidStreamAndClosingTheCameraStopsTheStack) {
    StartSweep();
    CVideoFrame* live = OpenHalfSizeCamera();
    ASSERT_NE(live, nullptr);
    const int fullWidth = LatestFrameWidth(live);
    ASSERT_GT(fullWidth, 0);
    live->SetLiveDigitalBin(kDigitalBinAveraged, false);
    ASSERT_TRUE(
        GuiWaitFor([&] { return LatestFrameWidth(live) == GetVideoWidth(); }, kGuiLongWaitMilliseconds));
    ASSERT_LT(GetVideoWidth(), fullWidth);
    for (int i = 0; i < kStops; ++i) {
        ASSERT_NO_FATAL_FAILURE(ActivateLive(live));
        ASSERT_NO_FATAL_FAILURE(ClickEdf(true));
        CEdfView* view = RunningLiveEdf();
        FramehubInfo info{};
        ASSERT_TRUE(framehub_info(live->CaptureHandle(), &info));
        ASSERT_TRUE(LiveFramesReceived(live, info.framesReceived + 1, kGuiLongWaitMilliseconds));
        ASSERT_NO_FATAL_FAILURE(ClickEdf(false));
        EXPECT_TRUE(view->HasImage()) << "stop " << i;
        // The still goes without asking, so twenty of them do not pile up.
        view->GetParent()->Close(true);
        GuiSettle(kGuiStepSettleRounds);
    }

    // The camera closed while it stacks: the stack stops first and the window keeps its picture, named by
    // the magnification in use. The camera goes unbinned, as the next opening expects it.
    live->SetLiveDigitalBin(kNoDigitalBin, false);
    ASSERT_TRUE(GuiWaitFor([&] { return LatestFrameWidth(live) == fullWidth; }, kGuiLongWaitMilliseconds));
    ASSERT_NO_FATAL_FAILURE(ActivateLive(live));
    ASSERT_TRUE(ChooseLiveTestMagnification(frame_, u"10X", kTenTimesPixelsPerMetre));
    ASSERT_NO_FATAL_FAILURE(ClickEdf(true));
    CEdfView* view = RunningLiveEdf();
    FramehubInfo info{};
    ASSERT_TRUE(framehub_info(live->CaptureHandle(), &info));
    ASSERT_TRUE(LiveFramesReceived(live, info.framesReceived + 2, kGuiLongWaitMilliseconds));
    live->Close(true);
    ASSERT_TRUE(GuiWaitFor([] { return ActiveVideoFrame() == nullptr; }, kGuiLongWaitMilliseconds));
    EXPECT_EQ(RunningLiveEdf(), nullptr);
    EXPECT_FALSE(view->IsResultMode());
    EXPECT_TRUE(view->HasImage());
    EXPECT_EQ(view->Layers().calibration.magnification, u"10X");
    ForgetLiveTestMagnifications();
    GuiSettle();
}

// Drawn with the graphics context, the fused pictures reach the screen through the texture pool, and the
// still keeps the last of them, sharper than a frame of the sweep.
TEST_F(LiveEdfTest, WithGraphicsDrawingTheFusedPicturesComeThroughThePool) {
    StartSweep();
    CVideoFrame* live = OpenHalfSizeCamera();
    ASSERT_NE(live, nullptr);
    ASSERT_TRUE(InitDirect2D());
    GetViewEnvironment().graphicsDrawing = true;
    ClickEdf(true);
    GetViewEnvironment().graphicsDrawing = false;
    ASSERT_FALSE(HasFatalFailure());
    CEdfView* view = RunningLiveEdf();
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(view->DrawsThroughPool());
    // Results come through the pool while half a sweep of frames goes by. The window repaints more often
    // than results come, and a fusion that keeps up with the frames fuses neighbouring ones: a number of
    // draws or results alone may come while only a band or two went by in focus.
    FramehubInfo started{};
    ASSERT_TRUE(framehub_info(live->CaptureHandle(), &started));
    EXPECT_TRUE(GuiWaitFor(
        [&] {
            FramehubInfo now{};
            framehub_info(live->CaptureHandle(), &now);
            return view->ResultsShown() >= uint32_t(2 * kBands) &&
                   now.framesReceived >= started.framesReceived + sim::kSceneSweepSteps / 2;
        },
        kSweepWaitMilliseconds))
        << view->ResultsShown();
    EXPECT_GT(view->PooledDraws(), 0u);
    EXPECT_TRUE(SaveWindowShot(frame_, "live-edf-pool.png"));
    ASSERT_NO_FATAL_FAILURE(ClickEdf(false));
    EXPECT_FALSE(view->DrawsThroughPool());
    const auto single = LatestFrameBands(live, nullptr);
    ASSERT_TRUE(single.has_value());
    EXPECT_GT(Whole(BandSharpness(ViewRows(view))), kSharperThanAFrame * Whole(*single));
    ReleaseDirect2D();
}

}  // namespace
