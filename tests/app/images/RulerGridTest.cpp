// Rulers of an image frame in the real main frame: the cursor mark, and manual grid lines dragged
// out of the rulers with the mouse, added, moved, deleted and kept in the profile.
#include <wx/uiaction.h>

#include <algorithm>
#include <cstring>

#include "ChromeFrameFixture.h"
#include "app/images/ScopeFrame.h"

namespace {

class RulerGridTest : public ChromeFrameTest {
  protected:
    void SetUp() override {
        profile_.WriteInt("Ruler", "Grid", 2);
        StartMainFrame();
        view_ = OpenPicture(200, 150, "grid.png");
        ASSERT_NE(view_, nullptr);
        frame_ = dynamic_cast<CScopeFrame*>(view_->GetParent());
        ASSERT_NE(frame_, nullptr);
        frame_->SetSize(900, 700);
        GuiSettle();
        ASSERT_EQ(view_->Zoom(), (ZoomRatio{1, 1}));
    }

    // The view's display rectangle in client coordinates (the image is smaller than the view).
    wxRect Display() const {
        const ViewRect d = view_->GetImageDisplayRect();
        return {d.left, d.top, d.Width(), d.Height()};
    }

    std::vector<GridLineRecord> SavedRecords() {
        std::vector<GridLineRecord> records;
        auto blob = profile_.ReadBinary("Ruler", "GridLineV2");
        if (!blob) return records;
        EXPECT_EQ(blob->size() % 16, 0u);
        records.resize(blob->size() / 16);
        std::memcpy(records.data(), blob->data(), records.size() * 16);
        return records;
    }

    CScopeView* view_ = nullptr;
    CScopeFrame* frame_ = nullptr;
};

}  // namespace

TEST_F(RulerGridTest, LinesAreDraggedOutOfTheRulersMovedAndDraggedOff) {
    const int T = frame_->HorizontalRuler()->GetClientSize().y;
    const wxRect d = Display();
    ASSERT_GT(d.x, 10);

    // From the origin marker of the top ruler to image x 60: a vertical line there.
    DragAlong(frame_->HorizontalRuler()->ClientToScreen({T, T - 6}),
              view_->ClientToScreen({d.x + 60, d.y + 40}));
    ASSERT_EQ(view_->GridLines().size(), 1u);
    EXPECT_EQ(view_->GridLines()[0].flags, 1);
    EXPECT_EQ(view_->GridLines()[0].position, 60);
    // From the left ruler's origin marker to image y 30: a horizontal line.
    DragAlong(frame_->VerticalRuler()->ClientToScreen({T - 6, 2}),
              view_->ClientToScreen({d.x + 20, d.y + 30}));
    ASSERT_EQ(view_->GridLines().size(), 2u);
    EXPECT_EQ(view_->GridLines()[1].flags, 0);
    EXPECT_EQ(view_->GridLines()[1].position, 30);
    // Released left of the image: no line.
    DragAlong(frame_->HorizontalRuler()->ClientToScreen({T, T - 6}),
              view_->ClientToScreen({d.x - 5, d.y + 40}));
    EXPECT_EQ(view_->GridLines().size(), 2u);

    // The top ruler shows the vertical line's marker; dragging it moves the line.
    const std::vector<int> xs = view_->GetVertGridLinesScreenX();
    ASSERT_EQ(xs.size(), 1u);
    const wxPoint marker = frame_->HorizontalRuler()->ScreenToClient(wxPoint(xs[0], 0));
    EXPECT_EQ(marker.x,
              frame_->HorizontalRuler()->ScreenToClient(view_->ClientToScreen(wxPoint(d.x + 60, 0))).x);
    DragAlong(frame_->HorizontalRuler()->ClientToScreen({marker.x, T - 6}),
              view_->ClientToScreen({d.x + 150, d.y + 40}));
    ASSERT_EQ(view_->GridLines().size(), 2u);
    EXPECT_EQ(view_->GridLines()[0].position, 150);
    ASSERT_EQ(SavedRecords().size(), 2u);
    EXPECT_EQ(SavedRecords()[0].position, 150);

    // Dragged past the image's right edge it is deleted; the profile keeps 16 bytes per line left.
    const wxPoint moved =
        frame_->HorizontalRuler()->ScreenToClient(wxPoint(view_->GetVertGridLinesScreenX()[0], 0));
    DragAlong(frame_->HorizontalRuler()->ClientToScreen({moved.x, T - 6}),
              view_->ClientToScreen({d.GetRight() + 20, d.y + 40}));
    ASSERT_EQ(view_->GridLines().size(), 1u);
    EXPECT_EQ(view_->GridLines()[0].flags, 0);
    EXPECT_EQ(profile_.ReadBinary("Ruler", "GridLineV2")->size(), 16u);
    EXPECT_TRUE(SaveWindowShot(frame_, "ruler_grid.png"));
}

