// A user works the capture engine's own simulated devices live in a real main window: the his camera of
// version 12 lists its video and still sizes in the capture group and takes the size chosen there; under
// an evenly lit scene its flat-field group takes a flat field that evens out the live picture, and its
// dark-field group keeps a dark field through a bitmap file.
#include <gtest/gtest.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/dcmemory.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "LiveFrameFixture.h"
#include "camera/CalibrationGroups.h"
#include "camera/CameraPane.h"
#include "camera/CaptureGroup.h"
#include "capture/LiveVideoGeometry.h"
#include "platform/framehub/EngineDevices.h"
#include "platform/framehub/FramehubCalibration.h"
#include "platform/framehub/FramehubDraw.h"
#include "tests/support/GuiHarness.h"

namespace {

// The side of the square whose mean brightness stands for a place of the picture.
constexpr int kPatch = 8;
// Where a corner patch starts, in from both edges.
constexpr int kCornerInset = 2;

class LiveEngineCalibrationTest : public LiveFrameFixture {
  protected:
    void SetUp() override {
        setenv("FRAMEHUB_SIM_ENGINE_DEVICES", "1", 1);
        setenv("ZENVOYCAM_SIM_SCENE", "even", 1);
        ResetSimulatedEngineDevices();
        BindLibraries();
        ASSERT_NO_FATAL_FAILURE(OpenMainFrame({.size = {1200, 1000}}));
    }

    void TearDown() override {
        LiveFrameFixture::TearDown();
        unsetenv("ZENVOYCAM_SIM_SCENE");
        unsetenv("FRAMEHUB_SIM_ENGINE_DEVICES");
        ResetSimulatedEngineDevices();
    }

    // The user picks an entry of a list of the pane by its text.
    static void Choose(wxChoice* choice, const wxString& text) {
        const int at = choice->FindString(text, true);
        ASSERT_NE(at, wxNOT_FOUND) << text;
        choice->SetSelection(at);
        wxCommandEvent event(wxEVT_CHOICE, choice->GetId());
        event.SetEventObject(choice);
        choice->ProcessWindowEvent(event);
        GuiSettle(10);
    }

    static std::vector<wxString> Entries(const wxChoice* choice) {
        std::vector<wxString> entries;
        for (unsigned i = 0; i < choice->GetCount(); ++i)
            entries.push_back(choice->GetString(i));
        return entries;
    }

    // The live picture as the engine draws it into the view, at the video's own size.
    static wxImage LivePicture(FramehubHandle handle) {
        int width = 0, height = 0;
        if (!framehub_video_size(handle, &width, &height)) return {};
        wxBitmap bitmap(width, height);
        wxMemoryDC memory(bitmap);
        framehub_draw_gdi(handle, memory, 0, 0, width, height);
        memory.SelectObject(wxNullBitmap);
        return bitmap.ConvertToImage();
    }

    static double PatchGreen(const wxImage& image, int left, int top) {
        double sum = 0;
        for (int y = top; y < top + kPatch; ++y)
            for (int x = left; x < left + kPatch; ++x)
                sum += image.GetGreen(x, y);
        return sum / (kPatch * kPatch);
    }

    // The mean of the four corner patches over the middle patch.
    static double CornerToCentre(const wxImage& image) {
        const int w = image.GetWidth(), h = image.GetHeight();
        const int far = kCornerInset + kPatch;
        const double corners = PatchGreen(image, kCornerInset, kCornerInset) +
                               PatchGreen(image, w - far, kCornerInset) +
                               PatchGreen(image, kCornerInset, h - far) + PatchGreen(image, w - far, h - far);
        const double centre = PatchGreen(image, w / 2 - kPatch / 2, h / 2 - kPatch / 2);
        return centre > 0 ? corners / 4 / centre : 0;
    }

    // Waits for frames drawn after now, so a picture shows what the source delivers since.
    static bool FreshFrames(CVideoFrame* live, uint64_t count) {
        FramehubInfo info{};
        if (!framehub_info(live->CaptureHandle(), &info)) return false;
        return LiveFramesReceived(live, info.framesReceived + count, 5000);
    }

