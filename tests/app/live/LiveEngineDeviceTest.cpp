// A user double-clicks a simulated engine device (a his camera of version 12) in the camera pane of a
// real main window: its video shows, the pane attaches it as device type 14 with the family's exposure
// and white-balance groups, and its white-balance area reaches the device.
#include <gtest/gtest.h>
#include <wx/dcmemory.h>
#include <wx/listbox.h>
#include <wx/uiaction.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>

#include "../WxTestApp.h"
#include "app/LiveFrames.h"
#include "app/MainFrame.h"
#include "app/Profile.h"
#include "camera/CameraPane.h"
#include "camera/EngineExposureGroup.h"
#include "camera/EngineWhiteBalance.h"
#include "camera/UvcExposureGroup.h"
#include "camera/UvcWhiteBalance.h"
#include "platform/framehub/EngineDevices.h"
#include "platform/framehub/FramehubDraw.h"
#include "platform/framehub/FramehubEngine.h"
#include "platform/framehub/SimUvcDevice.h"
#include "platform/lingo/Lingo.h"

namespace {

const bool kEngineSimulatorOn = [] {
    setenv("ZENVOYCAM_SIM", "1", 0);
    setenv("ZENVOYCAM_SIM_DEVICES", "14C8", 0);
    std::string folder = (std::filesystem::temp_directory_path() / "vireon-engine-XXXXXX").string();
    if (mkdtemp(folder.data())) {
        setenv("XDG_CONFIG_HOME", folder.c_str(), 1);
        setenv("ZENVOYCAM_MACHINE_REGISTRY", (folder + "/machine.reg").c_str(), 1);
    }
    return true;
}();

void EngineSettle(int rounds) {
    for (int i = 0; i < rounds; ++i) {
        wxTheApp->ProcessPendingEvents();
        wxTheApp->Yield(true);
    }
}

bool EngineWaitFor(const std::function<bool()>& condition, int milliseconds) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
    while (std::chrono::steady_clock::now() < end) {
        if (condition()) return true;
        EngineSettle(1);
        wxMilliSleep(5);
    }
    return condition();
}

class LiveEngineDeviceTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { ASSERT_TRUE(StartWxForTests()) << "needs an X display"; }

    void SetUp() override {
        ASSERT_TRUE(kEngineSimulatorOn);
        setenv("FRAMEHUB_SIM_ENGINE_DEVICES", "1", 1);
        ResetSimulatedEngineDevices();
        ResetSimulatedUvcDevice();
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
        EngineSettle(20);
    }

    void TearDown() override {
        if (frame_) frame_->Destroy();
        EngineSettle(20);
        framehub_fini();
        unsetenv("FRAMEHUB_SIM_ENGINE_DEVICES");
    }

    void DoubleClickDevice(const wxString& name) {
        wxListBox* list = nullptr;
        for (wxWindow* child : frame_->cameraPane()->GetChildren())
            if (auto* box = dynamic_cast<wxListBox*>(child)) list = box;
        ASSERT_NE(list, nullptr);
        const int row = list->FindString(name);
        ASSERT_NE(row, wxNOT_FOUND) << name;
        // The engine devices come last: scroll the row into sight first.
        int y = -1;
        EngineWaitFor(
            [&] {
                for (int at = 0; at < list->GetClientSize().y; ++at)
                    if (list->HitTest(wxPoint(12, at)) == row) {
                        y = at;
                        return true;
                    }
                list->SetFirstItem(row);
                return false;
            },
            3000);
        ASSERT_GE(y, 0) << "row " << row << " not in sight";
        for (int attempt = 0; attempt < 3 && !ActiveVideoFrame(); ++attempt) {
            frame_->Raise();
            EngineSettle(5);
            wxUIActionSimulator mouse;
            mouse.MouseMove(list->ClientToScreen(wxPoint(12, y + 4)));
            EngineSettle(5);
            mouse.MouseDblClick();
            EngineWaitFor([] { return ActiveVideoFrame() != nullptr; }, 2000);
        }
    }

    AppState state_;
    MemoryProfile profile_;
    CMainFrame* frame_ = nullptr;
};

}  // namespace

TEST_F(LiveEngineDeviceTest, HisDeviceOpensAsTypeFourteenWithItsGroupsAndArea) {
    DoubleClickDevice("Simulated his camera 12");
    CVideoFrame* live = ActiveVideoFrame();
    ASSERT_NE(live, nullptr);
    ASSERT_TRUE(EngineWaitFor([live] { return live->CaptureHandle() != nullptr; }, 3000));
    FramehubInfo info{};
    EXPECT_TRUE(EngineWaitFor(
        [&] { return framehub_info(live->CaptureHandle(), &info) && info.framesDrawn >= 5; }, 5000));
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
    EXPECT_TRUE(EngineWaitFor([] { return ActiveVideoFrame() == nullptr; }, 3000));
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
    DoubleClickDevice("Simulated UVC camera");
    CVideoFrame* live = ActiveVideoFrame();
    ASSERT_NE(live, nullptr);
    ASSERT_TRUE(EngineWaitFor([live] { return live->CaptureHandle() != nullptr; }, 3000));
    FramehubInfo info{};
    EXPECT_TRUE(EngineWaitFor(
        [&] { return framehub_info(live->CaptureHandle(), &info) && info.framesDrawn >= 5; }, 5000));
    // The mark moves across the video the view draws.
    const wxImage first = EngineDrawnVideo(live->CaptureHandle());
    EngineWaitFor([] { return false; }, 500);
    const wxImage second = EngineDrawnVideo(live->CaptureHandle());
    ASSERT_EQ(first.GetSize(), second.GetSize());
    size_t changed = 0;
    const size_t bytes = static_cast<size_t>(first.GetWidth()) * first.GetHeight() * 3;
    for (size_t i = 0; i < bytes; ++i)
        changed += first.GetData()[i] != second.GetData()[i];
    EXPECT_GT(changed, 100u);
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
    EXPECT_TRUE(EngineWaitFor([] { return ActiveVideoFrame() == nullptr; }, 3000));
    EXPECT_EQ(pane->State().kind, 0);
}
