// PipetteChromeTest.cpp - View > Pipette in the real main frame: the pipette cursor and the readout follow
// the mouse over the picture.
#include <wx/uiaction.h>

#include "ChromeFrameFixture.h"
#include "ShownCursor.h"
#include "controls/PipetteCursor.h"

namespace {

class PipetteChromeTest : public ChromeFrameTest {
  protected:
    void SetUp() override { StartMainFrame(); }
};

}  // namespace

TEST_F(PipetteChromeTest, ReadoutFollowsTheMouseOverThePicture) {
    CScopeView* view = OpenPicture(320, 240, "pipette.png");
    ASSERT_NE(view, nullptr);
    view->SetZoom({1, 1});
    GuiSettle();
    ASSERT_TRUE(ClickFrameMenu(main_, {"View", "Pipette"}));
    EXPECT_EQ(view->Tool(), ToolPipette);
    EXPECT_EQ(GetViewEnvironment().defaultTool, ToolPipette);

    const ViewRect d = view->GetImageDisplayRect();
    const ViewPoint s = view->ScrollPosition();
    wxUIActionSimulator mouse;
    mouse.MouseMove(view->ClientToScreen(wxPoint(d.left - s.x + 10, d.top - s.y + 20)));
    GuiSettle();
    std::string text;
    ViewPoint point;
    ASSERT_TRUE(view->FormatPixelInfo(text, point));
    EXPECT_EQ(point, (ViewPoint{10, 20}));
    EXPECT_EQ(text, "XY: 10, 20\r\nRGB: 200, 140, 90\r\nGray: 152");
    // The X server shows the pipette's drawing with its hot spot on the tip.
    EXPECT_TRUE(GuiWaitFor([] {
        const ShownCursor shown = CursorAtPointer();
        return shown.size == wxSize(kPipetteCursorSize, kPipetteCursorSize) &&
               shown.hotSpot == wxPoint(kPipetteCursorTipX, kPipetteCursorTipY);
    }));
    SaveWindowShot(main_, "pipette.png");

    // Track ends the pipette.
    ASSERT_TRUE(ClickFrameMenu(main_, {"View", "Track"}));
    EXPECT_FALSE(view->FormatPixelInfo(text, point));
}
