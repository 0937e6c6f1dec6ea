// Overlays of the live video in astronomy mode on the simulated ZG410: the Crosshairs reticle of the View
// menu, the automatic grid of the ruler menu, the marker and date of the Video Overlay sheet and a
// watermark chosen in the Video Watermark dialog show in the live view; files the engine cannot draw are
// refused and keep the watermark in place.
#include <gtest/gtest.h>
#include <wx/bookctrl.h>
#include <wx/choice.h>
#include <wx/dcmemory.h>
#include <wx/menu.h>
#include <wx/uiaction.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "LiveFrameFixture.h"
#include "app/LibraryApi.h"
#include "app/LibraryBinding.h"
#include "app/MainFrame.h"
#include "app/Profile.h"
#include "app/images/ViewSetup.h"
#include "app/live/LiveFrames.h"
#include "app/live/LiveGrid.h"
#include "app/live/VideoFrame.h"
#include "app/live/VideoOverlaySheet.h"
#include "camera/CameraPane.h"
#include "camera/ExposureGroup.h"
#include "camera/ExposureScale.h"
#include "capture/LiveReticle.h"
#include "capture/LiveVideoGeometry.h"
#include "platform/framehub/FramehubDraw.h"
#include "platform/framehub/FramehubMarkers.h"
#include "platform/framehub/FramehubOverlays.h"
#include "platform/lingo/Lingo.h"
#include "platform/orielnam/OrielnamParams.h"
#include "tests/camera/PaneDialogDriver.h"
#include "tests/support/GuiHarness.h"

namespace {

void PutLe(std::vector<uint8_t>& b, size_t at, uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i)
        b[at + i] = static_cast<uint8_t>(v >> (8 * i));
}

// A BMP file of one colour; `cut` leaves off that many pixel bytes.
std::string WriteBmp(const std::string& name, int width, int height, int bits, size_t cut = 0) {
    const size_t stride = (size_t(width) * bits / 8 + 3) & ~size_t{3};
    std::vector<uint8_t> file(54 + stride * height, 0);
    file[0] = 'B';
    file[1] = 'M';
    PutLe(file, 10, 54, 4);
    PutLe(file, 14, 40, 4);
    PutLe(file, 18, static_cast<uint32_t>(width), 4);
    PutLe(file, 22, static_cast<uint32_t>(height), 4);
    PutLe(file, 26, 1, 2);
    PutLe(file, 28, static_cast<uint32_t>(bits), 2);
    for (size_t i = 54; i < file.size(); i += 3) {
        file[i] = 255;                               // blue
        if (i + 2 < file.size()) file[i + 2] = 255;  // red
    }
    file.resize(file.size() - cut);
    const std::string path = (std::filesystem::temp_directory_path() / name).string();
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(file.data()), std::streamsize(file.size()));
    return path;
}

class LiveOverlayTest : public LiveFrameFixture {
  protected:
    static void SetUpTestSuite() {
        LiveFrameFixture::SetUpTestSuite();
        BindLibraries();
    }

    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(OpenMainFrame({.resource = 129, .configure = [this] {
                                                   state_.config.astronomy = true;
                                                   // The views read the grid settings from the profile, as
                                                   // after start-up.
                                                   ConfigureViewEnvironment(state_, profile_);
                                               }}));
    }

    void TearDown() override {
        CloseMainFrame();
        ReleaseViewEnvironment();
        framehub_fini();
        // The engine's overlay settings last for the run: the next test starts without marker and date.
        const MarkerGeometry noMarker{0, 0x0000FF, 0, 50, 50, 30, 30, 0, 0, 0};
        marker_set_geo(&noMarker);
        MarkerText noDate{};
        marker_get_txt(&noDate);
        noDate.dateType = 0;
        noDate.showClarity = 0;
        marker_set_txt(&noDate);
    }

    wxImage Screenshot(wxWindow* window) {
        frame_->Raise();
        return GuiScreenshot(window);
    }

    // The video's top-left in the view's client area.
    static wxPoint PictureOrigin(wxWindow* view) {
        const LiveVideoGeometry& g = TheLiveVideoGeometry();
        const wxSize client = view->GetClientSize();
        const int w = GetZoomedVideoWidth(g), h = GetZoomedVideoHeight(g);
        return {w < client.x ? (client.x - w) / 2 : 0, h < client.y ? (client.y - h) / 2 : 0};
    }

    PaneDialogDriver driver_;
};

