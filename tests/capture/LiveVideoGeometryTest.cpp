// LiveVideoGeometryTest.cpp - tests of live video sizes, rectangle mappings, ROI limits and lengths.
#include "capture/LiveVideoGeometry.h"

#include <gtest/gtest.h>

namespace {

LiveVideoGeometry Video(int width, int height) {
    LiveVideoGeometry g;
    g.videoWidth = width;
    g.videoHeight = height;
    return g;
}

TEST(LiveVideoGeometry, DisplayedSizeAppliesRoiRotationAndDigitalBinning) {
    struct Case {
        int width, height, roiWidth, roiHeight, rotation, bin, shownWidth, shownHeight;
    };
    const Case cases[] = {
        {1920, 1080, 0, 0, 0, 7, 274, 154},        // 1920 / 7 = 274, 1080 / 7 = 154
        {1920, 1080, 800, 600, 90, 1, 600, 800},   // ROI turned a quarter
        {1920, 1080, 1281, 721, 0, 1, 1281, 721},  // odd sizes stay without binning
        {1920, 1080, 1281, 721, 0, 2, 640, 360},  {1920, 1080, 0, 0, 90, 3, 360, 640},
        {1000, 1000, 0, 0, 0, 3, 332, 332},  // 333 is odd: one less
    };
    for (const Case& c : cases) {
        LiveVideoGeometry g = Video(c.width, c.height);
        g.roiActive = c.roiWidth != 0;
        g.roiWidth = c.roiWidth;
        g.roiHeight = c.roiHeight;
        g.rotation = c.rotation;
        g.digitalBin = c.bin;
        EXPECT_EQ(GetVideoWidth(g), c.shownWidth) << c.roiWidth << " " << c.rotation << " " << c.bin;
        EXPECT_EQ(GetVideoHeight(g), c.shownHeight) << c.roiWidth << " " << c.rotation << " " << c.bin;
    }
}

TEST(LiveVideoGeometry, RectanglesRoundTripForEveryFlipAndRotation) {
    const LiveRect input{10.5, 20, 300, 200};
    for (int rotation : {0, 90, 180, 270}) {
        for (int flips = 0; flips < 4; ++flips) {
            LiveVideoGeometry g = Video(1920, 1080);
            g.rotation = rotation;
            const CameraTransform t{(flips & 1) != 0, (flips & 2) != 0, rotation};
            const LiveRect shown = MapLiveRect(g, t, input, false);
            EXPECT_EQ(MapLiveRect(g, t, shown, true), input) << rotation << " " << flips;
            if (flips == 0 && rotation == 0) {
                EXPECT_EQ(shown, input);
            }
        }
    }
    // Rotation 90 turns clockwise: the sensor's top-left corner shows at the top right.
    LiveVideoGeometry g = Video(1920, 1080);
    g.rotation = 90;
    EXPECT_EQ(MapLiveRect(g, {false, false, 90}, {0, 0, 10, 10}, false), (LiveRect{1070, 0, 1080, 10}));
}

TEST(LiveVideoGeometry, RoiSelectionsUnder32PixelsAfterBinningAreRefused) {
    LiveVideoGeometry g = Video(1920, 1080);
    g.digitalBin = 2;
    LiveIntRect roi{};
    EXPECT_FALSE(RoiFromSelection(g, false, false, {0, 0, 62, 100}, &roi));  // 31, made even: 30
    ASSERT_TRUE(RoiFromSelection(g, false, false, {0, 0, 63, 100}, &roi));   // 32
    EXPECT_EQ(roi.right - roi.left, 32);

    // A selection of the whole displayed ROI under a horizontal flip maps back to the ROI itself.
    LiveVideoGeometry flipped = Video(1920, 1080);
    flipped.roiActive = true;
    flipped.roiX = 100;
    flipped.roiY = 50;
    flipped.roiWidth = 800;
    flipped.roiHeight = 600;
    ASSERT_TRUE(RoiFromSelection(flipped, true, false, {0, 0, 800, 600}, &roi));
    EXPECT_EQ(roi.left, 100);
    EXPECT_EQ(roi.right, 900);
    EXPECT_EQ(roi.top, 50);
}

TEST(LiveVideoGeometry, CalibratedLengthsNeedACalibration) {
    LiveVideoGeometry g = Video(1920, 1080);
    g.fullWidth = 3840;
    g.fullHeight = 2160;
    EXPECT_EQ(LivePixelLengthX(g, 1.0, 1000.0, 5), -5.0);
    g.pixelsPerMetre = 1e6;  // 1000 pixels a millimetre at full resolution
    g.zoomNum = 1;
    g.zoomDen = 2;
    // 1 mm is 1000 sensor pixels, 500 video pixels, 250 zoomed pixels.
    EXPECT_DOUBLE_EQ(LivePixelLengthX(g, 1.0, 1000.0, 0), 250.0);
    EXPECT_DOUBLE_EQ(LivePixelLengthY(g, 1.0, 1000.0, 10), 240.0);
    const LiveCalibrationPair pair = GetLiveCalibrationPair(g);
    EXPECT_EQ(pair.first, 3840);
    EXPECT_EQ(pair.second, 1920);
}

}  // namespace
