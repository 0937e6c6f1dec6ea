// LiveMiscGroupTest.cpp - the camera pane's misc group of engine devices and network cameras in a real main
// window: its sharpness and denoise sliders reach each device's own property, amplifier or parameter,
// and Defaults puts back what the device reports as its defaults.
#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/slider.h>
#include <wx/stattext.h>
#include <wx/uiaction.h>

#include <algorithm>
#include <cstdlib>
#include <functional>

#include "LiveFrameFixture.h"
#include "LiveSettingValues.h"
#include "app/LibraryApi.h"
#include "camera/picture/MiscUvcNetGroup.h"
#include "platform/framehub/EngineDevices.h"
#include "platform/framehub/FramehubEngine.h"
#include "platform/framehub/FramehubSamples.h"
#include "platform/framehub/SimUvcDevice.h"
#include "platform/framehub/VideoProcAmp.h"
#include "platform/orielnam/OrielnamParams.h"

namespace {

class LiveMiscGroupTest : public LiveFrameFixture {
  protected:
    // The network camera's parameters are read through the bound library.
    static void SetUpTestSuite() {
        LiveFrameFixture::SetUpTestSuite();
        BindLibraries();
    }

    void SetUp() override {
        setenv("FRAMEHUB_SIM_ENGINE_DEVICES", "1", 1);
        ResetSimulatedEngineDevices();
        ResetSimulatedUvcDevice();
        ASSERT_NO_FATAL_FAILURE(OpenMainFrame());
    }

    void TearDown() override {
        LiveFrameFixture::TearDown();
        unsetenv("FRAMEHUB_SIM_ENGINE_DEVICES");
    }

    // The misc group of the camera `name`, opened in a pane with room for it.
    CCameraMiscUvcNetDlg* OpenMisc(const wxString& name, CVideoFrame** live) {
        *live = OpenCamera(name, 2);
        if (!*live) return nullptr;
        GiveCameraPaneRoom(wxSize(300, 700));
        return OpenPaneGroup<CCameraMiscUvcNetDlg>();
    }

    void CloseLive(CVideoFrame* live) {
        live->Close(true);
        EXPECT_TRUE(GuiWaitFor([] { return ActiveVideoFrame() == nullptr; }, 3000));
    }

    // The slider taken by a click on its thumb and moved with the Right key until it shows `value`;
    // whether it got there.
    static bool KeySliderTo(wxSlider* slider, int value) {
        const wxRect rect = slider->GetScreenRect();
        // The thumb's centre travels the trough between half-thumb margins.
        constexpr int kTroughMargin = 12;
        const int span = std::max(1, slider->GetMax() - slider->GetMin());
        const int x = rect.x + kTroughMargin +
                      (rect.width - 2 * kTroughMargin) * (slider->GetValue() - slider->GetMin()) / span;
        ClickAt(wxPoint(x, rect.y + rect.height / 2));
        wxUIActionSimulator keys;
        for (int press = 0; press < span && slider->GetValue() < value; ++press) {
            const int before = slider->GetValue();
            keys.Char(WXK_RIGHT);
            GuiWaitFor([&] { return slider->GetValue() != before; }, 1000);
        }
        return GuiWaitFor([&] { return slider->GetValue() == value; }, 3000);
    }

