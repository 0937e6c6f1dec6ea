// The user drags the measuring areas over the live video of a real main window with the mouse, and the
// camera's events reach the camera pane and the live frame: the simulated ZG410 takes its moved
// white-balance area, follows continuous white balance in its group and ends a countdown when the engine
// stops it; a simulated sam device balancing on its area shows the new gains and takes the area dragged;
// its capture button takes a picture; a network camera with an area of its own takes it only at the
// release, in its capture size.
#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/aui/framemanager.h>
#include <wx/checkbox.h>
#include <wx/radiobut.h>
#include <wx/scrolwin.h>
#include <wx/slider.h>
#include <wx/stattext.h>
#include <wx/toolbar.h>
#include <wx/uiaction.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "../GtkProbe.h"
#include "LiveFrameFixture.h"
#include "LiveMagnification.h"
#include "TiffPictureSize.h"
#include "app/LibraryApi.h"
#include "app/LibraryBinding.h"
#include "app/MainFrame.h"
#include "app/Profile.h"
#include "app/chrome/StatusBarLayouts.h"
#include "app/live/LiveCapture.h"
#include "app/live/LiveFrames.h"
#include "app/live/LiveGrid.h"
#include "app/live/VideoFrame.h"
#include "camera/CameraPane.h"
#include "camera/WhiteBalanceGroup.h"
#include "camera/engine/EngineWhiteBalance.h"
#include "camera/engine/NetGainWhiteBalance.h"
#include "capture/LiveVideoGeometry.h"
#include "driver/include/zenvoycam.h"
#include "files/ImageFileInfo.h"
#include "measure/layers/LayerSet.h"
#include "measure/layers/LengthUnits.h"
#include "measure/objects/shapes/Text.h"
#include "platform/framehub/EngineDevices.h"
#include "platform/framehub/FramehubEngine.h"
#include "platform/lingo/Lingo.h"
#include "platform/picfile/DibLayout.h"
#include "platform/picfile/PicFile.h"
#include "platform/picfile/PicFileRecord.h"
#include "tests/camera/PaneDialogDriver.h"
#include "tests/support/GuiHarness.h"
#include "view/ScopeView.h"
#include "view/ScopeViewList.h"

namespace {

class LiveAreaDragTest : public LiveFrameFixture {
  protected:
    static void SetUpTestSuite() {
        LiveFrameFixture::SetUpTestSuite();
        BindLibraries();
        // As the program's start-up does, so that captured measurements load into their window.
        RegisterTextCreator();
    }

    void SetUp() override {
        setenv("FRAMEHUB_SIM_ENGINE_DEVICES", "1", 1);
        ResetSimulatedEngineDevices();
        ASSERT_NO_FATAL_FAILURE(OpenMainFrame({.size = {1200, 900}}));
    }

    void TearDown() override {
        LiveFrameFixture::TearDown();
        unsetenv("FRAMEHUB_SIM_ENGINE_DEVICES");
        unsetenv("ORIELNAM_SIM_FLAGS");
        unsetenv("ORIELNAM_SIM_CAPTURE_SIZE");
    }

    // The area's middle in the view's client area.
    static wxPoint AreaMiddle(CVideoFrame* live, int area) {
        const LiveVideoGeometry& g = TheLiveVideoGeometry();
        const LiveIntRect r = LiveAreaClientRect(g, area, live->Areas().rect[area]);
        const wxPoint origin = live->LiveVideoOrigin();
        return {origin.x + (r.left + r.right) / 2, origin.y + (r.top + r.bottom) / 2};
    }

    // Presses at `from`, moves in steps to `to` and releases there, as a user drags; `during` runs before
    // the release.
    void DragInView(wxWindow* view, wxPoint from, wxPoint to, const std::function<void()>& during = {}) {
        frame_->Raise();
        GuiSettle(kGuiStepSettleRounds);
        wxUIActionSimulator mouse;
        mouse.MouseMove(view->ClientToScreen(from));
        GuiSettle(kGuiStepSettleRounds);
        mouse.MouseDown();
        GuiSettle(kGuiStepSettleRounds);
        for (int step = 1; step <= 8; ++step) {
            mouse.MouseMove(view->ClientToScreen(from + (to - from) * step / 8));
            GuiSettle(kGuiStepSettleRounds);
        }
        if (during) during();
        mouse.MouseUp();
        GuiSettle(kGuiStepSettleRounds);
    }

