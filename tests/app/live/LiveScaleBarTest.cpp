// The live video's scale bar: its lengths and texts for a calibration, and on the simulated ZG410 in a
// real main window the bar the Video Overlay sheet switches on, drawn into the live picture at the length
// its text says for the magnification chosen in the toolbar.
#include <gtest/gtest.h>
#include <wx/bookctrl.h>
#include <wx/checkbox.h>
#include <wx/combobox.h>
#include <wx/dcmemory.h>

#include <string>

#include "LiveFrameFixture.h"
#include "LiveMagnification.h"
#include "app/live/LiveScaleBar.h"
#include "app/live/VideoOverlaySheet.h"
#include "capture/LiveVideoGeometry.h"
#include "measure/layers/LengthUnits.h"
#include "platform/framehub/FramehubDraw.h"
#include "platform/framehub/FramehubMarkers.h"
#include "tests/camera/PaneDialogDriver.h"

namespace {

constexpr double kMillimetres = 1000, kMicrometres = 1000000;

LiveVideoGeometry ScaleGeometry(double pixelsPerMetre) {
    LiveVideoGeometry g;
    g.fullWidth = g.videoWidth = 640;
    g.videoHeight = 480;
    g.pixelsPerMetre = pixelsPerMetre;
    return g;
}

TEST(LiveScaleText, RoundLengthsOfTheUnitWithTheirBarLengths) {
    struct Case {
        double pixelsPerMetre, unitsPerMetre;
        bool space;
        int digitalBin;
        const char16_t* text;
        int length;
    };
    const Case cases[] = {
        // 180 pixels span 0.07 mm: the bar is 5/100 mm.
        {180000 / 0.07, kMillimetres, false, 1, u"5/100(mm)", 129},
        // 180 pixels span 30 mm: 20 mm, with or without the blank.
        {6000, kMillimetres, false, 1, u"20mm", 120},
        {6000, kMillimetres, true, 1, u"20 mm", 120},
        // Digital binning halves the pixels per metre of the video.
        {12000, kMillimetres, true, 2, u"20 mm", 120},
    };
    for (const Case& c : cases) {
        LiveVideoGeometry g = ScaleGeometry(c.pixelsPerMetre);
        g.digitalBin = c.digitalBin;
        const LiveScaleText scale = FormatLiveScaleText(g, false, c.unitsPerMetre, u"mm", c.space);
        EXPECT_EQ(scale.videoText, c.text);
        EXPECT_EQ(scale.videoLength, c.length);
        EXPECT_EQ(scale.stillLength, 0);
    }
    // No bar in astronomy mode, in pixels or without a calibration.
    EXPECT_EQ(FormatLiveScaleText(ScaleGeometry(6000), true, kMillimetres, u"mm", false).videoLength, 0);
    EXPECT_EQ(FormatLiveScaleText(ScaleGeometry(6000), false, -1, u"px", false).videoLength, 0);
    EXPECT_TRUE(FormatLiveScaleText(ScaleGeometry(0), false, kMillimetres, u"mm", false).videoText.empty());
}

class LiveScaleBarTest : public LiveFrameFixture {
  protected:
    static void SetUpTestSuite() {
        LiveFrameFixture::SetUpTestSuite();
        BindLibraries();
    }

    void SetUp() override { ASSERT_NO_FATAL_FAILURE(OpenMainFrame()); }

    void TearDown() override {
        LiveFrameFixture::TearDown();
        ForgetLiveTestMagnifications();
        SetCurrentLengthUnit(0);
        MarkerText text{};
        marker_get_txt(&text);
        text.showScale = text.showMagnification = 0;
        marker_set_txt(&text);
    }

    // Ticks or clears the scale and magnification boxes of the Video Overlay sheet's text page and
    // confirms the sheet, as the user does from the Capture menu.
    void SetScaleBoxes(bool on) {
        auto sheet = [] { return PaneDialogDriver::OpenDialog<CVideoOverlaySheet>(); };
        auto tick = [on](wxWindow* page, int id) {
            auto* box = dynamic_cast<wxCheckBox*>(page->FindWindow(id));
            if (!box) return false;
            box->SetValue(on);
            wxCommandEvent clicked(wxEVT_CHECKBOX, id);
            clicked.SetEventObject(box);
            clicked.SetInt(on);
            box->ProcessWindowEvent(clicked);
            return true;
        };
        driver_.Run({[&] {
                         if (!sheet()) return false;
                         wxWindow* text = sheet()->GetBookCtrl()->GetPage(0);
                         return tick(text, CMarkerTxtPage::kScaleShowId) &&
                                (!on || tick(text, CMarkerTxtPage::kMagnificationId));
                     },
                     [&] {
                         PaneDialogDriver::ClickButton(sheet()->FindWindow(wxID_OK));
                         return true;
                     }});
        ASSERT_TRUE(ClickFrameMenuLabelled(frame_, "Video Overlay..."));
        ASSERT_TRUE(GuiWaitFor([&] { return driver_.Finished() && !sheet(); }, 5000));
    }

