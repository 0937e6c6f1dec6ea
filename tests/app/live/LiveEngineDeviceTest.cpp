// A user double-clicks a simulated engine device (a his camera of version 12) in the camera pane of a
// real main window: its video shows, the pane attaches it as device type 14 with the family's exposure
// and white-balance groups, and its white-balance area reaches the device. A his camera of version 40
// takes the focus zone the user clicks; the current objective calibrates its video and rulers, and Gray
// Calibration measures the middle of its latest frame. A sam camera's ROI group sets the device's region.
// A sam camera's colour/grey switch reaches its live histogram group. The flip boxes mirror each family's
// picture through its own properties, and a sam camera mirrored from its property dialog ticks them. The
// UVC camera's moving video brings the engine's motion notices, which the view hands back.
#include <gtest/gtest.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/dcmemory.h>
#include <wx/dialog.h>
#include <wx/radiobut.h>
#include <wx/spinctrl.h>
#include <wx/textctrl.h>
#include <wx/toolbar.h>
#include <wx/uiaction.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "../GtkProbe.h"
#include "LiveFrameFixture.h"
#include "app/MainFrame.h"
#include "app/Profile.h"
#include "app/chrome/StatusBarLayouts.h"
#include "app/live/LiveFrames.h"
#include "app/live/VideoFrame.h"
#include "camera/CameraPane.h"
#include "camera/RoiDialogs.h"
#include "camera/RoiGroup.h"
#include "camera/engine/EngineExposureGroup.h"
#include "camera/engine/EngineWhiteBalance.h"
#include "camera/engine/UvcExposureGroup.h"
#include "camera/engine/UvcWhiteBalance.h"
#include "camera/levels/CameraHistogramDlg.h"
#include "camera/picture/ColorModeGroup.h"
#include "camera/picture/FlipGroup.h"
#include "camera/picture/MiscUvcNetGroup.h"
#include "capture/LiveVideoGeometry.h"
#include "measure/layers/MagnificationTable.h"
#include "platform/framehub/EngineDevices.h"
#include "platform/framehub/FramehubDialogs.h"
#include "platform/framehub/FramehubDraw.h"
#include "platform/framehub/FramehubEngine.h"
#include "platform/framehub/FramehubSamples.h"
#include "platform/framehub/LiveSession.h"
#include "platform/framehub/SimUvcDevice.h"
#include "platform/lingo/Lingo.h"
#include "tests/camera/PaneDialogDriver.h"
#include "tests/camera/PaneGroupAccess.h"
#include "view/ScopeRuler.h"
#include "view/ScopeView.h"

namespace {

class LiveEngineDeviceTest : public LiveFrameFixture {
  protected:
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

    // A click on an enabled button of the main toolbar, found by its tooltip: with the mouse where the
    // button shows; a button pushed into the toolbar's overflow by a narrow screen runs what the
    // toolkit's click runs.
    bool ClickTool(const char* label) {
        wxToolBar* bar = frame_->GetToolBar();
        bar->UpdateWindowUI(wxUPDATE_UI_RECURSE);
        for (size_t i = 0; i < bar->GetToolsCount(); ++i) {
            const wxToolBarToolBase* tool = bar->GetToolByPos(int(i));
            if (tool->GetShortHelp() != label || !tool->IsEnabled()) continue;
            const wxRect button = ToolScreenRect(*bar, tool->GetId());
            if (button.IsEmpty())
                bar->OnLeftClick(tool->GetId(), false);
            else
                ClickScreen(button.GetPosition() + button.GetSize() / 2);
            GuiSettle(5);
            return true;
        }
        return false;
    }

    void ClickScreen(wxPoint point) {
        frame_->Raise();
        GuiSettle(5);
        ClickAt(point);
    }

    // The group of type G in the pane, opened by a click on its caption after scrolling it into sight.
    template <class G>
    G* OpenPaneGroup() {
        G* group = nullptr;
        for (CCameraBaseDlg* each : frame_->cameraPane()->Groups())
            if (!group) group = dynamic_cast<G*>(each);
        wxWindow* caption = group ? frame_->cameraPane()->GroupCaption(group) : nullptr;
        if (!caption) return nullptr;
        auto scrollTo = [](wxWindow* window) {
            ScrollPaneGroupsTo(window, 0);
            GuiSettle(10);
        };
        scrollTo(caption);
        for (int attempt = 0; attempt < 3 && !group->IsShown(); ++attempt) {
            ClickAt(caption->GetScreenRect().GetLeftTop() + wxPoint(40, caption->GetSize().y / 2));
            GuiWaitFor([group] { return group->IsShown(); }, 2000);
        }
        if (!group->IsShown()) return nullptr;
        scrollTo(group);
        return group;
    }

    wxImage Screenshot(wxWindow* window) {
        frame_->Raise();
        return GuiScreenshot(window);
    }
};

}  // namespace