TEST_F(LiveOverlayTest, CrosshairsGridMarkerDateAndWatermarkShowOverTheLiveVideo) {
    // Distinct colours: blue reticle, cyan grid, red marker (its default), green date (its default).
    profile_.WriteInt("Ruler", "clrReticule", 0xFF0000);
    profile_.WriteInt("Ruler", "clrGrid", 0xFFFF00);
    CVideoFrame* live = OpenCamera(0, 2);
    ASSERT_NE(live, nullptr);
    ASSERT_TRUE(ClickFrameMenu(frame_, {"View", "Crosshairs"}));
    EXPECT_EQ(live->ReticleKind(), kOverlayCrosshairs);

    // Auto Grids from the ruler's context menu; the watch goes with it, as the menu bar's menus open later.
    const auto autoGrids = [](wxMenuEvent& e) {
        wxMenu* menu = e.GetMenu();
        if (!menu) return;
        wxTheApp->CallAfter([menu] {
            for (wxMenuItem* item : menu->GetMenuItems())
                if (item->GetItemLabelText() == "Auto Grids") menu->SendEvent(item->GetId(), 1);
            wxUIActionSimulator().Char(WXK_ESCAPE);
        });
    };
    frame_->Bind(wxEVT_MENU_OPEN, autoGrids);
    wxUIActionSimulator mouse;
    mouse.MouseMove(live->HorizontalRuler()->ClientToScreen(wxPoint(120, 5)));
    GuiSettle(kGuiStepSettleRounds);
    mouse.MouseClick(wxMOUSE_BTN_RIGHT);
    ASSERT_TRUE(GuiWaitFor([&] { return live->View()->GetGridMode() == GridAuto; }, 5000));
    frame_->Unbind(wxEVT_MENU_OPEN, autoGrids);

    // Video Overlay: the date in short form at the right bottom, then a cross-and-circle marker.
    auto pick = [](wxWindow* page, int id, int index) {
        auto* list = dynamic_cast<wxChoice*>(page->FindWindow(id));
        if (!list) return false;
        list->SetSelection(index);
        wxCommandEvent picked(wxEVT_CHOICE, id);
        picked.SetEventObject(list);
        picked.SetInt(index);
        list->ProcessWindowEvent(picked);
        return true;
    };
    auto sheet = [] { return PaneDialogDriver::OpenDialog<CVideoOverlaySheet>(); };
    driver_.Run({[&] {
                     if (!sheet()) return false;
                     wxWindow* text = sheet()->GetBookCtrl()->GetPage(0);
                     return pick(text, CMarkerTxtPage::kDateTypeId, 3) &&
                            pick(text, CMarkerTxtPage::kPositionId, 3);
                 },
                 [&] {
                     sheet()->GetBookCtrl()->SetSelection(1);
                     GuiSettle(kGuiStepSettleRounds);
                     return pick(sheet()->GetBookCtrl()->GetPage(1), CMarkerGeoPage::kTypeId, 5);
                 },
                 [&] {
                     PaneDialogDriver::ClickButton(sheet()->FindWindow(wxID_OK));
                     return true;
                 }});
    ASSERT_TRUE(ClickFrameMenu(frame_, {"Capture", "Video Overlay..."}));
    ASSERT_TRUE(GuiWaitFor([&] { return driver_.Finished() && !sheet(); }, 5000));
    MarkerGeometry geometry{};
    marker_get_geo(&geometry);
    EXPECT_EQ(geometry.type, 5);
    MarkerText text{};
    marker_get_txt(&text);
    EXPECT_EQ(text.dateType, 1);
    EXPECT_EQ(text.position, 4);

    const std::string bmp = WriteBmp("overlay-watermark.bmp", 64, 48, 24);
    driver_.Run({[&] {
                     auto* dialog = PaneDialogDriver::OpenDialog<wxDialog>();
                     return dialog && PaneDialogDriver::Type(dialog, 1039, bmp)() &&
                            PaneDialogDriver::Type(dialog, 1041, "50")();
                 },
                 [&] {
                     auto* dialog = PaneDialogDriver::OpenDialog<wxDialog>();
                     if (!dialog) return false;
                     PaneDialogDriver::ClickButton(dialog->FindWindow(wxID_OK));
                     return true;
                 }});
    ASSERT_TRUE(ClickFrameMenu(frame_, {"Capture", "Video Watermark..."}));
    ASSERT_TRUE(GuiWaitFor([&] { return driver_.Finished(); }, 5000));
    EXPECT_TRUE(framehub_has_water(live->CaptureHandle()));

    wxWindow* view = live->View();
    // A few more frames are drawn with the overlays.
    FramehubInfo info{};
    ASSERT_TRUE(framehub_info(live->CaptureHandle(), &info));
    const uint64_t drawn = info.framesDrawn;
    GuiWaitFor([&] { return framehub_info(live->CaptureHandle(), &info) && info.framesDrawn >= drawn + 3; },
               3000);
    const wxImage shot = Screenshot(view);
    ASSERT_TRUE(shot.SaveFile(std::string(TEST_BINARY_DIR) + "/live-overlays.png", wxBITMAP_TYPE_PNG));
    const LiveVideoGeometry& g = TheLiveVideoGeometry();
    const wxPoint origin = PictureOrigin(view);
    const int w = std::min(view->GetClientSize().x, GetZoomedVideoWidth(g));
    const int h = std::min(view->GetClientSize().y, GetZoomedVideoHeight(g));
    auto isColour = [&shot](int x, int y, bool red, bool green, bool blue) {
        auto on = [](int v, bool want) { return want ? v > 190 : v < 70; };
        return on(shot.GetRed(x, y), red) && on(shot.GetGreen(x, y), green) && on(shot.GetBlue(x, y), blue);
    };
    // The watermark sits at the video's top-left: magenta at half strength over the scene, so red and
    // blue stay at least half.
    EXPECT_GE(shot.GetRed(origin.x + 2, origin.y + 2), 127);
    EXPECT_GE(shot.GetBlue(origin.x + 2, origin.y + 2), 127);
    // The crosshairs' diagonals run through the centre of the visible video in the reticle colour.
    const int cx = origin.x + w / 2, cy = origin.y + h / 2;
    int reticle = 0;
    for (int x = cx + 14; x <= cx + 26; ++x)
        reticle += isColour(x, cy + 20, false, false, true);
    EXPECT_GE(reticle, 1);
    // The first grid column runs over the whole height, ten pixel steps of the live zoom in.
    const int dpi = view->GetDPI().y > 0 ? view->GetDPI().y : 96;
    const std::vector<int> columns = LiveGridOffsets(g, true, 0, dpi);
    ASSERT_FALSE(columns.empty());
    int grid = 0;
    for (int y = origin.y; y < origin.y + h; ++y)
        grid += isColour(origin.x + columns[0], y, false, true, true);
    EXPECT_GE(grid, h * 3 / 4);
    // The marker's cross spans half the width at the centre row, its circle 30 % of half the smaller side.
    int cross = 0;
    for (int x = cx - w / 4 + 4; x < cx + w / 4 - 4; ++x)
        cross += isColour(x, cy, true, false, false);
    EXPECT_GE(cross, (w / 2 - 8) * 3 / 4);
    const double r = 30.0 * std::min(w, h) / 200;
    bool circle = false;
    for (int dy = -2; dy <= 2; ++dy)
        for (int dx = -2; dx <= 2; ++dx)
            circle |= isColour(int(cx + r * 0.866) + dx, int(cy - r * 0.5) + dy, true, false, false);
    EXPECT_TRUE(circle);
    // The date in green at the right bottom.
    int date = 0;
    for (int y = origin.y + h - 40; y < origin.y + h; ++y)
        for (int x = origin.x + w - 240; x < origin.x + w; ++x)
            date += isColour(x, y, false, true, false);
    EXPECT_GE(date, 20);
    EXPECT_FALSE(FormatMarkerDate(1, wxDateTime::Now()).empty());
}

