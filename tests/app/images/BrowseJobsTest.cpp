// HDR, stitching and focus stacking of the browser's files in the real main frame: the result opens in a
// new image window, and the failures say why.
#include <gtest/gtest.h>

#include <wx/uiaction.h>
#include <wx/weakref.h>

#include <opencv2/core.hpp>
#include <opencv2/imgcodecs.hpp>

#include "BrowseFrameSupport.h"
#include "browse/FileJobs.h"
#include "imaging/multi/EdfEngine.h"
#include "imaging/multi/composite/CompositeDlg.h"
#include "tests/app/images/EdfWizardWalk.h"
#include "tests/app/images/StitchWizardWalk.h"
#include "tests/imaging/multi/FocusSeries.h"

namespace {

// Lets the progress dialog run and reads every message box.
class BrowseJobAnswers : public DialogAnswers {
  public:
    // The lambda holds `this` before progressShown is initialised. That works because it touches
    // the counter when a dialog is shown, after construction is complete.
    BrowseJobAnswers()
        : DialogAnswers([this](wxDialog* dialog) {
              if (dynamic_cast<CProgressDlg*>(dialog)) ++progressShown;
              return wxID_NONE;
          }) {}
    int progressShown = 0;
};

class BrowseJobsTest : public BrowseFrameFixture {
  protected:
    // Writes a flat picture of `level` with a centred rectangle of half the width, height and
    // brightness, and returns its full path. With 64 x 48 and level 60 the rectangle starts at
    // (16, 12), measures 32 x 24 and has level 30.
    std::string Picture(const std::string& folder, const std::string& name, int width, int height, int type,
                        int level) {
        std::filesystem::create_directories(pictures_.File(folder));
        const std::string path = pictures_.File(folder + "/" + name);
        cv::Mat picture(height, width, type, cv::Scalar::all(level));
        picture(cv::Rect(width / 4, height / 4, width / 2, height / 2)).setTo(cv::Scalar::all(level / 2));
        // EXPECT rather than ASSERT, since gtest's ASSERT macros return without a value and this
        // function returns a string.
        EXPECT_TRUE(cv::imwrite(path, picture));
        return path;
    }

    // Waits until the job's message (read into `messages`, the fixture's answers unless the test reads
    // them itself) or new image window has arrived.
    void WaitForOutcome(size_t viewsBefore, const std::vector<std::string>* messages = nullptr) {
        // `viewsBefore` must be counted before the job starts and the message list must be empty
        // then, or the condition holds at once and the wait proves nothing. A timeout is not
        // reported here; the caller's checks show it.
        constexpr int kJobMilliseconds = 30000;
        if (!messages) messages = &answers_.messages;
        GuiWaitFor([&] { return !messages->empty() || ScopeViewList().size() != viewsBefore; },
                   kJobMilliseconds);
        GuiSettle();
    }