TEST_F(LiveEngineDeviceTest, HisDeviceOpensAsTypeFourteenWithItsGroupsAndArea) {
    CVideoFrame* live = OpenCamera("Simulated his camera 12");
    ASSERT_NE(live, nullptr);
    EXPECT_TRUE(LiveFramesDrawn(live, 5, 5000));
    CCameraPane* pane = frame_->cameraPane();
    EXPECT_EQ(pane->State().kind, CameraEngine);
    EXPECT_EQ(pane->State().family, 0x32u);
    EXPECT_EQ(profile_.GetInt("CameraPane", "DeviceType", -1), 14);
    EXPECT_NE(pane->EngineExposureGroup(), nullptr);
    EXPECT_NE(dynamic_cast<CCameraWBHisDlg*>(pane->EngineWhiteBalanceGroup()), nullptr);
    // The default white-balance area (the middle fifth of 640 x 480) went to the device.
    int32_t left = 0, width = 0;
    framehub_get_his(live->CaptureHandle(), 6, &left);
    framehub_get_his(live->CaptureHandle(), 7, &width);
    EXPECT_EQ(left, 256);
    EXPECT_EQ(width, 128);
    live->Close(true);
    EXPECT_TRUE(GuiWaitFor([] { return ActiveVideoFrame() == nullptr; }, 3000));
    EXPECT_EQ(pane->State().kind, 0);
}

namespace {

// What the view's drawing of the live video gives at 320 x 240.
wxImage EngineDrawnVideo(FramehubHandle handle) {
    wxBitmap bitmap(320, 240);
    wxMemoryDC memory(bitmap);
    framehub_draw_gdi(handle, memory, 0, 0, 320, 240);
    memory.SelectObject(wxNullBitmap);
    return bitmap.ConvertToImage();
}

}  // namespace

TEST_F(LiveEngineDeviceTest, UvcCameraOpensAsTypeOneWithMovingVideoAndItsGroups) {
    CVideoFrame* live = OpenCamera("Simulated UVC camera");
    ASSERT_NE(live, nullptr);
    EXPECT_TRUE(LiveFramesDrawn(live, 5, 5000));
    // The mark moves across the video the view draws.
    const wxImage first = EngineDrawnVideo(live->CaptureHandle());
    GuiWaitFor([] { return false; }, 500);
    const wxImage second = EngineDrawnVideo(live->CaptureHandle());
    ASSERT_EQ(first.GetSize(), second.GetSize());
    size_t changed = 0;
    const size_t bytes = static_cast<size_t>(first.GetWidth()) * first.GetHeight() * 3;
    for (size_t i = 0; i < bytes; ++i)
        changed += first.GetData()[i] != second.GetData()[i];
    EXPECT_GT(changed, 100u);
    // The engine tells the view of the motion once until the view hands it back; more notices came, so the
    // view did.
    FramehubInfo info{};
    EXPECT_TRUE(GuiWaitFor(
        [&] { return framehub_info(live->CaptureHandle(), &info) && info.motionNotices >= 3; }, 5000));
    CCameraPane* pane = frame_->cameraPane();
    EXPECT_EQ(pane->State().kind, CameraEngine);
    EXPECT_EQ(pane->State().family, 0u);
    EXPECT_EQ(profile_.GetInt("CameraPane", "DeviceType", -1), 1);
    bool exposure = false, whiteBalance = false;
    for (CCameraBaseDlg* group : pane->Groups()) {
        exposure |= dynamic_cast<CCameraExposureUvcDlg*>(group) != nullptr;
        whiteBalance |= dynamic_cast<CCameraWBUvcDlg*>(group) != nullptr;
    }
    EXPECT_TRUE(exposure);
    EXPECT_TRUE(whiteBalance);
    live->Close(true);
    EXPECT_TRUE(GuiWaitFor([] { return ActiveVideoFrame() == nullptr; }, 3000));
    EXPECT_EQ(pane->State().kind, 0);
}

// Colour or grey on the engine's other roads: a plain video-class device's frames made grey by the
// engine, an fbs device's three-way property.
TEST_F(LiveEngineDeviceTest, ColourGreySwitchesUvcAndFbsDevices) {
    CVideoFrame* live = OpenCamera("Simulated UVC camera");
    ASSERT_NE(live, nullptr);
    auto* modes = OpenPaneGroup<CCameraModeDlg>();
    ASSERT_NE(modes, nullptr);
    auto* grey = FindControl<wxRadioButton>(modes, kColorModeGrey);
    ASSERT_TRUE(grey && grey->IsEnabled());
    ClickControl(grey);
    EXPECT_TRUE(GuiWaitFor([&] { return framehub_get_chrome(live->CaptureHandle()) != 0; }, 3000));
    live->Close(true);
    ASSERT_TRUE(GuiWaitFor([] { return ActiveVideoFrame() == nullptr; }, 3000));

    live = OpenCamera("Simulated fbs camera");
    ASSERT_NE(live, nullptr);
    EXPECT_EQ(OpenPaneGroup<CCameraModeDlg>(), nullptr) << "the fbs devices have the three-way group";
    auto* fbsModes = OpenPaneGroup<CCameraModeFbsDlg>();
    ASSERT_NE(fbsModes, nullptr);
    auto* negative = FindControl<wxRadioButton>(fbsModes, kColorModeNegative);
    ASSERT_TRUE(negative && negative->IsEnabled());
    ClickControl(negative);
    int32_t mode = -1;
    EXPECT_TRUE(GuiWaitFor(
        [&] { return framehub_get_fbs(live->CaptureHandle(), kFbsPictureMode, &mode) >= 0 && mode == 2; },
        3000));
    SaveWindowShot(frame_->cameraPane(), "fbs-colour-grey-negative-group.png");
    live->Close(true);
    ASSERT_TRUE(GuiWaitFor([] { return ActiveVideoFrame() == nullptr; }, 3000));
}

