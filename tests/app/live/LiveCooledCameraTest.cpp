// A user works the simulated ZC620 live in a real main window: cooler, dark field, a parameter preset,
// renaming the camera, Freeze and a screenshot, each group opened by its caption in the camera pane.
#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/bookctrl.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/dcclient.h>
#include <wx/menu.h>
#include <wx/radiobut.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>

#include <cmath>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <functional>
#include <string>

#include "LiveFrameFixture.h"
#include "app/MainFrame.h"
#include "app/Profile.h"
#include "app/chrome/StatusBarLayouts.h"
#include "app/live/LiveFrames.h"
#include "app/live/VideoFrame.h"
#include "app/prefs/MiscPage.h"
#include "app/prefs/PreferencesSheet.h"
#include "app/prefs/TreeOptionsCtrl.h"
#include "camera/CalibrationGroups.h"
#include "camera/CameraPane.h"
#include "camera/CoolingGroups.h"
#include "camera/presets/PresetGroup.h"
#include "driver/include/zenvoycam.h"
#include "platform/framehub/FramehubCapture.h"
#include "platform/lingo/Lingo.h"
#include "tests/camera/PaneDialogDriver.h"
#include "tests/camera/PaneGroupAccess.h"
#include "tests/camera/PaneMenuKeys.h"
#include "tests/support/GuiHarness.h"
#include "view/NameDlg.h"

namespace {

class LiveCooledCameraTest : public LiveFrameFixture {
  protected:
    void SetUp() override {
        // The driver plugs its simulated cameras when it loads: here the cooled ZC620.
        setenv("ZENVOYCAM_SIM", "1", 1);
        setenv("ZENVOYCAM_SIM_DEVICES", "1625", 1);
        ASSERT_NO_FATAL_FAILURE(OpenMainFrame({.size = {1200, 1000}}));
    }

    // Opens Preferences from the menu, picks the temperature unit whose label starts with `unit` on the
    // Misc page and confirms the sheet.
    void ChooseTemperatureUnit(const wxString& unit) { ChooseMiscRadio("Temperature Unit", unit); }

    // Opens the ZC620 and picks the smallest resolution in the capture slot's trigger group, as a user
    // does first.
    void OpenAtSmallestResolution(CVideoFrame*& live, ICam*& camera) {
        live = OpenCamera("ZC620");
        ASSERT_NE(live, nullptr);
        camera = static_cast<ICam*>(live->Camera());
        ASSERT_NE(camera, nullptr);
        GiveCameraPaneRoom(wxSize(320, 800));
        ASSERT_NO_FATAL_FAILURE(PickLastTriggerResolution(3u));
        uint32_t size = 0;
        ASSERT_GE(camera->get_eSize(&size), 0);
        EXPECT_EQ(size, 2u);
        ASSERT_TRUE(LiveFramesReceived(live, FramesReceived(live) + 2, 30000));
    }

