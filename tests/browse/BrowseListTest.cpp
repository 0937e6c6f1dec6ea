// The browser list: grid, sort orders, pane texts, scanning, links and the loader with its cache.
#include <fcntl.h>
#include <sched.h>
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "BrowseTestSupport.h"
#include "browse/BrowseLayout.h"
#include "browse/BrowseList.h"

namespace {

// Tests the browser list from its plain functions up to its threads. Grid, sorting and pane texts
// are checked on items built in memory, without files. The loader tests use pictures in a scratch
// folder and follow one order: set the folder, resume loading, poll until everything is loaded,
// then read the items under the list's lock. Results reach the list through ApplyLoaded, which the
// test's own thread calls while it waits. The last test counts the threads a new list starts.
BrowseItemPtr ListTestItem(const std::string& path, int width, int height) {
    auto item = std::make_shared<BrowseItem>();
    item->path = path;
    item->imageWidth = width;
    item->imageHeight = height;
    return item;
}

// Sorts its own copy, so callers can reuse one list for several keys. The sort is stable: items
// that the comparison calls equal would stay in input order, which makes a missing tie-break
// visible.
std::vector<std::string> ListTestNames(std::vector<BrowseItemPtr> items, int key, bool descending) {
    std::stable_sort(items.begin(), items.end(), [&](const BrowseItemPtr& a, const BrowseItemPtr& b) {
        return BrowseItemBefore(*a, *b, key, descending);
    });
    std::vector<std::string> names;
    for (const BrowseItemPtr& item : items)
        names.push_back(item->Name());
    return names;
}

// Polls up to 1000 times, 10 ms apart, so a loader that hangs gives false after about ten seconds
// instead of blocking the run. ApplyLoaded has to be called in the loop, as it takes over what the
// loader has finished; its two outputs are not needed here.
bool WaitAllLoaded(BrowseList& list) {
    bool finished = false;
    bool busy = false;
    for (int i = 0; i < 1000 && !list.allLoaded(); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        list.ApplyLoaded(finished, busy);
    }
    return list.allLoaded();
}

BrowseListOptions ListTestOptions(const BrowseScratch& scratch) {
    BrowseListOptions options;
    options.formats = BrowseTestFormat;
    options.cacheRoot = scratch.Cache();
    // A fixed count keeps these tests independent of the machine's processors; the thread test
    // sets it to 0 instead.
    options.loaderThreads = 2;
    return options;
}

}  // namespace

TEST(BrowseGridTest, ColumnsAndRows) {
    // 25 large cells in 560 x 400: five columns overflow the height, so the bar's width is taken off.
    BrowseGrid grid = ComputeBrowseGrid(25, 560, 400, 112, 136, false, false, 17, 17);
    // 560 / 112 gives 5 columns, and 25 cells then need 5 rows of 136 = 680, more than 400. With
    // the bar, 560 - 17 = 543 leaves room for 4 columns, and 25 cells make 7 rows.
    EXPECT_EQ(grid.columns, 4);
    EXPECT_EQ(grid.rows, 7);
    grid = ComputeBrowseGrid(8, 560, 400, 112, 136, false, false, 17, 17);
    // Two rows take 272 of the 400, so no bar is needed and the fifth column stays.
    EXPECT_EQ(grid.columns, 5);
    EXPECT_EQ(grid.rows, 2);
    grid = ComputeBrowseGrid(3, 50, 400, 112, 136, false, false, 17, 17);
    // The area is narrower than one cell, yet a list with items keeps at least one column; only an
    // empty list has 0.
    EXPECT_EQ(grid.columns, 1);
    EXPECT_EQ(ComputeBrowseGrid(0, 560, 400, 112, 136, false, false, 17, 17).columns, 0);

    std::vector<BrowseItemPtr> items;
    for (int k = 0; k < 6; ++k)
        items.push_back(ListTestItem("/f/" + std::to_string(k) + ".png", 1, 1));
    PlaceBrowseCells(items, BrowseGrid{4, 2}, 112, 136, true);
    // Item 5 in a grid of 4 columns lies in column 1, row 1, hence left 112 and top 136. The
    // bottom is exclusive: 136 + 136 = 272.
    EXPECT_EQ(items[5]->largeCell.left, 112);
    EXPECT_EQ(items[5]->largeCell.top, 136);
    EXPECT_EQ(items[5]->largeCell.bottom, 272);
}