TEST_F(LiveOverlayTest, WatermarkFilesTheEngineCannotDrawAreRefusedAndTheOldOneStays) {
    CVideoFrame* live = OpenCamera(0, 2);
    ASSERT_NE(live, nullptr);
    const std::string good = WriteBmp("overlay-good.bmp", 16, 16, 24);
    const std::string eightBit = WriteBmp("overlay-8bit.bmp", 16, 16, 8);
    const std::string cut = WriteBmp("overlay-cut.bmp", 16, 16, 24, 100);
    auto dialog = [] { return PaneDialogDriver::OpenDialog<wxDialog>(); };
    auto typeFile = [&](const std::string& path) {
        return [&, path] { return dialog() && PaneDialogDriver::Type(dialog(), 1039, path)(); };
    };
    auto clickOk = [&] {
        return [&] {
            if (!dialog() || PaneDialogDriver::OpenMessage()) return false;
            PaneDialogDriver::ClickButton(dialog()->FindWindow(wxID_OK));
            return true;
        };
    };
    driver_.Run({typeFile(good), clickOk()});
    ASSERT_TRUE(ClickFrameMenu(frame_, {"Capture", "Video Watermark..."}));
    ASSERT_TRUE(GuiWaitFor([&] { return driver_.Finished(); }, 5000));
    ASSERT_TRUE(framehub_has_water(live->CaptureHandle()));

    driver_.Run({typeFile(eightBit), clickOk(), driver_.CloseMessage(), typeFile(cut), clickOk(),
                 driver_.CloseMessage(), [&] {
                     if (!dialog() || PaneDialogDriver::OpenMessage()) return false;
                     PaneDialogDriver::ClickButton(dialog()->FindWindow(wxID_CANCEL));
                     return true;
                 }});
    ASSERT_TRUE(ClickFrameMenu(frame_, {"Capture", "Video Watermark..."}));
    ASSERT_TRUE(GuiWaitFor([&] { return driver_.Finished(); }, 8000));
    ASSERT_EQ(driver_.messages.size(), 2u);
    EXPECT_EQ(driver_.messages[0], lingo_string_utf8("ids_watermarkdlg24bit"));
    EXPECT_EQ(driver_.messages[1], lingo_string_utf8("ids_erropenfile") + ": " + cut);
    EXPECT_TRUE(framehub_has_water(live->CaptureHandle()));
}

