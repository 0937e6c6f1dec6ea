// Where the automatic grid over the live video puts its lines: pixel steps of the live zoom, calibrated
// steps of the length unit, and nothing without a video.
#include <gtest/gtest.h>

#include <limits>

#include "app/live/LiveGrid.h"

namespace {

LiveVideoGeometry LiveGridVideo(int width, int height, int zoomNum, int zoomDen, double pixelsPerMetre) {
    LiveVideoGeometry g;
    g.fullWidth = g.videoWidth = width;
    g.fullHeight = g.videoHeight = height;
    g.zoomNum = zoomNum;
    g.zoomDen = zoomDen;
    g.pixelsPerMetre = pixelsPerMetre;
    return g;
}

}  // namespace

TEST(LiveGridOffsets, PixelGridFollowsTheLiveZoom) {
    // At 100 % on a 96-DPI screen a line every 100 video pixels, none at 0.
    const std::vector<int> full = LiveGridOffsets(LiveGridVideo(1920, 1080, 1, 1, 0), true, 0, 96);
    ASSERT_EQ(full.size(), 19u);
    EXPECT_EQ(full.front(), 100);
    EXPECT_EQ(full.back(), 1900);
    EXPECT_EQ(LiveGridOffsets(LiveGridVideo(1920, 1080, 1, 1, 0), false, 0, 96).size(), 10u);
    // At 25 % the step is 50 pixels, so 500 video pixels are 125 screen pixels apart.
    EXPECT_EQ(LiveGridOffsets(LiveGridVideo(1920, 1080, 1, 4, 0), true, 0, 96),
              (std::vector<int>{125, 250, 375}));
    // A calibrated video in the pixel unit (no units per metre) keeps the pixel grid.
    EXPECT_EQ(LiveGridOffsets(LiveGridVideo(1920, 1080, 1, 1, 1e6), true, 0, 96), full);
}

TEST(LiveGridOffsets, CalibratedGridStepsByTheUnit) {
    // 1e6 pixels per metre in µm at 1:1: 180 µm normalise to 1.8 × 10², so a line every 100 µm.
    const std::vector<int> lines = LiveGridOffsets(LiveGridVideo(1000, 500, 1, 1, 1e6), true, 1e6, 96);
    EXPECT_EQ(lines, (std::vector<int>{100, 200, 300, 400, 500, 600, 700, 800, 900}));
    // Digital binning 2 halves the displayed pixels per metre: every 100 µm is 50 screen pixels at 1:1,
    // so the step grows to 200 µm (100 pixels).
    LiveVideoGeometry binned = LiveGridVideo(1000, 500, 1, 1, 1e6);
    binned.digitalBin = 2;
    const std::vector<int> binnedLines = LiveGridOffsets(binned, true, 1e6, 96);
    ASSERT_FALSE(binnedLines.empty());
    EXPECT_EQ(binnedLines.front(), 100);
}

TEST(LiveGridOffsets, NoVideoOrBrokenScaleDrawsNothing) {
    EXPECT_TRUE(LiveGridOffsets(LiveGridVideo(0, 0, 1, 1, 0), true, 0, 96).empty());
    EXPECT_TRUE(LiveGridOffsets(LiveGridVideo(640, 480, 0, 1, 0), true, 0, 96).empty());
    EXPECT_TRUE(LiveGridOffsets(LiveGridVideo(640, 480, 1, 1, 1e6), true,
                                std::numeric_limits<double>::infinity(),
                                96) == LiveGridOffsets(LiveGridVideo(640, 480, 1, 1, 0), true, 0, 96));
}
