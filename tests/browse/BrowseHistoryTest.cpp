// The browser's folder history: back and forward as the folders pane's buttons walk it.
#include <gtest/gtest.h>

#include "browse/BrowseHistory.h"

namespace {

TEST(BrowseHistoryTest, BackTwiceThenForwardWalksTheVisitedFolders) {
    BrowseFolderHistory history;
    EXPECT_FALSE(history.CanGoBack());
    EXPECT_EQ(history.GoBack(), "");
    for (const char* folder : {"/a", "/b", "/b", "/c"})
        history.Visited(folder);
    // Each folder the buttons select is reported back as visited, as the pane's selection does.
    auto walk = [&history](std::string folder) {
        history.Visited(folder);
        return folder;
    };
    EXPECT_FALSE(history.CanGoForward());
    EXPECT_EQ(walk(history.GoBack()), "/b");
    EXPECT_EQ(walk(history.GoBack()), "/a");
    EXPECT_FALSE(history.CanGoBack());
    EXPECT_EQ(walk(history.GoForward()), "/b");
    EXPECT_TRUE(history.CanGoForward());
    // Choosing a folder directly keeps the way forward.
    walk("/d");
    EXPECT_EQ(walk(history.GoForward()), "/c");
    EXPECT_FALSE(history.CanGoForward());
    EXPECT_EQ(walk(history.GoBack()), "/d");
}

}  // namespace