    // Gives the camera pane the height of the window, scrolls its groups to a control and clicks it.
    void ClickInPane(wxWindow* control) {
        // Groups other than the capture group open collapsed: open the control's group first.
        for (wxWindow* up = control; up; up = up->GetParent())
            if (auto* group = dynamic_cast<CCameraBaseDlg*>(up)) {
                frame_->cameraPane()->ExpandGroup(group);
                break;
            }
        GiveCameraPaneRoom(wxSize(300, 700));
        wxWindow* parent = control->GetParent();
        while (parent && !dynamic_cast<wxScrolledWindow*>(parent))
            parent = parent->GetParent();
        if (auto* area = dynamic_cast<wxScrolledWindow*>(parent)) {
            int unitX = 0, unitY = 1, x = 0, y = 0;
            area->GetScrollPixelsPerUnit(&unitX, &unitY);
            area->GetViewStart(&x, &y);
            const int offset = control->GetScreenPosition().y - area->GetScreenPosition().y - 20;
            area->Scroll(0, std::max(0, y + offset / std::max(1, unitY)));
            GuiSettle(kGuiStepSettleRounds);
        }
        ASSERT_TRUE(frame_->cameraPane()->GetScreenRect().Contains(control->GetScreenRect()));
        frame_->Raise();
        PaneDialogDriver::ClickButton(control);
        GuiSettle(kGuiStepSettleRounds);
    }
};

}  // namespace

TEST_F(LiveAreaDragTest, DriverCameraTakesTheDraggedAreaFollowsContinuousBalanceAndStopsItsCountdown) {
    CVideoFrame* live = OpenCamera("410", 2);
    ASSERT_NE(live, nullptr);
    auto* camera = static_cast<ICam*>(live->Camera());
    ASSERT_NE(camera, nullptr);
    // The white-balance area shows once the user opens the group by its caption.
    ASSERT_FALSE(live->Areas().shown[kAreaWhiteBalance]);
    wxWindow* caption = frame_->cameraPane()->GroupCaption(frame_->cameraPane()->WhiteBalanceGroup());
    ASSERT_NE(caption, nullptr);
    frame_->Raise();
    PaneDialogDriver::ClickButton(caption);
    ASSERT_TRUE(GuiWaitFor([&] { return live->Areas().shown[kAreaWhiteBalance]; }, 3000));
    ZenvoycamRect before{};
    ASSERT_GE(camera->get_AWBAuxRect(&before), 0);

    // The white-balance area dragged by its inside 60 pixels right and 40 down reaches the camera while
    // it moves; the area keeps its size.
    const LiveVideoGeometry& g = TheLiveVideoGeometry();
    const wxPoint from = AreaMiddle(live, kAreaWhiteBalance);
    ZenvoycamRect during{};
    DragInView(live->View(), from, from + wxPoint(60, 40), [&] { camera->get_AWBAuxRect(&during); });
    ZenvoycamRect after{};
    ASSERT_GE(camera->get_AWBAuxRect(&after), 0);
    EXPECT_GT(during.left, before.left) << "sent while dragging";
    const double step = double(g.zoomDen) / g.zoomNum;
    EXPECT_NEAR(after.left - before.left, 60 * step, step + 2);
    EXPECT_NEAR(after.top - before.top, 40 * step, step + 2);
    EXPECT_EQ(after.right - after.left, before.right - before.left);
    EXPECT_EQ(live->Areas().rect[kAreaWhiteBalance].left, after.left);

    // Continuous white balance: only the camera's events bring its temperature and tint into the group.
    CCameraWBBaseDlg* group = frame_->cameraPane()->WhiteBalanceGroup();
    ASSERT_NE(group, nullptr);
    auto* continuous = dynamic_cast<wxCheckBox*>(group->FindWindow(kWbContinuous));
    auto* temperature = dynamic_cast<wxStaticText*>(group->FindWindow(kWbTemperatureText));
    ASSERT_NE(continuous, nullptr);
    ASSERT_NE(temperature, nullptr);
    const wxString shown = temperature->GetLabel();
    ClickInPane(continuous);
    ASSERT_TRUE(continuous->GetValue());
    int32_t cameraTemperature = 0, cameraTint = 0;
    // The camera's balance follows a few paced frames; a loaded machine may deliver them slowly.
    constexpr int kBalanceFollowsMs = 20000;
    EXPECT_TRUE(GuiWaitFor(
        [&] {
            return camera->get_TempTint(&cameraTemperature, &cameraTint) >= 0 &&
                   temperature->GetLabel() == wxString::Format("%d", cameraTemperature) &&
                   temperature->GetLabel() != shown;
        },
        kBalanceFollowsMs))
        << shown << " " << temperature->GetLabel() << " " << cameraTemperature;

    // When the engine stops the camera for a failure it reports, the long exposure's countdown ends.
    live->StartExposureCountdown(125, 1);
    ASSERT_NE(frame_->statusBar()->PaneText(31263), "");
    framehub_stop(live->CaptureHandle(), ZENVOYCAM_EVENT_DISCONNECTED);
    EXPECT_TRUE(GuiWaitFor([&] { return frame_->statusBar()->PaneText(31263).empty(); }, 3000));
}