TEST_F(LiveEngineDeviceTest, HisFortyTakesTheClickedFocusZoneAndItsVideoIsCalibratedAndGreyMeasured) {
    // A stored objective of 2 pixels per micrometre, current since the last run.
    MagnificationRecord objective;
    std::u16string(u"10x").copy(objective.name, 3);
    objective.resolution = 2e6;
    MagnificationTable()[0] = objective;
    CurrentMagnificationIndex() = 0;
    struct ForgetObjective {
        ~ForgetObjective() {
            MagnificationTable()[0] = MagnificationRecord{};
            CurrentMagnificationIndex() = -1;
        }
    } forget;
    // Wide enough for the whole main toolbar.
    frame_->SetSize(0, 0, 1600, 1000);
    CVideoFrame* live = OpenCamera("Simulated his camera 40");
    ASSERT_NE(live, nullptr);
    EXPECT_TRUE(LiveFramesDrawn(live, 3, 5000));
    EXPECT_EQ(frame_->cameraPane()->State().family, 0x72u);
    EXPECT_DOUBLE_EQ(TheLiveVideoGeometry().pixelsPerMetre, 2e6);
    EXPECT_DOUBLE_EQ(live->HorizontalRuler()->Resolution(), 2e6);
    EXPECT_DOUBLE_EQ(live->VerticalRuler()->Resolution(), 2e6);

    // 640 x 480 in 3 x 2 zones of 213 x 240: a click at (600, 400) picks the last zone.
    const LiveVideoGeometry& g = TheLiveVideoGeometry();
    CScopeView* view = live->View();
    auto client = [&](int x, int y) {
        const wxPoint origin = live->LiveVideoOrigin();
        return wxPoint(origin.x + x * g.zoomNum / g.zoomDen, origin.y + y * g.zoomNum / g.zoomDen);
    };
    // Its left edge (x 426) is outlined in red, once the view has drawn again: the screen is read along
    // that edge, five pixels wide, as it is at each look.
    const wxPoint edgeTop = view->ClientToScreen(client(426, 260));
    const wxRect edge(edgeTop.x - 2, edgeTop.y, 5, view->ClientToScreen(client(426, 460)).y - edgeTop.y);
    int red = 0;
    const auto outlined = [&] {
        const wxImage edgeShot = ScreenImageAt(edge);
        red = 0;
        for (int y = 260; y < 460; ++y) {
            const int row = view->ClientToScreen(client(426, y)).y - edge.y;
            for (int x = 0; x < edge.width; ++x)
                if (edgeShot.GetRed(x, row) > 200 && edgeShot.GetGreen(x, row) < 60) {
                    ++red;
                    break;
                }
        }
        return red > 100;
    };
    EXPECT_TRUE(ClickUntilZoneOutlined(frame_, view->ClientToScreen(client(600, 400)), outlined))
        << red << " red rows";
    EXPECT_EQ(live->FocusZone(), 5);
    int32_t zone = -1;
    EXPECT_EQ(framehub_get_his(live->CaptureHandle(), 35, &zone), 0);
    EXPECT_EQ(zone, 5);

    ASSERT_TRUE(ClickTool("Gray Calibration"));
    ASSERT_TRUE(GuiWaitFor([live] { return live->GreyCalibrationOn(); }, 3000));
    // The balanced grey scene (about 76) under a small dark mark.
    // The mean comes with the next frame measured, which a loaded machine may take a while to deliver.
    wxString text;
    ASSERT_TRUE(GuiWaitFor([&] { return live->FormatGrayCalibration(text); }, 5000));
    double mean = 0;
    ASSERT_EQ(std::sscanf(text.utf8_string().c_str(), "Gray Calibration (Mean: %lf)", &mean), 1)
        << text.utf8_string();
    EXPECT_NEAR(mean, 75, 4);
    // The area, the middle third (213..426, 160..320), is outlined in its pink with its caption above.
    wxBitmap drawn(640, 480);
    {
        wxMemoryDC memory(drawn);
        memory.SetBackground(*wxBLACK_BRUSH);
        memory.Clear();
        live->DrawGreyCalibrationArea(memory, 0, 0);
    }
    const wxImage area = drawn.ConvertToImage();
    int pink = 0;
    for (int x = 230; x < 300; ++x)
        if (area.GetRed(x, 160) == 255 && area.GetGreen(x, 160) == 128 && area.GetBlue(x, 160) == 128) ++pink;
    EXPECT_EQ(pink, 70);
    int caption = 0;
    for (int y = 120; y < 160; ++y)
        for (int x = 213; x < 400; ++x)
            if (area.GetRed(x, y) > 128) ++caption;
    EXPECT_GT(caption, 20);
    ASSERT_TRUE(ClickTool("Gray Calibration"));
    EXPECT_TRUE(GuiWaitFor([live] { return !live->GreyCalibrationOn(); }, 3000));

    live->Close(true);
    EXPECT_TRUE(GuiWaitFor([] { return ActiveVideoFrame() == nullptr; }, 3000));
}

