// BrowseFrameSupport.h - the astronomy main frame with File > Browse, for the folder browser tests.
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
        state_.config.astronomy = true;
    }

    void StartAstronomyFrame() {
        ASSERT_TRUE(LoadTestTexts());
        ApplyProductDefaults(state_.config);
        // As at start-up: the browser lists the formats of this table that are enabled.
        state_.saveFormats = BuildSaveFormatTable(profile_, true, ImageFileFormats());
        ConfigureViewEnvironment(state_, profile_);
        main_ = ShowTestMainFrame(state_, profile_, {.resource = kAstronomyMainFrame});
        ASSERT_NE(main_, nullptr);
        GuiSettle();
    }

    // Chooses File > Browse and shows `folder` in the folders pane.
    CBrowseFrame* Browse(const std::string& folder) {
        wxMenuItem* item = FrameMenuItem(main_, {"File", "Browse"});
        EXPECT_TRUE(item && item->IsEnabled());
        if (!item) return nullptr;
        item->GetMenu()->SendEvent(item->GetId(), -1);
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
