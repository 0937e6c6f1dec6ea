// A user double-clicks the simulated ZG410 in the camera pane of a real main window: a live frame opens
// and shows the camera's moving video through the capture engine; closing it detaches the camera.
#include <gtest/gtest.h>
extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
}
#include <wx/app.h>
#include <wx/aui/dockart.h>
#include <wx/bookctrl.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/dcmemory.h>
#include <wx/dcscreen.h>
#include <wx/listbox.h>
#include <wx/menu.h>
#include <wx/radiobut.h>
#include <wx/scrolwin.h>
#include <wx/slider.h>
#include <wx/textctrl.h>
#include <wx/timer.h>
#include <wx/toolbar.h>
#include <wx/uiaction.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <initializer_list>
#include <random>
#include <string>
#include <utility>

#include "../TabsBehindMessages.h"
#include "LiveFrameFixture.h"
#include "TestAvi.h"
#include "app/LibraryApi.h"
#include "app/LibraryBinding.h"
#include "app/MainFrame.h"
#include "app/Profile.h"
#include "app/chrome/StatusBarLayouts.h"
#include "app/chrome/ToolbarControls.h"
#include "app/images/BrowseCommand.h"
#include "app/images/OpenUrlDlg.h"
#include "app/live/LiveCameraCaps.h"
#include "app/live/LiveFrames.h"
#include "app/live/RecordWizard.h"
#include "browse/ThumbnailStrip.h"
#include "camera/CameraPane.h"
#include "camera/CaptureGroup.h"
#include "camera/ExposureDialogs.h"
#include "camera/ExposureGroup.h"
#include "camera/ExposureScale.h"
#include "camera/RoiDialogs.h"
#include "camera/RoiGroup.h"
#include "camera/SpeedGroups.h"
#include "camera/WhiteBalanceGains.h"
#include "camera/WhiteBalanceGroup.h"
#include "camera/engine/NetGainWhiteBalance.h"
#include "camera/trigger/TriggerGroup.h"
#include "camera/trigger/TriggerSheet.h"
#include "capture/LiveVideoGeometry.h"
#include "platform/framehub/Framehub.h"
#include "platform/framehub/FramehubCapture.h"
#include "platform/framehub/FramehubDraw.h"
#include "platform/framehub/ProgramModule.h"
#include "platform/lingo/Lingo.h"
#include "platform/lingo/Utf.h"
#include "platform/orielnam/OrielnamParams.h"
#include "platform/picfile/DecodeBudget.h"
#include "platform/videofile/VideoFileReader.h"
#include "records/ReportTemplates.h"
#include "tests/camera/PaneDialogDriver.h"
#include "tests/camera/PaneGroupAccess.h"
#include "tests/records/reports/ReportFixture.h"
#include "tests/support/DesktopStandIn.h"
#include "tests/support/GuiHarness.h"
#include "tests/support/PeakMemory.h"
#include "view/GraphicsSupport.h"
#include "view/ViewEnvironment.h"

namespace {

// The docking layout's painter, counting the parts it draws: every drawing of the layout draws some.
class CountingDockArt : public wxAuiDefaultDockArt {
  public:
    explicit CountingDockArt(int& drawn) : drawn_(drawn) {}
    void DrawBackground(wxDC& dc, wxWindow* window, int orientation, const wxRect& rect) override {
        ++drawn_;
        wxAuiDefaultDockArt::DrawBackground(dc, window, orientation, rect);
    }
    void DrawBorder(wxDC& dc, wxWindow* window, const wxRect& rect, wxAuiPaneInfo& pane) override {
        ++drawn_;
        wxAuiDefaultDockArt::DrawBorder(dc, window, rect, pane);
    }
    void DrawCaption(wxDC& dc, wxWindow* window, const wxString& text, const wxRect& rect,
                     wxAuiPaneInfo& pane) override {
        ++drawn_;
        wxAuiDefaultDockArt::DrawCaption(dc, window, text, rect, pane);
    }

  private:
    int& drawn_;
};

class LiveFrameTest : public LiveFrameFixture {
  protected:
    void SetUp() override { ASSERT_NO_FATAL_FAILURE(OpenMainFrame()); }

    // What the view's drawing of the live video gives at 480 x 270.
    static wxImage EngineDrawing(FramehubHandle handle) {
        wxBitmap bitmap(480, 270);
        wxMemoryDC memory(bitmap);
        framehub_draw_gdi(handle, memory, 0, 0, 480, 270);
        memory.SelectObject(wxNullBitmap);
        return bitmap.ConvertToImage();
    }

    static bool HasPicture(const wxImage& image) {
        const unsigned char* rgb = image.GetData();
        for (int i = 3; i < image.GetWidth() * image.GetHeight() * 3; ++i)
            if (rgb[i] != rgb[i % 3]) return true;
        return false;
    }

