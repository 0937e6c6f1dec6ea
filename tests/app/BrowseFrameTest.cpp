// File > Browse in the real main frame: thumbnails load in the background while the window answers,
// broken files keep their captions, a second visit reads the cache, and double-click opens.
#include <gtest/gtest.h>
#include <wx/uiaction.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <opencv2/core.hpp>
#include <opencv2/imgcodecs.hpp>

#include "BrowseFrameSupport.h"
#include "browse/BrowseLayout.h"
#include "files/FitsFile.h"

namespace {

using BrowseClock = std::chrono::steady_clock;

// Adds picture files and a timed loading loop to the astronomy main frame. A test starts the
// frame, writes its files, opens the browser on their folder and then pumps events until the
// background loading ends. The browser's items are shared with that loading, so tests take the
// list's lock before reading them.
class BrowseFrameTest : public BrowseFrameFixture {
  protected:
    // Pumps events until every item is loaded; returns the longest wait of a posted call meanwhile.
    std::chrono::milliseconds LoadAndMeasure(CBrowseFrame* frame) {
        std::chrono::milliseconds longest{0};
        // Ends the loop when loading gets stuck. The function does not report this, so a caller
        // that depends on complete loading checks allLoaded() itself.
        const auto deadline = BrowseClock::now() + std::chrono::seconds(120);
        while (!frame->view()->list().allLoaded() && BrowseClock::now() < deadline) {
            const auto posted = BrowseClock::now();
            bool answered = false;
            // The posted call runs only when the event loop reaches it, so the time until then
            // shows how long the window was busy. It writes to a local variable by reference, so
            // the round must not end before it has run.
            main_->CallAfter([&] { answered = true; });
            while (!answered)
                wxTheApp->Yield(true);
            longest = std::max(
                longest, std::chrono::duration_cast<std::chrono::milliseconds>(BrowseClock::now() - posted));
            // Keeps the view moving by 20 scroll units a round, so the window also has scrolling
            // to handle while pictures load.
            frame->view()->Scroll(0, frame->view()->GetViewStart().y + 20);
        }
        SettleChrome();
        return longest;
    }

    // Writes `count` readable pictures and two broken files, so a folder gets count + 2 entries.
    // The kind follows k % 3: p1000.png, p1001.tif with 16 bits, p1002.jpg, p1003.png and so on. A
    // failed ASSERT leaves only this helper, not the test.
    void WritePictures(int count) {
        for (int k = 0; k < count; ++k) {
            const bool deep = k % 3 == 1;
            cv::Mat picture(768, 1024, deep ? CV_16UC1 : CV_8UC3, cv::Scalar::all(deep ? 20000 : 40 + k));
            const char* ext = deep ? ".tif" : k % 3 == 0 ? ".png" : ".jpg";
            // Adding 1000 gives the numbers equal length, so sorting by name matches the order of
            // writing.
            ASSERT_TRUE(cv::imwrite(pictures_.File("p" + std::to_string(1000 + k) + ext), picture));
        }
        // One broken file is empty and the other stops after three bytes. Their extensions get
        // them listed, but neither yields a thumbnail.
        std::ofstream(pictures_.File("broken0.png"));
        std::ofstream(pictures_.File("broken1.jpg")) << "\xff\xd8\xff";
    }
    // Colour FITS files the astronomy browser lists and reads, and one cut short.
    void WriteFitsFiles(int count) {
        for (int k = 0; k < count; ++k) {
            DibBuffer picture = AllocateDib(320, 240, 24);
            // The fill bytes for three files are 60, 100 and 140. memset keeps only the low byte,
            // so values would wrap from k = 5 (260) on.
            std::memset(DibPixels(picture.get()), 60 + 40 * k, DibStride(*DibHeader(picture.get())) * 240);
            FitsWriteParams params;
            params.writeMetadata = false;
            ASSERT_EQ(WriteFitsImage(pictures_.File("q" + std::to_string(k) + ".fit"), picture.get(), params),
                      0);
        }
        std::ofstream(pictures_.File("broken2.fit")) << "SIMPLE  =                    T";
    }

    FrameScratchFolder pictures_;
};

TEST_F(BrowseFrameTest, LoadsInTheBackgroundAndReadsTheCacheOnTheSecondVisit) {
    StartAstronomyFrame();
    WritePictures(30);
    WriteFitsFiles(3);
    CBrowseFrame* frame = Browse(pictures_.File(""));
    ASSERT_NE(frame, nullptr);
    // The window's first showing is done before the answers are timed; loading goes on meanwhile.
    SettleChrome();
    const std::chrono::milliseconds longest = LoadAndMeasure(frame);
    ASSERT_TRUE(frame->view()->list().allLoaded());
    // Answer times are a speed goal for an optimised build; this sanitizer build records them only.
    RecordProperty("longest_answer_ms", int(longest.count()));
    SaveWindowShot(main_, "browse-frame.png");
    {
        BrowseList& list = frame->view()->list();
        // Held only within this block, so the lock is free again before the frame is closed.
        std::lock_guard<std::recursive_mutex> guard(list.lock());
        // 30 pictures, 3 FITS files and 3 broken files.
        ASSERT_EQ(list.items().size(), 36u);
        // Checks both directions: a broken file must have no thumbnail, and every other file must
        // have one. rfind with position 0 tests for a prefix.
        for (const BrowseItemPtr& item : list.items())
            EXPECT_EQ(item->large.empty(), item->Name().rfind("broken", 0) == 0) << item->path;
    }
    frame->Close(true);
    SettleChrome();

    // Every readable picture has its cache file; a second visit loads them all again.
    size_t cached = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(cacheHome_.File("")))
        cached += entry.is_regular_file() ? 1 : 0;
    // The 30 pictures and 3 FITS files; broken files leave nothing in the cache.
    EXPECT_EQ(cached, 33u);
    frame = Browse(pictures_.File(""));
    ASSERT_NE(frame, nullptr);
    LoadAndMeasure(frame);
    std::lock_guard<std::recursive_mutex> guard(frame->view()->list().lock());
    // The pictures of 1024x768 and 320x240 share the ratio 4:3, so the width is 96 whichever
    // readable one stands at this index.
    EXPECT_EQ(frame->view()->list().items()[10]->large.width, 96);
}