    // The live picture as the engine draws it at the displayed video size.
    static wxImage LivePicture(FramehubHandle handle) {
        const int width = GetVideoWidth(), height = GetVideoHeight();
        wxBitmap bitmap(width, height);
        wxMemoryDC memory(bitmap);
        framehub_draw_gdi(handle, memory, 0, 0, width, height);
        memory.SelectObject(wxNullBitmap);
        return bitmap.ConvertToImage();
    }

    // The longest run of the scale colour (yellow) along a row of the picture's top-left quarter, with
    // the pixels of that colour above it (the text).
    static int LongestYellowRun(const wxImage& picture, int* above) {
        auto yellow = [&](int x, int y) {
            return picture.GetRed(x, y) > 200 && picture.GetGreen(x, y) > 200 && picture.GetBlue(x, y) < 60;
        };
        int best = 0, bestRow = 0;
        for (int y = 0; y < picture.GetHeight() / 2; ++y) {
            int run = 0;
            for (int x = 0; x < picture.GetWidth() / 2; ++x) {
                run = yellow(x, y) ? run + 1 : 0;
                if (run > best) best = run, bestRow = y;
            }
        }
        *above = 0;
        for (int y = 0; y + 3 < bestRow; ++y)
            for (int x = 0; x < picture.GetWidth() / 2; ++x)
                *above += yellow(x, y);
        return best;
    }

    PaneDialogDriver driver_;
};

TEST_F(LiveScaleBarTest, CalibratedLiveVideoShowsTheScaleBarOfItsText) {
    CVideoFrame* live = OpenCamera(0, 2);
    ASSERT_NE(live, nullptr);
    // 0.5 µm per pixel of the full sensor, in micrometres.
    ASSERT_TRUE(ChooseLiveTestMagnification(frame_, u"Test 20x", 2 * kMicrometres));
    wxComboBox* units = frame_->toolbarControls().UnitCombo();
    ASSERT_NE(units, nullptr);
    const int micrometres = 4;
    ASSERT_EQ(LengthUnits()[micrometres].scale, kMicrometres);
    units->SetSelection(micrometres);
    wxCommandEvent chosen(wxEVT_COMBOBOX, units->GetId());
    chosen.SetEventObject(units);
    chosen.SetInt(micrometres);
    units->GetEventHandler()->ProcessEvent(chosen);
    GuiSettle(10);
    ASSERT_EQ(CurrentLengthUnit(), micrometres);
    SetScaleBoxes(true);

    const LiveVideoGeometry& g = TheLiveVideoGeometry();
    const LiveScaleText scale = FormatLiveScaleText(
        g, false, kMicrometres, LengthUnits()[micrometres].abbreviation, GetUnitDisplaySettings().space);
    ASSERT_GT(scale.videoLength, 0);
    // The text's length at 0.5 µm per pixel of the full sensor, in pixels of the displayed video.
    const double micrometresShown = std::stod(std::string(scale.videoText.begin(), scale.videoText.end()));
    const double perPixel = 0.5 * g.fullWidth / g.videoWidth * g.digitalBin;
    EXPECT_NEAR(scale.videoLength, micrometresShown / perPixel, 1.0)
        << std::string(scale.videoText.begin(), scale.videoText.end());

    ASSERT_TRUE(LiveFramesDrawn(live, 2, 5000));
    int text = 0;
    const int drawn = LongestYellowRun(LivePicture(live->CaptureHandle()), &text);
    EXPECT_NEAR(drawn, scale.videoLength, 1);
    EXPECT_GT(text, 20);
    frame_->Raise();
    GuiSettle(10);
    SaveWindowShot(live->View(), "live-scale-bar.png");

    // Without the scale the bar goes; the magnification's name may stay, it has no long run.
    SetScaleBoxes(false);
    ASSERT_TRUE(LiveFramesDrawn(live, 2, 5000));
    EXPECT_LT(LongestYellowRun(LivePicture(live->CaptureHandle()), &text), scale.videoLength / 4);
}

}  // namespace