    // Pixels of the mark's band (81 % to 85 % of the height) that differ clearly between the pictures.
    static size_t ChangedInMarkBand(const wxImage& a, const wxImage& b) {
        size_t changed = 0;
        for (int y = a.GetHeight() * 81 / 100; y < a.GetHeight() * 85 / 100; ++y)
            for (int x = 0; x < a.GetWidth(); ++x)
                if (std::abs(int(a.GetGreen(x, y)) - int(b.GetGreen(x, y))) > 16) ++changed;
        return changed;
    }
};

TEST_F(LiveFrameTest, DoubleClickOnTheCameraOpensMovingVideoAndClosingDetaches) {
    ASSERT_EQ(frame_->cameraPane()->deviceCount(), 2);
    EXPECT_EQ(CameraList()->GetString(0), "Zenvoy_ZC410");
    EXPECT_EQ(CameraList()->GetString(1), "Orielnam_SimNet");
    CVideoFrame* live = OpenCamera(0);
    ASSERT_NE(live, nullptr);
    EXPECT_EQ(live->GetTitle(), "Video [Zenvoy_ZC410]");

    FramehubInfo info{};
    ASSERT_TRUE(GuiWaitFor(
        [&] { return framehub_info(live->CaptureHandle(), &info) && info.framesDrawn >= 1; }, 5000));
    EXPECT_EQ(GetVideoWidth(), 3840);
    EXPECT_EQ(GetVideoHeight(), 2160);

    // The capture group's resolution 1: the video restarts at 1920 x 1080, and frames keep coming and
    // are drawn into the view.
    SendFrameMessage(live, kMsgResolutionChanged, 1, 0);
    EXPECT_EQ(GetVideoWidth(), 1920);
    EXPECT_EQ(GetVideoHeight(), 1080);
    ASSERT_TRUE(framehub_info(live->CaptureHandle(), &info));
    const uint64_t before = info.framesDrawn;
    EXPECT_TRUE(GuiWaitFor(
        [&] { return framehub_info(live->CaptureHandle(), &info) && info.framesDrawn >= before + 5; }, 5000))
        << "received " << info.framesReceived << ", drawn " << info.framesDrawn;

    // The view shows the video; and what the engine draws for the view changes over a second as the
    // scene's mark moves.
    live->View()->Raise();
    const wxImage shown = GuiScreenshot(live->View());
    shown.SaveFile(std::string(TEST_BINARY_DIR) + "/live-view.png", wxBITMAP_TYPE_PNG);
    EXPECT_TRUE(HasPicture(shown));
    const wxImage first = EngineDrawing(live->CaptureHandle());
    GuiWaitFor([] { return false; }, 1000);
    const wxImage second = EngineDrawing(live->CaptureHandle());
    first.SaveFile(std::string(TEST_BINARY_DIR) + "/live-first.png", wxBITMAP_TYPE_PNG);
    second.SaveFile(std::string(TEST_BINARY_DIR) + "/live-second.png", wxBITMAP_TYPE_PNG);
    // The mark crosses the band above the white bar; elsewhere only the noise changes.
    EXPECT_GT(ChangedInMarkBand(first, second), 20u);

    // The pane attached the camera and stored its device type.
    const CameraState& camera = frame_->cameraPane()->State();
    EXPECT_EQ(camera.kind, CameraDriver);
    EXPECT_EQ(camera.captureHandle, live->CaptureHandle());
    EXPECT_EQ(profile_.GetInt("CameraPane", "DeviceType", -1), 8);

    live->Close(true);
    ASSERT_TRUE(GuiWaitFor([] { return ActiveVideoFrame() == nullptr; }, 3000));
    EXPECT_EQ(frame_->cameraPane()->State().kind, CameraNone);
    EXPECT_EQ(frame_->cameraPane()->State().captureHandle, nullptr);
    EXPECT_EQ(GetVideoWidth(), 0);
}

// Current Report on the live frame fills the template with the picture of the moment.
// Each live frame repaints the view; the toolkit paints the main window beneath it too, but the docking
// layout, hidden there under the view, is drawn only for a paint that shows it.
TEST_F(LiveFrameTest, LiveFramesRepaintTheViewWithoutDrawingTheDockingLayout) {
    CVideoFrame* live = OpenCamera(0);
    ASSERT_NE(live, nullptr);
    ASSERT_TRUE(SwitchToSmallestResolution(live));
    int drawn = 0;
    frame_->dockManager().SetArtProvider(new CountingDockArt(drawn));
    frame_->Refresh();
    ASSERT_TRUE(GuiWaitFor([&] { return drawn > 0; }));
    // The pointer away from the captions, whose buttons light up under it.
    wxUIActionSimulator().MouseMove(live->View()->GetScreenRect().GetBottomRight() - wxPoint(4, 4));
    // What the refresh and the pointer's way out of the captions still draw comes first: on a busy machine
    // it can arrive after a settle.
    ASSERT_TRUE(GuiWaitFor([&] {
        const int before = drawn;
        GuiSettle();
        return drawn == before;
    }));
    drawn = 0;
    FramehubInfo info{};
    ASSERT_TRUE(framehub_info(live->CaptureHandle(), &info));
    ASSERT_TRUE(LiveFramesDrawn(live, info.framesDrawn + 5, 10000));
    EXPECT_EQ(drawn, 0);
    frame_->Refresh();
    EXPECT_TRUE(GuiWaitFor([&] { return drawn > 0; }));
}

// What the engine draws for the view is the latest frame pixel for pixel: shown at its own size at an
// offset, and zoomed to twice its size into a target showing only a part of it.
TEST_F(LiveFrameTest, TheDrawnVideoIsTheLatestFrameAtItsSizeAndZoomed) {
    CVideoFrame* live = OpenCamera(0);
    ASSERT_NE(live, nullptr);
    ASSERT_TRUE(SwitchToSmallestResolution(live));
    FramehubHandle handle = live->CaptureHandle();
    struct Case {
        int zoom;
        wxPoint at;
    };
    for (const Case& c : {Case{1, wxPoint(3, 2)}, Case{2, wxPoint(-5, -7)}}) {
        LiveFrame frame;
        wxImage drawn;
        // A frame that came during the draw leaves the copy behind: drawn again.
        for (uint32_t after = 1; after != frame.sequence;) {
            handle->ReadLatestFrame([&](const LiveFrame& f) { frame = f; });
            ASSERT_GT(frame.width, 0);
            wxBitmap bitmap(frame.width + 8, frame.height + 6);
            wxMemoryDC memory(bitmap);
            ASSERT_TRUE(framehub_draw_gdi(handle, memory, c.at.x, c.at.y, frame.width * c.zoom,
                                          frame.height * c.zoom));
            memory.SelectObject(wxNullBitmap);
            drawn = bitmap.ConvertToImage();
            handle->ReadLatestFrame([&](const LiveFrame& f) { after = f.sequence; });
        }
        size_t wrong = 0;
        for (int y = std::max(c.at.y, 0); y < std::min(drawn.GetHeight(), c.at.y + frame.height * c.zoom);
             ++y)
            for (int x = std::max(c.at.x, 0); x < std::min(drawn.GetWidth(), c.at.x + frame.width * c.zoom);
                 ++x) {
                const uint8_t* bgr = frame.pixels.data() + size_t((y - c.at.y) / c.zoom) * frame.stride +
                                     size_t((x - c.at.x) / c.zoom) * 3;
                wrong += drawn.GetRed(x, y) != bgr[2] || drawn.GetGreen(x, y) != bgr[1] ||
                         drawn.GetBlue(x, y) != bgr[0];
            }
        EXPECT_EQ(wrong, 0u) << "zoom " << c.zoom;
    }
}

TEST_F(LiveFrameTest, CurrentReportOfTheLiveFrameHoldsItsPictureOfTheMoment) {
    TestFolder folder("live-report");
    setenv("XDG_DATA_HOME", (folder / "data").c_str(), 1);
    std::filesystem::create_directories(folder / "tmp");
    setenv("TMPDIR", (folder / "tmp").c_str(), 1);
    const std::string record = (folder / "opened.txt").string();
    const std::string opener = (folder / "opener.sh").string();
    std::ofstream(opener) << "#!/bin/sh\nprintf '%s\\n' \"$1\" >> '" << record << "'\n";
    std::filesystem::permissions(opener, std::filesystem::perms::owner_all);
    setenv("VIREON_FOLDER_OPENER", opener.c_str(), 1);
    SetReportTemplateOwner("Calvexa", "Vireon");
    report_test::WriteDocx(*ReportTemplateFolder() + "/Vireon.docx",
                           report_test::Picture("{{IP}}", "", 160, 90));

    CVideoFrame* live = OpenCamera(0, 1);
    ASSERT_NE(live, nullptr);
    // The video at 1920 x 1080, drawing again.
    SendFrameMessage(live, kMsgResolutionChanged, 1, 0);
    FramehubInfo info{};
    ASSERT_TRUE(framehub_info(live->CaptureHandle(), &info));
    ASSERT_TRUE(LiveFramesDrawn(live, info.framesDrawn + 3, 5000));
    DialogAnswers person;
    ASSERT_TRUE(ClickFrameMenuLabelled(frame_, "Current Report"));
    ASSERT_TRUE(GuiWaitFor([&] { return std::filesystem::exists(record); }, kGuiLongWaitMilliseconds))
        << testing::PrintToString(person.messages);
    std::ifstream opened(record);
    std::string path;
    std::getline(opened, path);
    EXPECT_EQ(report_test::DocxPictures(path), "inline   160.0 90.0 1920 1080\n");
    setenv("VIREON_FOLDER_OPENER", kStandInOpener, 1);
    unsetenv("TMPDIR");
}

// The thumbnail window shows the live camera first, captioned with its name, and draws each new frame
// into that cell while the live window lies behind it; the still image follows with its file name.
TEST_F(LiveFrameTest, TheThumbnailWindowShowsTheLiveCameraFirstAndFollowsItsFrames) {
    const std::string still =
        (std::filesystem::temp_directory_path() / ("strip-" + std::to_string(getpid()) + ".png")).string();
    ASSERT_TRUE(wxImage(40, 30).SaveFile(still, wxBITMAP_TYPE_PNG));
    frame_->imageFrames().OpenPath(still);
    std::filesystem::remove(still);
    DoubleClickCamera(0);
    CVideoFrame* live = ActiveVideoFrame();
    ASSERT_NE(live, nullptr);
    FramehubInfo info{};
    ASSERT_TRUE(GuiWaitFor(
        [&] {
            return live->CaptureHandle() && framehub_info(live->CaptureHandle(), &info) &&
                   info.framesDrawn >= 1;
        },
        5000));

    wxToolBar* tools = frame_->GetToolBar();
    wxCommandEvent press(wxEVT_TOOL, 31476);
    press.SetEventObject(tools);
    tools->ProcessWindowEvent(press);
    ASSERT_TRUE(GuiWaitFor([] { return CurrentThumbnailFrame() != nullptr; }, 2000));
    CThumbnailView* strip = CurrentThumbnailFrame()->view();
    ASSERT_TRUE(GuiWaitFor([&] { return strip->ItemCount() == 2; }, 2000));
    EXPECT_EQ(strip->Items()[0]->m_view, live->View());
    EXPECT_EQ(strip->ItemCaption(*strip->Items()[0]), "Video [Zenvoy_ZC410]");
    EXPECT_EQ(strip->ItemCaption(*strip->Items()[1]), still.substr(still.rfind('/') + 1));

    // The strip's window covers the live one, whose view then draws nothing: the engine's next frame
    // notice follows a drawing, so frames that keep being drawn are drawn by the strip's live cell.
    const wxRect cell = strip->CellRect(0);
    const int pad = strip->FromDIP(4), side = strip->FromDIP(128);
    const wxPoint area =
        strip->ClientToScreen(strip->CalcScrolledPosition(cell.GetPosition() + wxPoint(pad, pad))) -
        strip->GetScreenPosition();
    const wxImage shot = GuiScreenshot(strip);
    shot.SaveFile(std::string(TEST_BINARY_DIR) + "/thumbnail-live.png", wxBITMAP_TYPE_PNG);
    EXPECT_TRUE(HasPicture(shot.GetSubImage(wxRect(area, wxSize(side, side)))));
    ASSERT_TRUE(framehub_info(live->CaptureHandle(), &info));
    const uint64_t before = info.framesDrawn;
    EXPECT_TRUE(GuiWaitFor(
        [&] { return framehub_info(live->CaptureHandle(), &info) && info.framesDrawn >= before + 2; }, 10000))
        << "drawn " << info.framesDrawn - before;

    // Made again while the graphics-context drawing is on, the strip draws the live cell through the
    // context, frame after frame.
    CurrentThumbnailFrame()->Close(true);
    GuiSettle(5);
    ASSERT_TRUE(InitDirect2D());
    GetViewEnvironment().graphicsDrawing = true;
    tools->ProcessWindowEvent(press);
    GetViewEnvironment().graphicsDrawing = false;
    ASSERT_TRUE(GuiWaitFor([] { return CurrentThumbnailFrame() != nullptr; }, 2000));
    strip = CurrentThumbnailFrame()->view();
    EXPECT_TRUE(strip->DrawsWithGraphicsContext());
    EXPECT_TRUE(GuiWaitFor([&] { return strip->LiveDrawCount() >= 3; }, 10000)) << strip->LiveDrawCount();
    EXPECT_TRUE(HasPicture(GuiScreenshot(strip).GetSubImage(wxRect(area, wxSize(side, side)))));
    ReleaseDirect2D();

    live->Close(true);
    ASSERT_TRUE(GuiWaitFor([] { return ActiveVideoFrame() == nullptr; }, 3000));
    strip->SyncWithViews();
    EXPECT_EQ(strip->ItemCount(), 1u);
    CurrentThumbnailFrame()->Close(true);
    GuiSettle(5);
}

// The trigger group of the live ZG410 in the camera pane of the main window, driven with mouse and keys.
class LiveTriggerTest : public LiveFrameTest {
  protected:
    // Opens the live camera, waits for its video and gives the camera pane the height its groups need,
    // as a user closing the other panes and dragging the pane taller does.
    void OpenTriggerGroup() {
        AppTriggerSession() = TriggerSession{};
        DoubleClickCamera(0);
        live_ = ActiveVideoFrame();
        ASSERT_NE(live_, nullptr);
        ASSERT_TRUE(GuiWaitFor([this] { return live_->CaptureHandle() != nullptr; }, 3000));
        FramehubInfo info{};
        ASSERT_TRUE(GuiWaitFor(
            [&] { return framehub_info(live_->CaptureHandle(), &info) && info.framesDrawn >= 1; }, 5000));
        camera_ = static_cast<ICam*>(framehub_get_interface(live_->CaptureHandle(), nullptr));
        ASSERT_NE(camera_, nullptr);
        // The smallest resolution keeps each frame quick under the sanitizers.
        SendFrameMessage(live_, kMsgResolutionChanged, camera_->get_ResolutionNumber() - 1, 0);
        const uint64_t restarted = FramesReceived();
        ASSERT_TRUE(GuiWaitFor([&] { return FramesReceived() >= restarted + 2; }, 5000));
        group_ = frame_->cameraPane()->TriggerGroup();
        ASSERT_NE(group_, nullptr);
        frame_->SetSize(1200, 1000);
        GiveCameraPaneRoom(wxSize(300, 700), false);
        ASSERT_TRUE(frame_->cameraPane()->GetScreenRect().Contains(
            group_->FindWindow(kTriggerCount)->GetScreenRect()));
    }