// Answers the device's property dialog: sets one property and confirms, recording the dialog's title.
class EnginePropertyAnswer : public DialogAnswers {
  public:
    EnginePropertyAnswer()
        : DialogAnswers([this](wxDialog* dialog) {
              title = dialog->GetTitle().utf8_string();
              auto* exposure = dynamic_cast<wxSpinCtrl*>(dialog->FindWindow("property-12"));
              if (!exposure) return wxID_CANCEL;
              exposure->SetValue(40);
              return wxID_OK;
          }) {}
    std::string title;
};

// A double click on the source pane of an engine device opens the engine's property dialog, whose values
// reach the device; the device has no format dialog to offer.
TEST_F(LiveEngineDeviceTest, TheSourcePaneOpensTheEngineDevicesPropertyDialog) {
    CVideoFrame* live = OpenCamera("Simulated fbs camera");
    ASSERT_NE(live, nullptr);
    std::shared_ptr<EngineDevice> device = FindEngineDevice(u"engine:fbs");
    ASSERT_NE(device, nullptr);
    int32_t exposure = 0;
    ASSERT_EQ(device->Get(12, &exposure), 0);
    ASSERT_NE(exposure, 40);
    EXPECT_TRUE(framehub_fdialog(live->CaptureHandle(), 0, nullptr));
    EXPECT_FALSE(framehub_fdialog(live->CaptureHandle(), 1, nullptr));

    EnginePropertyAnswer answer;
    ASSERT_TRUE(GuiWaitFor([&] { return frame_->statusBar()->PaneIndex(140) >= 0; }, 3000));
    DoubleClickStatusPane(140);
    EXPECT_TRUE(GuiWaitFor([&] { return !answer.title.empty(); }, 3000));
    EXPECT_EQ(answer.title, "Simulated fbs camera - Properties");
    ASSERT_EQ(device->Get(12, &exposure), 0);
    EXPECT_EQ(exposure, 40);
    live->Close(true);
    EXPECT_TRUE(GuiWaitFor([] { return ActiveVideoFrame() == nullptr; }, 3000));
}

// The live histogram group of a sam device: the engine's curves while the group is open and none while it
// is folded, and a low level typed with Enter becomes the device's level range.
TEST_F(LiveEngineDeviceTest, SamDeviceHistogramGroupShowsTheEnginesCurvesAndSetsItsLevels) {
    CVideoFrame* live = OpenCamera("Simulated sam camera");
    ASSERT_NE(live, nullptr);
    ASSERT_TRUE(LiveFramesDrawn(live, 2, 5000));
    FramehubHandle handle = live->CaptureHandle();
    GiveCameraPaneRoom(wxSize(300, 700));
    auto* group = OpenPaneGroup<CCameraHistogramDlg>();
    ASSERT_NE(group, nullptr);
    EXPECT_TRUE(group->Delivering());
    ASSERT_TRUE(GuiWaitFor([group] { return group->ShownCount() > 0; }, 5000));
    EXPECT_TRUE(group->Graph()->curveVisible);
    EXPECT_EQ(group->Channel(), kLiveAllColours);
    SaveWindowShot(frame_->cameraPane(), "sam-histogram-group.png");

    // Folded by its caption the group gets nothing more; opened again the curves come back.
    wxWindow* caption = frame_->cameraPane()->GroupCaption(group);
    ClickAt(caption->GetScreenRect().GetPosition() + wxPoint(40, caption->GetSize().y / 2));
    ASSERT_TRUE(GuiWaitFor([group] { return !group->IsShown(); }));
    EXPECT_FALSE(group->Delivering());
    ASSERT_TRUE(LiveFramesDrawn(live, 3, 5000));
    GuiSettle();
    const int folded = group->ShownCount();
    ASSERT_TRUE(LiveFramesDrawn(live, 3, 5000));
    GuiSettle();
    EXPECT_EQ(group->ShownCount(), folded);
    group = OpenPaneGroup<CCameraHistogramDlg>();
    ASSERT_NE(group, nullptr);
    EXPECT_TRUE(group->Delivering());
    ASSERT_TRUE(GuiWaitFor([group, folded] { return group->ShownCount() > folded; }, 5000));

    // "Left:" 20 and Enter: blue, green and red start at 20.
    auto* left = FindControl<wxTextCtrl>(group, kLiveHistLowEdit);
    ASSERT_NE(left, nullptr);
    ASSERT_TRUE(left->IsEnabled());
    ClickControl(left);
    left->SelectAll();
    wxUIActionSimulator keys;
    keys.Text("20");
    keys.Char(WXK_RETURN);
    EXPECT_TRUE(GuiWaitFor([handle] {
        int32_t low = 0;
        return framehub_get_sam(handle, kSamLevelLow, &low) >= 0 && (uint32_t(low) & 0xFFFFFFu) == 0x141414u;
    }));
    EXPECT_EQ(group->Levels().low[0], 20);
    live->Close(true);
    EXPECT_TRUE(GuiWaitFor([] { return ActiveVideoFrame() == nullptr; }, 3000));
}