TEST_F(RulerGridTest, BothRulersMarkTheMousePosition) {
    const wxRect d = Display();
    wxUIActionSimulator mouse;
    const wxPoint at = view_->ClientToScreen(wxPoint(d.x + 33, d.y + 44));
    mouse.MouseMove(at);
    GuiSettle();
    CScopeRuler* top = frame_->HorizontalRuler();
    CScopeRuler* left = frame_->VerticalRuler();
    ASSERT_TRUE(top->CursorMarkerShown());
    ASSERT_TRUE(left->CursorMarkerShown());
    EXPECT_EQ(top->CursorPoint().x, top->ScreenToClient(at).x);
    EXPECT_EQ(left->CursorPoint().y, left->ScreenToClient(at).y);
    // Leaving the view takes the mark away.
    mouse.MouseMove(main_->ClientToScreen(wxPoint(5, 5)));
    GuiSettle();
    EXPECT_FALSE(top->CursorMarkerShown());
}

TEST_F(RulerGridTest, RightClickOnARulerShowsUnitsAndGridsThatReachTheView) {
    struct ShownItem {
        wxString label;
        bool enabled, checked;
    };
    std::vector<ShownItem> units, grids;
    std::vector<wxString> top;
    main_->Bind(wxEVT_MENU_OPEN, [&](wxMenuEvent& e) {
        wxMenu* menu = e.GetMenu();
        if (!menu || !top.empty()) return;
        for (wxMenuItem* item : menu->GetMenuItems())
            top.push_back(item->GetItemLabelText());
        auto list = [this](wxMenu* sub, std::vector<ShownItem>& out) {
            if (!sub) return;
            // The states the toolkit shows: every item asked through the main frame.
            sub->UpdateUI(main_);
            for (wxMenuItem* item : sub->GetMenuItems())
                if (!item->IsSeparator())
                    out.push_back({item->GetItemLabelText(), item->IsEnabled(),
                                   item->IsCheckable() && item->IsChecked()});
        };
        list(menu->FindItemByPosition(0)->GetSubMenu(), units);
        wxMenu* gridMenu = menu->FindItemByPosition(3)->GetSubMenu();
        list(gridMenu, grids);
        // Auto Grids chosen from the open menu, which then closes as the user leaves it.
        wxTheApp->CallAfter([gridMenu] {
            for (wxMenuItem* item : gridMenu->GetMenuItems())
                if (item->GetItemLabelText() == "Auto Grids") gridMenu->SendEvent(item->GetId(), 1);
            wxUIActionSimulator().Char(WXK_ESCAPE);
        });
    });
    wxUIActionSimulator mouse;
    mouse.MouseMove(frame_->HorizontalRuler()->ClientToScreen(wxPoint(120, 5)));
    GuiSettle();
    mouse.MouseClick(wxMOUSE_BTN_RIGHT);
    ASSERT_TRUE(GuiWaitFor([&] { return view_->GetGridMode() == GridAuto; }));

    EXPECT_EQ(top, (std::vector<wxString>{"Length Unit", "Angle Unit...", "", "Grids"}));
    ASSERT_GE(units.size(), 4u);
    EXPECT_TRUE(units.front().enabled && units.front().checked);
    EXPECT_EQ(units[units.size() - 2].label, "Customize...");
    EXPECT_TRUE(units[units.size() - 2].enabled);
    EXPECT_EQ(units.back().label, "Angle Unit");
    EXPECT_TRUE(
        std::any_of(units.begin(), units.end(), [](const ShownItem& i) { return i.label.Contains("(µm)"); }));
    ASSERT_EQ(grids.size(), 8u);
    EXPECT_EQ(grids[0].label, "Settings...");
    EXPECT_TRUE(grids[0].enabled);
    EXPECT_EQ(grids[3].label, "Manual Grids");
    EXPECT_TRUE(grids[3].enabled && grids[3].checked);
    EXPECT_FALSE(grids[1].checked);
}
