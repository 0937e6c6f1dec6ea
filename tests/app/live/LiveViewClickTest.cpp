// Clicks on the live view of a real main window: a click on the simulated network camera's video picks
// its focus zone and outlines it while the camera's focus group is open, the rulers count from the video's
// corner, the pipette reads its pixels; Calibrate... on the shrunk video asks first, then lays a calibration
// line over the video whose end the user drags; a line measured on the shrunk video lies on it, its profile
// is logged, and it goes with a captured frame.
#include <gtest/gtest.h>
#include <wx/dcmemory.h>
#include <wx/menu.h>
#include <wx/radiobut.h>
#include <wx/uiaction.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "../GtkProbe.h"
#include "LiveFrameFixture.h"
#include "app/LibraryApi.h"
#include "app/LibraryBinding.h"
#include "app/MainFrame.h"
#include "app/Profile.h"
#include "app/live/LiveFrames.h"
#include "app/live/VideoFrame.h"
#include "camera/CameraPane.h"
#include "camera/optics/AutofocusGroup.h"
#include "camera/picture/ColorModeGroup.h"
#include "capture/LiveVideoGeometry.h"
#include "commands/CommandNames.h"
#include "imaging/analysis/ProfileDlg.h"
#include "imaging/analysis/ProfileGraph.h"
#include "measure/layers/CalibrateDlg.h"
#include "measure/layers/Layer.h"
#include "measure/layers/LayerSet.h"
#include "measure/objects/Mobj.h"
#include "measure/objects/shapes/Rect.h"
#include "platform/framehub/Framehub.h"
#include "platform/lingo/Lingo.h"
#include "platform/orielnam/OrielnamParams.h"
#include "tests/camera/PaneDialogDriver.h"
#include "view/ScopeRuler.h"
#include "view/ScopeView.h"
#include "view/ScopeViewList.h"

namespace {

class LiveViewClickTest : public LiveFrameFixture {
  protected:
    static void SetUpTestSuite() {
        LiveFrameFixture::SetUpTestSuite();
        BindLibraries();
        // A captured image reads the measured line back from its layers.
        RegisterRectCreator();
    }

    void SetUp() override { ASSERT_NO_FATAL_FAILURE(OpenMainFrame()); }

    void TearDown() override {
        LiveFrameFixture::TearDown();
        unsetenv("ORIELNAM_SIM_SIZE");
        unsetenv("ORIELNAM_SIM_FLAGS");
    }

    // The video's top-left in the view's client area.
    static wxPoint PictureOrigin(wxWindow* view) {
        const LiveVideoGeometry& g = TheLiveVideoGeometry();
        const wxSize client = view->GetClientSize();
        const int w = GetZoomedVideoWidth(g), h = GetZoomedVideoHeight(g);
        return {w < client.x ? (client.x - w) / 2 : 0, h < client.y ? (client.y - h) / 2 : 0};
    }

    void ClickView(wxWindow* view, wxPoint client) {
        frame_->Raise();
        GuiSettle(kGuiStepSettleRounds);
        ClickAt(view->ClientToScreen(client));
    }

    wxImage Screenshot(wxWindow* window) {
        frame_->Raise();
        return GuiScreenshot(window);
    }

    // Answers the next message box with a button (wxID_YES, wxID_NO ...), keeping its text.
    PaneDialogDriver::Step Answer(int button) {
        return [this, button] {
            wxGenericMessageDialog* box = PaneDialogDriver::OpenMessage();
            if (!box) return false;
            driver_.messages.push_back(box->GetMessage().utf8_string());
            if (wxWindow* found = box->FindWindow(button))
                PaneDialogDriver::ClickButton(found);
            else
                box->EndModal(button);
            return true;
        };
    }