// The colour/grey group of a sam device: "Gray" turns the engine's video grey and the live histogram group
// shows the one grey channel; "Color" brings the four channels back.
TEST_F(LiveEngineDeviceTest, SamDeviceColourGreySwitchRefillsTheHistogramGroupsChannels) {
    CVideoFrame* live = OpenCamera("Simulated sam camera");
    ASSERT_NE(live, nullptr);
    ASSERT_TRUE(LiveFramesDrawn(live, 2, 5000));
    FramehubHandle handle = live->CaptureHandle();
    GiveCameraPaneRoom(wxSize(300, 900));
    auto* histogram = OpenPaneGroup<CCameraHistogramDlg>();
    ASSERT_NE(histogram, nullptr);
    auto* channels = FindControl<wxChoice>(histogram, kLiveHistChannel);
    ASSERT_NE(channels, nullptr);
    EXPECT_EQ(channels->GetCount(), 4u);
    EXPECT_EQ(histogram->Channel(), kLiveAllColours);
    auto* modes = OpenPaneGroup<CCameraModeDlg>();
    ASSERT_NE(modes, nullptr);
    auto* grey = FindControl<wxRadioButton>(modes, kColorModeGrey);
    auto* colour = FindControl<wxRadioButton>(modes, kColorModeColour);
    ASSERT_TRUE(grey && colour);
    ASSERT_TRUE(grey->IsEnabled());
    EXPECT_TRUE(colour->GetValue());

    ClickControl(grey);
    ASSERT_TRUE(GuiWaitFor([&] { return channels->GetCount() == 1; }, 3000));
    EXPECT_NE(framehub_get_chrome(handle), 0);
    EXPECT_EQ(channels->GetString(0), wxString::FromUTF8(lingo_string_utf8("ids_gray")));
    EXPECT_EQ(histogram->Channel(), kLiveAllColours - 1);
    EXPECT_TRUE(histogram->Graph()->greyLevelsOnly);
    SaveWindowShot(frame_->cameraPane(), "sam-grey-histogram-group.png");

    ClickControl(colour);
    ASSERT_TRUE(GuiWaitFor([&] { return channels->GetCount() == 4; }, 3000));
    EXPECT_EQ(framehub_get_chrome(handle), 0);
    EXPECT_EQ(histogram->Channel(), kLiveAllColours);
    EXPECT_FALSE(histogram->Graph()->greyLevelsOnly);
    live->Close(true);
    EXPECT_TRUE(GuiWaitFor([] { return ActiveVideoFrame() == nullptr; }, 3000));
}