    CCameraCalibrationDlg* OpenCalibration(const CalibrationKind& kind) {
        return OpenPaneGroup<CCameraCalibrationDlg>(
            [&](CCameraCalibrationDlg* g) { return &g->Kind() == &kind; });
    }
};

TEST_F(LiveEngineCalibrationTest, HisTwelveListsItsSizesAndTakesTheOneChosen) {
    CVideoFrame* live = OpenCamera("Simulated his camera 12", 3);
    ASSERT_NE(live, nullptr);
    GiveCameraPaneRoom(wxSize(320, 800));
    CCameraPreviewDlg* capture = frame_->cameraPane()->CaptureGroup();
    ASSERT_NE(capture, nullptr);
    auto* liveSizes = FindControl<wxChoice>(capture, kCaptureLiveSize);
    auto* stillSizes = FindControl<wxChoice>(capture, kCaptureStillSize);
    ASSERT_TRUE(liveSizes && stillSizes);
    EXPECT_EQ(Entries(liveSizes), (std::vector<wxString>{"640 x 480", "320 x 240"}));
    EXPECT_EQ(liveSizes->GetStringSelection(), "640 x 480");
    // The device takes stills larger than its video: its own sizes, the largest chosen.
    EXPECT_EQ(Entries(stillSizes), (std::vector<wxString>{"1280 x 960", "640 x 480"}));
    EXPECT_EQ(stillSizes->GetStringSelection(), "1280 x 960");
    EXPECT_TRUE(stillSizes->IsEnabled());
    SaveWindowShot(frame_, "engine-his12-sizes.png");

    Choose(liveSizes, "320 x 240");
    int width = 0, height = 0;
    EXPECT_TRUE(GuiWaitFor([&] { return LivePicture(live->CaptureHandle()).GetWidth() == 320; }, 3000));
    ASSERT_TRUE(framehub_video_size(live->CaptureHandle(), &width, &height));
    EXPECT_EQ(width, 320);
    EXPECT_EQ(height, 240);
    EXPECT_EQ(GetVideoWidth(TheLiveVideoGeometry()), 320);
    // The size shown follows the video after the view took it.
    EXPECT_TRUE(GuiWaitFor([&] { return liveSizes->GetStringSelection() == "320 x 240"; }, 3000));
    Choose(stillSizes, "640 x 480");
    ASSERT_TRUE(framehub_still_size(live->CaptureHandle(), &width, &height));
    EXPECT_EQ(width, 640);
    // The sizes the device offers are listed once, whatever it runs with.
    EXPECT_EQ(liveSizes->GetCount(), 2u);
}

TEST_F(LiveEngineCalibrationTest, HisTwelveFlatFieldEvensOutTheLivePicture) {
    CVideoFrame* live = OpenCamera("Simulated his camera 12", 3);
    ASSERT_NE(live, nullptr);
    GiveCameraPaneRoom(wxSize(320, 800));
    ASSERT_TRUE(FreshFrames(live, 2));
    const double before = CornerToCentre(LivePicture(live->CaptureHandle()));
    EXPECT_GT(before, 0.5);
    EXPECT_LT(before, 0.7);

    CCameraCalibrationDlg* flat = OpenCalibration(kFlatFieldKind);
    ASSERT_NE(flat, nullptr);
    auto* enable = FindControl<wxCheckBox>(flat, kFlatFieldKind.enableId);
    ASSERT_NE(enable, nullptr);
    // Nothing to switch on before a flat field was taken.
    EXPECT_FALSE(enable->IsEnabled());
    ClickControl(FindControl<wxWindow>(flat, kFlatFieldKind.captureId));
    // The engine averages the frames asked for (5 by default) and the group learns of the new field.
    ASSERT_TRUE(GuiWaitFor([&] { return enable->IsEnabled(); }, 8000));
    EXPECT_TRUE(framehub_has_ffc(live->CaptureHandle()));
    EXPECT_FALSE(enable->GetValue());
    ClickControl(enable);
    ASSERT_TRUE(GuiWaitFor([&] { return enable->GetValue(); }, 2000));
    EXPECT_TRUE(framehub_is_ffc(live->CaptureHandle()));
    ASSERT_TRUE(FreshFrames(live, 2));
    const double after = CornerToCentre(LivePicture(live->CaptureHandle()));
    EXPECT_GT(after, 0.95) << "before " << before;
    GuiSettle(10);
    SaveWindowShot(frame_, "engine-his12-flat-field.png");

    // Switched off again, the picture falls off towards its corners as before.
    ClickControl(enable);
    ASSERT_TRUE(GuiWaitFor([&] { return !framehub_is_ffc(live->CaptureHandle()); }, 2000));
    ASSERT_TRUE(FreshFrames(live, 2));
    EXPECT_LT(CornerToCentre(LivePicture(live->CaptureHandle())), 0.7);
}

TEST_F(LiveEngineCalibrationTest, DarkFieldOfAnEngineDeviceGoesThroughABitmapFile) {
    CVideoFrame* live = OpenCamera("Simulated his camera 12", 3);
    ASSERT_NE(live, nullptr);
    GiveCameraPaneRoom(wxSize(320, 800));
    CCameraCalibrationDlg* dark = OpenCalibration(kDarkFieldKind);
    ASSERT_NE(dark, nullptr);
    auto* enable = FindControl<wxCheckBox>(dark, kDarkFieldKind.enableId);
    auto* exportButton = FindControl<wxWindow>(dark, kCalibExport);
    ASSERT_TRUE(enable && exportButton);
    EXPECT_FALSE(exportButton->IsEnabled());
    const std::string file = (std::filesystem::path(TEST_BINARY_DIR) / "engine-dark.bmp").string();
    std::filesystem::remove(file);
    std::string asked;
    SetCalibrationFileChooser([&](wxWindow*, bool save, const CalibrationKind&) {
        asked = save ? "save" : "open";
        return file;
    });
    // The lit scene taken as the dark field leaves the picture black once switched on.
    ClickControl(FindControl<wxWindow>(dark, kDarkFieldKind.captureId));
    ASSERT_TRUE(GuiWaitFor([&] { return enable->IsEnabled() && exportButton->IsEnabled(); }, 8000));
    ClickControl(exportButton);
    EXPECT_EQ(asked, "save");
    ASSERT_TRUE(std::filesystem::exists(file));
    wxImage written(wxString::FromUTF8(file), wxBITMAP_TYPE_BMP);
    ASSERT_TRUE(written.IsOk());
    EXPECT_EQ(written.GetSize(), wxSize(640, 480));
    EXPECT_NEAR(CornerToCentre(written), 0.6, 0.1);

    // Another live frame of the same device starts without a field and imports the file.
    live->Close(true);
    ASSERT_TRUE(GuiWaitFor([] { return ActiveVideoFrame() == nullptr; }, 3000));
    live = OpenCamera("Simulated his camera 12", 3);
    ASSERT_NE(live, nullptr);
    dark = OpenCalibration(kDarkFieldKind);
    ASSERT_NE(dark, nullptr);
    enable = FindControl<wxCheckBox>(dark, kDarkFieldKind.enableId);
    EXPECT_FALSE(framehub_has_dfc(live->CaptureHandle()));
    ClickControl(FindControl<wxWindow>(dark, kCalibImport));
    EXPECT_EQ(asked, "open");
    ASSERT_TRUE(GuiWaitFor([&] { return enable->IsEnabled(); }, 2000));
    ClickControl(enable);
    ASSERT_TRUE(GuiWaitFor([&] { return framehub_is_dfc(live->CaptureHandle()) != 0; }, 2000));
    ASSERT_TRUE(FreshFrames(live, 2));
    const wxImage picture = LivePicture(live->CaptureHandle());
    EXPECT_LT(PatchGreen(picture, picture.GetWidth() / 2, picture.GetHeight() / 2), 3.0);
    SetCalibrationFileChooser(nullptr);
    std::filesystem::remove(file);
}

TEST_F(LiveEngineCalibrationTest, NetworkCameraListsItsSizeAndTakesTheEnginesDarkField) {
    CVideoFrame* live = OpenCamera("Orielnam_SimNet", 3);
    ASSERT_NE(live, nullptr);
    GiveCameraPaneRoom(wxSize(320, 800));
    CCameraPreviewDlg* capture = frame_->cameraPane()->CaptureGroup();
    ASSERT_NE(capture, nullptr);
    auto* liveSizes = FindControl<wxChoice>(capture, kCaptureLiveSize);
    auto* stillSizes = FindControl<wxChoice>(capture, kCaptureStillSize);
    ASSERT_TRUE(liveSizes && stillSizes);
    EXPECT_EQ(Entries(liveSizes), (std::vector<wxString>{"640 x 480"}));
    EXPECT_EQ(liveSizes->GetSelection(), 0);
    // The camera captures at a fixed size of its own, the one entry of the still list.
    EXPECT_EQ(Entries(stillSizes), (std::vector<wxString>{"640 x 480"}));
    EXPECT_TRUE(stillSizes->IsEnabled());

    CCameraCalibrationDlg* dark = OpenCalibration(kDarkFieldKind);
    ASSERT_NE(dark, nullptr);
    auto* enable = FindControl<wxCheckBox>(dark, kDarkFieldKind.enableId);
    ASSERT_NE(enable, nullptr);
    EXPECT_FALSE(enable->IsEnabled());
    ClickControl(FindControl<wxWindow>(dark, kDarkFieldKind.captureId));
    ASSERT_TRUE(GuiWaitFor([&] { return enable->IsEnabled(); }, 8000));
    ClickControl(enable);
    ASSERT_TRUE(GuiWaitFor([&] { return framehub_is_dfc(live->CaptureHandle()) != 0; }, 2000));
    // The scene taken as the dark field leaves little of the picture but the moving mark's trace.
    ASSERT_TRUE(FreshFrames(live, 2));
    const wxImage picture = LivePicture(live->CaptureHandle());
    EXPECT_LT(PatchGreen(picture, kCornerInset, kCornerInset), 3.0);
}

}  // namespace