    void CloseLive() {
        live_->Close(true);
        ASSERT_TRUE(GuiWaitFor([] { return ActiveVideoFrame() == nullptr; }, 3000));
    }

    void Click(int id) { ClickShownEnabledControl(group_->FindWindow(id)); }

    void Type(int id, const char* text) { ASSERT_TRUE(PaneDialogDriver::Type(group_, id, text)()); }

    void TypeTime(const char* s, const char* ms, const char* us) {
        Type(kTriggerSeconds, s);
        Type(kTriggerMilliseconds, ms);
        Type(kTriggerMicroseconds, us);
    }

    uint64_t FramesReceived() const {
        FramehubInfo info{};
        return framehub_info(live_->CaptureHandle(), &info) ? info.framesReceived : 0;
    }

    // The frame count once no frame came for `quietMs` (the frame events handled meanwhile).
    uint64_t FramesOnceQuiet(int quietMs = 400) {
        uint64_t last = FramesReceived();
        auto since = std::chrono::steady_clock::now();
        const auto end = since + std::chrono::seconds(10);
        while (std::chrono::steady_clock::now() < end) {
            GuiSettle(1);
            wxMilliSleep(5);
            if (const uint64_t now = FramesReceived(); now != last) {
                last = now;
                since = std::chrono::steady_clock::now();
            } else if (std::chrono::steady_clock::now() - since >= std::chrono::milliseconds(quietMs)) {
                break;
            }
        }
        return last;
    }

    std::pair<int, int> EngineTrigger() const {
        int mode = -1, state = -1;
        EXPECT_TRUE(framehub_get_trigger(live_->CaptureHandle(), &mode, &state));
        return {mode, state};
    }

    int32_t TriggerOption() const {
        int32_t option = -1;
        EXPECT_EQ(camera_->get_Option(ZENVOYCAM_OPTION_TRIGGER, &option), 0);
        return option;
    }

    bool WaitForState(int state) {
        return GuiWaitFor([state] { return AppTriggerSession().state == state; }, 10000);
    }

    // Mean grey of the centre of the live view's picture, from a frame taken after the last change.
    double LiveCentreGrey() {
        const uint64_t from = FramesReceived();
        EXPECT_TRUE(GuiWaitFor([&] { return FramesReceived() >= from + 4; }, 10000));
        const wxImage picture = EngineDrawing(live_->CaptureHandle());
        double sum = 0;
        int count = 0;
        for (int y = picture.GetHeight() * 2 / 5; y < picture.GetHeight() * 3 / 5; ++y)
            for (int x = picture.GetWidth() * 2 / 5; x < picture.GetWidth() * 3 / 5; ++x, ++count)
                sum += (picture.GetRed(x, y) + picture.GetGreen(x, y) + picture.GetBlue(x, y)) / 3.0;
        return sum / count;
    }

