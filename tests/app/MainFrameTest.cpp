// MainFrameTest.cpp - the real main window in both modes: bars, panes, docking layout, messages.
#include "app/MainFrame.h"
#include "tests/support/GuiHarness.h"

#include <gtest/gtest.h>
#include <wx/anybutton.h>
#include <wx/app.h>
#include <wx/dcmemory.h>
#include <wx/dcscreen.h>
#include <wx/log.h>
#include <wx/menu.h>
#include <wx/statusbr.h>
#include <wx/toolbar.h>

#include "WxTestApp.h"
#include "app/LibraryApi.h"
#include "app/ProductConfig.h"
#include "app/Profile.h"
#include "app/images/LayerSetEvents.h"
#include "camera/CameraPane.h"
#include "measure/layers/MeasureEvents.h"
#include "platform/framehub/Framehub.h"
#include "platform/lingo/Lingo.h"
#include "tests/support/MainFrameFixture.h"
#include "view/CommandIds.h"

namespace {

// A real main window on the X display (Xvfb under make test).
class MainFrameTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        ASSERT_TRUE(StartWxForTests()) << "needs an X display";
        wxImage::AddHandler(new wxPNGHandler);
    }

    void SetUp() override { ASSERT_TRUE(LoadTestTexts()); }

    CMainFrame* Open(bool astronomy) {
        state_.config.astronomy = astronomy;
        ApplyProductDefaults(state_.config);
        CMainFrame* frame =
            ShowTestMainFrame(state_, profile_,
                              {.resource = astronomy ? kAstronomyMainFrame : kMicroscopeMainFrame,
                               .size = {1200, 800},
                               .atCorner = false,
                               .raise = false});
        if (!frame) return nullptr;
        GuiSettle();
        return frame;
    }

    static void Close(CMainFrame* frame) { EndTestMainFrame(frame); }

    AppState state_;
    MemoryProfile profile_;
};

bool HasSize(const wxWindow* window) {
    return window && window->IsShown() && window->GetSize().x > 0 && window->GetSize().y > 0;
}

// Saves what the screen shows of the window and checks it is not one flat colour.
bool ScreenshotTaken(wxWindow* window, const std::string& file) {
    const wxImage image = ScreenImageOf(window);
    image.SaveFile(wxString::FromUTF8(file), wxBITMAP_TYPE_PNG);
    const unsigned char* rgb = image.GetData();
    for (int i = 3; i < image.GetWidth() * image.GetHeight() * 3; ++i)
        if (rgb[i] != rgb[i % 3]) return true;
    return false;
}

// A loaded machine may not have painted the window yet, and other tests share the display and may cover
// it: bring it to the top and look again for a while before giving up.
bool ScreenshotShowsContent(wxWindow* window, const std::string& file) {
    for (int attempt = 0; attempt < 100; ++attempt) {
        window->Raise();
        window->Update();
        if (ScreenshotTaken(window, file)) return true;
        wxMilliSleep(20);
        GuiSettle(kGuiStepSettleRounds);
    }
    return false;
}

}  // namespace

TEST_F(MainFrameTest, MicroscopeWindowHasItsBarsPanesAndCaptureEngine) {
    CMainFrame* frame = Open(false);
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(g_mainFrame, frame);
    EXPECT_EQ(frame->GetTitle(), "Vireon");

    wxMenuBar* menu = frame->GetMenuBar();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->GetMenuCount(), 10u);
    EXPECT_EQ(menu->GetMenuLabelText(0), "File");
    EXPECT_EQ(menu->FindItem(WxCommandId(57667)), nullptr);  // no help document beside the tests
    EXPECT_NE(menu->FindItem(30860), nullptr);
    wxToolBar* tools = frame->GetToolBar();
    ASSERT_NE(tools, nullptr);
    EXPECT_EQ(tools->GetId(), WxCommandId(CMainFrame::kToolBarId));
    EXPECT_EQ(tools->GetToolsCount(), 45u);
    EXPECT_EQ(tools->GetToolShortHelp(WxCommandId(57601)), "Open");
    EXPECT_EQ(frame->GetStatusBar()->GetId(), WxCommandId(CMainFrame::kStatusBarId));

    EXPECT_TRUE(HasSize(frame));
    EXPECT_TRUE(HasSize(tools));
    EXPECT_TRUE(HasSize(frame->GetStatusBar()));
    // At a first start the camera pane has the left side to itself and the measurement panes stand
    // below the pictures; the folders, undo/redo, count and histogram panes wait hidden.
    for (int pane : {407, 541, 520, 535})
        EXPECT_TRUE(HasSize(frame->FindPane(pane))) << pane;
    for (int pane : {421, 420, 489, 505}) {
        ASSERT_NE(frame->FindPane(pane), nullptr) << pane;
        EXPECT_FALSE(frame->dockManager().GetPane(frame->FindPane(pane)).IsShown()) << pane;
    }
    EXPECT_GT(frame->FindPane(407)->GetSize().y, frame->GetClientSize().y * 3 / 4);
    // Every button of the measurement sheet tells what it does.
    for (wxWindow* child : frame->FindPane(541)->GetChildren())
        if (dynamic_cast<wxAnyButton*>(child)) {
            EXPECT_FALSE(child->GetToolTipText().empty()) << child->GetId();
        }
    EXPECT_TRUE(ScreenshotShowsContent(frame, std::string(TEST_BINARY_DIR) + "/main-window-microscope.png"));

    const CaptureEngineInit* record = framehub_record();
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->mainWindow, frame);
    EXPECT_EQ(record->astronomy, 0u);
    EXPECT_EQ(std::u16string(record->application), u"Vireon");
    Close(frame);
    EXPECT_EQ(g_mainFrame, nullptr);
}

