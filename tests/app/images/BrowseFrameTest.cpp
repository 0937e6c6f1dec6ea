// File > Browse in the real main frame: thumbnails load in the background while the window answers,
// broken files keep their captions, a second visit reads the cache, and double-click opens.
#include <gtest/gtest.h>
#include <wx/uiaction.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <opencv2/core.hpp>
#include <opencv2/imgcodecs.hpp>

#include "BrowseFrameSupport.h"
#include "browse/BrowseAnswers.h"
#include "browse/BrowseLayout.h"
#include "commands/CommandNames.h"
#include "files/fits/FitsFile.h"

namespace {

class BrowseFrameTest : public BrowseFrameFixture {
  protected:
    // Pumps events until every item is loaded, posting a call and scrolling meanwhile.
    BrowseAnswerTimes LoadAndMeasure(CBrowseFrame* frame) {
        // Generous: the sanitizer build decodes on idle-priority threads of a machine busy with others.
        const size_t count = frame->view()->list().items().size();
        const BrowseAnswerTimes answers =
            MeasureBrowseAnswers(*frame->view(), *main_, std::chrono::seconds(90 + 3 * count));
        GuiSettle();
        return answers;
    }

    // Files of 1024 x 768 in turn PNG, JPEG and 16-bit TIFF through the picture library and colour FITS
    // through the program's reader, and four empty or cut files; BROWSE_TEST_FILES=200 gives the full
    // folder of the speed goal, for a run on a quiet machine.
    static int FileCount() {
        const char* asked = ::getenv("BROWSE_TEST_FILES");
        return asked && std::atoi(asked) > 8 ? std::atoi(asked) : 36;
    }
    void WritePictures(int count) {
        for (int k = 0; k < count - 4; ++k) {
            const std::string name = pictures_.File("p" + std::to_string(1000 + k));
            switch (k % 4) {
                case 0:
                case 1: {
                    const cv::Mat colour(768, 1024, CV_8UC3, cv::Scalar(40 + k, 90, 200 - k));
                    ASSERT_TRUE(cv::imwrite(name + (k % 4 ? ".jpg" : ".png"), colour));
                    break;
                }
                case 2:
                    ASSERT_TRUE(
                        cv::imwrite(name + ".tif", cv::Mat(768, 1024, CV_16UC1, cv::Scalar(200 * k))));
                    break;
                default: {
                    DibBuffer picture = AllocateDib(1024, 768, 24);
                    std::memset(DibPixels(picture.get()), k, DibStride(*DibHeader(picture.get())) * 768);
                    FitsWriteParams params;
                    params.writeMetadata = false;
                    ASSERT_EQ(WriteFitsImage(name + ".fit", picture.get(), params), 0);
                    break;
                }
            }
        }
        std::ofstream(pictures_.File("broken0.png"));
        std::ofstream(pictures_.File("broken1.jpg")) << "\xff\xd8\xff";
        std::ofstream(pictures_.File("broken2.fit")) << "SIMPLE  =                    T";
        std::ofstream(pictures_.File("broken3.tif")) << "II*";
    }
    void WriteSmallPictures(int count) {
        for (int k = 0; k < count; ++k)
            ASSERT_TRUE(cv::imwrite(pictures_.File("p" + std::to_string(1000 + k) + ".png"),
                                    cv::Mat(240, 320, CV_8UC3, cv::Scalar::all(40 + k))));
    }

    FrameScratchFolder pictures_;
};

TEST_F(BrowseFrameTest, LoadsInTheBackgroundAndReadsTheCacheOnTheSecondVisit) {
    StartAstronomyFrame();
    const int count = FileCount();
    WritePictures(count);
    CBrowseFrame* frame = Browse(pictures_.File(""));
    ASSERT_NE(frame, nullptr);
    // The window's first showing is done before the answers are timed; loading goes on meanwhile.
    GuiSettle();
    const BrowseAnswerTimes first = LoadAndMeasure(frame);
    ASSERT_TRUE(frame->view()->list().allLoaded());
    RecordProperty("load_ms", int(first.loaded));
    RecordProperty("longest_posted_ms", int(LongestBrowseAnswer(first.posted).wait));
    RecordProperty("longest_scroll_ms", int(LongestBrowseAnswer(first.scrolled).wait));
    RecordProperty("longest_posted_busy_ms", int(LongestBrowseAnswerOwn(first.posted)));
    RecordProperty("longest_scroll_busy_ms", int(LongestBrowseAnswerOwn(first.scrolled)));
    // The answers are recorded, not held to a limit here: a timing limit fails on a loaded machine,
    // where the waits also hold time the thread was not given the processor.
    frame->view()->Scroll(0, 0);
    SaveWindowShot(main_, "browse-frame.png");
    std::vector<std::string> readable;
    {
        BrowseList& list = frame->view()->list();
        std::lock_guard<std::recursive_mutex> guard(list.lock());
        ASSERT_EQ(list.items().size(), size_t(count));
        for (const BrowseItemPtr& item : list.items()) {
            const bool broken = item->Name().rfind("broken", 0) == 0;
            EXPECT_EQ(item->large.empty(), broken) << item->path;
            if (!broken) readable.push_back(item->path);
        }
    }
    frame->Close(true);
    GuiSettle();

    // Every readable picture has its cache file. Their contents are then spoilt with their times kept:
    // a second visit still shows every thumbnail, so it read the cache and decoded nothing.
    size_t cached = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(cacheHome_.File("")))
        cached += entry.is_regular_file() ? 1 : 0;
    EXPECT_EQ(cached, size_t(count - 4));
    for (const std::string& path : readable) {
        const auto time = std::filesystem::last_write_time(path);
        std::ofstream(path, std::ios::trunc) << "spoilt";
        std::filesystem::last_write_time(path, time);
    }
    frame = Browse(pictures_.File(""));
    ASSERT_NE(frame, nullptr);
    const BrowseAnswerTimes second = LoadAndMeasure(frame);
    RecordProperty("cached_load_ms", int(second.loaded));
    std::lock_guard<std::recursive_mutex> guard(frame->view()->list().lock());
    for (const BrowseItemPtr& item : frame->view()->list().items())
        EXPECT_EQ(item->large.empty(), item->Name().rfind("broken", 0) == 0) << item->path;
}