    CVideoFrame* live_ = nullptr;
    ICam* camera_ = nullptr;
    CCameraTriggerDlg* group_ = nullptr;
    PaneDialogDriver driver_;
};

// Trigger Mode stops the free-running video; Single gives one frame, Multiple the counted frames of one
// trigger each (the model refuses a count above 1), then the group is idle; Video Mode ends a running Loop.
TEST_F(LiveTriggerTest, SingleMultipleAndLoopGiveTheirFramesOnTheLiveCamera) {
    OpenTriggerGroup();
    const TriggerSession& session = AppTriggerSession();
    // In video mode the status bar shows the frame rate the engine measures and its frame count.
    const wxString rateLabel = wxString::FromUTF8(lingo_string_utf8("ids_framerate") + ": ");
    EXPECT_TRUE(GuiWaitFor([&] { return frame_->statusBar()->PaneText(173).StartsWith(rateLabel); }, 10000))
        << frame_->statusBar()->PaneText(173);
    Click(kTriggerModeRadio);
    ASSERT_EQ(session.mode, kTriggerSoftware);
    EXPECT_EQ(TriggerOption(), 1);
    EXPECT_EQ(EngineTrigger(), std::make_pair(1, 0));
    EXPECT_FALSE(group_->FindWindow(kTriggerSource)->IsEnabled());
    EXPECT_FALSE(group_->FindWindow(kAutoExposureBox)->IsShown());
    TypeTime("0", "20", "0");
    const uint64_t idle = FramesOnceQuiet();

    Click(kTriggerSingle);
    ASSERT_TRUE(WaitForState(kTriggerIdle));
    EXPECT_EQ(FramesOnceQuiet(), idle + 1);
    EXPECT_EQ(EngineTrigger(), std::make_pair(1, 0));
    uint32_t time = 0;
    ASSERT_EQ(camera_->get_ExpoTime(&time), 0);
    EXPECT_EQ(time, 20000u);

    Type(kTriggerCount, "3");
    Click(kTriggerMultiple);
    // A burst of three short frames may already be over once the click has been handled.
    ASSERT_TRUE(WaitForState(kTriggerIdle));
    EXPECT_EQ(group_->CountedFrames(), 3);
    EXPECT_EQ(group_->ExpectedFrames(), 3);
    EXPECT_EQ(FramesOnceQuiet(), idle + 4);
    EXPECT_EQ(profile_.GetInt("CameraTrigger", "SeqNum", 0), 3);
    // The status bar counts the burst's frames; a loop of triggered exposures of 3 s shows their countdown,
    // started again with each frame, until the loop stops.
    EXPECT_EQ(frame_->statusBar()->PaneText(173).utf8_string(), lingo_string_utf8("ids_sw") + ": 3/3");
    TypeTime("3", "0", "0");
    Click(kTriggerLoop);
    ASSERT_EQ(session.state, kTriggerLooping);
    EXPECT_TRUE(frame_->statusBar()->PaneText(31263).StartsWith(
        wxString::FromUTF8(lingo_string_utf8("ids_exposure") + ": ")));
    EXPECT_TRUE(frame_->statusBar()->PaneText(31263).EndsWith(" / 3.0"))
        << frame_->statusBar()->PaneText(31263);
    // A bar under the text shows the percentage the text gives.
    const int progress = frame_->statusBar()->PaneProgress(31263);
    EXPECT_TRUE(frame_->statusBar()->PaneText(31263).Contains(wxString::Format(": %d%%;", progress)))
        << progress << " " << frame_->statusBar()->PaneText(31263);
    Click(kTriggerLoop);
    EXPECT_EQ(session.state, kTriggerIdle);
    EXPECT_TRUE(frame_->statusBar()->PaneText(31263).empty());
    EXPECT_EQ(frame_->statusBar()->PaneProgress(31263), -1);
    // Options opens the trigger sheet: the Output page and the sequencer page, without the camera's own
    // sequencer, which this camera does not have.
    driver_.Run({[] {
        auto* sheet = PaneDialogDriver::OpenDialog<CTriggerSheet>();
        if (!sheet) return false;
        auto* type = dynamic_cast<wxChoice*>(sheet->SequencePage()->FindWindow(kSequenceType));
        EXPECT_EQ(sheet->GetBookCtrl()->GetPageCount(), 2u);
        EXPECT_EQ(type->GetCount(), 2u);
        PaneDialogDriver::ClickButton(sheet->FindWindow(wxID_CANCEL));
        return true;
    }});
    Click(kTriggerOptions);
    EXPECT_TRUE(GuiWaitFor([&] { return driver_.Finished(); }, 5000));

    // The timeout of a lost trigger at 1 s: 102 % of the exposure plus 4 s, or the exposure plus 8 s.
    TypeTime("1", "0", "0");
    Click(kTriggerSingle);
    EXPECT_EQ(group_->TimeoutLimitMs(), 9000u);
    EXPECT_TRUE(WaitForState(kTriggerIdle));

    TypeTime("0", "20", "0");
    Click(kTriggerLoop);
    EXPECT_EQ(session.state, kTriggerLooping);
    const uint64_t looping = FramesReceived();
    EXPECT_TRUE(GuiWaitFor([&] { return FramesReceived() >= looping + 3; }, 10000));
    Click(kTriggerVideoRadio);
    EXPECT_EQ(session.mode, kTriggerVideo);
    EXPECT_EQ(session.state, kTriggerIdle);
    EXPECT_EQ(TriggerOption(), 0);
    EXPECT_EQ(EngineTrigger(), std::make_pair(0, 0));
    EXPECT_TRUE(group_->FindWindow(kAutoExposureBox)->IsShown());
    const uint64_t video = FramesReceived();
    EXPECT_TRUE(GuiWaitFor([&] { return FramesReceived() >= video + 3; }, 5000));
    GuiScreenshot(frame_).SaveFile(std::string(TEST_BINARY_DIR) + "/live-trigger-group.png",
                                   wxBITMAP_TYPE_PNG);
    CloseLive();
}

// In video mode with auto exposure off, the exposure typed in the exposure button's dialog becomes the
// camera's video-mode time and the live picture brightens with it; the speed slider and the gain texts.
TEST_F(LiveTriggerTest, VideoModeExposureSpeedAndGainReachTheLiveCamera) {
    OpenTriggerGroup();
    auto* autoBox = dynamic_cast<wxCheckBox*>(group_->FindWindow(kAutoExposureBox));
    ASSERT_NE(autoBox, nullptr);
    if (autoBox->GetValue()) Click(kAutoExposureBox);
    int32_t on = 1;
    ASSERT_EQ(camera_->get_AutoExpoEnable(&on), 0);
    ASSERT_EQ(on, 0);
    auto typeExposure = [&](const char* ms) {
        driver_.Run({[&, ms] {
                         auto* dialog = PaneDialogDriver::OpenDialog<CExposureTimeDlg>();
                         return dialog && PaneDialogDriver::Type(dialog, kEntryMilliseconds, ms)();
                     },
                     [&] {
                         auto* dialog = PaneDialogDriver::OpenDialog<CExposureTimeDlg>();
                         if (!dialog) return false;
                         PaneDialogDriver::ClickButton(dialog->FindWindow(wxID_OK));
                         return true;
                     }});
        Click(kExposureButton);
        EXPECT_TRUE(GuiWaitFor([&] { return driver_.Finished(); }, 5000));
    };
    typeExposure("10");
    const double at10 = LiveCentreGrey();
    typeExposure("20");
    void* out = nullptr;
    ASSERT_GE(camera_->QueryInterface(ZenvoycamIid::Internal, &out), 0);
    auto* internal = static_cast<IInternal*>(out);
    uint32_t videoTime = 0;
    EXPECT_EQ(internal->get_ModeTime(0, &videoTime), 0);
    internal->Release();
    EXPECT_EQ(videoTime, 20000u);
    uint32_t real = 0;
    ASSERT_EQ(camera_->get_RealExpoTime(&real), 0);
    // The sensor exposes whole lines: the real time lies within one line time (well under 100 us here).
    EXPECT_NEAR(double(real), 20000.0, 100.0);
    EXPECT_EQ(group_->FindWindow(kExposureButton)->GetLabel(), FormatExposureTime(real).c_str());
    const double at20 = LiveCentreGrey();
    ASSERT_GT(at10, 5.0);
    ASSERT_LT(at20, 250.0);
    EXPECT_NEAR(at20 / at10, 2.0, 0.3) << at10 << " -> " << at20;

    CCameraSpeedDlg* speed = nullptr;
    for (CCameraBaseDlg* group : frame_->cameraPane()->Groups())
        if (auto* found = dynamic_cast<CCameraSpeedDlg*>(group)) speed = found;
    ASSERT_NE(speed, nullptr);
    frame_->cameraPane()->ExpandGroup(speed);
    auto* slider = dynamic_cast<wxSlider*>(speed->FindWindow(kSpeedSlider));
    ASSERT_TRUE(slider && slider->IsEnabled());
    EXPECT_EQ(slider->GetMin(), 0);
    EXPECT_EQ(slider->GetMax(), 2);
    wxUIActionSimulator keys;
    slider->SetFocus();
    GuiSettle(5);
    keys.Char(WXK_END);
    GuiSettle(5);
    uint16_t level = 9;
    ASSERT_EQ(camera_->get_Speed(&level), 0);
    EXPECT_EQ(level, 2);
    keys.Char(WXK_HOME);
    GuiSettle(5);
    ASSERT_EQ(camera_->get_Speed(&level), 0);
    EXPECT_EQ(level, 0);

    uint16_t minimum = 0, maximum = 0, def = 0;
    ASSERT_EQ(camera_->get_ExpoAGainRange(&minimum, &maximum, &def), 0);
    ASSERT_GE(maximum, 2 * minimum);
    driver_.Run({[&] {
                     auto* dialog = PaneDialogDriver::OpenDialog<CGainDlg>();
                     return dialog &&
                            PaneDialogDriver::Type(dialog, kEntryMilliseconds, std::to_string(2 * minimum))();
                 },
                 [&] {
                     auto* dialog = PaneDialogDriver::OpenDialog<CGainDlg>();
                     if (!dialog) return false;
                     PaneDialogDriver::ClickButton(dialog->FindWindow(wxID_OK));
                     return true;
                 }});
    Click(kGainButton);
    EXPECT_TRUE(GuiWaitFor([&] { return driver_.Finished(); }, 5000));
    uint16_t gain = 0;
    ASSERT_EQ(camera_->get_ExpoAGain(&gain), 0);
    EXPECT_EQ(gain, 2 * minimum);
    // The gain display preference: percent, multiple, decibel (10 log10 of the multiple).
    const char* expected[] = {"200%", "2.00", "3.01dB"};
    for (int show = 0; show < 3; ++show) {
        profile_.WriteInt("Settings", "GainShow", show);
        group_->RefreshValues(false);
        EXPECT_EQ(group_->FindWindow(kGainButton)->GetLabel(), expected[show]);
    }
    GuiScreenshot(frame_).SaveFile(std::string(TEST_BINARY_DIR) + "/live-trigger-video-mode.png",
                                   wxBITMAP_TYPE_PNG);
    CloseLive();
}

// The gain display the user picks on the Misc page of the preferences shows in the trigger group at once,
// and is kept.
TEST_F(LiveTriggerTest, TheGainDisplayChosenInThePreferencesShowsAtOnce) {
    OpenTriggerGroup();
    wxWindow* gain = group_->FindWindow(kGainButton);
    ASSERT_NE(gain, nullptr);
    // Microscope mode shows gains in percent unless told otherwise.
    EXPECT_TRUE(gain->GetLabel().EndsWith("%")) << gain->GetLabel();
    ASSERT_NO_FATAL_FAILURE(ChooseMiscRadio("Gain Display", "Decibel"));
    EXPECT_TRUE(gain->GetLabel().EndsWith("dB")) << gain->GetLabel();
    EXPECT_EQ(profile_.GetInt("Settings", "GainShow", -1), 2);
    ASSERT_NO_FATAL_FAILURE(ChooseMiscRadio("Gain Display", "Multiple"));
    double multiple = 0;
    EXPECT_TRUE(gain->GetLabel().ToCDouble(&multiple)) << gain->GetLabel();
    EXPECT_EQ(profile_.GetInt("Settings", "GainShow", -1), 1);
    CloseLive();
}

// Record in trigger mode records the triggered frames until Record is pressed again; the resolution and
// format lists of the group are those of the camera.
TEST_F(LiveTriggerTest, RecordInTriggerModeRecordsTriggeredFramesUntilStopped) {
    const std::filesystem::path folder = std::filesystem::path(TEST_BINARY_DIR) / "trigger-records";
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    profile_.WriteString("Record", "Path", folder.string());
    profile_.WriteInt("Record", "Subdir", 0);
    profile_.WriteInt("Record", "Ext", 0);
    OpenTriggerGroup();
    auto* resolution = dynamic_cast<wxChoice*>(group_->FindWindow(kTriggerResolution));
    ASSERT_NE(resolution, nullptr);
    EXPECT_EQ(int(resolution->GetCount()), camera_->get_ResolutionNumber());
    auto* format = dynamic_cast<wxChoice*>(group_->FindWindow(kTriggerFormat));
    ASSERT_TRUE(format && format->IsEnabled());
    EXPECT_EQ(format->GetString(0), "RGB24");

    Click(kTriggerModeRadio);
    ASSERT_EQ(AppTriggerSession().mode, kTriggerSoftware);
    TypeTime("0", "20", "0");
    FramesOnceQuiet();
    FramehubHandle handle = live_->CaptureHandle();
    // Quick Record is off: the record wizard asks first, and its proposal (the Record folder) is taken.
    DialogAnswers person([](wxDialog* dialog) {
        if (!dynamic_cast<CRecordWizardDlg*>(dialog)) return int(wxID_CANCEL);
        return RunOnceShown(dialog,
                            [](wxDialog* shown) { ClickButtonUntilPressed(shown->FindWindow(wxID_OK)); });
    });
    Click(kCaptureRecord);
    ASSERT_TRUE(GuiWaitFor([&] { return framehub_frecording(handle); }));
    EXPECT_EQ(AppTriggerSession().state, kTriggerRecording);
    EXPECT_EQ(EngineTrigger(), std::make_pair(1, int{kTriggerRecording}));
    EXPECT_EQ(group_->FindWindow(kCaptureRecord)->GetLabel(), lingo_string_utf8("ids_stop"));
    EXPECT_FALSE(group_->FindWindow(kTriggerSingle)->IsEnabled());
    // The group triggers frame after frame while the recording runs.
    const uint64_t recordFrom = FramesReceived();
    EXPECT_TRUE(GuiWaitFor([&] { return FramesReceived() >= recordFrom + 3; }, 10000));

    Click(kCaptureRecord);
    EXPECT_FALSE(framehub_frecording(handle));
    EXPECT_EQ(AppTriggerSession().state, kTriggerIdle);
    EXPECT_EQ(group_->FindWindow(kCaptureRecord)->GetLabel(), "Record");
    const uint64_t stopped = FramesOnceQuiet();
    EXPECT_EQ(FramesOnceQuiet(), stopped);
    size_t files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        if (entry.is_regular_file() && entry.file_size() > 0) ++files;
    EXPECT_EQ(files, 1u);
    CloseLive();
}

// Bad trigger times and counts are told and write nothing; the camera stays idle.
TEST_F(LiveTriggerTest, BadTimesAndCountsAreToldAndWriteNothing) {
    OpenTriggerGroup();
    Click(kTriggerModeRadio);
    ASSERT_EQ(AppTriggerSession().mode, kTriggerSoftware);
    TypeTime("0", "20", "0");
    const uint64_t idle = FramesOnceQuiet();
    uint32_t before = 0;
    ASSERT_EQ(camera_->get_ExpoTime(&before), 0);
    struct Case {
        int field;
        const char* text;
        int button;
        std::string message;
    } cases[] = {
        {kTriggerSeconds, "-1", kTriggerSingle, lingo_string_utf8("ids_exptimeinvalid")},
        {kTriggerSeconds, "nan", kTriggerLoop, lingo_string_utf8("ids_exptimeinvalid")},
        {kTriggerSeconds, "4295", kTriggerSingle, ""},
        {kTriggerCount, "65535", kTriggerMultiple,
         wxString::Format(wxString::FromUTF8(lingo_string_utf8("ids_intminmax")), 1, 65534).utf8_string()},
        {kTriggerCount, "12a", kTriggerMultiple, lingo_string_utf8("ids_integerinvalid")},
    };
    for (const Case& c : cases) {
        TypeTime("0", "20", "0");
        Type(kTriggerCount, "2");
        Type(c.field, c.text);
        driver_.messages.clear();
        driver_.Run({driver_.CloseMessage()});
        Click(c.button);
        EXPECT_TRUE(GuiWaitFor([&] { return driver_.Finished(); }, 5000)) << c.text;
        ASSERT_EQ(driver_.messages.size(), 1u) << c.text;
        if (!c.message.empty()) {
            EXPECT_EQ(driver_.messages[0], c.message) << c.text;
        }
        EXPECT_EQ(AppTriggerSession().state, kTriggerIdle) << c.text;
        uint32_t after = 0;
        ASSERT_EQ(camera_->get_ExpoTime(&after), 0);
        EXPECT_EQ(after, before) << c.text;
    }
    EXPECT_EQ(FramesOnceQuiet(), idle);
    EXPECT_EQ(profile_.GetInt("CameraTrigger", "SeqNum", -1), -1);
    CloseLive();
}

// The message the preferences post after the shown groups changed: the next attachment of the same
// camera stores the switches and rebuilds once.
TEST_F(LiveFrameTest, ALiveViewLeavesAutomaticCountingGreyed) {
    CVideoFrame* live = OpenCamera(0, 1);
    ASSERT_NE(live, nullptr);
    ASSERT_TRUE(live->View()->IsLive());
    wxMenuItem* item = FrameMenuItem(frame_, {"Process", "Segmentation & Count", "Auto..."});
    ASSERT_NE(item, nullptr);
    EXPECT_FALSE(item->IsEnabled());
}

TEST_F(LiveFrameTest, RebuildMessageMakesTheNextAttachmentRebuildOnce) {
    CCameraPane* pane = frame_->cameraPane();
    ZenvoycamModelV2 model{};
    model.flag = (1ull << 19) | (1ull << 26);
    int handle = 0;
    pane->SetCamera(&handle, nullptr, CameraDriver, 0, &model);
    pane->SetCamera(nullptr, nullptr, CameraNone, 0, nullptr);
    const int before = pane->RebuildCount();
    pane->SetCamera(&handle, nullptr, CameraDriver, 0, &model);
    EXPECT_EQ(pane->RebuildCount(), before);
    pane->SetCamera(nullptr, nullptr, CameraNone, 0, nullptr);

    PostFrameMessage(pane, kMsgRebuildAtNextAttach, 0, 0);
    GuiSettle(5);
    EXPECT_TRUE(pane->State().rebuildRequested);
    pane->SetCamera(&handle, nullptr, CameraDriver, 0, &model);
    EXPECT_EQ(pane->RebuildCount(), before + 1);
    EXPECT_FALSE(pane->State().rebuildRequested);
    pane->SetCamera(nullptr, nullptr, CameraNone, 0, nullptr);
}

TEST_F(LiveFrameTest, TheNetworkCameraOpensAsAGainWhiteBalanceCamera) {
    // The network library bound the way start-up binds it, so the pane can read the device record.
    LibraryBinding binding;
    ZenvoycamApi zen;
    ASSERT_TRUE(binding.Bind(ProgramFolder(), "zenvoycam.dll", "orielnam.dll", zen, g_orielnam).ok);
    CVideoFrame* live = OpenCamera(1);
    ASSERT_NE(live, nullptr);
    EXPECT_TRUE(LiveFramesDrawn(live, 5, 5000));
    EXPECT_EQ(GetVideoWidth(), 640);
    EXPECT_EQ(frame_->cameraPane()->State().kind, CameraNetwork);
    EXPECT_EQ(profile_.GetInt("CameraPane", "DeviceType", -1), 6);
    // Its white balance is the one-push gain group, reading the camera's neutral red gain.
    CCameraNetOnceGainWBDlg* gains = nullptr;
    for (CCameraBaseDlg* group : frame_->cameraPane()->Groups())
        if (!gains) gains = dynamic_cast<CCameraNetOnceGainWBDlg*>(group);
    ASSERT_NE(gains, nullptr);
    auto* red = dynamic_cast<wxSlider*>(gains->FindWindow(kWbGainRed));
    EXPECT_EQ(red->GetValue(), 256);

    // What the camera changes itself comes back as its change notices: the one push finishes with the
    // next frame and the red gain it found moves the slider; auto exposure moves the exposure shown.
    frame_->SetSize(1200, 1000);
    GiveCameraPaneRoom(wxSize(300, 700));
    ASSERT_EQ(ShowPaneGroup<CCameraNetOnceGainWBDlg>(frame_->cameraPane()), gains);
    frame_->Raise();
    PaneDialogDriver::ClickButton(gains->FindWindow(kWbOnce));
    EXPECT_TRUE(GuiWaitFor([&] { return red->GetValue() == 340; }, 5000)) << red->GetValue();
    auto* exposure = ShowPaneGroup<CCameraExposureOrielnamDlg>(frame_->cameraPane());
    ASSERT_NE(exposure, nullptr);
    auto* handle = static_cast<OrielnamHandle>(framehub_get_interface(live->CaptureHandle(), nullptr));
    frame_->Raise();
    PaneDialogDriver::ClickButton(exposure->FindWindow(kAutoExposureBox));
    int32_t time = 0;
    EXPECT_TRUE(GuiWaitFor(
        [&] {
            return g_orielnam.get_Para(handle, kNetParaExposureTime, &time) >= 0 && time != 20000 &&
                   exposure->FindWindow(kExposureButton)->GetLabel() == FormatExposureTime(time);
        },
        5000))
        << time << " " << exposure->FindWindow(kExposureButton)->GetLabel();
    live->Close(true);
    EXPECT_TRUE(GuiWaitFor([] { return ActiveVideoFrame() == nullptr; }, 3000));
    g_orielnam = OrielnamApi{};
}

// The bandwidth group of the network camera: limits and value in MB/s, the slider sets the camera's
// bandwidth, Defaults puts it back, and the camera's change notices move the slider.
TEST_F(LiveFrameTest, TheNetworkCameraBandwidthGroupSetsItsBandwidth) {
    LibraryBinding binding;
    ZenvoycamApi zen;
    ASSERT_TRUE(binding.Bind(ProgramFolder(), "zenvoycam.dll", "orielnam.dll", zen, g_orielnam).ok);
    CVideoFrame* live = OpenCamera(1);
    ASSERT_NE(live, nullptr);
    CCameraBpsDlg* group = nullptr;
    for (CCameraBaseDlg* found : frame_->cameraPane()->Groups())
        if (auto* bandwidth = dynamic_cast<CCameraBpsDlg*>(found)) group = bandwidth;
    ASSERT_NE(group, nullptr);
    frame_->cameraPane()->ExpandGroup(group);
    auto label = [&](int id) { return group->FindWindow(id)->GetLabel().utf8_string(); };
    EXPECT_EQ(label(kBpsMinimum), "1.0");
    EXPECT_EQ(label(kBpsMaximum), "40.0");
    EXPECT_EQ(label(kBpsValue), "20.0");
    auto* handle = static_cast<OrielnamHandle>(framehub_get_interface(live->CaptureHandle(), nullptr));
    auto bandwidth = [&] {
        int32_t value = -1;
        EXPECT_GE(g_orielnam.get_Para(handle, kNetParaBandwidth, &value), 0);
        return value;
    };

    frame_->SetSize(1200, 1000);
    GiveCameraPaneRoom(wxSize(300, 700), false);
    // The groups above it can push it below the pane's edge: scrolled into sight the way a user would.
    ASSERT_EQ(ShowPaneGroup<CCameraBpsDlg>(frame_->cameraPane()), group);
    GuiSettle(5);
    auto* slider = dynamic_cast<wxSlider*>(group->FindWindow(kSpeedSlider));
    ASSERT_TRUE(slider && slider->IsEnabled());
    ASSERT_TRUE(frame_->cameraPane()->GetScreenRect().Contains(slider->GetScreenRect()));
    // The keyboard moves the slider to its right end: the camera takes the position.
    frame_->Raise();
    slider->SetFocus();
    GuiSettle(5);
    wxUIActionSimulator keys;
    keys.Char(WXK_END);
    GuiSettle(10);
    EXPECT_EQ(slider->GetValue(), slider->GetMax());
    EXPECT_EQ(bandwidth(), 40960);
    EXPECT_EQ(label(kBpsValue), "40.0");

    frame_->cameraPane()->OnNetParaChanged(kNetParaBandwidth, 4096);
    EXPECT_EQ(slider->GetValue(), 4096);
    EXPECT_EQ(label(kBpsValue), "4.0");

    ClickControl(group->FindWindow(kBpsDefaults));
    EXPECT_EQ(bandwidth(), 20480);
    EXPECT_EQ(slider->GetValue(), 20480);
    EXPECT_EQ(label(kBpsValue), "20.0");
    live->Close(true);
    EXPECT_TRUE(GuiWaitFor([] { return ActiveVideoFrame() == nullptr; }, 3000));
    g_orielnam = OrielnamApi{};
}

class VideoFileTest : public LiveFrameTest {
  protected:
    void SetUp() override {
        LiveFrameTest::SetUp();
        folder_ = std::filesystem::temp_directory_path() / ("vireon-video-" + std::to_string(getpid()));
        std::filesystem::create_directories(folder_);
        frame_->liveFrames().warn = [this](const std::string& text) { warnings_.push_back(text); };
    }
    void TearDown() override {
        LiveFrameTest::TearDown();
        std::filesystem::remove_all(folder_);
    }

