// FullScreenChromeTest.cpp - View > Full Screen covers the monitor without panes and menu bar, and
// leaving gives back the frame's rectangle and the image's zoom and scroll.
#include <wx/aui/framemanager.h>
#include <wx/display.h>

#include "ChromeFrameFixture.h"

namespace {

class FullScreenChromeTest : public ChromeFrameTest {
  protected:
    // Whether the frame's client area comes to cover `monitor`; the window manager moves the frame
    // when it gets to it, later on a loaded machine.
    bool CoversSoon(const wxRect& monitor) {
        const bool covers = GuiWaitFor([&] { return main_->GetClientWindow()->GetScreenRect() == monitor; },
                                       kGuiLongWaitMilliseconds);
        EXPECT_EQ(main_->GetClientWindow()->GetScreenRect(), monitor);
        return covers;
    }

    int FloatingToolbars() const {
        int count = 0;
        for (wxWindow* window : wxTopLevelWindows)
            count += window->IsShown() && window->GetLabel() == "Full Screen";
        return count;
    }
};

}  // namespace

TEST_F(FullScreenChromeTest, FitWindowCoversTheScreenAndEscapeGivesEverythingBack) {
    profile_.WriteInt("Settings", "FullScreenFitWindow", 1);
    StartMainFrame();
    CScopeView* view = OpenPicture(1600, 1200, "full.png");
    ASSERT_NE(view, nullptr);
    view->SetZoom({1, 1});
    view->ScrollBy({130, 70});
    GuiSettle();
    const wxRect before = main_->GetRect();
    const ZoomRatio zoom = view->Zoom();
    const ViewPoint scroll = view->ScrollPosition();
    ASSERT_NE(scroll, (ViewPoint{0, 0}));

    ASSERT_TRUE(ClickFrameMenu(main_, {"View", "Full Screen"}));
    const wxRect monitor = wxDisplay(0u).GetGeometry();
    EXPECT_TRUE(CoversSoon(monitor));
    wxAuiPaneInfoArray& panes = main_->dockManager().GetAllPanes();
    for (size_t i = 0; i < panes.GetCount(); ++i)
        EXPECT_TRUE(panes.Item(i).dock_direction == wxAUI_DOCK_CENTER || !panes.Item(i).IsShown())
            << panes.Item(i).name;
    // Menu bar, toolbar and status bar lie outside the monitor.
    EXPECT_FALSE(main_->GetMenuBar()->GetScreenRect().Intersects(monitor));
    EXPECT_FALSE(main_->GetStatusBar()->GetScreenRect().Intersects(monitor));
    EXPECT_EQ(FloatingToolbars(), 1);
    // The whole picture fits the screen.
    EXPECT_LT(view->Zoom().num * 100 / view->Zoom().den, 100);

    PressKey(main_, WXK_ESCAPE);
    EXPECT_TRUE(GuiWaitFor([&] { return main_->GetRect() == before; }, kGuiLongWaitMilliseconds));
    EXPECT_EQ(view->Zoom(), zoom);
    EXPECT_EQ(view->ScrollPosition(), scroll);
    EXPECT_EQ(FloatingToolbars(), 0);
    EXPECT_TRUE(main_->GetMenuBar()->GetScreenRect().Intersects(main_->GetScreenRect()));
}

TEST_F(FullScreenChromeTest, WithoutTheToolbarSettingNoFloatingWindowAndEscapeStillLeaves) {
    profile_.WriteInt("Settings", "FullScreenToolbar", 0);
    StartMainFrame();
    const wxRect before = main_->GetRect();
    ASSERT_TRUE(ClickFrameMenu(main_, {"View", "Full Screen"}));
    // Without an image the frame's client area fills the monitor.
    EXPECT_TRUE(CoversSoon(wxDisplay(0u).GetGeometry()));
    EXPECT_EQ(FloatingToolbars(), 0);
    PressKey(main_, WXK_ESCAPE);
    EXPECT_TRUE(GuiWaitFor([&] { return main_->GetRect() == before; }, kGuiLongWaitMilliseconds));
}