TEST_F(BrowseFrameTest, DoubleClickOpensTheImage) {
    StartAstronomyFrame();
    WritePictures(4);
    CBrowseFrame* frame = Browse(pictures_.File(""));
    ASSERT_NE(frame, nullptr);
    LoadAndMeasure(frame);
    const size_t before = ScopeViewList().size();
    CBrowseView* view = frame->view();
    BrowseCell cell;
    {
        std::lock_guard<std::recursive_mutex> guard(view->list().lock());
        // In order of name the two broken files take the indexes 0 and 1, so 2 is the first
        // readable picture. The cell is copied and can be used after the lock is released.
        cell = view->list().items()[2]->largeCell;
    }
    // Cells are in coordinates of the scrolled content, while the mouse simulator expects screen
    // points, so both conversions are needed.
    const wxPoint centre = view->ClientToScreen(
        view->CalcScrolledPosition(wxPoint((cell.left + cell.right) / 2, (cell.top + cell.bottom) / 2)));
    wxUIActionSimulator mouse;
    mouse.MouseMove(centre);
    SettleChrome();
    mouse.MouseDblClick();
    SettleChrome();
    ASSERT_EQ(ScopeViewList().size(), before + 1);

    // A click selects one item, Ctrl+clicks add two more; Open on the three opens three.
    auto centreOf = [view](size_t k) {
        std::lock_guard<std::recursive_mutex> guard(view->list().lock());
        const BrowseCell& c = view->list().items()[k]->largeCell;
        return view->ClientToScreen(
            view->CalcScrolledPosition(wxPoint((c.left + c.right) / 2, (c.top + c.bottom) / 2)));
    };
    frame->Activate();  // the opened image came to the front
    SettleChrome();
    mouse.MouseMove(centreOf(3));
    mouse.MouseClick();
    SettleChrome();
    // The simulated key stays down for the whole display until KeyUp, so the two calls must stay
    // paired.
    mouse.KeyDown(WXK_CONTROL);
    for (size_t k : {size_t(4), size_t(5)}) {
        mouse.MouseMove(centreOf(k));
        mouse.MouseClick();
        SettleChrome();
    }
    mouse.KeyUp(WXK_CONTROL);
    SettleChrome();
    {
        std::lock_guard<std::recursive_mutex> guard(view->list().lock());
        // Three selected of six items: four pictures and two broken files.
        EXPECT_EQ(BrowseCountText(view->list().items()), "3, 6");
    }
    view->OpenSelected();
    SettleChrome();
    // One view from the double-click and three from the selection.
    EXPECT_EQ(ScopeViewList().size(), before + 4);
}

}  // namespace

namespace {

// The folders are shown in the order a, b, c, so two steps back lead to a and one step forward
// from there to b.
TEST_F(BrowseFrameTest, BackAndForwardButtonsWalkTheFoldersShown) {
    StartAstronomyFrame();
    for (const char* name : {"a", "b", "c"})
        std::filesystem::create_directories(pictures_.File(name));
    CBrowseFrame* frame = Browse(pictures_.File("a"));
    ASSERT_NE(frame, nullptr);
    frame->SelectFolder(pictures_.File("b"));
    frame->SelectFolder(pictures_.File("c"));
    SettleChrome();
    wxToolBar* bar = frame->historyBar();
    auto press = [bar](int id) {
        // The event below goes straight to the handlers and would reach them even for a disabled
        // button, so the state is checked first, as a real click would require.
        if (!bar->GetToolEnabled(id)) return false;
        wxCommandEvent event(wxEVT_TOOL, id);
        event.SetEventObject(bar);
        bar->ProcessWindowEvent(event);
        SettleChrome();
        return true;
    };
    // The folder tree and the picture list must agree. equivalent compares the folders themselves
    // and not their spelling, and with the error argument it returns false for a missing path
    // instead of throwing.
    auto shows = [frame](const std::string& folder) {
        std::error_code error;
        return std::filesystem::equivalent(frame->folders()->GetPath().utf8_string(), folder, error) &&
               std::filesystem::equivalent(frame->view()->list().folder(), folder, error);
    };
    // The newest folder is on show, so there is nothing to go forward to yet.
    EXPECT_FALSE(bar->GetToolEnabled(CBrowseFrame::kForwardCommand));
    ASSERT_TRUE(press(CBrowseFrame::kBackCommand));
    ASSERT_TRUE(press(CBrowseFrame::kBackCommand));
    EXPECT_TRUE(shows(pictures_.File("a")));
    ASSERT_TRUE(press(CBrowseFrame::kForwardCommand));
    EXPECT_TRUE(shows(pictures_.File("b")));
}

}  // namespace
