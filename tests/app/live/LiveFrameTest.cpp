// A user double-clicks the simulated ZG410 in the camera pane of a real main window: a live frame opens
// and shows the camera's moving video through the capture engine; closing it detaches the camera.
#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/dcmemory.h>
#include <wx/dcscreen.h>
#include <wx/listbox.h>
#include <wx/uiaction.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>

#include "../WxTestApp.h"
#include "app/LiveFrames.h"
#include "app/MainFrame.h"
#include "app/Profile.h"
#include "camera/CameraPane.h"
#include "capture/LiveVideoGeometry.h"
#include "platform/framehub/FramehubDraw.h"
#include "platform/lingo/Lingo.h"

namespace {

// The driver reads its simulator switch and its settings folders when it loads: set them first.
const bool kSimulatorSwitchedOn = [] {
    setenv("ZENVOYCAM_SIM", "1", 0);
    setenv("ZENVOYCAM_SIM_DEVICES", "14C8", 0);
    std::string folder = (std::filesystem::temp_directory_path() / "vireon-live-XXXXXX").string();
    if (mkdtemp(folder.data())) {
        setenv("XDG_CONFIG_HOME", folder.c_str(), 1);
        setenv("ZENVOYCAM_MACHINE_REGISTRY", (folder + "/machine.reg").c_str(), 1);
    }
    return true;
}();

class LiveFrameTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        ASSERT_TRUE(StartWxForTests()) << "needs an X display";
        wxImage::AddHandler(new wxPNGHandler);
    }
    static void TearDownTestSuite() { wxEntryCleanup(); }

    void SetUp() override {
        ASSERT_TRUE(kSimulatorSwitchedOn);
        ASSERT_TRUE(lingo_init(std::string(RESOURCE_FOLDER) + "/lingo", "en"));
        ApplyProductDefaults(state_.config);
        state_.config.driverLibrary = "zenvoycam.dll";
        frame_ = new CMainFrame(state_, profile_, MainFramePaths{TEST_BINARY_DIR, RESOURCE_FOLDER});
        ASSERT_TRUE(frame_->LoadFrame(128));
        frame_->SetSize(1200, 800);
        frame_->Show();
        frame_->Raise();
        ASSERT_TRUE(frame_->liveFrames().EnumerateCaptureDevices());
        SendFrameMessage(frame_, kMsgDeviceListChanged, 0, 1);
        Settle(20);
    }

    void TearDown() override {
        if (frame_) frame_->Destroy();
        Settle(20);
        framehub_fini();
    }

    static void Settle(int rounds) {
        for (int i = 0; i < rounds; ++i) {
            wxTheApp->ProcessPendingEvents();
            wxTheApp->Yield(true);
        }
    }

    // Runs the event loop until the condition holds or the time is up.
    static bool WaitFor(const std::function<bool()>& condition, int milliseconds) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
        while (std::chrono::steady_clock::now() < end) {
            if (condition()) return true;
            Settle(1);
            wxMilliSleep(5);
        }
        return condition();
    }

    wxListBox* DeviceList() const {
        for (wxWindow* child : frame_->cameraPane()->GetChildren())
            if (auto* list = dynamic_cast<wxListBox*>(child)) return list;
        return nullptr;
    }

    // Double-clicks the list's first row the way a user does.
    void DoubleClickFirstCamera() {
        wxListBox* list = DeviceList();
        ASSERT_NE(list, nullptr);
        const wxPoint row = list->ClientToScreen(wxPoint(12, 8));
        wxUIActionSimulator mouse;
        mouse.MouseMove(row);
        Settle(5);
        mouse.MouseDblClick();
        WaitFor([] { return ActiveVideoFrame() != nullptr; }, 3000);
    }

    static wxImage Screenshot(wxWindow* window) {
        window->Refresh(false);
        window->Update();
        Settle(5);
        const wxRect rect = window->GetScreenRect();
        wxBitmap shot(rect.width, rect.height);
        wxMemoryDC memory(shot);
        wxScreenDC screen;
        memory.Blit(0, 0, rect.width, rect.height, &screen, rect.x, rect.y);
        memory.SelectObject(wxNullBitmap);
        return shot.ConvertToImage();
    }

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

    AppState state_;
    MemoryProfile profile_;
    CMainFrame* frame_ = nullptr;
};

TEST_F(LiveFrameTest, DoubleClickOnTheCameraOpensMovingVideoAndClosingDetaches) {
    ASSERT_EQ(frame_->cameraPane()->deviceCount(), 1);
    EXPECT_EQ(DeviceList()->GetString(0), "Zenvoy_ZC410");
    DoubleClickFirstCamera();
    CVideoFrame* live = ActiveVideoFrame();
    ASSERT_NE(live, nullptr);
    ASSERT_TRUE(WaitFor([live] { return live->CaptureHandle() != nullptr; }, 3000));
    EXPECT_EQ(live->GetTitle(), "Video [Zenvoy_ZC410]");

    FramehubInfo info{};
    ASSERT_TRUE(
        WaitFor([&] { return framehub_info(live->CaptureHandle(), &info) && info.framesDrawn >= 1; }, 5000));
    EXPECT_EQ(GetVideoWidth(), 3840);
    EXPECT_EQ(GetVideoHeight(), 2160);

    // The capture group's resolution 1: the video restarts at 1920 x 1080, and frames keep coming and
    // are drawn into the view.
    SendFrameMessage(live, kMsgResolutionChanged, 1, 0);
    EXPECT_EQ(GetVideoWidth(), 1920);
    EXPECT_EQ(GetVideoHeight(), 1080);
    ASSERT_TRUE(framehub_info(live->CaptureHandle(), &info));
    const uint64_t before = info.framesDrawn;
    EXPECT_TRUE(WaitFor(
        [&] { return framehub_info(live->CaptureHandle(), &info) && info.framesDrawn >= before + 5; }, 5000))
        << "received " << info.framesReceived << ", drawn " << info.framesDrawn;

    // The view shows the video; and what the engine draws for the view changes over a second as the
    // scene's mark moves.
    live->View()->Raise();
    const wxImage shown = Screenshot(live->View());
    shown.SaveFile(TEST_BINARY_DIR "/live-view.png", wxBITMAP_TYPE_PNG);
    EXPECT_TRUE(HasPicture(shown));
    const wxImage first = EngineDrawing(live->CaptureHandle());
    WaitFor([] { return false; }, 1000);
    const wxImage second = EngineDrawing(live->CaptureHandle());
    first.SaveFile(TEST_BINARY_DIR "/live-first.png", wxBITMAP_TYPE_PNG);
    second.SaveFile(TEST_BINARY_DIR "/live-second.png", wxBITMAP_TYPE_PNG);
    // The mark crosses the band above the white bar; elsewhere only the noise changes.
    EXPECT_GT(ChangedInMarkBand(first, second), 20u);

    // The pane attached the camera and stored its device type.
    const CameraState& camera = frame_->cameraPane()->State();
    EXPECT_EQ(camera.kind, CameraDriver);
    EXPECT_EQ(camera.captureHandle, live->CaptureHandle());
    EXPECT_EQ(profile_.GetInt("CameraPane", "DeviceType", -1), 8);

    live->Close(true);
    ASSERT_TRUE(WaitFor([] { return ActiveVideoFrame() == nullptr; }, 3000));
    EXPECT_EQ(frame_->cameraPane()->State().kind, CameraNone);
    EXPECT_EQ(frame_->cameraPane()->State().captureHandle, nullptr);
    EXPECT_EQ(GetVideoWidth(), 0);
}

}  // namespace