    static wxSlider* Slider(wxWindow* group, int id) {
        return dynamic_cast<wxSlider*>(group->FindWindow(id));
    }
    static wxString Text(wxWindow* group, int id) { return group->FindWindow(id)->GetLabel(); }
};

// The amplifier sharpness of an engine device, or -1.
int32_t AmplifierSharpness(FramehubHandle handle) {
    auto* amp = static_cast<IVideoProcAmp*>(framehub_get_interface(handle, kIidVideoProcAmp));
    int32_t value = -1, flags = 0;
    return amp && amp->get_Property(kAmpSharpness, &value, &flags) >= 0 ? value : -1;
}

// The red sample of the latest frame at (10, 10), away from the moving marks, or -1.
int RedInTheCorner(FramehubHandle handle) {
    uint16_t rgb[3] = {};
    return framehub_get_pt(handle, 10, 10, rgb) >= 0 ? rgb[0] : -1;
}

// Ticks the misc group's Negative: the device's negative comes on and the live picture's corner turns from
// v to 255 - v.
void TickNegativeAndSeeThePictureInverted(CCameraMiscUvcNetDlg* misc, FramehubHandle handle) {
    wxWindow* negative = misc->FindWindow(kMiscNegative);
    ASSERT_TRUE(negative->IsEnabled());
    int before = -1;
    ASSERT_TRUE(GuiWaitFor([&] { return (before = RedInTheCorner(handle)) >= 0; }, 3000));
    ClickControl(negative);
    ASSERT_TRUE(GuiWaitFor([&] { return framehub_get_negative(handle) == 1; }, 3000));
    EXPECT_TRUE(GuiWaitFor([&] { return std::abs(RedInTheCorner(handle) - (255 - before)) <= 2; }, 3000))
        << before << " " << RedInTheCorner(handle);
}

}  // namespace

TEST_F(LiveMiscGroupTest, HisTwelveTakesSharpnessAndDenoiseAsPropertiesAndDefaultsPutsThemBack) {
    CVideoFrame* live = nullptr;
    CCameraMiscUvcNetDlg* misc = OpenMisc("Simulated his camera 12", &live);
    ASSERT_NE(misc, nullptr);
    const FramehubHandle handle = live->CaptureHandle();
    wxSlider* sharpness = Slider(misc, kMiscSharpness);
    wxSlider* denoise = Slider(misc, kMiscDenoise);
    ASSERT_TRUE(sharpness->IsEnabled());
    ASSERT_TRUE(denoise->IsEnabled());
    EXPECT_EQ(sharpness->GetMax(), 100);
    EXPECT_EQ(sharpness->GetValue(), 30);
    EXPECT_EQ(Text(misc, kMiscSharpnessValue), "30");
    EXPECT_EQ(denoise->GetValue(), 50);
    EXPECT_EQ(Text(misc, kMiscDenoiseValue), "50");

    ASSERT_TRUE(DragSliderTo(sharpness, 36));
    EXPECT_TRUE(GuiWaitFor([&] { return HisProperty(handle, 22) == sharpness->GetValue(); }, 3000));
    EXPECT_EQ(Text(misc, kMiscSharpnessValue), wxString::Format("%d", sharpness->GetValue()));
    ASSERT_TRUE(DragSliderTo(denoise, 44));
    EXPECT_TRUE(GuiWaitFor([&] { return HisProperty(handle, 5) == denoise->GetValue(); }, 3000));
    ClickControl(misc->FindWindow(kMiscNegative));
    ASSERT_TRUE(GuiWaitFor([&] { return framehub_get_negative(handle) == 1; }, 3000));

    ClickControl(misc->FindWindow(kMiscDefaults));
    EXPECT_TRUE(
        GuiWaitFor([&] { return HisProperty(handle, 22) == 30 && HisProperty(handle, 5) == 50; }, 3000));
    EXPECT_EQ(framehub_get_negative(handle), 0);
    EXPECT_EQ(sharpness->GetValue(), 30);
    EXPECT_EQ(Text(misc, kMiscDenoiseValue), "50");
    CloseLive(live);
}