    FrameScratchFolder pictures_;
    // Hides the base fixture's member of the same name; tests that need that one write
    // ChromeFrameTest::answers_.
    BrowseJobAnswers answers_;
};

TEST_F(BrowseJobsTest, HdrOfTheFolderOpensTheMergedImageAndNamesFailures) {
    StartAstronomyFrame();
    for (int k = 0; k < 3; ++k)
        Picture("good", "p" + std::to_string(k) + ".png", 64, 48, CV_8UC3, 60 + 60 * k);
    // The third file of this folder is single-channel beside two colour ones; in "sizes" the
    // widths differ, 64 against 80. Each folder breaks one condition of the merge.
    Picture("grey", "p0.png", 64, 48, CV_8UC3, 60);
    Picture("grey", "p1.png", 64, 48, CV_8UC3, 120);
    Picture("grey", "p2.png", 64, 48, CV_8UC1, 180);
    Picture("sizes", "p0.png", 64, 48, CV_8UC3, 60);
    Picture("sizes", "p1.png", 80, 48, CV_8UC3, 120);

    CBrowseFrame* frame = Browse(pictures_.File("good"));
    ASSERT_NE(frame, nullptr);
    WaitLoaded(frame);
    // Nothing selected: the job takes every file of the folder.
    EXPECT_EQ(frame->view()->JobFileSet().size(), 3u);
    size_t before = ScopeViewList().size();
    frame->view()->RunHdrJob();
    WaitForOutcome(before);
    // The counter is not reset during the test, so it is checked here, before the failing jobs
    // run.
    EXPECT_EQ(answers_.progressShown, 1);
    EXPECT_TRUE(answers_.messages.empty());
    ASSERT_EQ(ScopeViewList().size(), before + 1);
    const BitmapInfoHeader& merged = *DibHeader(ScopeViewList().back()->Image());
    EXPECT_EQ(merged.biBitCount, 24);
    EXPECT_EQ(merged.biWidth, 64);
    EXPECT_EQ(merged.biHeight, 48);

    struct Case {
        const char* folder;
        const char* key;
    } cases[] = {{"grey", "ids_hdrfail"}, {"sizes", "ids_imagesizemismatch"}};
    for (const Case& c : cases) {
        frame->Activate();
        frame->SelectFolder(pictures_.File(c.folder));
        WaitLoaded(frame);
        // A message left from the previous case would end WaitForOutcome at once and also spoil
        // the comparison of the whole list below.
        answers_.messages.clear();
        before = ScopeViewList().size();
        frame->view()->RunHdrJob();
        WaitForOutcome(before);
        EXPECT_EQ(ScopeViewList().size(), before) << c.folder;
        EXPECT_EQ(answers_.messages, std::vector<std::string>{lingo_string_utf8(c.key)}) << c.folder;
    }
}

// Color Composite of the selected files opens each in a window and composes them in the order they were
// selected; a selection of two sizes is not offered.
TEST_F(BrowseJobsTest, ColorCompositeOpensTheSelectedFilesAndTakesThemInTheOrderSelected) {
    StartMicroscopeFrame();
    for (int k = 0; k < 3; ++k)
        Picture("grey", "g" + std::to_string(k) + ".png", 40, 30, CV_8UC1, 60 + 60 * k);
    Picture("grey", "wide.png", 80, 30, CV_8UC1, 100);
    CBrowseFrame* frame = Browse(pictures_.File("grey"));
    ASSERT_NE(frame, nullptr);
    WaitLoaded(frame);
    CBrowseView* view = frame->view();
    // Sorted by name: g0, g1, g2, wide. A click selects g2, Ctrl+clicks add g0 and g1.
    const auto click = [&](size_t k, bool control) {
        wxUIActionSimulator mouse;
        mouse.MouseMove(ItemCentre(view, k));
        GuiSettle();
        // Ctrl is held only around the click; left down, it would turn later plain clicks into
        // Ctrl+clicks.
        if (control) mouse.KeyDown(WXK_CONTROL);
        mouse.MouseClick();
        if (control) mouse.KeyUp(WXK_CONTROL);
        GuiSettle();
    };
    // The order 2, 0, 1 differs from the order by name, so channels merely taken in list order
    // would fail the check below.
    click(2, false);
    click(0, true);
    click(1, true);
    ASSERT_EQ(view->SelectedCount(), 3);
    // The context menu's item, chosen as the menu would send it.
    const size_t before = ScopeViewList().size();
    {
        // The menu has to outlive the event, which carries a pointer to it; ProcessWindowEvent
        // runs the handler before it returns.
        std::unique_ptr<wxMenu> menu = view->BuildContextMenu();
        const int id = menu->FindItem("Color Composite...");
        ASSERT_NE(id, wxNOT_FOUND);
        ASSERT_TRUE(menu->IsEnabled(id));
        wxCommandEvent choose(wxEVT_MENU, id);
        choose.SetEventObject(menu.get());
        view->ProcessWindowEvent(choose);
        GuiSettle();
    }
    CDialogColorComposite* dialog = nullptr;
    // The predicate stores the dialog it finds, so `dialog` is not null once the assertion has
    // passed.
    ASSERT_TRUE(GuiWaitFor([&] { return (dialog = ShownTopLevel<CDialogColorComposite>()) != nullptr; },
                           kGuiLongWaitMilliseconds));
    EXPECT_GE(ScopeViewList().size(), before + 3);
    ASSERT_EQ(dialog->composite().channels().size(), 3u);
    const char* const order[] = {"g2.png", "g0.png", "g1.png"};
    for (size_t i = 0; i < 3; ++i)
        EXPECT_EQ(dialog->composite().channels()[i].name, order[i]) << i;
    // The weak reference turns null when the window is destroyed, which wxWidgets does for
    // top-level windows some time after Close; a raw pointer could not tell.
    wxWeakRef<CDialogColorComposite> alive(dialog);
    dialog->Close();
    ASSERT_TRUE(GuiWaitFor([&] { return !alive; }));

    frame->Activate();
    GuiSettle();
    // The three grey files are still selected, so this Ctrl+click makes four, and wide.png puts 80
    // x 30 beside 40 x 30.
    click(3, true);
    ASSERT_EQ(view->SelectedCount(), 4);
    std::unique_ptr<wxMenu> menu = view->BuildContextMenu();
    const int id = menu->FindItem("Color Composite...");
    ASSERT_NE(id, wxNOT_FOUND);
    EXPECT_FALSE(menu->IsEnabled(id));
}

TEST_F(BrowseJobsTest, StitchingWithOneUsableImageSaysItFailed) {
    StartAstronomyFrame();
    const std::string colour = Picture("mixed", "a.png", 64, 48, CV_8UC3, 100);
    const std::string grey = Picture("mixed", "b.png", 64, 48, CV_8UC1, 100);
    const size_t before = ScopeViewList().size();
    // Runs the job on given paths, without the browser or the wizard. The list holds a colour
    // file, a grey file and a path that was never written. The callback would move a result into a
    // new image window, which must not happen here.
    RunStitchFilesJob(main_, {colour, grey, pictures_.File("mixed/missing.png")}, StitchOptions{},
                      [this](DibBuffer image) { main_->imageFrames().NewImageFrame(std::move(image)); });
    WaitForOutcome(before);
    EXPECT_EQ(ScopeViewList().size(), before);
    EXPECT_EQ(answers_.messages, std::vector<std::string>{lingo_string_utf8("ids_stitchfail")});
}

TEST_F(BrowseJobsTest, EdfOfThreeFilesOpensTheFusedImageAndNamesAMissingFile) {
    // The program starts the focus-stacking engine at start-up; this test starts it for itself.
    struct Engine {
        // This object is the first local of the test, so it is destroyed last, and the engine is
        // shut down even when an ASSERT returns early.
        Engine() { InitEdfEngine(); }
        ~Engine() { ShutdownEdfEngine(); }
    } engine;
    StartAstronomyFrame();
    const auto slices = focus_series::Slices(focus_series::TexturedPicture(256, 192));
    std::filesystem::create_directories(pictures_.File("series"));
    for (int k = 0; k < 3; ++k)
        ASSERT_TRUE(cv::imwrite(pictures_.File("series/s" + std::to_string(k) + ".png"), slices[size_t(k)]));
    CBrowseFrame* frame = Browse(pictures_.File("series"));
    ASSERT_NE(frame, nullptr);
    WaitLoaded(frame);
    ASSERT_EQ(frame->view()->JobFileSet().size(), 3u);
    const size_t before = ScopeViewList().size();
    // The test walks the wizard itself, where the fixture's answers would cancel it; message boxes are
    // read as the fixture's are.
    DialogAnswers walking(ChromeFrameTest::answers_, LetDialogShow);
    WalkEdfWizard({EdfNext, EdfNext, EdfNext}, [&] { frame->view()->RunEdfJob(); });
    // Messages arrive in `walking` here, so the wait watches that list; with the fixture's own, a
    // failure message would not end it.
    WaitForOutcome(before, &walking.messages);
    EXPECT_TRUE(walking.messages.empty());
    ASSERT_EQ(ScopeViewList().size(), before + 1);
    const BitmapInfoHeader& fused = *DibHeader(ScopeViewList().back()->Image());
    EXPECT_EQ(fused.biBitCount, 24);
    EXPECT_EQ(fused.biWidth, 256);
    EXPECT_EQ(DibHeight(fused), 192u);

    // A file gone before the job reads it: the message names it and nothing opens.
    std::filesystem::remove(pictures_.File("series/s0.png"));
    walking.messages.clear();
    WalkEdfWizard({EdfNext, EdfNext, EdfNext}, [&] { frame->view()->RunEdfJob(); });
    // The fused image of the first run is already counted, so the base is now before + 1; plain
    // `before` would end the wait at once.
    WaitForOutcome(before + 1, &walking.messages);
    EXPECT_EQ(ScopeViewList().size(), before + 1);
    ASSERT_EQ(walking.messages.size(), 1u);
    EXPECT_NE(walking.messages[0].find("s0.png"), std::string::npos);
}

TEST_F(BrowseJobsTest, EdfOfMoreFilesThanTheEngineTakesSaysItsLimitAndOpensNothing) {
    struct Engine {
        Engine() { InitEdfEngine(); }
        ~Engine() { ShutdownEdfEngine(); }
    } engine;
    StartMicroscopeFrame();
    // One file over the limit; pictures of 8 x 8 pixels keep that many files cheap to write and
    // load.
    constexpr int kTooMany = kEdfMaxImages + 1, kTinySide = 8;
    for (int k = 0; k < kTooMany; ++k)
        Picture("many", "m" + std::to_string(k) + ".png", kTinySide, kTinySide, CV_8UC3, 200);
    CBrowseFrame* frame = Browse(pictures_.File("many"));
    ASSERT_NE(frame, nullptr);
    WaitLoaded(frame);
    // The set is not cut to the limit, so the refusal has to come from the job.
    ASSERT_EQ(frame->view()->JobFileSet().size(), size_t(kTooMany));
    const size_t before = ScopeViewList().size();
    DialogAnswers walking(ChromeFrameTest::answers_, LetDialogShow);
    // The context menu's item, with nothing selected: the job takes every file.
    WalkEdfWizard({EdfNext, EdfNext, EdfNext}, [&] {
        std::unique_ptr<wxMenu> menu = frame->view()->BuildContextMenu();
        const int id = menu->FindItem("EDF...");
        ASSERT_NE(id, wxNOT_FOUND);
        // Too many files do not grey the item; the refusal comes as a message after it is chosen.
        ASSERT_TRUE(menu->IsEnabled(id));
        wxCommandEvent choose(wxEVT_MENU, id);
        choose.SetEventObject(menu.get());
        frame->view()->ProcessWindowEvent(choose);
    });
    WaitForOutcome(before, &walking.messages);
    EXPECT_EQ(ScopeViewList().size(), before);
    // The text has a place for a number, filled here from the same constant that set the count of
    // files.
    const std::string limit =
        wxString::Format(wxString::FromUTF8(lingo_string_utf8("ids_maxedf")), kEdfMaxImages).utf8_string();
    EXPECT_EQ(walking.messages, std::vector<std::string>{limit});
}

TEST_F(BrowseJobsTest, StitchOfTwoOverlappingFilesOpensTheScene) {
    StartAstronomyFrame();
    const cv::Mat scene = StitchScene();
    const std::vector<cv::Mat> crops = StitchCrops(scene);
    std::filesystem::create_directories(pictures_.File("crops"));
    for (size_t i = 0; i < crops.size(); ++i)
        ASSERT_TRUE(cv::imwrite(pictures_.File("crops/c" + std::to_string(i) + ".png"), crops[i]));
    CBrowseFrame* frame = Browse(pictures_.File("crops"));
    ASSERT_NE(frame, nullptr);
    WaitLoaded(frame);
    ASSERT_EQ(frame->view()->JobFileSet().size(), 2u);
    const size_t before = ScopeViewList().size();
    // The test walks the wizard itself, where the fixture's answers would cancel it.
    DialogAnswers walking(ChromeFrameTest::answers_, LetDialogShow);
    WalkStitchWizard({StitchPlaneWithoutStraightening, StitchNext}, [&] { frame->view()->RunStitchJob(); });
    // Stitching gets two minutes instead of the 30 seconds in WaitForOutcome, hence a wait of its
    // own with the same two ends: a message or a change in the views.
    constexpr int kStitchMilliseconds = 120000;
    GuiWaitFor([&] { return !walking.messages.empty() || ScopeViewList().size() != before; },
               kStitchMilliseconds);
    EXPECT_TRUE(walking.messages.empty());
    ASSERT_EQ(ScopeViewList().size(), before + 1);
    const uint8_t* panorama = ScopeViewList().back()->Image();
    // The joined picture's edges may land a few pixels off the scene's, so its size is held to
    // within 4 pixels and its content to a difference of 3.0.
    EXPECT_NEAR(DibHeader(panorama)->biWidth, kStitchSceneWidth, 4);
    EXPECT_NEAR(DibHeader(panorama)->biHeight, kStitchSceneHeight, 4);
    EXPECT_LE(StitchDifferenceFromScene(panorama, scene), 3.0);
}

}  // namespace