TEST_F(LiveAreaDragTest, SamDeviceBalancingOnItsAreaShowsItsGainsAndTakesTheDraggedArea) {
    CVideoFrame* live = OpenCamera("Simulated sam camera", 2);
    ASSERT_NE(live, nullptr);
    // The pane lays out the device's groups once it has attached it, which may follow the frame.
    CCameraWBSamDlg* group = nullptr;
    EXPECT_TRUE(
        GuiWaitFor([&] { return (group = frame_->cameraPane()->SamWhiteBalanceGroup()) != nullptr; }, 5000));
    ASSERT_NE(group, nullptr);
    auto* manual = dynamic_cast<wxRadioButton*>(group->FindWindow(1461));
    auto* roi = dynamic_cast<wxRadioButton*>(group->FindWindow(1463));
    auto* red = dynamic_cast<wxSlider*>(group->FindWindow(1451));
    ASSERT_TRUE(manual && roi && red);

    // Manual at the neutral gains, then ROI: the device balances on its area and reports the new gains,
    // which the group shows although it polls only in Global Auto.
    ClickInPane(manual);
    ClickInPane(group->FindWindow(1164));
    ASSERT_TRUE(GuiWaitFor([&] { return red->GetValue() == 128; }, 3000));
    ClickInPane(roi);
    ASSERT_TRUE(roi->GetValue());
    int32_t deviceRed = 0;
    EXPECT_TRUE(GuiWaitFor(
        [&] {
            return framehub_get_sam(live->CaptureHandle(), 18, &deviceRed) >= 0 && deviceRed != 128 &&
                   red->GetValue() == deviceRed;
        },
        5000))
        << red->GetValue() << " " << deviceRed;

    // In ROI mode the area shows; dragged by its inside it reaches the device's area properties.
    live->View()->Refresh(false);
    GuiSettle(kGuiStepSettleRounds);
    ASSERT_TRUE(GuiWaitFor([&] { return live->Areas().shown[kAreaWhiteBalance]; }, 2000));
    int32_t left = 0, top = 0;
    framehub_get_sam(live->CaptureHandle(), 14, &left);
    framehub_get_sam(live->CaptureHandle(), 15, &top);
    const wxPoint from = AreaMiddle(live, kAreaWhiteBalance);
    DragInView(live->View(), from, from + wxPoint(-50, 30));
    int32_t movedLeft = 0, movedTop = 0, right = 0;
    framehub_get_sam(live->CaptureHandle(), 14, &movedLeft);
    framehub_get_sam(live->CaptureHandle(), 15, &movedTop);
    framehub_get_sam(live->CaptureHandle(), 16, &right);
    const LiveVideoGeometry& g = TheLiveVideoGeometry();
    const double step = double(g.zoomDen) / g.zoomNum;
    EXPECT_NEAR(movedLeft - left, -50 * step, step + 2);
    EXPECT_NEAR(movedTop - top, 30 * step, step + 2);
    EXPECT_EQ(right - movedLeft, 128) << "moved, not resized";

    // Gray Calibration's area over the video comes first under the mouse: dragged by its inside it moves
    // in displayed video pixels, keeps its size, and nothing reaches the device.
    wxToolBar* bar = frame_->GetToolBar();
    auto clickGreyTool = [&] {
        bar->UpdateWindowUI(wxUPDATE_UI_RECURSE);
        for (size_t i = 0; i < bar->GetToolsCount(); ++i) {
            const wxToolBarToolBase* tool = bar->GetToolByPos(int(i));
            if (tool->GetShortHelp() != "Gray Calibration") continue;
            ASSERT_TRUE(tool->IsEnabled());
            const wxRect button = ToolScreenRect(*bar, tool->GetId());
            if (button.IsEmpty()) {
                bar->OnLeftClick(tool->GetId(), false);
            } else {
                frame_->Raise();
                ClickAt(button.GetPosition() + button.GetSize() / 2);
            }
            GuiSettle(kGuiStepSettleRounds);
            return;
        }
        FAIL() << "no Gray Calibration button";
    };
    clickGreyTool();
    ASSERT_TRUE(GuiWaitFor([&] { return live->GreyCalibrationOn(); }, 3000));
    live->View()->Refresh(false);
    ASSERT_TRUE(GuiWaitFor([&] { return live->Areas().rect[kAreaGreyCalibration].right > 0; }, 3000));
    const LiveRect grey = live->Areas().rect[kAreaGreyCalibration];
    int32_t balanceLeft = 0, balanceLeftAfter = 0;
    framehub_get_sam(live->CaptureHandle(), 14, &balanceLeft);
    const wxPoint greyMiddle = AreaMiddle(live, kAreaGreyCalibration);
    DragInView(live->View(), greyMiddle, greyMiddle + wxPoint(40, 0));
    const LiveRect greyMoved = live->Areas().rect[kAreaGreyCalibration];
    EXPECT_NEAR(greyMoved.left - grey.left, 40 * step, step + 2);
    EXPECT_DOUBLE_EQ(greyMoved.right - greyMoved.left, grey.right - grey.left);
    framehub_get_sam(live->CaptureHandle(), 14, &balanceLeftAfter);
    EXPECT_EQ(balanceLeftAfter, balanceLeft);
    clickGreyTool();
    EXPECT_TRUE(GuiWaitFor([&] { return !live->GreyCalibrationOn(); }, 3000));

    // The capture button on the device takes a picture into a new image window, as Capture Image does.
    const size_t views = ScopeViewList().size();
    FindEngineDevice(u"engine:sam")->PressCaptureButton();
    EXPECT_TRUE(GuiWaitFor([&] { return ScopeViewList().size() == views + 1; }, 10000));
}

