// LiveExposureReadoutTest.cpp - the exposure group's value readouts on the screen in astronomy mode's dark
// look, and its gain slider stepping the camera's gain one unit at a time, with the simulated ZG410.
#include <gtest/gtest.h>
#include <wx/checkbox.h>
#include <wx/slider.h>
#include <wx/uiaction.h>

#include <algorithm>
#include <cmath>

#include "LiveFrameFixture.h"
#include "app/chrome/InterfaceStyles.h"
#include "camera/ExposureGroup.h"
#include "camera/trigger/TriggerGroup.h"

namespace {

// The least contrast the web's accessibility rules ask of ordinary text.
constexpr double kReadableContrast = 4.5;

// Relative luminance of a screen colour, as those rules define it.
double Luminance(unsigned char r, unsigned char g, unsigned char b) {
    const auto linear = [](unsigned char c) {
        const double s = c / 255.0;
        return s <= 0.03928 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(r) + 0.7152 * linear(g) + 0.0722 * linear(b);
}

// The contrast between the readout's text and its background as the screen shows them: the background is
// the colour of the readout's left edge (the text is right-aligned), the text its pixel least like it.
double ShownContrast(wxWindow* readout) {
    const wxImage shot = GuiScreenshot(readout);
    const int y = shot.GetHeight() / 2;
    const double back = Luminance(shot.GetRed(1, y), shot.GetGreen(1, y), shot.GetBlue(1, y));
    double most = 1;
    for (int py = 0; py < shot.GetHeight(); ++py)
        for (int px = 0; px < shot.GetWidth(); ++px) {
            const double lum = Luminance(shot.GetRed(px, py), shot.GetGreen(px, py), shot.GetBlue(px, py));
            most = std::max(most, (std::max(lum, back) + 0.05) / (std::min(lum, back) + 0.05));
        }
    return most;
}

class LiveExposureReadoutTest : public LiveFrameFixture {
  protected:
    // Astronomy mode with its own look, the ZG410 live and the group with its exposure and gain open (the
    // trigger group, in video mode).
    CCameraBaseDlg* OpenExposureGroup(CVideoFrame** live) {
        OpenMainFrame({.resource = 129, .size = {1200, 1000}, .configure = [this] {
                           state_.config.astronomy = true;
                           state_.uiStyle = kUiStyleObsidianBlack;
                       }});
        *live = OpenCamera("410", 1);
        if (!*live) {
            ADD_FAILURE() << "the ZG410 did not open";
            return nullptr;
        }
        GiveCameraPaneRoom(wxSize(320, 500));
        auto* group = OpenPaneGroup<CCameraBaseDlg>(
            [](CCameraBaseDlg* candidate) { return candidate->FindWindow(kGainButton) != nullptr; });
        if (!group) ADD_FAILURE() << "no exposure and gain among " << frame_->cameraPane()->GroupCount();
        return group;
    }
};

// Both readouts, the exposure time and the gain, read clearly against the dark group they stand in.
TEST_F(LiveExposureReadoutTest, ReadoutsAreReadableInTheDarkLook) {
    CVideoFrame* live = nullptr;
    CCameraBaseDlg* group = OpenExposureGroup(&live);
    ASSERT_NE(group, nullptr);
    ASSERT_TRUE(IsObsidianBlack());
    MovePointerAway();
    for (int id : {kExposureButton, kGainButton}) {
        wxWindow* readout = group->FindWindow(id);
        ASSERT_NE(readout, nullptr);
        ASSERT_TRUE(GuiWaitFor([&] { return readout->GetLabel() != "0"; })) << id;
        EXPECT_GE(ShownContrast(readout), kReadableContrast) << id << " " << readout->GetLabel();
    }
    SaveWindowShot(group, "exposure-group-dark.png");
    live->Close(true);
}

// The gain slider spans the camera's gain range one unit a position: its ends are the camera's least and
// greatest gain and a step of the arrow keys changes the camera's gain by one unit.
TEST_F(LiveExposureReadoutTest, GainSliderStepsTheCameraGainOneUnitAtATime) {
    CVideoFrame* live = nullptr;
    CCameraBaseDlg* group = OpenExposureGroup(&live);
    ASSERT_NE(group, nullptr);
    auto* camera = static_cast<ICam*>(live->Camera());
    if (wxWindow* box = group->FindWindow(kAutoExposureBox); static_cast<wxCheckBox*>(box)->GetValue())
        ClickControl(box);
    auto* slider = dynamic_cast<wxSlider*>(group->FindWindow(kGainSlider));
    ASSERT_TRUE(slider && GuiWaitFor([&] { return slider->IsEnabled(); }));
    uint16_t least = 0, most = 0, normal = 0;
    ASSERT_EQ(camera->get_ExpoAGainRange(&least, &most, &normal), 0);
    EXPECT_EQ(slider->GetMin(), least);
    EXPECT_EQ(slider->GetMax(), most);
    ClickControl(slider);
    const auto gain = [&] {
        uint16_t now = 0;
        return camera->get_ExpoAGain(&now) >= 0 ? int(now) : -1;
    };
    ASSERT_TRUE(GuiWaitFor([&] { return gain() == slider->GetValue(); }));
    wxUIActionSimulator keys;
    for (const int key : {WXK_RIGHT, WXK_LEFT}) {
        const int before = gain();
        const int step = key == WXK_RIGHT ? 1 : -1;
        keys.Char(key);
        EXPECT_TRUE(GuiWaitFor([&] { return gain() == before + step; })) << before << " -> " << gain();
        EXPECT_EQ(slider->GetValue(), gain());
    }
    live->Close(true);
}

}  // namespace