    static uint64_t FramesReceived(CVideoFrame* live) {
        FramehubInfo info{};
        return framehub_info(live->CaptureHandle(), &info) ? info.framesReceived : 0;
    }
};

TEST_F(LiveCooledCameraTest, CoolerAndDarkFieldOnTheLiveZc620) {
    CVideoFrame* live = nullptr;
    ICam* camera = nullptr;
    ASSERT_NO_FATAL_FAILURE(OpenAtSmallestResolution(live, camera));

    // Cooler On and a target of -10.0 degrees: the simulated cooler's target register holds -100.
    CCameraCoolDlg* cool = OpenPaneGroup<CCameraCoolDlg>();
    ASSERT_NE(cool, nullptr);
    auto* on = dynamic_cast<wxRadioButton*>(cool->FindWindow(kCoolOn));
    ASSERT_TRUE(on && on->IsEnabled());
    ClickControl(on, wxPoint(8, on->GetSize().y / 2));
    ASSERT_TRUE(GuiWaitFor([&] { return on->GetValue(); }, 2000));
    int32_t tec = 0;
    ASSERT_GE(camera->get_TEC(&tec), 0);
    EXPECT_EQ(tec, 1);
    TypeReplacing(dynamic_cast<wxTextCtrl*>(cool->FindWindow(kCoolTarget)), "-10.0", true);
    int32_t target = 0;
    ASSERT_GE(camera->get_TECTarget(&target), 0);
    EXPECT_EQ(target, -100);
    uint16_t word = 0;
    ASSERT_GE(camera->ReadPtr("fpga", &word, 0x4300), 0);
    EXPECT_EQ(static_cast<int16_t>(word), -100);

    // Five dark frames from the live video enable the dark-field correction.
    auto* dark = OpenPaneGroup<CCameraCalibrationDlg>(
        [](CCameraCalibrationDlg* g) { return g->FindWindow(kDarkFieldKind.captureId) != nullptr; });
    ASSERT_NE(dark, nullptr);
    wxWindow* capture = dark->FindWindow(kDarkFieldKind.captureId);
    auto* enable = dynamic_cast<wxCheckBox*>(dark->FindWindow(kDarkFieldKind.enableId));
    ASSERT_TRUE(capture && enable);
    EXPECT_FALSE(enable->IsEnabled());
    TypeReplacing(dynamic_cast<wxTextCtrl*>(capture->GetParent()->FindWindow(kCalibQuantity)), "5", false);
    ClickControl(capture);
    ASSERT_TRUE(GuiWaitFor([&] { return enable->IsEnabled(); }, 30000));
    ClickControl(enable, wxPoint(8, enable->GetSize().y / 2));
    ASSERT_TRUE(GuiWaitFor([&] { return enable->GetValue(); }, 2000));
    int32_t status = 0;
    ASSERT_GE(camera->get_Option(ZENVOYCAM_OPTION_DFC, &status), 0);
    EXPECT_EQ(status & 0xFF, 1);
}

TEST_F(LiveCooledCameraTest, PresetRenameFreezeAndScreenshotOnTheLiveZc620) {
    CVideoFrame* live = nullptr;
    ICam* camera = nullptr;
    ASSERT_NO_FATAL_FAILURE(OpenAtSmallestResolution(live, camera));

    // Preset "A" keeps the exposure; after a change, loading "A" brings it back.
    void* out = nullptr;
    ASSERT_EQ(camera->QueryInterface(ZenvoycamIid::Preset, &out), 0);
    auto* presets = static_cast<IPreset*>(out);
    ASSERT_EQ(presets->put_Presets(nullptr, 0), 0);
    auto* preset = OpenPaneGroup<CCameraPresetDlg>();
    ASSERT_NE(preset, nullptr);
    auto* combo = dynamic_cast<wxChoice*>(preset->FindWindow(kPresetCombo));
    ASSERT_NE(combo, nullptr);
    ASSERT_EQ(combo->GetCount(), 1u);
    ASSERT_EQ(camera->put_ExpoTime(20000), 0);
    PaneDialogDriver driver;
    driver.Run({[] {
                    auto* dialog = PaneDialogDriver::OpenDialog<CNameDlg>();
                    return dialog && PaneDialogDriver::Type(dialog, CNameDlg::kNameEditId, "A")();
                },
                [&driver] {
                    auto* dialog = PaneDialogDriver::OpenDialog<CNameDlg>();
                    return dialog && driver.Click(dialog, wxID_OK)();
                }});
    ClickControl(preset->FindWindow(kPresetSave));
    ASSERT_TRUE(
        GuiWaitFor([&] { return driver.Finished() && !PaneDialogDriver::OpenDialog<CNameDlg>(); }, 10000));
    ASSERT_EQ(combo->GetCount(), 2u);
    EXPECT_EQ(combo->GetString(1), "A");
    ASSERT_EQ(camera->put_ExpoTime(5000), 0);
    combo->SetSelection(1);
    wxCommandEvent chosen(wxEVT_CHOICE, kPresetCombo);
    chosen.SetInt(1);
    combo->GetEventHandler()->ProcessEvent(chosen);
    ClickControl(preset->FindWindow(kPresetLoad));
    uint32_t time = 0;
    ASSERT_EQ(camera->get_ExpoTime(&time), 0);
    EXPECT_EQ(time, 20000u);
    presets->put_Presets(nullptr, 0);
    presets->Release();

    // Camera > Rename... in the pane menu writes the name into the camera.
    PaneDialogDriver naming;
    naming.Run({[] {
                    auto* dialog = PaneDialogDriver::OpenDialog<CNameDlg>();
                    return dialog && PaneDialogDriver::Type(dialog, CNameDlg::kNameEditId, "Cold Scope")();
                },
                [&naming] {
                    auto* dialog = PaneDialogDriver::OpenDialog<CNameDlg>();
                    return dialog && naming.Click(dialog, wxID_OK)();
                }});
    for (int attempt = 0; attempt < 3 && !naming.Finished(); ++attempt) {
        ChooseCameraPaneMenuItem(frame_->cameraPane(), frame_->cameraPane()->GroupCaption(preset),
                                 {"Camera", "Rename..."});
        GuiWaitFor([&] { return naming.Finished() && !PaneDialogDriver::OpenDialog<CNameDlg>(); }, 3000);
    }
    ASSERT_TRUE(naming.Finished());
    char name[256] = {};
    ASSERT_GE(camera->ReadPtr("name", name, sizeof name), 0);
    EXPECT_STREQ(name, "Cold Scope");

    // File > Freeze holds the video: the frame counter stands still.
    wxMenuItem* freeze = FrameMenuItem(frame_, {"File", "Freeze"});
    ASSERT_TRUE(freeze && freeze->IsEnabled());
    freeze->GetMenu()->SendEvent(freeze->GetId());
    EXPECT_EQ(framehub_get_state(live->CaptureHandle()), 2);
    GuiWaitFor([] { return false; }, 300);
    const uint64_t frozen = FramesReceived(live);
    GuiWaitFor([] { return false; }, 700);
    EXPECT_EQ(FramesReceived(live), frozen);

    // A screenshot of the window with the frozen video and the open preset group.
    frame_->Raise();
    const wxImage shot = GuiScreenshot(frame_);
    const std::string path = std::string(TEST_BINARY_DIR) + "/live-zc620.png";
    std::filesystem::remove(path);
    ASSERT_TRUE(shot.SaveFile(path, wxBITMAP_TYPE_PNG));
    EXPECT_GT(std::filesystem::file_size(path), 1000u);

    live->Close(true);
    ASSERT_TRUE(GuiWaitFor([] { return ActiveVideoFrame() == nullptr; }, 3000));
}

// Every 2 s the live ZC620's sensor temperature goes into the camera pane's log and into the temperature
// pane, which is wide enough for the reading, in the unit the preferences choose.
TEST_F(LiveCooledCameraTest, TheTemperaturePaneAndLogFollowTheSensor) {
    CVideoFrame* live = OpenCamera("ZC620");
    ASSERT_NE(live, nullptr);
    auto* camera = static_cast<ICam*>(live->Camera());
    ASSERT_NE(camera, nullptr);
    ASSERT_TRUE(live->TemperatureTimer().IsRunning());
    EXPECT_EQ(live->TemperatureTimer().GetInterval(), 2000);
    MainStatusBar* bar = frame_->statusBar();
    ASSERT_TRUE(GuiWaitFor([bar] { return bar->PaneIndex(31260) >= 0; }, 3000));
    wxRect rect;
    ASSERT_TRUE(bar->GetFieldRect(bar->PaneIndex(31260), rect));
    wxClientDC dc(bar);
    dc.SetFont(bar->GetFont());
    EXPECT_GT(rect.width, dc.GetTextExtent(wxString::FromUTF8("-999.9°C")).x + 16);

    const size_t logged = frame_->cameraPane()->State().temperatureLog.size();
    live->TemperatureTimer().Notify();
    int16_t tenths = 0;
    ASSERT_GE(camera->get_Temperature(&tenths), 0);
    EXPECT_EQ(bar->PaneText(31260), wxString::Format("%.1f", tenths / 10.0) + wxString::FromUTF8("°C"));
    const auto& log = frame_->cameraPane()->State().temperatureLog;
    ASSERT_EQ(log.size(), logged + 1);
    EXPECT_EQ(log.back().temperature, tenths);
    EXPECT_LE(std::abs(log.back().time - int64_t(std::time(nullptr))), 5);

    state_.general.centigrade = false;
    live->TemperatureTimer().Notify();
    ASSERT_GE(camera->get_Temperature(&tenths), 0);
    EXPECT_EQ(bar->PaneText(31260),
              wxString::Format("%.1f", tenths / 10.0 * 1.8 + 32) + wxString::FromUTF8("°F"));
}

// The unit chosen in the preferences reaches the open cooling group at once: its label and the target it
// shows, and the temperature pane.
TEST_F(LiveCooledCameraTest, TheCoolingGroupShowsTheTemperatureUnitChosenInThePreferences) {
    CVideoFrame* live = OpenCamera("ZC620");
    ASSERT_NE(live, nullptr);
    ASSERT_TRUE(SwitchToSmallestResolution(live));
    auto* camera = static_cast<ICam*>(live->Camera());
    ASSERT_NE(camera, nullptr);
    GiveCameraPaneRoom(wxSize(320, 800));
    CCameraCoolDlg* cool = OpenPaneGroup<CCameraCoolDlg>();
    ASSERT_NE(cool, nullptr);
    auto* on = dynamic_cast<wxRadioButton*>(cool->FindWindow(kCoolOn));
    ASSERT_TRUE(on && on->IsEnabled());
    ClickControl(on, wxPoint(8, on->GetSize().y / 2));
    ASSERT_TRUE(GuiWaitFor([&] { return on->GetValue(); }, 2000));
    auto* target = dynamic_cast<wxTextCtrl*>(cool->FindWindow(kCoolTarget));
    ASSERT_NE(target, nullptr);
    TypeReplacing(target, "-10.0", true);
    int32_t tenths = 0;
    ASSERT_GE(camera->get_TECTarget(&tenths), 0);
    ASSERT_EQ(tenths, -100);
    wxWindow* label = cool->FindWindow(kCoolTargetLabel);
    ASSERT_NE(label, nullptr);
    EXPECT_TRUE(label->GetLabel().Contains(wxString::FromUTF8("(°C)"))) << label->GetLabel();
    MainStatusBar* bar = frame_->statusBar();

    // -10.0 °C is 14.0 °F; the cooler keeps its target in tenths of a degree Celsius.
    const struct {
        const char* unit;
        const char* symbol;
        const char* other;
        const char* target;
    } steps[] = {{"Fahrenheit", "°F", "°C", "14.0"}, {"Celsius", "°C", "°F", "-10.0"}};
    for (const auto& step : steps) {
        ASSERT_NO_FATAL_FAILURE(ChooseTemperatureUnit(step.unit));
        const wxString text = label->GetLabel();
        EXPECT_TRUE(text.Contains("(" + wxString::FromUTF8(step.symbol) + ")")) << step.unit << ": " << text;
        EXPECT_FALSE(text.Contains(wxString::FromUTF8(step.other))) << step.unit << ": " << text;
        EXPECT_EQ(target->GetValue(), step.target) << step.unit;
        EXPECT_TRUE(bar->PaneText(kTemperaturePane).EndsWith(wxString::FromUTF8(step.symbol)))
            << step.unit << ": " << bar->PaneText(kTemperaturePane);
        ASSERT_GE(camera->get_TECTarget(&tenths), 0);
        EXPECT_EQ(tenths, -100) << step.unit;
    }
    frame_->Raise();
    GuiSettle(10);
    SaveWindowShot(frame_->cameraPane(), "camera-pane-cooling-unit.png");
}

}  // namespace
