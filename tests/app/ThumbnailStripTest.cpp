// The thumbnail window of the open images in the real main frame: it lists every open image,
// counts the selection in its status pane and brings a double-clicked image to the front.
#include <gtest/gtest.h>
#include <wx/uiaction.h>

#include "ChromeFrameFixture.h"
#include "app/BrowseCommand.h"
#include "app/StatusBarLayouts.h"
#include "browse/ThumbnailStrip.h"

namespace {

class ThumbnailStripTest : public ChromeFrameTest {
  protected:
    wxPoint ItemCentre(CThumbnailView* view, size_t k) {
        const wxRect cell = view->CellRect(k);
        return view->ClientToScreen(
            view->CalcScrolledPosition(cell.GetPosition() + wxSize(cell.width / 2, cell.height / 3)));
    }
};

TEST_F(ThumbnailStripTest, ListsTheOpenImagesCountsTheSelectionAndActivatesOnDoubleClick) {
    StartMainFrame();
    std::vector<CScopeView*> views;
    for (int k = 0; k < 5; ++k)
        views.push_back(OpenPicture(200 + 20 * k, 150, "open" + std::to_string(k) + ".png"));
    ASSERT_EQ(ScopeViewList().size(), 5u);

    wxToolBar* tools = main_->GetToolBar();
    tools->UpdateWindowUI(wxUPDATE_UI_RECURSE);
    ASSERT_TRUE(tools->GetToolEnabled(31476));
    wxCommandEvent press(wxEVT_TOOL, 31476);
    press.SetEventObject(tools);
    tools->ProcessWindowEvent(press);
    SettleChrome();
    CThumbnailFrame* strip = CurrentThumbnailFrame();
    ASSERT_NE(strip, nullptr);
    CThumbnailView* view = strip->view();
    ASSERT_EQ(view->ItemCount(), 5u);
    EXPECT_EQ(main_->statusBar()->PaneText(169).utf8_string(), "0/5");

    wxUIActionSimulator mouse;
    mouse.MouseMove(ItemCentre(view, 1));
    mouse.MouseClick();
    SettleChrome();
    mouse.KeyDown(WXK_CONTROL);
    mouse.MouseMove(ItemCentre(view, 3));
    mouse.MouseClick();
    mouse.KeyUp(WXK_CONTROL);
    SettleChrome();
    EXPECT_EQ(view->CountSelected(), 2);
    EXPECT_EQ(main_->statusBar()->PaneText(169).utf8_string(), "2/5");
    SaveWindowShot(main_, "thumbnail-strip.png");

    // A double click brings that image's window to the front.
    mouse.MouseMove(ItemCentre(view, 4));
    mouse.MouseDblClick();
    SettleChrome();
    wxMDIChildFrame* active = main_->GetActiveChild();
    ASSERT_NE(active, nullptr);
    EXPECT_TRUE(active->IsDescendant(views[4]));

    // A closed image leaves the strip.
    active->Close(true);
    SettleChrome();
    view->SyncWithViews();
    EXPECT_EQ(view->ItemCount(), 4u);
}

}  // namespace