// The ROI group of a sam device: the size button's dialog sets the selection, Apply makes it the engine
// device's region and the live video takes its size, Maximum brings the whole frame back; with the
// device's left-right mirror on, the displayed selection maps to the mirrored region.
TEST_F(LiveEngineDeviceTest, SamDeviceTakesTheRoiGroupsRegionThroughTheEngine) {
    CVideoFrame* live = OpenCamera("Simulated sam camera");
    ASSERT_NE(live, nullptr);
    ASSERT_TRUE(LiveFramesDrawn(live, 2, 5000));
    FramehubHandle handle = live->CaptureHandle();
    CCameraRoiDlg* group = frame_->cameraPane()->RoiGroup();
    ASSERT_NE(group, nullptr);
    frame_->SetSize(1200, 1000);
    GiveCameraPaneRoom(wxSize(300, 700));
    auto scrollTo = [](wxWindow* window) {
        ScrollPaneGroupsTo(window, 0);
        GuiSettle(10);
    };
    wxWindow* caption = frame_->cameraPane()->GroupCaption(group);
    ASSERT_NE(caption, nullptr);
    scrollTo(caption);
    for (int attempt = 0; attempt < 3 && !group->IsShown(); ++attempt) {
        ClickAt(caption->GetScreenRect().GetLeftTop() + wxPoint(40, caption->GetSize().y / 2));
        GuiWaitFor([group] { return group->IsShown(); }, 2000);
    }
    ASSERT_TRUE(group->IsShown());
    scrollTo(group);
    wxWindow* sizeButton = group->FindWindow(kRoiSizeButton);
    ASSERT_TRUE(sizeButton->IsEnabled());
    ASSERT_TRUE(group->FindWindow(kRoiApply)->IsEnabled());
    EXPECT_FALSE(group->FindWindow(kRoiPreset)->IsEnabled());

    // The selection 64, 120, 320 x 240 entered in the size dialog and applied.
    auto selectAndApply = [&] {
        PaneDialogDriver driver;
        auto inDialog = [](std::function<PaneDialogDriver::Step(wxDialog*)> make) -> PaneDialogDriver::Step {
            return [make] {
                auto* dialog = PaneDialogDriver::OpenDialog<CRoiDlg>();
                return dialog && make(dialog)();
            };
        };
        driver.Run({inDialog([](wxDialog* d) { return PaneDialogDriver::Type(d, kRoiXOffsetEdit, "64"); }),
                    inDialog([](wxDialog* d) { return PaneDialogDriver::Type(d, kRoiYOffsetEdit, "120"); }),
                    inDialog([](wxDialog* d) { return PaneDialogDriver::Type(d, kRoiWidthEdit, "320"); }),
                    inDialog([](wxDialog* d) { return PaneDialogDriver::Type(d, kRoiHeightEdit, "240"); }),
                    inDialog([&driver](wxDialog* d) { return driver.Click(d, wxID_OK); })});
        PaneDialogDriver::ClickButton(sizeButton);
        if (!GuiWaitFor([&] { return driver.Finished() && !PaneDialogDriver::OpenDialog<CRoiDlg>(); }, 10000))
            return false;
        PaneDialogDriver::ClickButton(group->FindWindow(kRoiApply));
        return GuiWaitFor([] { return GetVideoWidth() == 320 && GetVideoHeight() == 240; }, 5000);
    };
    auto region = [handle] {
        int32_t x = -1, y = -1, w = -1, h = -1;
        framehub_get_roi(handle, &x, &y, &w, &h);
        return std::vector<int32_t>{x, y, w, h};
    };
    auto frameWidth = [handle] {
        int width = 0;
        handle->ReadLatestFrame([&](const LiveFrame& f) { width = f.width; });
        return width;
    };
    ASSERT_TRUE(selectAndApply());
    EXPECT_EQ(region(), std::vector<int32_t>({64, 120, 320, 240}));
    EXPECT_TRUE(GuiWaitFor([&] { return frameWidth() == 320; }, 5000));
    EXPECT_TRUE(TheLiveVideoGeometry().roiActive);

    PaneDialogDriver::ClickButton(group->FindWindow(kRoiMaximum));
    ASSERT_TRUE(GuiWaitFor([] { return GetVideoWidth() == EngineDevice::kWidth; }, 5000));
    EXPECT_EQ(region(), std::vector<int32_t>({0, 0, EngineDevice::kWidth, EngineDevice::kHeight}));
    EXPECT_TRUE(GuiWaitFor([&] { return frameWidth() == EngineDevice::kWidth; }, 5000));

    // Mirrored left to right, the columns 64 to 384 shown are the device's columns 256 to 576.
    ASSERT_EQ(framehub_put_flip(handle, 1, 1), 0);
    ASSERT_TRUE(selectAndApply());
    EXPECT_EQ(region(), std::vector<int32_t>({256, 120, 320, 240}));
    live->Close(true);
    EXPECT_TRUE(GuiWaitFor([] { return ActiveVideoFrame() == nullptr; }, 3000));
}

namespace {

double MeanGrey(const wxImage& image) {
    double sum = 0;
    const unsigned char* rgb = image.GetData();
    const size_t count = size_t(image.GetWidth()) * size_t(image.GetHeight()) * 3;
    for (size_t i = 0; i < count; ++i)
        sum += rgb[i];
    return sum / double(count);
}

}  // namespace

TEST_F(LiveEngineDeviceTest, HisDeviceMirrorsAndInvertsFromTheFlipAndMiscBoxes) {
    CVideoFrame* live = OpenCamera("Simulated his camera 12");
    ASSERT_NE(live, nullptr);
    ASSERT_TRUE(LiveFramesDrawn(live, 2, 5000));
    FramehubHandle handle = live->CaptureHandle();
    frame_->SetSize(1200, 1000);
    GiveCameraPaneRoom(wxSize(300, 700));

    auto* flip = OpenPaneGroup<CCameraFlipDlg>();
    ASSERT_NE(flip, nullptr);
    wxWindow* horizontal = flip->FindWindow(kFlipHorizontal);
    ASSERT_TRUE(horizontal->IsEnabled());
    ClickControl(horizontal);
    EXPECT_TRUE(GuiWaitFor([&] { return framehub_get_flip(handle) == 1u; }, 3000));
    ClickControl(flip->FindWindow(kFlipVertical));
    EXPECT_TRUE(GuiWaitFor([&] { return framehub_get_flip(handle) == 3u; }, 3000));
    ClickControl(horizontal);
    EXPECT_TRUE(GuiWaitFor([&] { return framehub_get_flip(handle) == 2u; }, 3000));

    auto* misc = OpenPaneGroup<CCameraMiscUvcNetDlg>();
    ASSERT_NE(misc, nullptr);
    wxWindow* negative = misc->FindWindow(kMiscNegative);
    ASSERT_TRUE(negative->IsEnabled());
    const double before = MeanGrey(EngineDrawnVideo(handle));
    ASSERT_GT(std::abs(before - 127.5), 30) << "a picture its negative tells apart";
    ClickControl(negative);
    ASSERT_TRUE(GuiWaitFor([&] { return framehub_get_negative(handle) == 1; }, 3000));
    // Frames made before the click may still be shown: the picture turns over within a few.
    EXPECT_TRUE(
        GuiWaitFor([&] { return std::abs(MeanGrey(EngineDrawnVideo(handle)) - (255 - before)) < 20; }, 5000))
        << before;
    live->Close(true);
    EXPECT_TRUE(GuiWaitFor([] { return ActiveVideoFrame() == nullptr; }, 3000));
}

