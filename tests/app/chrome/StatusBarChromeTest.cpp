// The main frame's status bar follows the active child frame: idle pane with the title, the image
// layout with its readouts, and the zoom menu of the zoom pane on a right click.
#include <wx/menu.h>
#include <wx/uiaction.h>

#include "ChromeFrameFixture.h"
#include "app/chrome/StatusBarLayouts.h"
#include "app/images/ScopeFrame.h"

namespace {

class StatusBarChromeTest : public ChromeFrameTest {
  protected:
    // Bar() reads from main_, so the frame must exist before a test body runs.
    void SetUp() override { StartMainFrame(); }
    MainStatusBar* Bar() { return main_->statusBar(); }
};

}  // namespace

TEST_F(StatusBarChromeTest, ImageLayoutFollowsTheFramesAndIdleShowsTheTitle) {
    ASSERT_NE(Bar(), nullptr);
    EXPECT_EQ(Bar()->ShownLayout(), 0);
    EXPECT_EQ(Bar()->PaneText(122), wxString::FromUTF8(IdleStatusTitle(state_.config)));

    CScopeView* view = OpenPicture(640, 480, "status.png");
    ASSERT_NE(view, nullptr);
    // An explicit zoom of 1:2 makes the expected "50%" independent of the zoom the picture opens
    // with. Settling lets the bar catch up before its panes are read.
    view->SetZoom({1, 2});
    GuiSettle();
    EXPECT_EQ(Bar()->ShownLayout(), 1);
    // The comparison covers the order of the panes as well as their ids.
    EXPECT_EQ(Bar()->PaneIds(), (std::vector<int>{149, 154, 283, 152, 156, 31259, 158}));
    EXPECT_EQ(Bar()->PaneText(152), "Zoom: 50%");
    EXPECT_EQ(Bar()->PaneText(154), "640 x 480");
    EXPECT_EQ(Bar()->PaneText(283), "24 bit");
    EXPECT_EQ(Bar()->PaneText(31259), "Pixel");
    EXPECT_EQ(Bar()->PaneText(149), "status.png");

    // The view's parent is its child frame. Once that closes no image is active, and the bar must
    // return to the idle layout.
    view->GetParent()->Close();
    GuiSettle();
    EXPECT_EQ(Bar()->ShownLayout(), 0);
    EXPECT_EQ(Bar()->PaneText(122), wxString::FromUTF8(IdleStatusTitle(state_.config)));
}

TEST_F(StatusBarChromeTest, RightClickOnTheZoomPaneShowsTheZoomMenu) {
    ASSERT_NE(OpenPicture(320, 240, "menu.png"), nullptr);
    GuiSettle();
    std::vector<wxString> shown;
    // An open popup menu holds up the code that showed it, so the Escape is queued from inside the
    // handler to be handled while the menu is up. Without it the menu would stay open and block
    // the test.
    Bar()->Bind(wxEVT_MENU_OPEN, [&shown](wxMenuEvent& e) {
        if (wxMenu* menu = e.GetMenu())
            for (wxMenuItem* item : menu->GetMenuItems())
                shown.push_back(item->GetItemLabelText());
        // Dismissed as the user would, once it is up.
        wxTheApp->CallAfter([] { wxUIActionSimulator().Char(WXK_ESCAPE); });
    });
    // Fields are addressed by position, which depends on the layout shown, so the pane id is
    // translated first. A negative index would mean the pane is not in the current layout.
    const int index = Bar()->PaneIndex(152);
    ASSERT_GE(index, 0);
    wxRect pane;
    ASSERT_TRUE(Bar()->GetFieldRect(index, pane));
    wxUIActionSimulator mouse;
    // The simulator takes screen coordinates. The point lies 5 pixels inside the pane's left edge
    // at half its height, and settling lets the move be processed before the click.
    mouse.MouseMove(Bar()->ClientToScreen(pane.GetPosition() + wxPoint(5, pane.height / 2)));
    GuiSettle();
    mouse.MouseClick(wxMOUSE_BTN_RIGHT);
    GuiSettle();
    ASSERT_EQ(shown.size(), 13u);
    EXPECT_EQ(shown.front(), "10%");
    EXPECT_EQ(shown.back(), "Fit to Window");

    // On the size pane nothing opens.
    shown.clear();
    // The handler is still bound and the list was just emptied, so any label found at the end
    // would come from this click.
    wxRect sizePane;
    ASSERT_TRUE(Bar()->GetFieldRect(Bar()->PaneIndex(154), sizePane));
    mouse.MouseMove(Bar()->ClientToScreen(sizePane.GetPosition() + wxPoint(5, sizePane.height / 2)));
    GuiSettle();
    mouse.MouseClick(wxMOUSE_BTN_RIGHT);
    GuiSettle();
    EXPECT_TRUE(shown.empty());
}

TEST_F(StatusBarChromeTest, RightClickOnTheScalePaneShowsTheUnitsAndGridsMenu) {
    ASSERT_NE(OpenPicture(320, 240, "scale.png"), nullptr);
    GuiSettle();
    std::vector<wxString> shown;
    // Only the first menu to open is recorded, so a submenu opening later cannot add its items.
    // The Escape is queued for each opening, recorded or not.
    main_->Bind(wxEVT_MENU_OPEN, [&shown](wxMenuEvent& e) {
        if (wxMenu* menu = e.GetMenu(); menu && shown.empty())
            for (wxMenuItem* item : menu->GetMenuItems())
                shown.push_back(item->GetItemLabelText());
        wxTheApp->CallAfter([] { wxUIActionSimulator().Char(WXK_ESCAPE); });
    });
    wxRect pane;
    ASSERT_TRUE(Bar()->GetFieldRect(Bar()->PaneIndex(31259), pane));
    wxUIActionSimulator mouse;
    mouse.MouseMove(Bar()->ClientToScreen(pane.GetPosition() + wxPoint(5, pane.height / 2)));
    GuiSettle();
    mouse.MouseClick(wxMOUSE_BTN_RIGHT);
    // Waiting for the labels, not merely settling, gives the menu time to open before its first
    // items are read.
    ASSERT_TRUE(GuiWaitFor([&] { return !shown.empty(); }));
    EXPECT_EQ(shown.front(), "Length Unit");
    EXPECT_EQ(shown[1], "Angle Unit...");
}
