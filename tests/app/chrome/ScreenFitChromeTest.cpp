// ScreenFitChromeTest.cpp - the main window on the small screens users have: on a 1280 x 800 and a
// 1366 x 768 screen the window starts inside the screen, and with the histogram pane shown its Export
// button lies inside the window and the screen, where the pointer reaches it.
#include <wx/toolbar.h>

#include "ChromeFrameFixture.h"
#include "GtkProbe.h"
#include "app/chrome/FrameStartSize.h"
#include "commands/CommandNames.h"
#include "imaging/analysis/HistogramPane.h"

namespace {

class ScreenFitChromeTest : public ChromeFrameTest {};

}  // namespace

TEST_F(ScreenFitChromeTest, MainWindowAndHistogramExportFitSmallScreens) {
    StartMainFrame();
    ASSERT_NE(OpenPicture(640, 480, "fit.png"), nullptr);
    wxMenuItem* shown = FrameMenuItem(main_, {"View", "Histogram"});
    ASSERT_NE(shown, nullptr);
    if (!shown->IsChecked()) {
        ASSERT_TRUE(ClickMenuItem(shown));
    }
    auto* pane = dynamic_cast<CHistogramPane*>(main_->FindPane(CHistogramPane::kPaneId));
    ASSERT_NE(pane, nullptr);
    ASSERT_TRUE(GuiWaitFor([&] { return pane->IsShownOnScreen(); }));

    // The screens as a window manager that does not maximise the window leaves it, at its first size.
    for (const wxRect screen : {wxRect(0, 0, 1280, 800), wxRect(0, 0, 1366, 768)}) {
        const std::string name = std::to_string(screen.width) + " x " + std::to_string(screen.height);
        main_->SetSize(MainFrameStartRect(screen));
        // The status bar at the window's foot shows that the toolkit laid the window out at its size.
        GuiWaitFor([&] {
            return main_->GetStatusBar()->GetScreenRect().GetBottom() == main_->GetScreenRect().GetBottom();
        });
        GuiSettle();
        EXPECT_TRUE(screen.Contains(main_->GetScreenRect())) << name;
        wxToolBar& bar = *pane->ToolBar();
        const wxRect exportButton = ToolScreenRect(bar, kCmdHistogramExport);
        EXPECT_FALSE(exportButton.IsEmpty()) << name;
        EXPECT_TRUE(screen.Contains(exportButton)) << name;
        EXPECT_TRUE(pane->GetScreenRect().Contains(exportButton)) << name;
        bar.UpdateWindowUI(wxUPDATE_UI_RECURSE);
        EXPECT_TRUE(bar.GetToolEnabled(kCmdHistogramExport)) << name;
    }
    SaveWindowShot(main_, "screen-fit-1366x768.png");
}
