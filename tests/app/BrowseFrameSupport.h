// BrowseFrameSupport.h - the astronomy main frame with File > Browse, for the folder browser tests.
#pragma once

#include <stdlib.h>

#include "ChromeFrameFixture.h"
#include "app/BrowseCommand.h"
#include "app/ImageFormatList.h"
#include "app/SaveFormatTable.h"
#include "browse/BrowseFrame.h"

inline wxMenuItem* BrowseMenuItem(wxMenuBar* bar, const char* menuLabel, const char* itemLabel) {
    const int top = bar->FindMenu(menuLabel);
    if (top == wxNOT_FOUND) return nullptr;
    for (wxMenuItem* item : bar->GetMenu(size_t(top))->GetMenuItems())
        if (item->GetItemLabelText() == itemLabel) return item;
    return nullptr;
}

class BrowseFrameFixture : public ChromeFrameTest {
  protected:
    void SetUp() override {
        // The cache goes to a scratch folder, not the user's.
        ::setenv("XDG_CACHE_HOME", cacheHome_.File("").c_str(), 1);
        state_.config.astronomy = true;
    }

    void StartAstronomyFrame() {
        ASSERT_TRUE(lingo_init(std::string(RESOURCE_FOLDER) + "/lingo", "en"));
        ApplyProductDefaults(state_.config);
        // As at start-up: the browser lists the formats of this table that are enabled.
        state_.saveFormats = BuildSaveFormatTable(profile_, true, ImageFileFormats());
        ConfigureViewEnvironment(state_, profile_);
        main_ = new CMainFrame(state_, profile_, MainFramePaths{TEST_BINARY_DIR, RESOURCE_FOLDER});
        ASSERT_TRUE(main_->LoadFrame(129));
        main_->SetSize(0, 0, 1500, 950);
        main_->Show();
        main_->Raise();
        SettleChrome();
    }

    // Chooses File > Browse and shows `folder` in the folders pane.
    CBrowseFrame* Browse(const std::string& folder) {
        wxMenuBar* bar = main_->GetMenuBar();
        bar->UpdateMenus();
        wxMenuItem* item = BrowseMenuItem(bar, "File", "Browse");
        EXPECT_TRUE(item && item->IsEnabled());
        if (!item) return nullptr;
        item->GetMenu()->SendEvent(item->GetId(), -1);
        SettleChrome();
        CBrowseFrame* frame = CurrentBrowseFrame();
        if (frame) frame->SelectFolder(folder);
        return frame;
    }

    // Pumps events until every item of the browser is loaded.
    static void WaitLoaded(CBrowseFrame* frame) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (!frame->view()->list().allLoaded() && std::chrono::steady_clock::now() < deadline)
            wxTheApp->Yield(true);
        SettleChrome();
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