TEST(BrowseSortTest, KeysAndDirections) {
    const std::vector<BrowseItemPtr> items = {
        ListTestItem("/f/wide.jpg", 100, 40), ListTestItem("/f/tall.jpg", 50, 100),
        ListTestItem("/f/huge.tif", 60000, 40000), ListTestItem("/f/a.jpg", 50, 80),
        ListTestItem("/f/B.jpg", 80, 50)};
    // Size means the pixel count. a, B and wide all have 4000 and come out with the narrower first
    // (50, 80, 100), not in input order. huge has 2,400,000,000 pixels, more than a signed 32-bit
    // integer holds, and must still come last.
    EXPECT_EQ(ListTestNames(items, kSortBySize, false),
              (std::vector<std::string>{"a.jpg", "B.jpg", "wide.jpg", "tall.jpg", "huge.tif"}));
    // Names compare with upper case first, so B.jpg precedes a.jpg.
    EXPECT_EQ(ListTestNames(items, kSortByName, false),
              (std::vector<std::string>{"B.jpg", "a.jpg", "huge.tif", "tall.jpg", "wide.jpg"}));
    EXPECT_EQ(ListTestNames(items, kSortByName, true),
              (std::vector<std::string>{"wide.jpg", "tall.jpg", "huge.tif", "a.jpg", "B.jpg"}));
    // tall and a are both 50 wide; the lower one, a with 80 rows, comes first although tall was
    // given first.
    EXPECT_EQ(ListTestNames(items, kSortByWidth, false).front(), "a.jpg");
    EXPECT_EQ(ListTestNames(items, kSortByHeight, false).front(), "wide.jpg");
    const std::vector<BrowseItemPtr> typed = {ListTestItem("/f/x.png", 1, 1), ListTestItem("/f/noext", 1, 1),
                                              ListTestItem("/f/y.zzz", 1, 1)};
    // A missing extension and an unknown one both rank -1, below every known type, so such files
    // lead the ascending order by type.
    EXPECT_EQ(FileTypeRank(*typed[1]), -1);
    EXPECT_EQ(FileTypeRank(*typed[2]), -1);
    EXPECT_GE(FileTypeRank(*typed[0]), 0);
    EXPECT_EQ(ListTestNames(typed, kSortByType, false).back(), "x.png");
}

TEST(BrowseSortTest, PaneTexts) {
    std::vector<BrowseItemPtr> items;
    EXPECT_EQ(BrowseCountText(items), "0, 0");
    for (int k = 0; k < 10; ++k)
        items.push_back(ListTestItem("/f/" + std::to_string(k) + ".png", 40, 30));
    items[2]->flags |= kBrowseSelected;
    // With one item selected the text gives its position counted from 1: index 2 is shown as 3 of
    // 10. With none or several it is the number selected, a comma and the total.
    EXPECT_EQ(BrowseCountText(items), "3/10");
    EXPECT_EQ(BrowseSelectionText(items), "2.png");
    // The item already has a width and height, but they are not shown until its loaded flag is
    // set.
    EXPECT_EQ(BrowseImageSizeText(items, "x"), "Waiting...");
    items[2]->flags |= kBrowseLoaded;
    EXPECT_EQ(BrowseImageSizeText(items, "x"), "40 x 30");
    items[3]->flags |= kBrowseSelected | kBrowseLoaded;
    // Now 41 x 30 beside 40 x 30: selected pictures of different sizes have no common size to
    // show.
    items[3]->imageWidth = 41;
    EXPECT_EQ(BrowseCountText(items), "2, 10");
    EXPECT_EQ(BrowseImageSizeText(items, "x"), "");
    EXPECT_EQ(BrowseSelectionText(items), "");
    items[3]->flags = 0;
    // A link whose target lies in the link's own folder shows just the target's name; any other
    // target is shown with its full path.
    items[2]->target = "/f/real.png";
    items[2]->path = "/f/link.png";
    EXPECT_EQ(BrowseSelectionText(items), "link.png --> real.png");
    items[2]->target = "/elsewhere/real.png";
    EXPECT_EQ(BrowseSelectionText(items), "link.png --> /elsewhere/real.png");
}

TEST(BrowseLoaderTest, ScanLoadsEveryItemAndReadsTheCacheOnTheSecondVisit) {
    BrowseScratch scratch;
    scratch.Picture("a.png", 200, 200);
    scratch.Picture("b.jpg", 300, 150);
    scratch.Picture("c.tif", 120, 80, CV_16UC1);
    scratch.Bytes("empty.png", "");
    scratch.Bytes("notes.txt", "not an image");
    std::filesystem::create_directories(scratch.Images() + "sub.png");
    std::filesystem::create_symlink(scratch.Image("a.png"), scratch.Image("link.png"));
    std::filesystem::create_symlink(scratch.Image("notes.txt"), scratch.Image("textlink.png"));
    {
        // This list is destroyed before the second one is made, so only the cache files can carry
        // thumbnails over to it.
        BrowseList list(ListTestOptions(scratch));
        list.SetFolder(scratch.Images());
        list.Sort();
        // Left out are notes.txt, the folder sub.png despite its name, and textlink.png, whose
        // target is not a picture.
        ASSERT_EQ(list.items().size(), 5u);  // a, b, c, empty and the link to a
        list.Resume(0);
        ASSERT_TRUE(WaitAllLoaded(list));
        std::lock_guard<std::recursive_mutex> guard(list.lock());
        for (const BrowseItemPtr& item : list.items()) {
            EXPECT_TRUE(item->loaded()) << item->path;
            // A file that cannot be decoded still counts as loaded, just without a thumbnail.
            // Otherwise waiting for the whole list would never end.
            EXPECT_EQ(item->large.empty(), item->Name() == "empty.png") << item->path;
        }
        EXPECT_EQ(list.items()[0]->large.width, 96);
        EXPECT_EQ(list.items()[4]->target, scratch.Image("a.png"));  // link.png
    }
    // Replace the picture's content behind its cache entry, keeping its time: a second visit shows the
    // cached thumbnail, so it did not decode the file.
    const std::string b = scratch.Image("b.jpg");
    // Holds the times from before the overwrite. Writing the garbage makes the file newer than its
    // cache entry, which would then be dropped as stale, so the old times are set again
    // afterwards.
    struct stat before {};
    ::stat(b.c_str(), &before);
    scratch.Bytes("b.jpg", "garbage");
    const timespec times[2] = {before.st_atim, before.st_mtim};
    ::utimensat(AT_FDCWD, b.c_str(), times, 0);
    BrowseList again(ListTestOptions(scratch));
    again.SetFolder(scratch.Images());
    again.Resume(0);
    ASSERT_TRUE(WaitAllLoaded(again));
    std::lock_guard<std::recursive_mutex> guard(again.lock());
    for (const BrowseItemPtr& item : again.items())
        if (item->Name() == "b.jpg") {
            // The garbage cannot be decoded, so both the thumbnail and the original width of 300
            // must come from the cache.
            EXPECT_EQ(item->large.width, 96);
            EXPECT_EQ(item->imageWidth, 300);
        }
}