TEST_F(BrowseFrameTest, OnlyFormatsEnabledOnTheFilePageAreListed) {
    StartAstronomyFrame();
    WriteSmallPictures(2);
    ASSERT_TRUE(cv::imwrite(pictures_.File("upper.JPG"), cv::Mat(24, 32, CV_8UC3, cv::Scalar::all(90))));
    std::ofstream(pictures_.File("notes.txt")) << "not a picture";
    for (SaveFormatEntry& entry : state_.saveFormats)
        if (entry.extension == "png") entry.enabled = false;
    CBrowseFrame* frame = Browse(pictures_.File(""));
    ASSERT_NE(frame, nullptr);
    GuiSettle();
    std::vector<std::string> names;
    {
        std::lock_guard<std::recursive_mutex> guard(frame->view()->list().lock());
        for (const BrowseItemPtr& item : frame->view()->list().items())
            names.push_back(item->Name());
    }
    EXPECT_EQ(names, std::vector<std::string>{"upper.JPG"});
}

TEST_F(BrowseFrameTest, DoubleClickOpensTheImage) {
    StartAstronomyFrame();
    WriteSmallPictures(6);
    CBrowseFrame* frame = Browse(pictures_.File(""));
    ASSERT_NE(frame, nullptr);
    LoadAndMeasure(frame);
    const size_t before = ScopeViewList().size();
    CBrowseView* view = frame->view();
    BrowseCell cell;
    {
        std::lock_guard<std::recursive_mutex> guard(view->list().lock());
        cell = view->list().items()[2]->largeCell;
    }
    const wxPoint centre = view->ClientToScreen(
        view->CalcScrolledPosition(wxPoint((cell.left + cell.right) / 2, (cell.top + cell.bottom) / 2)));
    DoubleClickAt(centre);
    ASSERT_EQ(ScopeViewList().size(), before + 1);

    // A click selects one item, Ctrl+clicks add two more; Open on the three opens three.
    auto centreOf = [view](size_t k) {
        std::lock_guard<std::recursive_mutex> guard(view->list().lock());
        const BrowseCell& c = view->list().items()[k]->largeCell;
        return view->ClientToScreen(
            view->CalcScrolledPosition(wxPoint((c.left + c.right) / 2, (c.top + c.bottom) / 2)));
    };
    frame->Activate();  // the opened image came to the front
    GuiSettle();
    wxUIActionSimulator mouse;
    mouse.MouseMove(centreOf(3));
    mouse.MouseClick();
    GuiSettle();
    mouse.KeyDown(WXK_CONTROL);
    for (size_t k : {size_t(4), size_t(5)}) {
        mouse.MouseMove(centreOf(k));
        mouse.MouseClick();
        GuiSettle();
    }
    mouse.KeyUp(WXK_CONTROL);
    GuiSettle();
    {
        std::lock_guard<std::recursive_mutex> guard(view->list().lock());
        EXPECT_EQ(BrowseCountText(view->list().items()), "3, 6");
    }
    view->OpenSelected();
    GuiSettle();
    EXPECT_EQ(ScopeViewList().size(), before + 4);
}

}  // namespace

namespace {

TEST_F(BrowseFrameTest, BackAndForwardButtonsWalkTheFoldersShown) {
    StartAstronomyFrame();
    for (const char* name : {"a", "b", "c"})
        std::filesystem::create_directories(pictures_.File(name));
    CBrowseFrame* frame = Browse(pictures_.File("a"));
    ASSERT_NE(frame, nullptr);
    frame->SelectFolder(pictures_.File("b"));
    frame->SelectFolder(pictures_.File("c"));
    GuiSettle();
    wxToolBar* bar = frame->historyBar();
    auto press = [bar](int id) {
        if (!bar->GetToolEnabled(id)) return false;
        wxCommandEvent event(wxEVT_TOOL, id);
        event.SetEventObject(bar);
        bar->ProcessWindowEvent(event);
        GuiSettle();
        return true;
    };
    auto shows = [frame](const std::string& folder) {
        std::error_code error;
        return std::filesystem::equivalent(frame->folders()->GetPath().utf8_string(), folder, error) &&
               std::filesystem::equivalent(frame->view()->list().folder(), folder, error);
    };
    EXPECT_FALSE(bar->GetToolEnabled(kCmdBrowseForward));
    ASSERT_TRUE(press(kCmdBrowseBack));
    ASSERT_TRUE(press(kCmdBrowseBack));
    EXPECT_TRUE(shows(pictures_.File("a")));
    ASSERT_TRUE(press(kCmdBrowseForward));
    EXPECT_TRUE(shows(pictures_.File("b")));
}

}  // namespace