    void OpenVideo(const std::string& target, int kind) {
        LiveSourceDescriptor source;
        source.id = Utf8ToUtf16(target);
        source.kind = kind;
        PostLiveRecord(frame_, kMsgOpenVideoRequest, source);
        GuiWaitFor([] { return ActiveVideoFrame() != nullptr; }, 2000);
    }

    std::vector<std::string> FolderListing() const {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(folder_))
            names.push_back(entry.path().filename().string() + ":" + std::to_string(entry.file_size()));
        std::sort(names.begin(), names.end());
        return names;
    }

    std::filesystem::path folder_;
    std::vector<std::string> warnings_;
};

TEST_F(VideoFileTest, AVideoFilePlaysInAPlaybackFrameTitledWithItsFileName) {
    const std::string path = (folder_ / "moving.avi").string();
    // Ten seconds of video: a loaded machine may draw only a few of the frames while the file plays.
    ASSERT_TRUE(WriteTestAvi(path, 250));
    OpenVideo(path, 4);
    CVideoFrame* live = ActiveVideoFrame();
    ASSERT_NE(live, nullptr);
    EXPECT_EQ(live->Kind(), Playback);
    EXPECT_TRUE(LiveFramesDrawn(live, 3, kGuiLongWaitMilliseconds));
    EXPECT_EQ(live->GetTitle(), "Video [moving.avi]");
    EXPECT_EQ(GetVideoWidth(), 64);
    EXPECT_EQ(GetVideoHeight(), 48);
    EXPECT_TRUE(warnings_.empty());
    live->Close(true);
    EXPECT_TRUE(GuiWaitFor([] { return ActiveVideoFrame() == nullptr; }, 2000));
}