    PaneDialogDriver driver_;
};

size_t LineCount(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    size_t lines = 0;
    for (std::string line; std::getline(in, line);)
        ++lines;
    return lines;
}

int32_t NetPara(void* camera, uint32_t para) {
    int32_t value = -1;
    EXPECT_GE(g_orielnam.get_Para(camera, para, &value), 0);
    return value;
}

// A 1000-pixel video in 3 x 2 zones of 333 pixels: the last pixel column lies past three whole zones
// and still belongs to the last one.
TEST_F(LiveViewClickTest, ClicksOnTheNetworkVideoPickItsFocusZoneWhileRulersAndPipetteFollowTheVideo) {
    setenv("ORIELNAM_SIM_SIZE", "1000x600", 1);
    // A camera with an auto-focus group in the pane.
    constexpr const char* kNetAutoFocusFlag = "0x100";
    setenv("ORIELNAM_SIM_FLAGS", kNetAutoFocusFlag, 1);
    frame_->SetSize(0, 0, 1600, 1000);
    CVideoFrame* live = OpenCamera(1, 2);
    ASSERT_NE(live, nullptr);
    live->Maximize();
    ASSERT_TRUE(
        GuiWaitFor([] { return TheLiveVideoGeometry().zoomNum == TheLiveVideoGeometry().zoomDen; }, 3000))
        << "the view is too small for the whole video at 100 %";
    ASSERT_EQ(GetVideoWidth(), 1000);
    void* camera = frame_->cameraPane()->State().camera;
    ASSERT_NE(camera, nullptr);
    CScopeView* view = live->View();
    const wxPoint origin = PictureOrigin(view);

    // Outside the focus-zone mode a click picks nothing. (Elsewhere than the next click, which
    // would otherwise arrive as the second half of a double click.)
    ASSERT_GE(g_orielnam.put_Para(camera, kNetParaFocusMode, 0), 0);
    ClickView(view, origin + wxPoint(500, 300));
    EXPECT_EQ(live->FocusZone(), -1);
    EXPECT_EQ(NetPara(camera, kNetParaFocusZone), 0);

    ASSERT_GE(g_orielnam.put_Para(camera, kNetParaFocusMode, 1), 0);
    // Zones are picked while the camera's focus group is open.
    CCameraPane* pane = frame_->cameraPane();
    CCameraAfDlg* focus = nullptr;
    for (CCameraBaseDlg* group : pane->Groups())
        if (!focus) focus = dynamic_cast<CCameraAfDlg*>(group);
    ASSERT_NE(focus, nullptr);
    const auto clickFocusCaption = [&] {
        wxWindow* caption = pane->GroupCaption(focus);
        ScrollPaneTo(caption);
        ClickAt(caption->GetScreenRect().GetLeftTop() + wxPoint(40, caption->GetSize().y / 2));
    };
    if (pane->IsFocusGroupCollapsed()) clickFocusCaption();
    ASSERT_TRUE(GuiWaitFor([&] { return !pane->IsFocusGroupCollapsed(); }));
    // The picked zone's left edge (x 666, rows 0 to 299) is outlined in red: the screen is read along that
    // edge as it is at each look.
    const wxRect edge(view->ClientToScreen(origin + wxPoint(666, 40)), wxSize(1, 220));
    int red = 0;
    const auto outlined = [&] {
        const wxImage edgeShot = ScreenImageAt(edge);
        red = 0;
        for (int y = 0; y < edgeShot.GetHeight(); ++y)
            if (edgeShot.GetRed(0, y) > 200 && edgeShot.GetGreen(0, y) < 60 && edgeShot.GetBlue(0, y) < 60)
                ++red;
        return red > 200;
    };
    EXPECT_TRUE(ClickUntilZoneOutlined(frame_, view->ClientToScreen(origin + wxPoint(999, 0)), outlined))
        << red;
    EXPECT_EQ(live->FocusZone(), 2);
    EXPECT_EQ(NetPara(camera, kNetParaFocusZone), 2);

    ClickView(view, origin + wxPoint(400, 599));
    EXPECT_EQ(live->FocusZone(), 4);
    EXPECT_EQ(NetPara(camera, kNetParaFocusZone), 4);
    // With the camera's focus group closed a click picks nothing; opened again, it picks.
    clickFocusCaption();
    ASSERT_TRUE(GuiWaitFor([&] { return pane->IsFocusGroupCollapsed(); }));
    ClickView(view, origin + wxPoint(100, 100));
    EXPECT_EQ(NetPara(camera, kNetParaFocusZone), 4);
    clickFocusCaption();
    ASSERT_TRUE(GuiWaitFor([&] { return !pane->IsFocusGroupCollapsed(); }));
    ClickView(view, origin + wxPoint(100, 100));
    EXPECT_EQ(NetPara(camera, kNetParaFocusZone), 0);
    // A click on the margin beside the video picks nothing.
    if (origin.x > 2) {
        ClickView(view, wxPoint(origin.x - 2, origin.y + 10));
        EXPECT_EQ(NetPara(camera, kNetParaFocusZone), 0);
    }

    // The top ruler counts video pixels from the picture's left edge: its long zero tick stands there.
    CScopeRuler* ruler = live->HorizontalRuler();
    const wxImage scale = Screenshot(ruler);
    const int zeroTick = ruler->GetClientSize().y + origin.x;
    int dark = 0;
    for (int y = 3; y < ruler->GetClientSize().y - 3; ++y)
        if (scale.GetRed(zeroTick, y) < 100) ++dark;
    EXPECT_GE(dark, ruler->GetClientSize().y - 8);

    // The pipette reads the pixel under the mouse from the latest frame; the simulated camera's blue grows
    // with x and its green with y over a red of 96.
    ASSERT_TRUE(ClickFrameMenu(frame_, {"View", "Pipette"}));
    frame_->Raise();
    wxUIActionSimulator mouse;
    mouse.MouseMove(view->ClientToScreen(origin + wxPoint(500, 200)));
    std::string text;
    ViewPoint pixel;
    EXPECT_TRUE(GuiWaitFor([&] { return view->FormatPixelInfo(text, pixel); }, 3000));
    EXPECT_EQ(text, "XY: 500, 200\r\nRGB: 96, 85, 127\r\n" + lingo_string_utf8("ids_gray") + ": 93");
    ASSERT_TRUE(ClickFrameMenu(frame_, {"View", "Track"}));
    live->Close(true);
    EXPECT_TRUE(GuiWaitFor([] { return ActiveVideoFrame() == nullptr; }, 3000));
}

TEST_F(LiveViewClickTest, CalibrateOnTheShrunkLiveVideoAsksThenLaysALineWhoseEndTheUserDrags) {
    // A video larger than the view is shown shrunk.
    setenv("ORIELNAM_SIM_SIZE", "1400x1000", 1);
    CVideoFrame* live = OpenCamera(1, 2);
    ASSERT_NE(live, nullptr);
    CScopeView* view = live->View();
    ASSERT_TRUE(
        GuiWaitFor([] { return TheLiveVideoGeometry().zoomNum < TheLiveVideoGeometry().zoomDen; }, 3000));
    const LiveVideoGeometry& g = TheLiveVideoGeometry();
    const int percent = g.zoomNum * 100 / g.zoomDen;

    // No keeps the video uncalibrated.
    driver_.Run({Answer(wxID_NO)});
    ASSERT_TRUE(ClickFrameMenu(frame_, {"Measurements", "Calibrate..."}));
    ASSERT_TRUE(GuiWaitFor([&] { return driver_.Finished(); }, 3000));
    ASSERT_EQ(driver_.messages.size(), 1u);
    EXPECT_NE(driver_.messages[0].find(std::to_string(percent) + "%"), std::string::npos)
        << driver_.messages[0];
    EXPECT_EQ(view->CalibrateDialog(), nullptr);

    driver_.Run({Answer(wxID_YES)});
    ASSERT_TRUE(ClickFrameMenu(frame_, {"Measurements", "Calibrate..."}));
    ASSERT_TRUE(GuiWaitFor([&] { return driver_.Finished(); }, 3000));
    CCalibrateDlg* dialog = view->CalibrateDialog();
    ASSERT_NE(dialog, nullptr);
    // The line runs over 10 % to 90 % of the video's width, at half its height.
    const double* line = view->CalibrationLine();
    const int w = GetZoomedVideoWidth(g), h = GetZoomedVideoHeight(g);
    EXPECT_NEAR(line[0], 0.1 * w * g.zoomDen / g.zoomNum, 1e-6);
    EXPECT_NEAR(line[2], 0.9 * w * g.zoomDen / g.zoomNum, 1e-6);
    EXPECT_NEAR(line[1], h / 2 * double(g.zoomDen) / g.zoomNum, 1.0);
    EXPECT_EQ(line[1], line[3]);
    // While open the command is greyed.
    EXPECT_FALSE(ClickFrameMenu(frame_, {"Measurements", "Calibrate..."}));

    // The view draws the line in red over the video.
    const wxPoint origin = PictureOrigin(view);
    const int lineY = origin.y + int(g.zoomNum * line[1] / g.zoomDen);
    const wxSize client = view->GetClientSize();
    wxBitmap drawn(client.x, client.y);
    {
        wxMemoryDC memory(drawn);
        memory.SetBackground(*wxWHITE_BRUSH);
        memory.Clear();
        view->DrawCalibrationGdi(memory);
    }
    const wxImage shot = drawn.ConvertToImage();
    const int checkX = origin.x + w / 4;
    bool red = false;
    for (int y = lineY - 1; y <= lineY + 1; ++y)
        red = red || (shot.GetRed(checkX, y) > 200 && shot.GetGreen(checkX, y) < 60);
    EXPECT_TRUE(red);

    // The user drags the right end 100 client pixels to the left (out of the focus-zone mode, in which a
    // click picks a zone first).
    ASSERT_GE(g_orielnam.put_Para(frame_->cameraPane()->State().camera, 26, 0), 0);
    const wxPoint end(origin.x + int(g.zoomNum * line[2] / g.zoomDen), lineY);
    frame_->Raise();
    GuiSettle(kGuiStepSettleRounds);
    wxUIActionSimulator mouse;
    mouse.MouseMove(view->ClientToScreen(end));
    GuiSettle(kGuiStepSettleRounds);
    mouse.MouseDown();
    GuiSettle(kGuiStepSettleRounds);
    for (int step = 1; step <= 10; ++step) {
        mouse.MouseMove(view->ClientToScreen(end - wxPoint(10 * step, 0)));
        GuiSettle(kGuiStepSettleRounds);
    }
    mouse.MouseUp();
    GuiSettle(kGuiStepSettleRounds);
    EXPECT_NEAR(line[2], 0.9 * w * g.zoomDen / g.zoomNum - 100.0 * g.zoomDen / g.zoomNum, 1e-6);
    const double pixels = line[2] - line[0];
    EXPECT_EQ(dialog->pixels->GetValue().utf8_string(), wxString::Format("%.3f", pixels).utf8_string());

    dialog->Close(true);
    GuiSettle(kGuiStepSettleRounds);
    live->Close(true);
    EXPECT_TRUE(GuiWaitFor([] { return ActiveVideoFrame() == nullptr; }, 3000));
}

TEST_F(LiveViewClickTest, ALineMeasuredOnTheShrunkLiveVideoLiesOnItAndGoesWithACapturedFrame) {
    setenv("ORIELNAM_SIM_SIZE", "1400x1000", 1);
    CVideoFrame* live = OpenCamera(1, 2);
    ASSERT_NE(live, nullptr);
    CScopeView* view = live->View();
    ASSERT_TRUE(
        GuiWaitFor([] { return TheLiveVideoGeometry().zoomNum < TheLiveVideoGeometry().zoomDen; }, 3000));
    const LiveVideoGeometry& g = TheLiveVideoGeometry();

    ASSERT_TRUE(ClickFrameMenu(frame_, {"Measurements", "Line", "Arbitrary"}));
    EXPECT_EQ(view->Tool(), ToolMeasure);
    const wxPoint origin = PictureOrigin(view);
    ClickView(view, origin + wxPoint(100, 120));
    ClickView(view, origin + wxPoint(300, 120));
    LayerSet& layers = view->Layers();
    ASSERT_TRUE(GuiWaitFor([&] { return layers.GetObjectCount() == 1; }, 3000));
    // The ends lie on the video's own pixels: the client distance scaled by the zoom.
    const Mobj* line = layers.CurrentLayer()->Objects().front();
    const double scale = double(g.zoomDen) / g.zoomNum;
    EXPECT_NEAR(line->bounds.left, 100 * scale, 2);
    EXPECT_NEAR(line->bounds.right, 300 * scale, 2);
    EXPECT_NEAR(line->bounds.top, 120 * scale, 2);

    // The view draws the line over the video, and only there.
    const wxSize client = view->GetClientSize();
    wxBitmap drawn(client.x, client.y);
    {
        wxMemoryDC memory(drawn);
        memory.SetBackground(*wxWHITE_BRUSH);
        memory.Clear();
        view->DrawLiveLayersGdi(memory);
    }
    const wxImage shot = drawn.ConvertToImage();
    bool marked = false;
    for (int y = origin.y + 118; y <= origin.y + 122; ++y)
        marked = marked || shot.GetRed(origin.x + 200, y) < 200 || shot.GetGreen(origin.x + 200, y) < 200 ||
                 shot.GetBlue(origin.x + 200, y) < 200;
    EXPECT_TRUE(marked);
    shot.SaveFile(std::string(TEST_BINARY_DIR) + "/live-measured-line-layer.png", wxBITMAP_TYPE_PNG);
    Screenshot(frame_).SaveFile(std::string(TEST_BINARY_DIR) + "/live-measured-line.png", wxBITMAP_TYPE_PNG);

    // Profile... follows the line on the live video; its log takes a record at each refresh.
    ASSERT_TRUE(ClickFrameMenu(frame_, {"Process", "Profile..."}));
    CProfileDlg* profile = ProfileDialog();
    ASSERT_NE(profile, nullptr);
    ASSERT_TRUE(GuiWaitFor([profile] { return profile->Graph()->HasSamples(); }, 5000));
    wxToolBar& tools = *profile->ToolBar();
    ASSERT_TRUE(GuiWaitFor([&] { return tools.GetToolEnabled(kCmdGraphProfileLog); }, 5000));
    const std::string logPath = std::string(TEST_BINARY_DIR) + "/live-profile-log.txt";
    std::filesystem::remove(logPath);
    {
        FrameDialogAnswers answers;
        answers.savePath = logPath;
        const wxRect button = ToolScreenRect(tools, kCmdGraphProfileLog);
        ASSERT_FALSE(button.IsEmpty());
        ClickAt(button.GetPosition() + button.GetSize() / 2);
        ASSERT_TRUE(GuiWaitFor([&] { return tools.GetToolState(kCmdGraphProfileLog); }, 5000));
    }
    ASSERT_TRUE(GuiWaitFor([&] { return LineCount(logPath) >= 2; }, 15000));
    const wxRect button = ToolScreenRect(tools, kCmdGraphProfileLog);
    ClickAt(button.GetPosition() + button.GetSize() / 2);
    ASSERT_TRUE(GuiWaitFor([&] { return !tools.GetToolState(kCmdGraphProfileLog); }, 5000));
    const size_t logged = LineCount(logPath);
    profile->Close(true);
    GuiSettle(kGuiStepSettleRounds);
    EXPECT_EQ(LineCount(logPath), logged) << "the log ends with its button";

    // Capture Image takes the measurement along as a layer of the new image.
    ASSERT_TRUE(ClickFrameMenu(frame_, {"File", "Capture Image"}));
    ASSERT_TRUE(GuiWaitFor([&] { return !ScopeViewList().empty(); }, 5000));
    EXPECT_EQ(ScopeViewList().back()->Layers().GetObjectCount(), 1);

    live->Close(true);
    EXPECT_TRUE(GuiWaitFor([] { return ActiveVideoFrame() == nullptr; }, 3000));
}

// The colour/grey group writes a network camera's parameter 38, and the camera's notice of it moves the
// buttons.
TEST_F(LiveViewClickTest, ColourGreyReachesTheNetworkCamerasParameterAndFollowsItsNotice) {
    CVideoFrame* live = OpenCamera(1, 2);
    ASSERT_NE(live, nullptr);
    auto* modes = OpenPaneGroup<CCameraModeDlg>();
    ASSERT_NE(modes, nullptr);
    auto* grey = FindControl<wxRadioButton>(modes, kColorModeGrey);
    auto* colour = FindControl<wxRadioButton>(modes, kColorModeColour);
    ASSERT_TRUE(grey && colour && grey->IsEnabled());
    ClickControl(grey);
    void* camera = frame_->cameraPane()->State().camera;
    EXPECT_TRUE(GuiWaitFor([&] { return NetPara(camera, kNetParaChrome) == 1; }, 3000));
    frame_->cameraPane()->OnNetParaChanged(kNetParaChrome, 0);
    EXPECT_TRUE(colour->GetValue());
    live->Close(true);
    EXPECT_TRUE(GuiWaitFor([] { return ActiveVideoFrame() == nullptr; }, 3000));
}

}  // namespace