TEST_F(MainFrameTest, AstronomyWindowHasNoMeasurementOrCountPanes) {
    CMainFrame* frame = Open(true);
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->GetTitle(), "Astryn");
    EXPECT_EQ(frame->GetToolBar()->GetToolsCount(), 35u);  // the resume button is not on the bar
    EXPECT_EQ(frame->GetToolBar()->FindById(31596), nullptr);
    for (int pane : {541, 520, 535, 489})
        EXPECT_EQ(frame->FindPane(pane), nullptr) << pane;
    EXPECT_TRUE(HasSize(frame->FindPane(407)));
    ASSERT_NE(frame->FindPane(505), nullptr);
    EXPECT_FALSE(frame->dockManager().GetPane(frame->FindPane(505)).IsShown());
    EXPECT_TRUE(ScreenshotShowsContent(frame, std::string(TEST_BINARY_DIR) + "/main-window-astronomy.png"));

    // The measurement pane commands find no pane and stay unchecked.
    wxUpdateUIEvent update(30860);
    update.SetEventObject(frame);
    frame->ProcessWindowEvent(update);
    EXPECT_FALSE(update.GetChecked());
    wxCommandEvent toggle(wxEVT_MENU, 30235);
    frame->ProcessWindowEvent(toggle);
    EXPECT_FALSE(frame->dockManager().GetPane("pane407").IsShown());
    EXPECT_EQ(framehub_record()->astronomy, 1u);
    Close(frame);
}

TEST_F(MainFrameTest, TheSavedDockingLayoutWinsOverTheBuiltOne) {
    CMainFrame* frame = Open(false);
    ASSERT_NE(frame, nullptr);
    wxCommandEvent toggle(wxEVT_MENU, 31451);  // show the histogram pane, hidden at a first start
    frame->ProcessWindowEvent(toggle);
    EXPECT_TRUE(frame->dockManager().GetPane("pane505").IsShown());
    EXPECT_TRUE(SendFrameMessage(frame, 1145, 0, 0));
    EXPECT_FALSE(SendFrameMessage(frame, 4711, 0, 0));
    ASSERT_TRUE(frame->Close());
    GuiSettle();
    framehub_fini();
    EXPECT_FALSE(profile_.GetString("Workspace", "Panes").empty());

    frame = Open(false);
    ASSERT_NE(frame, nullptr);
    EXPECT_TRUE(frame->dockManager().GetPane("pane505").IsShown());
    EXPECT_TRUE(frame->dockManager().GetPane("pane407").IsShown());
    Close(frame);
}

TEST_F(MainFrameTest, StartUpMessagesShowPanesToolbarAndTheDeviceList) {
    CMainFrame* frame = Open(false);
    ASSERT_NE(frame, nullptr);
    auto& camera = frame->dockManager().GetPane("pane407");
    camera.Hide();
    frame->GetToolBar()->Hide();
    frame->dockManager().Update();
    state_.devices = {{"sim0", "ZC620", 1}, {"sim1", "ZG410", 1}};

    PostFrameMessage(frame, kMsgDeviceListChanged, 0, 1);
    PostFrameMessage(frame, kMsgShowPane, CCameraPane::kPaneId, 0);
    PostFrameMessage(frame, kMsgShowPane, kShowBars, 0);
    EXPECT_FALSE(camera.IsShown());  // posted: nothing happens before the loop runs
    GuiSettle();
    EXPECT_TRUE(frame->dockManager().GetPane("pane407").IsShown());
    EXPECT_TRUE(frame->GetToolBar()->IsShown());
    EXPECT_EQ(frame->cameraPane()->deviceCount(), 2);

    // A zero lParam leaves the list; an unknown pane changes nothing.
    state_.devices.clear();
    EXPECT_TRUE(SendFrameMessage(frame, kMsgDeviceListChanged, 0, 0));
    EXPECT_TRUE(SendFrameMessage(frame, kMsgShowPane, 4242, 0));
    EXPECT_EQ(frame->cameraPane()->deviceCount(), 2);
    EXPECT_TRUE(SendFrameMessage(frame, kMsgDeviceListChanged, 0, 1));
    EXPECT_EQ(frame->cameraPane()->deviceCount(), 0);
    Close(frame);
}

TEST_F(MainFrameTest, NewMeasurementsShowThePropertyPaneWhenAsked) {
    CMainFrame* frame = Open(false);
    ASSERT_NE(frame, nullptr);
    for (const bool autoMeasurePane : {false, true}) {
        frame->dockManager().GetPane("pane535").Hide();
        frame->dockManager().Update();
        InstallLayerSetEventCallback(autoMeasurePane);
        GetMeasureEventHooks().application(kEventObjectsAdded, nullptr, nullptr);
        GuiSettle();
        EXPECT_EQ(frame->dockManager().GetPane("pane535").IsShown(), autoMeasurePane);
    }
    // Other events leave the pane alone.
    frame->dockManager().GetPane("pane535").Hide();
    OnLayerSetEvent(kEventObjectEdited, nullptr, nullptr);
    GuiSettle();
    EXPECT_FALSE(frame->dockManager().GetPane("pane535").IsShown());
    GetMeasureEventHooks().application = nullptr;
    Close(frame);
}
