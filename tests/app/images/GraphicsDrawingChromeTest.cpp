// GraphicsDrawingChromeTest.cpp - with the machine switch "TPDX" on, image frames of the real main
// frame paint through the graphics-context path and show what the DC path shows.
#include <cmath>

#include "ChromeFrameFixture.h"
#include "app/MachineSwitches.h"
#include "app/images/ScopeFrame.h"
#include "view/GraphicsSupport.h"

namespace {

// Paints the same client area once through the graphics context and once through the DC calls,
// then compares the two images sample by sample with the DC paint as reference. Each picture is
// written as a TIFF and opened in the real main frame, so its bit depth passes through the file
// loader. The switch must be on before the frame starts, and the frame must be gone before the
// drawing support is released.
class GraphicsDrawingChromeTest : public ChromeFrameTest {
  protected:
    void SetUp() override {
        // The switch has to be in the profile before StartAlternativeDrawing reads it, and the
        // resulting flag in the state before the frame starts.
        profile_.SetMachineDword("TPDX", kHiddenModeCode);
        state_.switches.alternativeDrawing = StartAlternativeDrawing(profile_);
        ASSERT_TRUE(state_.switches.alternativeDrawing);
        StartMainFrame();
    }
    void TearDown() override {
        // The frame and its views go first, since they draw with what the next line releases.
        ChromeFrameTest::TearDown();
        ReleaseDirect2D();
    }

    // A smooth picture of 16-bit samples, written as a TIFF of `channels` × 16 or 8 bits.
    CScopeView* OpenTiff(const std::string& name, bool deep) {
        cv::Mat picture(300, 400, deep ? CV_16UC3 : CV_8UC3);
        for (int y = 0; y < picture.rows; ++y)
            for (int x = 0; x < picture.cols; ++x) {
                // The divisors are the largest x, y and x + y (399, 299 and 698), so each channel
                // runs over the full 0 to 255. For 16 bits the factor 257 maps 255 exactly to
                // 65535.
                const double r = x * 255.0 / 399, g = y * 255.0 / 299, b = (x + y) * 255.0 / 698;
                if (deep)
                    picture.at<cv::Vec3w>(y, x) =
                        cv::Vec3w(uint16_t(b * 257), uint16_t(g * 257), uint16_t(r * 257));
                else
                    picture.at<cv::Vec3b>(y, x) = cv::Vec3b(uchar(b), uchar(g), uchar(r));
            }
        const std::string path = folder_.File(name);
        EXPECT_TRUE(cv::imwrite(path, picture));
        main_->imageFrames().OpenPath(path);
        GuiSettle();
        return ScopeViewList().empty() ? nullptr : ScopeViewList().back();
    }

    // The same client area painted by the DC path.
    static wxImage DcPaint(CScopeView* view) {
        const wxSize size = view->GetClientSize();
        wxBitmap target(size.x, size.y);
        wxMemoryDC dc(target);
        // PrepareDC applies the view's scroll offset, and the background goes down before the
        // picture, so that the bitmap matches what the window shows.
        view->PrepareDC(dc);
        view->EraseBackgroundBands(dc);
        view->OnDraw(dc);
        // A bitmap must be released from its memory DC before its pixels are read.
        dc.SelectObject(wxNullBitmap);
        return target.ConvertToImage();
    }

    // The graphics-context paint of the client area into a bitmap.
    static wxImage GraphicsPaint(CScopeView* view) {
        const wxSize size = view->GetClientSize();
        wxBitmap target(size.x, size.y);
        {
            // The inner block destroys the DC and so frees the bitmap for the conversion below.
            wxMemoryDC dc(target);
            EXPECT_TRUE(view->DrawGraphics(dc));
        }
        return target.ConvertToImage();
    }

    // Mean and largest sample difference over the picture.
    static std::pair<double, int> Difference(const wxImage& a, const wxImage& b, const ViewRect& picture) {
        double sum = 0;
        int largest = 0, count = 0;
        for (int y = picture.top; y < picture.bottom; ++y)
            for (int x = picture.left; x < picture.right; ++x)
                for (int c = 0; c < 3; ++c) {
                    const int d = std::abs(int(a.GetData()[3 * (y * a.GetWidth() + x) + c]) -
                                           int(b.GetData()[3 * (y * b.GetWidth() + x) + c]));
                    sum += d;
                    largest = std::max(largest, d);
                    ++count;
                }
        // With nothing compared the mean is 255, the worst possible, so an empty rectangle cannot
        // pass as a match.
        return {count ? sum / count : 255.0, largest};
    }
};

}  // namespace

TEST_F(GraphicsDrawingChromeTest, TiffsOf24And48BitsDrawAsTheDcPathDraws) {
    for (bool deep : {false, true}) {
        SCOPED_TRACE(deep ? "48-bit" : "24-bit");
        CScopeView* view = OpenTiff(deep ? "deep.tif" : "colour.tif", deep);
        ASSERT_NE(view, nullptr);
        EXPECT_TRUE(view->DrawsWithGraphicsContext());
        EXPECT_EQ(DibHeader(view->Image())->biBitCount, deep ? 48 : 24);
        for (ZoomRatio zoom : {ZoomRatio{1, 1}, ZoomRatio{1, 2}}) {
            view->SetZoom(zoom);
            GuiSettle();
            const wxImage reference = DcPaint(view);
            const ViewRect d = view->GetImageDisplayRect();
            const wxSize client = view->GetClientSize();
            // Both images are only as large as the client area. Without this cut a picture
            // reaching beyond it would make Difference index outside their data.
            const ViewRect picture = d.Intersect({0, 0, client.x, client.y});
            ASSERT_FALSE(picture.IsEmpty());
            const bool actualSize = zoom.num == zoom.den;
            const std::pair<double, int> difference = Difference(GraphicsPaint(view), reference, picture);
            // At 1:1 no scaling is involved, so a sample may be off by at most one level. At 1:2
            // both paths have to resample, and the limits are wider.
            EXPECT_LT(difference.first, actualSize ? 0.5 : 2.0) << zoom.den;
            EXPECT_LT(difference.second, actualSize ? 2 : 24) << zoom.den;
        }
        SaveWindowShot(main_, deep ? "graphics-48.png" : "graphics-24.png");
    }
}