TEST_F(LiveAreaDragTest, NetworkCameraTakesItsWhiteBalanceAreaAtTheReleaseInItsCaptureSize) {
    setenv("ORIELNAM_SIM_FLAGS", "0x840", 1);
    setenv("ORIELNAM_SIM_CAPTURE_SIZE", "1280x960", 1);
    CVideoFrame* live = OpenCamera("SimNet", 2);
    ASSERT_NE(live, nullptr);
    // The three-mode group shows the camera's area while it balances on it (ROI).
    CCameraNetHisWBDlg* modes = nullptr;
    for (CCameraBaseDlg* group : frame_->cameraPane()->Groups())
        if (!modes) modes = dynamic_cast<CCameraNetHisWBDlg*>(group);
    ASSERT_NE(modes, nullptr);
    GuiSettle(kGuiStepSettleRounds);
    EXPECT_FALSE(live->Areas().shown[kAreaWhiteBalance]);
    ClickInPane(modes->FindWindow(kEngineWbRoi));
    // Shown, the camera's own rectangle is read at the next repaint.
    ASSERT_TRUE(GuiWaitFor(
        [&] {
            const LiveRect& wb = live->Areas().rect[kAreaWhiteBalance];
            return live->Areas().shown[kAreaWhiteBalance] && wb.right > wb.left;
        },
        3000));
    auto para = [&](uint32_t code) {
        int32_t value = -1;
        g_orielnam.get_Para(live->Camera(), code, &value);
        return value;
    };
    // The status bar's magnification pane: no calibrated magnification is current here.
    EXPECT_TRUE(GuiWaitFor(
        [&] {
            wxTheApp->ProcessIdle();
            return frame_->statusBar()->PaneText(31262) == "Pixel: N/A";
        },
        3000));
    // Focus mode 0: a click picks no focus zone, so the press reaches the area.
    ASSERT_GE(g_orielnam.put_Para(live->Camera(), 26, 0), 0);
    const int32_t x = para(32);
    const wxPoint from = AreaMiddle(live, kAreaWhiteBalance);
    int32_t duringX = -1;
    DragInView(live->View(), from, from + wxPoint(40, 0), [&] { duringX = para(32); });
    EXPECT_EQ(duringX, x) << "nothing is sent before the release";
    // The 640 x 480 video's area, moved right, in the camera's 1280 x 960 capture size.
    const LiveRect& area = live->Areas().rect[kAreaWhiteBalance];
    EXPECT_GT(area.left, 256);
    EXPECT_EQ(para(32), static_cast<int32_t>(std::lround(area.left)) * 2);
    EXPECT_EQ(para(33), static_cast<int32_t>(std::lround(area.top)) * 2);
    EXPECT_EQ(para(34), static_cast<int32_t>(std::lround(area.right - area.left)) * 2);
    EXPECT_NE(para(34), 0);
    // Manual hides it again.
    ClickInPane(modes->FindWindow(kEngineWbManual));
    EXPECT_EQ(para(12), 0);
    EXPECT_TRUE(GuiWaitFor([&] { return !live->Areas().shown[kAreaWhiteBalance]; }, 2000));
}