TEST_F(VideoFileTest, BrokenVideoFilesGiveOneFormatMessageAndCloseWithoutWriting) {
    const std::string good = (folder_ / "good.avi").string();
    ASSERT_TRUE(WriteTestAvi(good, 5));
    std::string bytes;
    {
        std::ifstream in(good, std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), {});
    }
    std::filesystem::remove(good);
    std::ofstream((folder_ / "truncated.avi").string(), std::ios::binary).write(bytes.data(), 200);
    std::mt19937 random(17);
    std::string noise(4096, '\0');
    for (char& c : noise)
        c = static_cast<char>(random());
    std::ofstream((folder_ / "random.avi").string(), std::ios::binary).write(noise.data(), noise.size());
    const auto before = FolderListing();
    // The playback frame that could not open its file is gone before its message shows.
    std::vector<std::string> tabsBehind;
    const auto noted = frame_->liveFrames().warn;
    frame_->liveFrames().warn = [&](const std::string& text) {
        CollectShownTabs(frame_, tabsBehind);
        noted(text);
    };

    for (const char* name : {"truncated.avi", "random.avi"}) {
        warnings_.clear();
        OpenVideo((folder_ / name).string(), 4);
        EXPECT_TRUE(GuiWaitFor([this] { return !warnings_.empty() && ActiveVideoFrame() == nullptr; }, 3000))
            << name;
        EXPECT_TRUE(tabsBehind.empty()) << tabsBehind.front();
        ASSERT_EQ(warnings_.size(), 1u) << name;
        EXPECT_NE(warnings_[0].find(lingo_string_utf8("ids_videofileformat")), std::string::npos)
            << warnings_[0];
        EXPECT_NE(warnings_[0].find(name), std::string::npos);
    }
    EXPECT_EQ(FolderListing(), before);
}

// A video whose frames are larger than the picture decode budget is refused as it opens, within the
// budget, with the message that the video could not be played; no playback frame stays.
TEST_F(VideoFileTest, AVideoLargerThanTheDecodeBudgetIsRefusedWithinIt) {
    constexpr uint64_t kBudget = uint64_t(256) << 20;
    const std::string path = (folder_ / "huge.avi").string();
    ASSERT_EQ(std::system(("ffmpeg -v error -y -f lavfi -i color=c=gray:s=16000x16000 -frames:v 1 -c:v mjpeg "
                           "-pix_fmt yuvj420p '" +
                           path + "'")
                              .c_str()),
              0);
    SetPictureDecodeBudget(kBudget);
    FrameDialogAnswers person;
    person.savePath = path;
    const uint64_t before = ResidentMemoryBytes();
    ResetPeakMemory();
    ASSERT_TRUE(ClickFrameMenu(frame_, {"File", "Open Video..."}));
    EXPECT_TRUE(GuiWaitFor([this] { return !warnings_.empty() && ActiveVideoFrame() == nullptr; },
                           kGuiLongWaitMilliseconds));
    const uint64_t peak = PeakMemoryBytes();
    SetPictureDecodeBudget(0);
    ASSERT_EQ(warnings_.size(), 1u);
    EXPECT_NE(warnings_[0].find(lingo_string_utf8("ids_videofilestartfail")), std::string::npos)
        << warnings_[0];
    EXPECT_NE(warnings_[0].find("0x8007000e"), std::string::npos) << warnings_[0];
    EXPECT_LT(peak, before + kBudget);
}

TEST_F(VideoFileTest, OpenVideoPlaysTheChosenFileAndIsGreyedWhileAVideoIsOpen) {
    const std::string path = (folder_ / "chosen.mp4").string();
    ASSERT_TRUE(WriteTestAvi(path, 10));
    std::string asked;
    frame_->liveFrames().chooseVideoPath = [&] { return asked = path; };
    wxMenuItem* item = FrameMenuItem(frame_, {"File", "Open Video..."});
    ASSERT_NE(item, nullptr);
    ASSERT_TRUE(item->IsEnabled());
    item->GetMenu()->SendEvent(item->GetId());
    EXPECT_EQ(asked, path);
    ASSERT_TRUE(GuiWaitFor([] { return ActiveVideoFrame() != nullptr; }, 3000));
    EXPECT_EQ(ActiveVideoFrame()->Kind(), Playback);
    EXPECT_EQ(ActiveVideoFrame()->GetTitle(), "Video [chosen.mp4]");
    EXPECT_FALSE(FrameMenuItem(frame_, {"File", "Open Video..."})->IsEnabled());
    ActiveVideoFrame()->Close(true);
    EXPECT_TRUE(GuiWaitFor([] { return ActiveVideoFrame() == nullptr; }, 2000));
    EXPECT_TRUE(FrameMenuItem(frame_, {"File", "Open Video..."})->IsEnabled());

    // A cancelled dialog opens nothing; only the player's formats count as videos.
    frame_->liveFrames().chooseVideoPath = [] { return std::string(); };
    FrameMenuItem(frame_, {"File", "Open Video..."})->GetMenu()->SendEvent(item->GetId());
    GuiSettle(10);
    EXPECT_EQ(ActiveVideoFrame(), nullptr);
    for (const char* video : {"/v/a.AVI", "/v/b.mkv", "/v/c.h265", "/v/d.3gpp"})
        EXPECT_TRUE(IsVideoFilePath(video)) << video;
    for (const char* other : {"/v/a.png", "/v.avi/b", "/v/noext", "/v/a.ser", "/v/a.avi.txt"})
        EXPECT_FALSE(IsVideoFilePath(other)) << other;
    EXPECT_TRUE(warnings_.empty());
}

TEST_F(VideoFileTest, StreamsOpenOnlyThroughNetworkProtocols) {
    for (const char* url : {"rtsp://camera/live", "http://host/v.mp4", "https://host/v",
                            "udp://239.0.0.1:5000", "rtp://host:5004", "srt://host:9000"})
        EXPECT_TRUE(IsAllowedStreamUrl(url)) << url;
    const std::string local = (folder_ / "local.avi").string();
    ASSERT_TRUE(WriteTestAvi(local, 3));
    for (const std::string& url :
         {"file://" + local, "file:" + local, std::string("pipe:0"), "concat:" + local + "|" + local, local})
        EXPECT_FALSE(IsAllowedStreamUrl(url)) << url;

    // A "file:" address as a stream is refused at the start, while the same file opens as a file; the
    // frame asked to show the stream closes again.
    const std::u16string fileUrl = Utf8ToUtf16("file://" + local);
    const FramehubSource stream{fileUrl.c_str(), fileUrl.c_str(), 6, 0, nullptr};
    FramehubHandle refused = framehub_device(nullptr, nullptr, -1, &stream);
    ASSERT_NE(refused, nullptr);
    EXPECT_EQ(framehub_start(refused, 2, 2, 0), static_cast<int32_t>(0x80070057));
    framehub_free(refused);
    FramehubHandle file = framehub_file(nullptr, nullptr, -1, Utf8ToUtf16(local).c_str());
    EXPECT_EQ(framehub_start(file, 2, 2, 0), 0);
    framehub_free(file);

    OpenVideo("file://" + local, 6);
    EXPECT_TRUE(GuiWaitFor([] { return ActiveVideoFrame() == nullptr; }, 3000));
    EXPECT_TRUE(warnings_.empty());
}