TEST_F(LiveMiscGroupTest, OlderHisSamAndUvcDevicesSharpenThroughTheirAmplifier) {
    struct Case {
        const char* name;
        int32_t maximum, defaultValue;
        bool denoise;
    };
    for (const Case c :
         {Case{"Simulated his camera 5", 7, 3, true}, Case{"Simulated sam camera", 7, 3, false},
          Case{"Simulated UVC camera", 7, 2, false}}) {
        SCOPED_TRACE(c.name);
        CVideoFrame* live = nullptr;
        CCameraMiscUvcNetDlg* misc = OpenMisc(c.name, &live);
        ASSERT_NE(misc, nullptr);
        const FramehubHandle handle = live->CaptureHandle();
        wxSlider* sharpness = Slider(misc, kMiscSharpness);
        ASSERT_TRUE(sharpness->IsEnabled());
        EXPECT_EQ(sharpness->GetMax(), c.maximum);
        EXPECT_EQ(sharpness->GetValue(), c.defaultValue);
        // Only the his devices have a denoise; elsewhere it stays greyed at 0.
        EXPECT_EQ(Slider(misc, kMiscDenoise)->IsEnabled(), c.denoise);
        if (!c.denoise) {
            EXPECT_EQ(Text(misc, kMiscDenoiseValue), "0");
        }

        ASSERT_TRUE(KeySliderTo(sharpness, c.maximum)) << sharpness->GetValue();
        EXPECT_TRUE(GuiWaitFor([&] { return AmplifierSharpness(handle) == sharpness->GetValue(); }, 3000));
        EXPECT_NE(AmplifierSharpness(handle), c.defaultValue);
        TickNegativeAndSeeThePictureInverted(misc, handle);
        ASSERT_TRUE(misc->FindWindow(kMiscDefaults)->IsEnabled());
        ClickControl(misc->FindWindow(kMiscDefaults));
        EXPECT_TRUE(GuiWaitFor([&] { return AmplifierSharpness(handle) == c.defaultValue; }, 3000));
        EXPECT_EQ(sharpness->GetValue(), c.defaultValue);
        EXPECT_EQ(framehub_get_negative(handle), 0);
        CloseLive(live);
    }
}

TEST_F(LiveMiscGroupTest, NetworkCameraTakesSharpnessAndDenoiseAsParametersAndFollowsItsReports) {
    CVideoFrame* live = nullptr;
    CCameraMiscUvcNetDlg* misc = OpenMisc("SimNet", &live);
    ASSERT_NE(misc, nullptr);
    ASSERT_NE(g_orielnam.get_Para, nullptr);
    void* camera = framehub_get_interface(live->CaptureHandle(), nullptr);
    auto para = [camera](uint32_t code) {
        int32_t value = -1;
        return g_orielnam.get_Para(camera, code, &value) >= 0 ? value : -1;
    };
    wxSlider* sharpness = Slider(misc, kMiscSharpness);
    wxSlider* denoise = Slider(misc, kMiscDenoise);
    ASSERT_TRUE(sharpness->IsEnabled());
    ASSERT_TRUE(denoise->IsEnabled());
    EXPECT_EQ(sharpness->GetValue(), 40);
    EXPECT_EQ(denoise->GetMax(), 10);
    EXPECT_EQ(denoise->GetValue(), 3);
    // The negative is the camera's own, reached through its library.
    TickNegativeAndSeeThePictureInverted(misc, live->CaptureHandle());
    ASSERT_NE(g_orielnam.get_Negative, nullptr);
    int32_t negative = -1;
    EXPECT_GE(g_orielnam.get_Negative(camera, &negative), 0);
    EXPECT_EQ(negative, 1);

    ASSERT_TRUE(DragSliderTo(sharpness, 80));
    EXPECT_TRUE(GuiWaitFor([&] { return para(18) == sharpness->GetValue(); }, 3000));
    ASSERT_TRUE(DragSliderTo(denoise, 8));
    EXPECT_TRUE(GuiWaitFor([&] { return para(22) == denoise->GetValue(); }, 3000));
    // A report of the camera's own value moves a slider nobody holds.
    frame_->cameraPane()->OnNetParaChanged(kNetParaSharpness, 55);
    EXPECT_EQ(sharpness->GetValue(), 55);
    EXPECT_EQ(Text(misc, kMiscSharpnessValue), "55");

    ClickControl(misc->FindWindow(kMiscDefaults));
    EXPECT_TRUE(GuiWaitFor([&] { return para(18) == 40 && para(22) == 3; }, 3000));
    EXPECT_EQ(denoise->GetValue(), 3);
    EXPECT_EQ(framehub_get_negative(live->CaptureHandle()), 0);
    CloseLive(live);
}
