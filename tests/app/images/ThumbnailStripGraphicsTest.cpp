// The thumbnail window of the open images with the machine switch "TPDX" on: it paints through a
// graphics context, with the pictures, the selection and the captions the DC path paints.
#include <gtest/gtest.h>
#include <wx/settings.h>
#include <wx/uiaction.h>

#include "ChromeFrameFixture.h"
#include "app/MachineSwitches.h"
#include "app/images/BrowseCommand.h"
#include "browse/ThumbnailStrip.h"
#include "view/GraphicsSupport.h"

namespace {

class ThumbnailStripGraphicsTest : public ChromeFrameTest {
  protected:
    void SetUp() override {
        profile_.SetMachineDword("TPDX", kHiddenModeCode);
        state_.switches.alternativeDrawing = StartAlternativeDrawing(profile_);
        ASSERT_TRUE(state_.switches.alternativeDrawing);
        StartMainFrame();
    }
    void TearDown() override {
        ChromeFrameTest::TearDown();
        ReleaseDirect2D();
    }

    static wxColour PixelAt(const wxImage& image, wxPoint at) {
        return wxColour(image.GetRed(at.x, at.y), image.GetGreen(at.x, at.y), image.GetBlue(at.x, at.y));
    }
    static bool Near(const wxColour& a, const wxColour& b, int tolerance) {
        return std::abs(a.Red() - b.Red()) <= tolerance && std::abs(a.Green() - b.Green()) <= tolerance &&
               std::abs(a.Blue() - b.Blue()) <= tolerance;
    }
    // The columns and rows of `area` whose pixels differ from `fill`: the ink of a caption.
    struct Ink {
        int left = INT_MAX, right = -1, bottom = -1, count = 0;
    };
    static Ink InkIn(const wxImage& image, const wxRect& area, const wxColour& fill) {
        Ink ink;
        for (int y = area.y; y < area.GetBottom() + 1; ++y)
            for (int x = area.x; x < area.GetRight() + 1; ++x)
                if (!Near(PixelAt(image, {x, y}), fill, 40)) {
                    ink.left = std::min(ink.left, x);
                    ink.right = std::max(ink.right, x);
                    ink.bottom = std::max(ink.bottom, y);
                    ++ink.count;
                }
        return ink;
    }
};

TEST_F(ThumbnailStripGraphicsTest, PicturesSelectionAndCaptionsDrawAsTheDcPathDraws) {
    // The program's text format is the regular user-interface font's.
    const std::optional<GraphicsTextFormat>& format = GetViewEnvironment().guiTextFormat;
    ASSERT_TRUE(format.has_value());
    EXPECT_FALSE(format->family.empty());
    EXPECT_GT(format->sizeDips, 4.0);

    // A wide colour picture, a small 48-bit one (kept at its size) and an 8-bit grey one.
    OpenPicture(400, 100, "wide.png");
    const std::string deep = folder_.File("deep.tif");
    ASSERT_TRUE(cv::imwrite(deep, cv::Mat(32, 64, CV_16UC3, cv::Scalar(50000, 20000, 5000))));
    main_->imageFrames().OpenPath(deep);
    const std::string grey = folder_.File("grey.png");
    ASSERT_TRUE(cv::imwrite(grey, cv::Mat(300, 300, CV_8UC1, cv::Scalar(100))));
    main_->imageFrames().OpenPath(grey);
    GuiSettle();

    wxToolBar* tools = main_->GetToolBar();
    tools->UpdateWindowUI(wxUPDATE_UI_RECURSE);
    wxCommandEvent press(wxEVT_TOOL, 31476);
    press.SetEventObject(tools);
    tools->ProcessWindowEvent(press);
    GuiSettle();
    ASSERT_NE(CurrentThumbnailFrame(), nullptr);
    CThumbnailView* view = CurrentThumbnailFrame()->view();
    view->SyncWithViews();
    ASSERT_EQ(view->ItemCount(), 3u);
    ASSERT_TRUE(view->DrawsWithGraphicsContext());

    // The middle image is selected with a click; the window's own paint goes through the context,
    // which makes each picture's bitmap once.
    const wxRect middle = view->CellRect(1);
    wxUIActionSimulator mouse;
    mouse.MouseMove(view->ClientToScreen(view->CalcScrolledPosition(middle.GetPosition() + wxSize(30, 30))));
    mouse.MouseClick();
    ASSERT_TRUE(GuiWaitFor([&] { return view->CountSelected() == 1 && (view->Items()[1]->m_selected & 1); }));
    view->Refresh();
    view->Update();
    GuiSettle();
    for (size_t k = 0; k < 3; ++k)
        EXPECT_FALSE(view->Items()[k]->m_d2dBitmap.IsNull()) << k;
    SaveWindowShot(main_, "thumbnail-strip-graphics.png");

    const wxSize client = view->GetClientSize();
    const wxRect area(view->CalcUnscrolledPosition(wxPoint(0, 0)), client);
    wxBitmap graphicsTarget(client.x, client.y), dcTarget(client.x, client.y);
    {
        wxMemoryDC dc(graphicsTarget);
        ASSERT_TRUE(view->RenderD2D(dc, area));
    }
    {
        wxMemoryDC dc(dcTarget);
        view->DoPrepareDC(dc);
        view->DrawThumbnails(dc, area);
    }
    const wxImage graphics = graphicsTarget.ConvertToImage(), reference = dcTarget.ConvertToImage();

    const int pad = view->FromDIP(4), side = view->FromDIP(128);
    const wxColour window = wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOW),
                   highlight = wxSystemSettings::GetColour(wxSYS_COLOUR_HIGHLIGHT);
    for (size_t k = 0; k < 3; ++k) {
        SCOPED_TRACE(k);
        const wxRect cell = view->CellRect(k);
        const wxPoint origin = view->CalcScrolledPosition(cell.GetPosition());
        const wxColour fill = k == 1 ? highlight : window;
        // The inset cell's fill (beside the centred caption), the picture in the middle of the picture
        // area, the caption below it.
        EXPECT_EQ(PixelAt(graphics, origin + wxPoint(pad + 1, cell.height - pad - 2)).GetRGB(),
                  fill.GetRGB());
        const wxPoint centre = origin + wxPoint(pad + side / 2, pad + side / 2);
        EXPECT_TRUE(Near(PixelAt(graphics, centre), PixelAt(reference, centre), 2))
            << PixelAt(graphics, centre).GetAsString().utf8_string();
        EXPECT_FALSE(Near(PixelAt(graphics, centre), fill, 10)) << "no picture";
        const wxRect caption(origin + wxPoint(pad, pad + side), wxSize(side, cell.height - side - 2 * pad));
        const Ink drawn = InkIn(graphics, caption, fill), expected = InkIn(reference, caption, fill);
        ASSERT_GT(drawn.count, 10) << "no caption";
        // Centred as the DC path centres it, and standing on the caption area's bottom.
        EXPECT_NEAR(drawn.left + drawn.right, expected.left + expected.right, 8);
        EXPECT_GE(drawn.bottom, caption.GetBottom() - caption.height / 2);
    }
}

}  // namespace