// Records the stream requests that reach the main frame and answers message boxes with OK.
class StreamRequestRecorder : public wxEventFilter, public DialogAnswers {
  public:
    StreamRequestRecorder() : DialogAnswers(LetDialogShow) { wxEvtHandler::AddFilter(this); }
    ~StreamRequestRecorder() override { wxEvtHandler::RemoveFilter(this); }
    int FilterEvent(wxEvent& event) override {
        if (auto* record = dynamic_cast<LiveRecordEvent*>(&event))
            if (record->Message() == kMsgOpenVideoRequest)
                requests.push_back(Utf16ToUtf8(record->Source().id) + "|" +
                                   std::to_string(record->Source().kind));
        return Event_Skip;
    }

    std::vector<std::string> requests;
};

// The open URL dialog while it is shown.
COpenurlDlg* ShownUrlDialog() {
    for (wxWindow* window : wxTopLevelWindows)
        if (auto* dialog = dynamic_cast<COpenurlDlg*>(window); dialog && dialog->IsModal()) return dialog;
    return nullptr;
}

// Presses Ctrl+Alt+Shift+U in the main window, types `typed` into the URL field of the dialog that opens and
// clicks `button`; then, when the dialog is still open (a refused address), clicks Cancel.
void EnterStreamUrl(wxFrame* main, const std::string& typed, int button) {
    bool typedIn = false;
    wxTimer user;
    user.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
        COpenurlDlg* dialog = ShownUrlDialog();
        if (!dialog || !dialog->IsShownOnScreen()) return;
        if (!typedIn) {
            typedIn = true;
            auto* field = static_cast<wxTextCtrl*>(dialog->FindWindow(COpenurlDlg::kUrlEditId));
            field->SetFocus();
            GuiSettle(kGuiStepSettleRounds);
            if (!typed.empty()) wxUIActionSimulator().Text(typed.c_str());
            GuiSettle(kGuiStepSettleRounds);
            ClickControl(dialog->FindWindow(button));
        } else {
            ClickControl(dialog->FindWindow(wxID_CANCEL));
        }
    });
    user.Start(50);
    main->Raise();
    main->SetFocus();
    GuiSettle();
    wxUIActionSimulator keys;
    keys.Char('u', wxMOD_CONTROL | wxMOD_ALT | wxMOD_SHIFT);
    constexpr int kDialogMilliseconds = 3000;
    GuiWaitFor([&] { return typedIn && !ShownUrlDialog(); }, kDialogMilliseconds);
    user.Stop();
}

TEST_F(VideoFileTest, OpenUrlAsksForAnAddressAndOpensItAsAStreamInALiveFrame) {
    struct Case {
        const char* typed;
        int button;
        const char* request;  // the request reaching the main frame, empty for none
        bool refused;         // the address was refused with a message
    };
    const Case cases[] = {
        {"  rtsp://127.0.0.1:9/live  ", wxID_OK, "rtsp://127.0.0.1:9/live|6", false},
        {"http://127.0.0.1:9/cam.mjpg", wxID_CANCEL, "", false},
        {"", wxID_OK, "", false},
        {"file:///etc/hostname", wxID_OK, "", true},
        {"pipe:0", wxID_OK, "", true},
    };
    for (const Case& c : cases) {
        StreamRequestRecorder recorder;
        EnterStreamUrl(frame_, c.typed, c.button);
        GuiSettle(10);
        EXPECT_EQ(ShownUrlDialog(), nullptr) << c.typed;
        EXPECT_EQ(recorder.requests, std::string(c.request).empty() ? std::vector<std::string>{}
                                                                    : std::vector<std::string>{c.request})
            << c.typed;
        EXPECT_EQ(recorder.messages, c.refused ? std::vector<std::string>{lingo_string_utf8("ids_inputv")}
                                               : std::vector<std::string>{})
            << c.typed;
        // The unreachable stream's frame closes again.
        EXPECT_TRUE(GuiWaitFor([] { return ActiveVideoFrame() == nullptr; }, 3000)) << c.typed;
    }
}

}  // namespace

// File › Freeze holds the live ZG410 on its last frame: the frame counter stands still until Freeze is
// chosen again.
TEST_F(LiveFrameTest, FreezeStopsTheFrameCounterUntilChosenAgain) {
    CVideoFrame* live = OpenCamera(0);
    ASSERT_NE(live, nullptr);
    FramehubInfo info{};
    ASSERT_TRUE(GuiWaitFor(
        [&] { return framehub_info(live->CaptureHandle(), &info) && info.framesReceived >= 2; }, 15000));
    wxMenuItem* freeze = FrameMenuItem(frame_, {"File", "Freeze"});
    ASSERT_NE(freeze, nullptr);
    ASSERT_TRUE(freeze->IsEnabled());
    EXPECT_FALSE(freeze->IsChecked());
    freeze->GetMenu()->SendEvent(freeze->GetId());
    EXPECT_EQ(framehub_get_state(live->CaptureHandle()), 2);
    EXPECT_TRUE(FrameMenuItem(frame_, {"File", "Freeze"})->IsChecked());
    // A frame already on its way may still arrive; after that the count stands.
    GuiWaitFor([] { return false; }, 300);
    ASSERT_TRUE(framehub_info(live->CaptureHandle(), &info));
    const uint64_t frozen = info.framesReceived;
    GuiWaitFor([] { return false; }, 700);
    ASSERT_TRUE(framehub_info(live->CaptureHandle(), &info));
    EXPECT_EQ(info.framesReceived, frozen);

    freeze = FrameMenuItem(frame_, {"File", "Freeze"});
    ASSERT_TRUE(freeze->IsEnabled());
    freeze->GetMenu()->SendEvent(freeze->GetId());
    EXPECT_FALSE(FrameMenuItem(frame_, {"File", "Freeze"})->IsChecked());
    EXPECT_TRUE(GuiWaitFor(
        [&] { return framehub_info(live->CaptureHandle(), &info) && info.framesReceived >= frozen + 3; },
        15000));
    live->Close(true);
    ASSERT_TRUE(GuiWaitFor([] { return ActiveVideoFrame() == nullptr; }, 3000));
}

// File > Realtime: the stored switch turned over from the menu, taken by the next camera opened and handed at
// once to the camera that is live.
TEST_F(LiveFrameTest, RealtimeTurnsTheSettingOverAndReachesTheLiveCamera) {
    auto realtime = [this] { return FrameMenuItem(frame_, {"File", "Realtime"}); };
    ASSERT_NE(realtime(), nullptr);
    EXPECT_TRUE(realtime()->IsChecked());
    ASSERT_TRUE(ClickFrameMenu(frame_, {"File", "Realtime"}));
    EXPECT_EQ(profile_.GetInt("Settings", "RealTime", -1), 0);
    EXPECT_FALSE(realtime()->IsChecked());

    CVideoFrame* live = OpenCamera(0);
    ASSERT_NE(live, nullptr);
    auto* camera = static_cast<ICam*>(live->Camera());
    ASSERT_NE(camera, nullptr);
    int32_t value = -1;
    ASSERT_GE(camera->get_RealTime(&value), 0);
    EXPECT_EQ(value, 0);
    ASSERT_TRUE(ClickFrameMenu(frame_, {"File", "Realtime"}));
    ASSERT_GE(camera->get_RealTime(&value), 0);
    EXPECT_EQ(value, 1);
    EXPECT_EQ(profile_.GetInt("Settings", "RealTime", -1), 1);
    EXPECT_TRUE(realtime()->IsChecked());
    live->Close(true);
    ASSERT_TRUE(GuiWaitFor([] { return ActiveVideoFrame() == nullptr; }, 3000));
}