TEST(BrowseLoaderTest, CheckFolderFollowsTheDisk) {
    BrowseScratch scratch;
    scratch.Picture("a.png", 40, 40);
    scratch.Picture("b.png", 40, 40);
    BrowseList list(ListTestOptions(scratch));
    list.SetFolder(scratch.Images());
    list.Resume(0);
    ASSERT_TRUE(WaitAllLoaded(list));
    std::filesystem::remove(scratch.Image("a.png"));
    scratch.Picture("c.png", 40, 40);
    scratch.Picture("b.png", 60, 30);
    // A time far from the present makes b.png differ from its first version even if both were
    // written within one clock step.
    const timespec later[2] = {{2000000000, 0}, {2000000000, 0}};
    ::utimensat(AT_FDCWD, scratch.Image("b.png").c_str(), later, 0);
    const BrowseList::CheckResult result = list.CheckFolder();
    // Removing a.png and adding c.png change the membership; the rewritten b.png accounts for the
    // changed item.
    EXPECT_TRUE(result.membershipChanged);
    EXPECT_TRUE(result.itemsChanged);
    list.Sort();
    list.Resume(0);
    ASSERT_TRUE(WaitAllLoaded(list));
    std::lock_guard<std::recursive_mutex> guard(list.lock());
    ASSERT_EQ(list.items().size(), 2u);
    EXPECT_EQ(list.items()[0]->Name(), "b.png");
    EXPECT_EQ(list.items()[0]->imageWidth, 60);
    EXPECT_EQ(list.items()[1]->Name(), "c.png");
}

namespace {

// Linux lists each living thread of the process in this folder, the calling one included, so
// callers compare two counts.
size_t ThreadsOfThisProcess() {
    size_t count = 0;
    for ([[maybe_unused]] const auto& task : std::filesystem::directory_iterator("/proc/self/task"))
        ++count;
    return count;
}

}  // namespace

// Without a count of its own the loader runs one thread fewer than the processors the process may use,
// not one fewer than the machine has.
TEST(BrowseListTest, LoaderThreadsFollowTheAllowedProcessors) {
    cpu_set_t all;
    ASSERT_EQ(sched_getaffinity(0, sizeof all, &all), 0);
    // With only two processors, a loader that ignored the allowed set would also start one thread,
    // and the test would prove nothing.
    if (CPU_COUNT(&all) < 3) GTEST_SKIP() << "needs three processors";
    cpu_set_t two;
    CPU_ZERO(&two);
    // Picks the first two processors that are allowed rather than 0 and 1, which the process may
    // not be permitted to use.
    for (int cpu = 0, taken = 0; cpu < CPU_SETSIZE && taken < 2; ++cpu)
        if (CPU_ISSET(cpu, &all)) CPU_SET(cpu, &two), ++taken;
    BrowseScratch scratch;
    size_t started = 0;
    // The list is made on a thread that may use two processors.
    std::thread([&] {
        // Process id 0 means the calling thread, so the limit ends with this helper thread and the
        // rest of the run keeps its processors.
        ASSERT_EQ(sched_setaffinity(0, sizeof two, &two), 0);
        BrowseListOptions options = ListTestOptions(scratch);
        options.loaderThreads = 0;
        const size_t before = ThreadsOfThisProcess();
        BrowseList list(options);
        // Counted while the list is still alive, before its threads end with it. Two allowed
        // processors less one give the single thread expected below.
        started = ThreadsOfThisProcess() - before;
    }).join();
    EXPECT_EQ(started, 1u);
}
