// When the live video may be calibrated: full size, no binning, and a question below 100 %.
#include "capture/LiveCalibrationCheck.h"

#include <gtest/gtest.h>

namespace {

// Fills the binning and zoom fields of a live video geometry from each row, asks for a verdict and
// compares both its kind and its number.
TEST(LiveCalibrationCheck, BinningAndSizeRefuseAndAShrunkPictureAsks) {
    struct Case {
        int digitalBin, hwBinX, hwBinY, zoomNum, zoomDen;
        bool notFullSize;
        LiveCalibrationCheck check;
        // The number that goes with the verdict: for binning the digital factor times the
        // horizontal hardware one, 3 * 2 = 6, and for the zoom question the rounded percentage, so
        // 2 / 3 gives 67. The other verdicts expect 0.
        int value;
    };
    for (const Case& c : {
             Case{1, 2, 2, 1, 1, false, kLiveCalibrationBinned, 2},
             Case{3, 2, 1, 1, 1, false, kLiveCalibrationBinned, 6},
             Case{1, 1, 1, 1, 2, false, kLiveCalibrationAskZoom, 50},
             Case{1, 1, 1, 2, 3, false, kLiveCalibrationAskZoom, 67},
             Case{1, 1, 1, 1, 1, false, kLiveCalibrationGo, 0},
             Case{1, 1, 1, 1, 0, false, kLiveCalibrationGo, 0},
             // The full-size refusal comes before binning.
             Case{2, 1, 1, 1, 2, true, kLiveCalibrationNotFullSize, 0},
         }) {
        LiveVideoGeometry g;
        g.digitalBin = c.digitalBin;
        g.hwBinX = c.hwBinX;
        g.hwBinY = c.hwBinY;
        g.zoomNum = c.zoomNum;
        // One row sets 0 here, which must give a plain go and not a division by zero.
        g.zoomDen = c.zoomDen;
        const LiveCalibrationVerdict v = CheckLiveCalibration(g, c.notFullSize);
        EXPECT_EQ(v.check, c.check) << c.digitalBin << " " << c.hwBinX << " " << c.zoomNum << "/"
                                    << c.zoomDen;
        EXPECT_EQ(v.value, c.value) << c.digitalBin << " " << c.hwBinX << " " << c.zoomNum << "/"
                                    << c.zoomDen;
    }
}

}  // namespace