// The ROI group of the live ZG410: the size button's dialog sets the selection, Apply makes it the camera's
// ROI and the live video takes its size; Maximum brings the full frame back.
TEST_F(LiveFrameTest, AnAppliedRoiChangesTheLiveSizeAndMaximumRestoresIt) {
    CVideoFrame* live = OpenCamera(0);
    ASSERT_NE(live, nullptr);
    FramehubInfo info{};
    ASSERT_TRUE(GuiWaitFor(
        [&] { return framehub_info(live->CaptureHandle(), &info) && info.framesReceived >= 2; }, 15000));
    const int fullWidth = GetVideoWidth(), fullHeight = GetVideoHeight();
    CCameraRoiDlg* group = frame_->cameraPane()->RoiGroup();
    ASSERT_NE(group, nullptr);
    // The user closes the other panes, drags the camera pane taller and scrolls its groups to the ROI group.
    frame_->SetSize(1200, 1000);
    GiveCameraPaneRoom(wxSize(300, 700));
    auto scrollTo = [](wxWindow* window) {
        ScrollPaneGroupsTo(window, 0);
        GuiSettle(10);
    };
    // Opening the camera left the ROI group collapsed: the user clicks its caption.
    ASSERT_FALSE(group->IsShown());
    wxWindow* caption = frame_->cameraPane()->GroupCaption(group);
    ASSERT_NE(caption, nullptr);
    scrollTo(caption);
    for (int attempt = 0; attempt < 3 && !group->IsShown(); ++attempt) {
        ClickAt(caption->GetScreenRect().GetLeftTop() + wxPoint(40, caption->GetSize().y / 2));
        GuiWaitFor([group] { return group->IsShown(); }, 2000);
    }
    ASSERT_TRUE(group->IsShown());
    scrollTo(group);
    ASSERT_TRUE(
        frame_->cameraPane()->GetScreenRect().Contains(group->FindWindow(kRoiPreset)->GetScreenRect()));
    wxWindow* sizeButton = group->FindWindow(kRoiSizeButton);
    ASSERT_TRUE(sizeButton->IsEnabled());
    EXPECT_EQ(sizeButton->GetLabel(), wxString::Format("%d x %d", fullWidth, fullHeight));

    PaneDialogDriver driver;
    auto inDialog = [](std::function<PaneDialogDriver::Step(wxDialog*)> make) -> PaneDialogDriver::Step {
        return [make] {
            auto* dialog = PaneDialogDriver::OpenDialog<CRoiDlg>();
            return dialog && make(dialog)();
        };
    };
    driver.Run({inDialog([](wxDialog* d) { return PaneDialogDriver::Type(d, kRoiXOffsetEdit, "640"); }),
                inDialog([](wxDialog* d) { return PaneDialogDriver::Type(d, kRoiYOffsetEdit, "360"); }),
                inDialog([](wxDialog* d) { return PaneDialogDriver::Type(d, kRoiWidthEdit, "640"); }),
                inDialog([](wxDialog* d) { return PaneDialogDriver::Type(d, kRoiHeightEdit, "480"); }),
                inDialog([&driver](wxDialog* d) { return driver.Click(d, wxID_OK); })});
    PaneDialogDriver::ClickButton(sizeButton);
    ASSERT_TRUE(
        GuiWaitFor([&] { return driver.Finished() && !PaneDialogDriver::OpenDialog<CRoiDlg>(); }, 10000));
    EXPECT_EQ(sizeButton->GetLabel(), "640 x 480");
    EXPECT_EQ(GetVideoWidth(), fullWidth) << "the entry changes only the selection";

    PaneDialogDriver::ClickButton(group->FindWindow(kRoiApply));
    ASSERT_TRUE(GuiWaitFor([] { return GetVideoWidth() == 640 && GetVideoHeight() == 480; }, 5000));
    auto* camera = static_cast<ICam*>(live->Camera());
    uint32_t x = 0, y = 0, w = 0, h = 0;
    ASSERT_GE(camera->get_Roi(&x, &y, &w, &h), 0);
    EXPECT_EQ(std::vector<uint32_t>({x, y, w, h}), std::vector<uint32_t>({640, 360, 640, 480}));
    // The engine's frames now come at the ROI's size.
    std::vector<uint8_t> dib(framehub_grab_size(640, 480, 0));
    EXPECT_TRUE(GuiWaitFor(
        [&] {
            return framehub_grab(live->CaptureHandle(), dib.data(), dib.size(), 640, 480, nullptr, 0, 0, 0, 0,
                                 0, 0) >= 0;
        },
        10000));
    frame_->Raise();
    const wxImage shot = GuiScreenshot(frame_);
    shot.SaveFile(std::string(TEST_BINARY_DIR) + "/live-roi.png", wxBITMAP_TYPE_PNG);
    EXPECT_TRUE(HasPicture(shot));

    PaneDialogDriver::ClickButton(group->FindWindow(kRoiMaximum));
    ASSERT_TRUE(
        GuiWaitFor([&] { return GetVideoWidth() == fullWidth && GetVideoHeight() == fullHeight; }, 5000));
    EXPECT_FALSE(TheLiveVideoGeometry().roiActive);
    dib.resize(framehub_grab_size(fullWidth, fullHeight, 0));
    EXPECT_TRUE(GuiWaitFor(
        [&] {
            return framehub_grab(live->CaptureHandle(), dib.data(), dib.size(), fullWidth, fullHeight,
                                 nullptr, 0, 0, 0, 0, 0, 0) >= 0;
        },
        10000));
    live->Close(true);
    ASSERT_TRUE(GuiWaitFor([] { return ActiveVideoFrame() == nullptr; }, 3000));
}

// The zoom commands act on the live video: 100 % shows it at its own size with scroll bars, Zoom In steps
// up, a zoom typed into the toolbar applies up to 16/1, a resize keeps the chosen zoom, and Fit to Window
// fits the video again.
TEST_F(LiveFrameTest, ZoomCommandsZoomTheLiveVideoAndFitToWindowFitsItAgain) {
    CVideoFrame* live = OpenCamera(0);
    ASSERT_NE(live, nullptr);
    SendFrameMessage(live, kMsgResolutionChanged, 1, 0);
    FramehubInfo info{};
    ASSERT_TRUE(GuiWaitFor(
        [&] { return framehub_info(live->CaptureHandle(), &info) && info.framesDrawn >= 1; }, 5000));
    GuiSettle(10);
    const auto ratio = [live] {
        const std::optional<ZoomRatio> zoom = live->LiveZoom();
        return zoom ? double(zoom->num) / zoom->den : 0.0;
    };
    const double fitted = ratio();
    ASSERT_GT(fitted, 0.0);
    ASSERT_LT(fitted, 1.0);
    auto choose = [this](std::initializer_list<const char*> path) {
        wxMenuItem* item = FrameMenuItem(frame_, path);
        if (!item || !item->IsEnabled()) return false;
        item->GetMenu()->SendEvent(item->GetId());
        GuiSettle(5);
        return true;
    };

    // The status bar shows the live size.
    EXPECT_TRUE(GuiWaitFor([this] { return frame_->statusBar()->PaneText(147) == "1920 x 1080"; }, 2000))
        << frame_->statusBar()->PaneText(147);

    ASSERT_TRUE(choose({"View", "Zoom", "100%"}));
    EXPECT_DOUBLE_EQ(ratio(), 1.0);
    EXPECT_EQ(live->View()->GetVirtualSize(), wxSize(1920, 1080));
    EXPECT_EQ(frame_->toolbarControls().ZoomCombo()->GetValue(), "100%");
    // The video is larger than the view: its corner starts at the view's, and moves with the scroll.
    EXPECT_EQ(live->LiveVideoOrigin(), wxPoint(0, 0) - live->View()->GetViewStart());
    live->View()->Scroll(100, 50);
    EXPECT_EQ(live->LiveVideoOrigin(), wxPoint(-100, -50));
    EXPECT_TRUE(HasPicture(GuiScreenshot(live->View())));

    ASSERT_TRUE(choose({"View", "Zoom In"}));
    EXPECT_GT(ratio(), 1.0);
    // A zoom typed into the toolbar applies too; 1600 % is the last step, beyond which Zoom In is greyed.
    wxComboBox* combo = frame_->toolbarControls().ZoomCombo();
    combo->ChangeValue("1600");
    wxCommandEvent enter(wxEVT_TEXT_ENTER, combo->GetId());
    enter.SetEventObject(combo);
    enter.SetString("1600");
    combo->GetEventHandler()->ProcessEvent(enter);
    GuiSettle(5);
    EXPECT_DOUBLE_EQ(ratio(), 16.0);
    EXPECT_FALSE(FrameMenuItem(frame_, {"View", "Zoom In"})->IsEnabled());
    // Painting at 16/1 scales only what the view shows.
    EXPECT_TRUE(HasPicture(GuiScreenshot(live->View())));

    frame_->SetSize(1000, 700);
    GuiSettle(10);
    EXPECT_DOUBLE_EQ(ratio(), 16.0);
    ASSERT_TRUE(choose({"View", "Zoom", "Fit to Window"}));
    EXPECT_LT(ratio(), 1.0);
    EXPECT_LE(live->View()->GetVirtualSize().x, live->View()->GetClientSize().x);
    EXPECT_LE(live->View()->GetVirtualSize().y, live->View()->GetClientSize().y);
    live->Close(true);
    ASSERT_TRUE(GuiWaitFor([] { return ActiveVideoFrame() == nullptr; }, 3000));
}

// Opening a driver camera applies the stored settings: Realtime on by default, and with the
// auto-exposure sheet switched off the damping and over-exposure policy a previous session left are
// cleared; the features the camera proves are recorded.
TEST_F(LiveFrameTest, OpeningAppliesTheStoredCameraSettingsAndRecordsWhatTheCameraProves) {
    constexpr int32_t kNotImplemented = static_cast<int32_t>(0x80004001u);
    auto open = [this] { return OpenCamera(0); };
    CVideoFrame* live = open();
    ASSERT_NE(live, nullptr);
    auto* camera = static_cast<ICam*>(live->Camera());
    ASSERT_NE(camera, nullptr);
    int32_t value = -1;
    ASSERT_GE(camera->get_RealTime(&value), 0);
    EXPECT_EQ(value, 1);
    EXPECT_EQ(TheLiveCameraCaps().hasGlobalReset,
              camera->get_Option(ZENVOYCAM_OPTION_GLOBAL_RESET, &value) != kNotImplemented);
    // What a previous session left in the camera's settings.
    ASSERT_GE(camera->put_Option(ZENVOYCAM_OPTION_AUTOEXP_EXPOTIME_DAMP, 300), 0);
    ASSERT_GE(camera->put_Option(ZENVOYCAM_OPTION_AUTOEXP_GAIN_DAMP, 200), 0);
    live->Close(true);
    ASSERT_TRUE(GuiWaitFor([] { return ActiveVideoFrame() == nullptr; }, 3000));

    profile_.WriteInt("Settings", "AeSheet", 0);
    profile_.WriteInt("Settings", "RealTime", 0);
    live = open();
    ASSERT_NE(live, nullptr);
    camera = static_cast<ICam*>(live->Camera());
    ASSERT_NE(camera, nullptr);
    for (uint32_t option : {ZENVOYCAM_OPTION_AUTOEXP_EXPOTIME_DAMP, ZENVOYCAM_OPTION_AUTOEXP_GAIN_DAMP,
                            ZENVOYCAM_OPTION_OVEREXP_POLICY}) {
        value = -1;
        EXPECT_GE(camera->get_Option(option, &value), 0) << option;
        EXPECT_EQ(value, 0) << option;
    }
    ASSERT_GE(camera->get_RealTime(&value), 0);
    EXPECT_EQ(value, 0);
    live->Close(true);
    ASSERT_TRUE(GuiWaitFor([] { return ActiveVideoFrame() == nullptr; }, 3000));
}