// The same on the small simulated ZG410 with sensor options (128 x 100), for tests that only need a
// live video; set before the cameras are listed, taken back at the end for a run of the whole program.
class LiveOverlaySmallCameraTest : public LiveOverlayTest {
  protected:
    void SetUp() override {
        setenv("ZENVOYCAM_SIM_TEST_ROWS", "1", 1);
        setenv("ZENVOYCAM_SIM_DEVICES", "7F39", 1);
        LiveOverlayTest::SetUp();
    }
    void TearDown() override {
        LiveOverlayTest::TearDown();
        setenv("ZENVOYCAM_SIM_DEVICES", "14C8", 1);
        unsetenv("ZENVOYCAM_SIM_TEST_ROWS");
    }
};

// On a live view Ctrl+Right moves the marker, and so does Ctrl+Shift+Right while there is no watermark;
// with one, Ctrl+Shift+Right turns it by a degree and Shift+Down moves it down.
TEST_F(LiveOverlaySmallCameraTest, ArrowKeysMoveTheMarkerAndTheWatermark) {
    CVideoFrame* live = OpenCamera("sensor options", 2);
    ASSERT_NE(live, nullptr);
    const FramehubHandle handle = live->CaptureHandle();
    const MarkerGeometry cross{1, 0x0000FF, 0, 50, 50, 30, 30, 0, 0, 0};
    marker_set_geo(&cross);
    framehub_put_markergeo(handle, &cross);
    auto markerAt = [handle](int x) { return framehub_markergeo_move(handle, 0, 0) == x; };
    wxWindow* view = live->View();
    wxUIActionSimulator input;
    auto press = [&](int key, int modifiers) {
        input.MouseMove(view->GetScreenRect().GetPosition() + wxPoint(8, 8));
        GuiSettle(kGuiStepSettleRounds);
        input.MouseClick();
        GuiWaitFor([&] { return wxWindow::FindFocus() == view; }, 2000);
        input.Char(key, modifiers);
    };
    press(WXK_RIGHT, wxMOD_CONTROL);
    EXPECT_TRUE(GuiWaitFor([&] { return markerAt(1); }, 3000));
    press(WXK_RIGHT, wxMOD_CONTROL | wxMOD_SHIFT);
    EXPECT_TRUE(GuiWaitFor([&] { return markerAt(2); }, 3000));

    const std::string bmp = WriteBmp("overlay-keys.bmp", 16, 16, 24);
    driver_.Run({[&] {
                     auto* dialog = PaneDialogDriver::OpenDialog<wxDialog>();
                     return dialog && PaneDialogDriver::Type(dialog, 1039, bmp)();
                 },
                 [&] {
                     auto* dialog = PaneDialogDriver::OpenDialog<wxDialog>();
                     if (!dialog) return false;
                     PaneDialogDriver::ClickButton(dialog->FindWindow(wxID_OK));
                     return true;
                 }});
    ASSERT_TRUE(ClickFrameMenu(frame_, {"Capture", "Video Watermark..."}));
    ASSERT_TRUE(GuiWaitFor([&] { return driver_.Finished(); }, 5000));
    ASSERT_TRUE(framehub_water_can(handle));
    press(WXK_RIGHT, wxMOD_CONTROL | wxMOD_SHIFT);
    EXPECT_TRUE(GuiWaitFor([&] { return framehub_water_rotate(handle, 0) == 1000; }, 3000));
    press(WXK_DOWN, wxMOD_SHIFT);
    EXPECT_TRUE(GuiWaitFor([&] { return framehub_water_move(handle, 0, 0) == int64_t{1} << 32; }, 3000));
    EXPECT_TRUE(markerAt(2));
}

