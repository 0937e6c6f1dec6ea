// BrowseFrameSupport.h - the main frame of either product with File > Browse, for the folder browser tests.
#pragma once

#include <stdlib.h>

#include "ChromeFrameFixture.h"
#include "app/images/BrowseCommand.h"
#include "app/images/ImageFormatList.h"
#include "app/images/SaveFormatTable.h"
#include "browse/BrowseFrame.h"
#include "tests/support/GuiHarness.h"
#include "tests/support/MainFrameFixture.h"

class BrowseFrameFixture : public ChromeFrameTest {
  protected:
    void SetUp() override {
        // The cache goes to a scratch folder, not the user's.
        ::setenv("XDG_CACHE_HOME", cacheHome_.File("").c_str(), 1);
    }

    void StartAstronomyFrame() { StartBrowserFrame(true); }
    // The microscope product, whose browser menu also offers HDR, EDF and Color Composite.
    void StartMicroscopeFrame() { StartBrowserFrame(false); }

    void StartBrowserFrame(bool astronomy) {
        state_.config.astronomy = astronomy;
        ASSERT_TRUE(LoadTestTexts());
        ApplyProductDefaults(state_.config);
        // As at start-up: the browser lists the formats of this table that are enabled.
        state_.saveFormats = BuildSaveFormatTable(profile_, true, ImageFileFormats());
        ConfigureViewEnvironment(state_, profile_);
        main_ = ShowTestMainFrame(state_, profile_,
                                  {.resource = astronomy ? kAstronomyMainFrame : kMicroscopeMainFrame});
        ASSERT_NE(main_, nullptr);
        GuiSettle();
    }

    // Chooses File > Browse with the pointer and shows `folder` in the folders pane.
    CBrowseFrame* Browse(const std::string& folder) {
        EXPECT_TRUE(ClickFrameMenu(main_, {"File", "Browse"}));
        GuiSettle();
        CBrowseFrame* frame = CurrentBrowseFrame();
        if (frame) frame->SelectFolder(folder);
        return frame;
    }

    // Pumps events until every item of the browser is loaded.
    static void WaitLoaded(CBrowseFrame* frame) {
        constexpr int kLoadMilliseconds = 60000;
        GuiWaitFor([frame] { return frame->view()->list().allLoaded(); }, kLoadMilliseconds);
        GuiSettle();
    }

    // The screen point at the middle of item k's cell.
    static wxPoint ItemCentre(CBrowseView* view, size_t k) {
        std::lock_guard<std::recursive_mutex> guard(view->list().lock());
        const BrowseCell& c = view->list().items()[k]->largeCell;
        return view->ClientToScreen(
            view->CalcScrolledPosition(wxPoint((c.left + c.right) / 2, (c.top + c.bottom) / 2)));
    }

    FrameScratchFolder cacheHome_;
};