namespace {

class LiveNetworkStillTest : public LiveAreaDragTest {};

// The columns of a 24-bit picture that are pure red from top to bottom: the grid's vertical lines.
std::vector<int> StillRedColumns(const uint8_t* image) {
    const BitmapInfoHeader& h = *DibHeader(image);
    std::vector<int> columns;
    for (int x = 0; x < h.biWidth; ++x) {
        bool red = true;
        for (int row = 0; row < int(DibHeight(h)) && red; ++row) {
            const uint8_t* px = image + DibPixelOffset(h) + size_t(row) * DibStride(h) + size_t(x) * 3;
            red = px[0] == 0 && px[1] == 0 && px[2] == 255;
        }
        if (red) columns.push_back(x);
    }
    return columns;
}

// A network camera that takes stills answers Capture Image with its own still, of its capture size, in a
// new image window; the video's measurements stay behind, while the grid and the calibration are scaled
// to the still. A Quick Save of it lands in the Quick Save folder with the calibration alone.
TEST_F(LiveNetworkStillTest, CaptureImageAndQuickSaveTakeTheCamerasStillOfAnotherSize) {
    setenv("ORIELNAM_SIM_FLAGS", "0x48", 1);
    setenv("ORIELNAM_SIM_CAPTURE_SIZE", "800x600", 1);
    FrameScratchFolder scratch;
    profile_.WriteString("QuickSave", "Path", scratch.File("quick"));
    profile_.WriteInt("Settings", "CaptureWithGrid", 1);
    CVideoFrame* live = OpenCamera("SimNet", 2);
    ASSERT_NE(live, nullptr);
    ASSERT_TRUE(live->Capture()->NetworkStills());
    // The live video calibrated by the magnification chosen in the toolbar.
    ASSERT_TRUE(ChooseLiveTestMagnification(frame_, u"10X", 2.5e6));
    ASSERT_TRUE(GuiWaitFor([&] { return live->View()->Layers().calibration.resolution > 0; }, 5000));
    const double videoCalibration = live->View()->Layers().calibration.resolution;
    // A measurement on the video does not fit a still of another size: it stays behind.
    live->View()->Layers().AddLayer(nullptr);
    live->View()->Layers().AddObject(std::make_unique<Text>(IPoint{30, 50}));
    live->Activate();
    GuiSettle(kGuiStepSettleRounds);
    ASSERT_TRUE(ClickFrameMenuLabelled(frame_, "Auto Grids"));
    const size_t views = ScopeViewList().size();
    wxMenuItem* capture = FrameMenuItem(frame_, {"File", "Capture Image"});
    ASSERT_NE(capture, nullptr);
    ASSERT_TRUE(capture->IsEnabled());
    capture->GetMenu()->SendEvent(capture->GetId(), -1);
    ASSERT_TRUE(GuiWaitFor([&] { return ScopeViewList().size() == views + 1; }, 10000));
    CScopeView* still = ScopeViewList().back();
    ASSERT_NE(still->Image(), nullptr);
    const BitmapInfoHeader& h = *DibHeader(still->Image());
    EXPECT_EQ(h.biWidth, 800);
    EXPECT_EQ(int(DibHeight(h)), 600);
    EXPECT_EQ(still->Layers().GetObjectCount(), 0);
    EXPECT_DOUBLE_EQ(still->Layers().calibration.resolution, videoCalibration * 800 / 640);
    EXPECT_FALSE(live->Capture()->StillPending());
    // The grid's columns over the 640 pixels of the video land on the 800 of the still at the same places.
    const LiveVideoGeometry& g = TheLiveVideoGeometry();
    const int dpi = live->View()->GetDPI().y > 0 ? live->View()->GetDPI().y : 96;
    const double unitsPerMetre = CurrentLengthUnit() == 0 ? 0 : CurrentLengthUnitEntry().scale;
    std::vector<int> expected;
    for (int offset : LiveGridOffsets(g, true, unitsPerMetre, dpi))
        expected.push_back(int(double(offset) * g.zoomDen / g.zoomNum * 800 / 640));
    ASSERT_GT(expected.size(), 1u);
    EXPECT_EQ(StillRedColumns(still->Image()), expected);

    live->Activate();
    GuiSettle(kGuiStepSettleRounds);
    wxMenuItem* quick = FrameMenuItem(frame_, {"File", "Quick Save"});
    ASSERT_NE(quick, nullptr);
    quick->GetMenu()->SendEvent(quick->GetId(), -1);
    ASSERT_TRUE(GuiWaitFor([&] { return !live->Capture()->StillPending(); }, 10000));
    std::vector<std::filesystem::path> saved;
    for (const auto& entry : std::filesystem::directory_iterator(scratch.File("quick")))
        saved.push_back(entry.path());
    ASSERT_EQ(saved.size(), 1u);
    EXPECT_EQ(TiffPictureSize(saved[0]), "Image Width: 800 Image Length: 600");
    // The file holds the still's calibration and no measurement.
    ImageFileInfo info;
    info.Set<uint32_t>(picrec::kLayerDataSize, 1);
    DibBuffer opened(PicFile_Open(saved[0].string(), info.data()));
    ASSERT_TRUE(opened);
    ASSERT_GT(info.LayerDataSize(), 0u);
    LayerSet layers;
    EXPECT_TRUE(layers.LoadFromBlob(info.LayerData(), info.LayerDataSize()));
    PicFile_Free(info.LayerData());
    EXPECT_DOUBLE_EQ(layers.calibration.resolution, videoCalibration * 800 / 640);
    EXPECT_EQ(layers.GetObjectCount(), 0);
    ForgetLiveTestMagnifications();
}

// The camera's grey, negative and flip switches go into its stills, which arrive without them; the
// video's measurements and the grid shown over it go into a still of the video's size.
TEST_F(LiveNetworkStillTest, TheCamerasPictureSwitchesMeasurementsAndTheGridGoIntoItsStill) {
    setenv("ORIELNAM_SIM_FLAGS", "0x48", 1);
    CVideoFrame* live = OpenCamera("SimNet", 2);
    ASSERT_NE(live, nullptr);
    ASSERT_TRUE(live->Capture()->NetworkStills());
    // A measurement on the video goes along into a still of the video's size, as into a grab.
    live->View()->Layers().AddLayer(nullptr);
    live->View()->Layers().AddObject(std::make_unique<Text>(IPoint{30, 50}));
    auto takeStill = [&]() -> const uint8_t* {
        live->Activate();
        GuiSettle(kGuiStepSettleRounds);
        const size_t views = ScopeViewList().size();
        wxMenuItem* capture = FrameMenuItem(frame_, {"File", "Capture Image"});
        if (!capture || !capture->IsEnabled()) return nullptr;
        capture->GetMenu()->SendEvent(capture->GetId(), -1);
        if (!GuiWaitFor([&] { return ScopeViewList().size() == views + 1; }, 10000)) return nullptr;
        return ScopeViewList().back()->Image();
    };
    // The simulated still: blue rises to the right, green upwards, red is 96; rows are stored bottom-up.
    struct Bgr {
        int b, g, r;
    };
    auto plain = [](int w, int h, int x, int row) { return Bgr{x * 255 / w, row * 255 / h, 96}; };
    const struct {
        const char* name;
        uint32_t para;
        std::function<Bgr(int, int, int, int)> expected;  // width, height, x, stored row
    } cases[] = {
        {"none", 0, plain},
        {"negative", 131,
         [&](int w, int h, int x, int row) {
             const Bgr p = plain(w, h, x, row);
             return Bgr{255 - p.b, 255 - p.g, 255 - p.r};
         }},
        {"left-right", 130, [&](int w, int h, int x, int row) { return plain(w, h, w - 1 - x, row); }},
        {"top-bottom", 129, [&](int w, int h, int x, int row) { return plain(w, h, x, h - 1 - row); }},
        {"grey", 128,
         [&](int w, int h, int x, int row) {
             const Bgr p = plain(w, h, x, row);
             const int grey = (30 * p.r + 59 * p.g + 11 * p.b) / 100;
             return Bgr{grey, grey, grey};
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (uint32_t para : {128u, 129u, 130u, 131u})
            ASSERT_GE(g_orielnam.put_Para(live->Camera(), para, para == c.para ? 1 : 0), 0);
        const uint8_t* image = takeStill();
        ASSERT_NE(image, nullptr);
        EXPECT_EQ(ScopeViewList().back()->Layers().GetObjectCount(), 1);
        const BitmapInfoHeader& h = *DibHeader(image);
        ASSERT_EQ(h.biBitCount, 24);
        const int w = h.biWidth, rows = int(DibHeight(h));
        for (const auto& [x, row] : {std::pair{10, 20}, std::pair{w - 5, rows - 7}, std::pair{w / 2, 3}}) {
            const uint8_t* px = image + DibPixelOffset(h) + size_t(row) * DibStride(h) + size_t(x) * 3;
            const Bgr want = c.expected(w, rows, x, row);
            EXPECT_NEAR(px[0], want.b, 1) << x << "," << row;
            EXPECT_NEAR(px[1], want.g, 1) << x << "," << row;
            EXPECT_NEAR(px[2], want.r, 1) << x << "," << row;
        }
    }
    for (uint32_t para : {128u, 129u, 130u, 131u})
        g_orielnam.put_Para(live->Camera(), para, 0);

    // With "Capture with grids" the automatic grid's red lines run through the whole still.
    profile_.WriteInt("Settings", "CaptureWithGrid", 1);
    live->Activate();
    GuiSettle(kGuiStepSettleRounds);
    ASSERT_TRUE(ClickFrameMenuLabelled(frame_, "Auto Grids"));
    const uint8_t* image = takeStill();
    ASSERT_NE(image, nullptr);
    EXPECT_GT(StillRedColumns(image).size(), 1u);
}

}  // namespace