TEST_F(LiveEngineDeviceTest, LatestFrameGivesTheFocusStatisticsOfAnArea) {
    CVideoFrame* live = OpenCamera("Simulated his camera 12");
    ASSERT_NE(live, nullptr);
    ASSERT_TRUE(LiveFramesDrawn(live, 2, 5000));
    const FramehubHandle handle = live->CaptureHandle();
    // The whole frame holds the grey scene and the dark mark's edges.
    const int32_t whole[4] = {0, 0, EngineDevice::kWidth, EngineDevice::kHeight};
    FramehubFocusStats stats;
    ASSERT_EQ(framehub_get_focusstats(handle, whole, &stats), 0);
    EXPECT_NEAR(double(stats.luminance), MeanGrey(EngineDrawnVideo(handle)), 10);
    EXPECT_GT(stats.focusSum, 0u);
    const int32_t outside[4] = {EngineDevice::kWidth, 0, EngineDevice::kWidth + 8, 8};
    EXPECT_LT(framehub_get_focusstats(handle, outside, &stats), 0);
    live->Close(true);
    EXPECT_TRUE(GuiWaitFor([] { return ActiveVideoFrame() == nullptr; }, 3000));
}

namespace {

// The status-bar pane of the live source, whose double click opens an engine device's property dialog.
constexpr int kSourcePaneId = 140;

// An engine family's mirror properties, read through its own call.
struct FamilyFlipCase {
    const char* device;
    int32_t (*get)(FramehubHandle, int32_t, int32_t*);
    int32_t horizontal, vertical;
};

std::ostream& operator<<(std::ostream& out, const FamilyFlipCase& c) {
    return out << c.device;
}

// Where the scene's standing notch shows in the drawn video, as shares of its width and height: the
// middle of the dark pixels away from the middle rows, where the other mark moves.
struct NotchPlace {
    double x = -1, y = -1;
};

NotchPlace DrawnNotch(FramehubHandle handle) {
    const wxImage picture = EngineDrawnVideo(handle);
    const int width = picture.GetWidth(), height = picture.GetHeight();
    const double surface = picture.GetGreen(width / 8, height / 4);
    double sx = 0, sy = 0, n = 0;
    for (int y = 0; y < height; ++y) {
        if (std::abs(y - height / 2) < height / 8) continue;
        for (int x = 0; x < width; ++x)
            if (picture.GetGreen(x, y) < surface / 2) sx += x + 0.5, sy += y + 0.5, ++n;
    }
    if (n == 0) return {};
    return {sx / n / width, sy / n / height};
}

// The notch of the unmirrored scene: three quarters across and an eighth down, 16 of 640 x 480 pixels.
constexpr NotchPlace kSceneNotch{(480 + 8) / 640.0, (60 + 8) / 480.0};
constexpr double kNotchTolerance = 0.03;

bool NotchAt(FramehubHandle handle, bool mirroredLeftRight, bool mirroredTopBottom) {
    const double x = mirroredLeftRight ? 1 - kSceneNotch.x : kSceneNotch.x;
    const double y = mirroredTopBottom ? 1 - kSceneNotch.y : kSceneNotch.y;
    // Frames made before a click may still be shown: the picture turns over within a few.
    return GuiWaitFor(
        [&] {
            const NotchPlace at = DrawnNotch(handle);
            return std::abs(at.x - x) < kNotchTolerance && std::abs(at.y - y) < kNotchTolerance;
        },
        5000);
}

class LiveEngineFlipTest : public LiveEngineDeviceTest,
                           public ::testing::WithParamInterface<FamilyFlipCase> {};

}  // namespace