// Mean red of the engine's drawing of the live video (the simulated network camera's red follows its
// exposure).
double DrawnRed(FramehubHandle handle) {
    wxBitmap bitmap(160, 120);
    wxMemoryDC memory(bitmap);
    framehub_draw_gdi(handle, memory, 0, 0, 160, 120);
    memory.SelectObject(wxNullBitmap);
    const wxImage image = bitmap.ConvertToImage();
    double sum = 0;
    for (int y = 0; y < 120; ++y)
        for (int x = 0; x < 160; ++x)
            sum += image.GetRed(x, y);
    return sum / (160 * 120);
}

TEST_F(LiveOverlayTest, NetworkCameraExposureSliderReachesTheCameraThroughParameterOne) {
    CVideoFrame* live = OpenCamera(1, 2);
    ASSERT_NE(live, nullptr);
    CCameraExposureBaseDlg* group = frame_->cameraPane()->ExposureGroup();
    ASSERT_NE(group, nullptr);
    frame_->cameraPane()->ExpandGroup(group);
    EXPECT_FALSE(group->WithOptions());
    auto* slider = dynamic_cast<wxSlider*>(group->FindWindow(kExposureSlider));
    ASSERT_NE(slider, nullptr);
    ASSERT_TRUE(slider->IsEnabled());
    ASSERT_TRUE(g_orielnam.get_Para);
    void* camera = frame_->cameraPane()->State().camera;
    int32_t exposure = 0;
    ASSERT_GE(g_orielnam.get_Para(camera, kNetParaExposureTime, &exposure), 0);
    const double before = DrawnRed(live->CaptureHandle());

    // The user focuses the exposure slider and steps it with the arrow key towards twice the exposure.
    const int target =
        static_cast<int>(ExposureTimeToSliderPos(2 * static_cast<uint32_t>(exposure), 100, 1000000));
    slider->SetFocus();
    GuiSettle(kGuiStepSettleRounds);
    wxUIActionSimulator keys;
    for (int i = 0; i < 2000 && slider->GetValue() < target; ++i) {
        keys.Char(WXK_RIGHT);
        GuiSettle(kGuiStepSettleRounds);
    }

    int32_t after = 0;
    ASSERT_GE(g_orielnam.get_Para(camera, kNetParaExposureTime, &after), 0);
    EXPECT_GE(after, exposure * 17 / 10);
    EXPECT_EQ(static_cast<uint32_t>(after), group->Exposure());
    FramehubInfo info{};
    ASSERT_TRUE(framehub_info(live->CaptureHandle(), &info));
    const uint64_t received = info.framesReceived;
    GuiWaitFor(
        [&] { return framehub_info(live->CaptureHandle(), &info) && info.framesReceived >= received + 3; },
        3000);
    EXPECT_GE(DrawnRed(live->CaptureHandle()), 1.5 * before) << before;
}

}  // namespace