// The flip group's boxes, clicked as a user does, reach each family's own mirror properties, and the
// picture the view draws turns over with them.
TEST_P(LiveEngineFlipTest, FlipBoxesSetTheFamilysMirrorsAndTurnThePicture) {
    const FamilyFlipCase& c = GetParam();
    CVideoFrame* live = OpenCamera(c.device);
    ASSERT_NE(live, nullptr);
    ASSERT_TRUE(LiveFramesDrawn(live, 2, 5000));
    const FramehubHandle handle = live->CaptureHandle();
    frame_->SetSize(1200, 1000);
    GiveCameraPaneRoom(wxSize(300, 700));
    ASSERT_TRUE(NotchAt(handle, false, false)) << DrawnNotch(handle).x << ", " << DrawnNotch(handle).y;

    auto* flip = OpenPaneGroup<CCameraFlipDlg>();
    ASSERT_NE(flip, nullptr);
    auto* horizontal = FindControl<wxCheckBox>(flip, kFlipHorizontal);
    auto* vertical = FindControl<wxCheckBox>(flip, kFlipVertical);
    ASSERT_TRUE(horizontal && horizontal->IsEnabled() && vertical && vertical->IsEnabled());
    auto mirrors = [&](int32_t leftRight, int32_t topBottom) {
        int32_t h = -1, v = -1;
        return c.get(handle, c.horizontal, &h) >= 0 && c.get(handle, c.vertical, &v) >= 0 && h == leftRight &&
               v == topBottom;
    };
    ASSERT_TRUE(mirrors(0, 0));

    ClickControl(horizontal);
    EXPECT_TRUE(GuiWaitFor([&] { return mirrors(1, 0); }, 3000));
    EXPECT_EQ(framehub_get_flip(handle), 1u);
    EXPECT_TRUE(NotchAt(handle, true, false));
    ClickControl(vertical);
    EXPECT_TRUE(GuiWaitFor([&] { return mirrors(1, 1); }, 3000));
    EXPECT_TRUE(NotchAt(handle, true, true));
    ClickControl(horizontal);
    EXPECT_TRUE(GuiWaitFor([&] { return mirrors(0, 1); }, 3000));
    EXPECT_TRUE(NotchAt(handle, false, true));
    EXPECT_FALSE(horizontal->GetValue());
    EXPECT_TRUE(vertical->GetValue());
    live->Close(true);
    EXPECT_TRUE(GuiWaitFor([] { return ActiveVideoFrame() == nullptr; }, 3000));
}

INSTANTIATE_TEST_SUITE_P(Families, LiveEngineFlipTest,
                         ::testing::Values(FamilyFlipCase{"Simulated fbs camera", framehub_get_fbs,
                                                          kFbsMirrorLeftRight, kFbsMirrorTopBottom},
                                           FamilyFlipCase{"Simulated his camera 12", framehub_get_his,
                                                          kHisMirrorLeftRight, kHisMirrorTopBottom},
                                           FamilyFlipCase{"Simulated sam camera", framehub_get_sam,
                                                          kSamMirrorLeftRight, kSamMirrorTopBottom}),
                         [](const auto& info) { return std::string(info.param.device).substr(10, 3); });

// Answers the device's property dialog by turning on the mirror named `property-<n>`.
class EngineMirrorAnswer : public DialogAnswers {
  public:
    explicit EngineMirrorAnswer(int32_t property)
        : DialogAnswers([this, property](wxDialog* dialog) {
              auto* mirror =
                  dynamic_cast<wxSpinCtrl*>(dialog->FindWindow(wxString::Format("property-%d", property)));
              if (!mirror) return wxID_CANCEL;
              mirror->SetValue(1);
              answered = true;
              return wxID_OK;
          }) {}
    bool answered = false;
};

// A sam device mirrored from its own property dialog reports the change, and the flip group's boxes follow.
TEST_F(LiveEngineDeviceTest, SamMirrorsSetInItsPropertyDialogTickTheFlipBoxes) {
    CVideoFrame* live = OpenCamera("Simulated sam camera");
    ASSERT_NE(live, nullptr);
    ASSERT_TRUE(LiveFramesDrawn(live, 2, 5000));
    frame_->SetSize(1200, 1000);
    GiveCameraPaneRoom(wxSize(300, 700));
    auto* flip = OpenPaneGroup<CCameraFlipDlg>();
    ASSERT_NE(flip, nullptr);
    auto* horizontal = FindControl<wxCheckBox>(flip, kFlipHorizontal);
    auto* vertical = FindControl<wxCheckBox>(flip, kFlipVertical);
    ASSERT_TRUE(horizontal && vertical);
    ASSERT_FALSE(horizontal->GetValue());
    ASSERT_FALSE(vertical->GetValue());

    EngineMirrorAnswer answer(kSamMirrorTopBottom);
    ASSERT_TRUE(GuiWaitFor([&] { return frame_->statusBar()->PaneIndex(kSourcePaneId) >= 0; }, 3000));
    DoubleClickStatusPane(kSourcePaneId);
    ASSERT_TRUE(GuiWaitFor([&] { return answer.answered; }, 3000));
    EXPECT_EQ(framehub_get_flip(live->CaptureHandle()), 2u);
    EXPECT_TRUE(GuiWaitFor([&] { return vertical->GetValue(); }, 3000));
    EXPECT_FALSE(horizontal->GetValue());
    EXPECT_TRUE(NotchAt(live->CaptureHandle(), false, true));
    live->Close(true);
    EXPECT_TRUE(GuiWaitFor([] { return ActiveVideoFrame() == nullptr; }, 3000));
}
