// ImageWorkTest.cpp - working with an image in the real main frame: menu states, the line tool by mouse,
// white balance with the undo pane, copy and paste as a new file, clipboard checks, the close question, the
// one question for several modified images and Batch Save.
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/clipbrd.h>
#include <wx/dataobj.h>
#include <wx/dcmemory.h>
#include <wx/dcscreen.h>
#include <wx/dnd.h>
#include <wx/frame.h>
#include <wx/image.h>
#include <wx/menu.h>
#include <wx/slider.h>
#include <wx/statusbr.h>
#include <wx/textctrl.h>
#include <wx/timer.h>
#include <wx/toolbar.h>
#include <wx/uiaction.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <initializer_list>
#include <opencv2/core.hpp>
#include <opencv2/imgcodecs.hpp>
#include <string>
#include <vector>

#include "GtkProbe.h"
#include "PromptSaveAnswerHook.h"
#include "StatusPathNotice.h"
#include "WxTestApp.h"
#include "app/MainFrame.h"
#include "app/ProductConfig.h"
#include "app/chrome/UndoPane.h"
#include "app/images/BatchSave.h"
#include "app/images/BatchSaveDlg.h"
#include "commands/CommandNames.h"
#include "files/FileTexts.h"
#include "measure/layers/CurrentTool.h"
#include "measure/layers/MeasurementPanes.h"
#include "measure/layers/sheet/SheetList.h"
#include "platform/framehub/Framehub.h"
#include "platform/lingo/Lingo.h"
#include "tests/support/GuiHarness.h"
#include "tests/support/MainFrameFixture.h"
#include "view/DibClipboard.h"
#include "view/ExportOptionsDlg.h"
#include "view/ScopeViewList.h"
#include "view/ViewEnvironment.h"

namespace {

// A pane narrower than the undo pane's four buttons side by side.
constexpr int kNarrowUndoPaneWidth = 180;

// A path that is not in the menu counts as disabled, so an expected false covers a greyed command
// and an absent one alike.
bool MenuEnabled(wxFrame* frame, std::initializer_list<const char*> path) {
    wxMenuItem* item = FrameMenuItem(frame, path);
    return item && item->IsEnabled();
}

// A picture whose channels differ, so that a white balance changes it.
cv::Mat TintedPicture(int width, int height) {
    cv::Mat image(height, width, CV_8UC3);
    // Blue stays within 60 to 99, green within 120 to 169 and red within 141 to 200, so the
    // picture has a clear red cast and no value touches 0 or 255.
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.at<cv::Vec3b>(y, x) =
                cv::Vec3b(uint8_t(60 + (x + y) % 40), uint8_t(120 + x % 50), uint8_t(200 - y % 60));
    return image;
}

// Copies the whole DIB block, header included, so comparing two results also covers size, depth
// and resolution. The copy outlives the view, which lets tests compare after closing it.
std::vector<uint8_t> ImageBytes(const CScopeView* view) {
    const uint8_t* dib = view->Image();
    return {dib, dib + DibBlockSize(*DibHeader(dib))};
}

// The pane may be the list itself or hold it as a direct child; deeper windows are not searched.
// Null means that there is no pane or no list in it.
CMeasureList* SheetList() {
    if (!g_measurementSheetPane) return nullptr;
    if (auto* list = dynamic_cast<CMeasureList*>(g_measurementSheetPane)) return list;
    for (wxWindow* child : g_measurementSheetPane->GetChildren())
        if (auto* list = dynamic_cast<CMeasureList*>(child)) return list;
    return nullptr;
}

// The top row of a saved 8-bit colour file against the last stored row of an image.
void ExpectTopRowSaved(const std::string& path, const std::vector<uint8_t>& image) {
    const cv::Mat saved = cv::imread(path, cv::IMREAD_UNCHANGED);
    const BitmapInfoHeader& h = *DibHeader(image.data());
    ASSERT_EQ(saved.cols, h.biWidth) << path;
    const uint8_t* pixels = image.data() + DibPixelOffset(h);
    // DIB rows are stored from the bottom up, so the picture's top row is the last one. Only width
    // times 3 bytes are compared, because stored rows are padded to four bytes: a width of 90
    // gives 270 bytes of pixels in a stride of 272.
    EXPECT_EQ(std::memcmp(saved.ptr(0), pixels + DibStride(h) * (DibHeight(h) - 1), size_t(h.biWidth) * 3), 0)
        << path;
}

// Gives each test a fresh main frame on an in-memory profile and a scratch folder. Dialogs and
// questions are answered through answers_, which also collects the message texts, so a test sets
// the answer before the click and reads the messages after it.
class ImageWorkTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        ASSERT_TRUE(StartWxForTests()) << "needs an X display";
        // The handle is not closed, because awbOnce_ points into the library and is used by all
        // the tests that follow.
        void* driver = ::dlopen(ZENVOYCAM_LIBRARY, RTLD_NOW);
        ASSERT_NE(driver, nullptr) << ::dlerror();
        awbOnce_ = reinterpret_cast<decltype(awbOnce_)>(::dlsym(driver, "DllAwbOnce"));
        ASSERT_NE(awbOnce_, nullptr);
    }

    void SetUp() override {
        ASSERT_TRUE(LoadTestTexts());
        ApplyProductDefaults(state_.config);
        main_ = ShowTestMainFrame(state_, profile_, {});
        ASSERT_NE(main_, nullptr);
        GetViewEnvironment().awbOnce = awbOnce_;
        GuiSettle();
        // The undo/redo pane waits behind the camera pane at a first start: the user opens it.
        ASSERT_TRUE(ClickFrameMenu(main_, {"View", "Undo/Redo"}));
    }

    void TearDown() override {
        // A modified image may still be open and the test may have left Cancel as the answer,
        // which keeps an image open; No lets the frame close without writing files.
        answers_.yesNoAnswer = wxID_NO;
        EndTestMainFrame(main_);
        // The current tool and its state are global, so a line tool chosen in one test would
        // otherwise still be active in the next.
        SetCurrentToolType(0);
        GetToolState() = {};
        GetViewEnvironment().defaultTool = ToolPan;
    }

    // Writes the picture in the format its file extension names and opens it by path, so the view
    // is backed by a file. New views are appended to the list, hence the last one is returned.
    CScopeView* OpenPicture(const cv::Mat& picture, const std::string& name) {
        const std::string path = folder_.File(name);
        EXPECT_TRUE(cv::imwrite(path, picture));
        main_->imageFrames().OpenPath(path);
        GuiSettle();
        return ScopeViewList().empty() ? nullptr : ScopeViewList().back();
    }

    // The coordinates are added to the display rectangle without scaling, so they are image pixels
    // only at 100% zoom, which the callers set first. The main window must also be on top, since
    // real mouse events are sent.
    void SelectImageRegion(CScopeView* view, int left, int top, int right, int bottom) {
        ASSERT_TRUE(ClickFrameMenu(main_, {"Edit", "Image Select"}));
        const ViewRect display = view->GetImageDisplayRect();
        wxUIActionSimulator mouse;
        mouse.MouseMove(view->ClientToScreen(wxPoint(display.left + left, display.top + top)));
        GuiSettle();
        mouse.MouseDown();
        GuiSettle();
        // A stop halfway gives the view more than one motion event, as a drag by hand does.
        // Settling after every event lets the program handle it before the next one.
        mouse.MouseMove(
            view->ClientToScreen(wxPoint(display.left + (left + right) / 2, display.top + bottom)));
        GuiSettle();
        mouse.MouseMove(view->ClientToScreen(wxPoint(display.left + right, display.top + bottom)));
        GuiSettle();
        mouse.MouseUp();
        GuiSettle();
    }

    // Two file-backed pictures, each changed by a white balance; their balanced images.
    std::vector<std::vector<uint8_t>> OpenTwoBalancedPictures() {
        // An empty result reports a failure, so callers check for two entries before using them.
        // The files on disk keep the unbalanced pixels until something saves them.
        std::vector<std::vector<uint8_t>> balanced;
        for (const char* name : {"first.png", "second.png"}) {
            CScopeView* view = OpenPicture(TintedPicture(80, 60), name);
            if (!view) return {};
            // White Balance is greyed without a selection; the whole 80 x 60 picture is selected
            // directly, which needs neither mouse nor zoom.
            view->ShowImageSelection({0, 0, 80, 60});
            if (!ClickFrameMenu(main_, {"Image", "Adjust", "White Balance"})) return {};
            balanced.push_back(ImageBytes(view));
        }
        return balanced;
    }

    CUrImplPane* UndoPane() { return dynamic_cast<CUrImplPane*>(main_->FindPane(CUrImplPane::kPaneId)); }

    // Rows of the undo pane as "index title", and the checked row.
    std::vector<std::string> UndoRows(int* checked) {
        // The undo pane must exist here, as its pointer is used unchecked. The row number is
        // zero-based while the shown index starts at 1, so row 1 reads "2 White Balance"; without
        // a checked row the result is -1.
        wxListCtrl* list = UndoPane()->List();
        std::vector<std::string> rows;
        *checked = -1;
        for (long i = 0; i < list->GetItemCount(); ++i) {
            rows.push_back((list->GetItemText(i, 1) + " " + list->GetItemText(i, 2)).utf8_string());
            if (list->IsItemChecked(i)) *checked = int(i);
        }
        return rows;
    }

    // Static because the suite loads the function once, before any fixture object exists.
    static inline int (*awbOnce_)(void*, int, int, int, int, int, int, int) = nullptr;
    AppState state_;
    MemoryProfile profile_;
    CMainFrame* main_ = nullptr;
    FrameDialogAnswers answers_;
    FrameScratchFolder folder_;
};

TEST_F(ImageWorkTest, MenusFollowTheActiveImageAndUnbuiltCommandsAreGreyed) {
    EXPECT_FALSE(MenuEnabled(main_, {"File", "Save As..."}));
    EXPECT_FALSE(MenuEnabled(main_, {"File", "Close"}));
    EXPECT_TRUE(MenuEnabled(main_, {"File", "Open..."}));
    CScopeView* view = OpenPicture(TintedPicture(64, 48), "menus.png");
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(MenuEnabled(main_, {"File", "Save As..."}));
    EXPECT_TRUE(MenuEnabled(main_, {"Measurements", "Measurement..."}));
    // Combine needs several selected objects; commands whose work is not there yet stay grey.
    EXPECT_FALSE(MenuEnabled(main_, {"Measurements", "Layer", "Combine"}));
    EXPECT_FALSE(MenuEnabled(main_, {"Help", "About Vireon..."}));
    // Tool states are refreshed by update events, normally in idle time; forcing them here makes
    // the states belong to the image just opened.
    main_->GetToolBar()->UpdateWindowUI(wxUPDATE_UI_RECURSE);
    EXPECT_TRUE(main_->GetToolBar()->GetToolEnabled(30932));  // arcs have their tool
    EXPECT_FALSE(main_->GetToolBar()->GetToolEnabled(31478));
    EXPECT_TRUE(main_->GetToolBar()->GetToolEnabled(31017));

    const std::string copy = folder_.File("menus-copy.tif");
    answers_.savePath = copy;
    ASSERT_TRUE(ClickFrameMenu(main_, {"File", "Save As..."}));
    EXPECT_TRUE(std::filesystem::exists(copy));
    // The image was not changed, so the close goes through without an answer being set.
    ASSERT_TRUE(ClickFrameMenu(main_, {"File", "Close"}));
    EXPECT_TRUE(ScopeViewList().empty());
}

TEST_F(ImageWorkTest, ArbitraryLineDrawnByMouseGivesOneSheetRowOfItsLength) {
    CScopeView* view = OpenPicture(TintedPicture(640, 480), "line.png");
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(ClickFrameMenu(main_, {"View", "Zoom", "100%"}));
    // Zoom is a fraction, so an equal numerator and denominator mean 100%.
    ASSERT_EQ(view->Zoom().num, view->Zoom().den);
    ASSERT_TRUE(ClickFrameMenu(main_, {"Measurements", "Line", "Arbitrary"}));
    main_->GetToolBar()->UpdateWindowUI(wxUPDATE_UI_RECURSE);
    EXPECT_TRUE(main_->GetToolBar()->GetToolState(31017));

    // Simulated clicks go to whatever window is on top at that point of the screen, so the main
    // window has to come forward first.
    main_->Raise();
    GuiSettle();
    ClickImage(view, 100, 100);
    ClickImage(view, 200, 100);
    CMeasureList* sheet = SheetList();
    ASSERT_NE(sheet, nullptr);
    ASSERT_EQ(sheet->GetItemCount(), 1);
    const std::string row = sheet->RowsAsText().utf8_string();
    // The line runs from x = 100 to x = 200 on one row, so its length is 100. The tab before the
    // number makes it the start of a column, not digits inside another value.
    EXPECT_NE(row.find("\t100"), std::string::npos) << row;

    EXPECT_TRUE(SaveWindowShot(main_, "line-tool.png"));

    // Only measurements changed: the close question names them.
    answers_.yesNoAnswer = wxID_NO;
    // Cleared so that the count below holds the close question alone.
    answers_.messages.clear();
    ASSERT_TRUE(ClickFrameMenu(main_, {"File", "Close"}));
    ASSERT_EQ(answers_.messages.size(), 1u);
    EXPECT_EQ(answers_.messages[0], "Save the measurements?");
}

TEST_F(ImageWorkTest, WhiteBalanceStepsAreUndoneAndRedoneInThePane) {
    const std::string path = folder_.File("balance.png");
    CScopeView* view = OpenPicture(TintedPicture(160, 120), "balance.png");
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(ClickFrameMenu(main_, {"View", "Zoom", "100%"}));
    main_->Raise();
    GuiSettle();
    const std::vector<uint8_t> original = ImageBytes(view);
    int checked = -1;
    EXPECT_EQ(UndoRows(&checked), (std::vector<std::string>{"1 Open"}));
    EXPECT_FALSE(MenuEnabled(main_, {"Image", "Adjust", "White Balance"}));  // needs a selection

    SelectImageRegion(view, 10, 10, 110, 60);
    ASSERT_TRUE(view->HasImageSelection());
    EXPECT_DOUBLE_EQ(view->ImageSelection().left, 10);
    EXPECT_DOUBLE_EQ(view->ImageSelection().bottom, 60);
    ASSERT_TRUE(ClickFrameMenu(main_, {"Image", "Adjust", "White Balance"}));
    const std::vector<uint8_t> balanced = ImageBytes(view);
    // Without this the undo and redo checks would pass even if the balance changed nothing.
    ASSERT_NE(balanced, original);
    EXPECT_EQ(UndoRows(&checked), (std::vector<std::string>{"1 Open", "2 White Balance"}));
    EXPECT_EQ(checked, 1);

    // Each button shows its whole caption inside the pane, also in a pane as narrow as the camera pane
    // leaves it beside a 1280-pixel window.
    CUrImplPane* pane = UndoPane();
    // The size is remembered because the loop squeezes the pane; it is put back before the buttons
    // are clicked again.
    const wxSize shown = pane->GetSize();
    for (const int width : {shown.x, kNarrowUndoPaneWidth}) {
        pane->SetSize(wxSize(width, shown.y));
        pane->Layout();
        for (const int command : {kCmdUndo, kCmdRedo, kCmdUndoOpenCopy, kCmdUndoDelete}) {
            wxWindow* button = pane->Button(command);
            ASSERT_NE(button, nullptr);
            // A button at least as wide as its best size shows its caption uncut, and the next
            // check keeps its right edge inside the pane.
            EXPECT_GE(button->GetSize().x, button->GetBestSize().x) << command << " at " << width;
            EXPECT_LE(button->GetRect().GetRight(), pane->GetClientSize().x) << command << " at " << width;
        }
    }
    pane->SetSize(shown);
    pane->Layout();
    ClickEnabledButton(UndoPane()->Button(kCmdUndo));
    EXPECT_EQ(ImageBytes(view), original);
    UndoRows(&checked);
    EXPECT_EQ(checked, 0);
    ClickEnabledButton(UndoPane()->Button(kCmdRedo));
    EXPECT_EQ(ImageBytes(view), balanced);
    UndoRows(&checked);
    EXPECT_EQ(checked, 1);

    // Three steps, back two, and a new step replaces what was undone.
    ASSERT_TRUE(ClickFrameMenu(main_, {"Image", "Adjust", "White Balance"}));
    ASSERT_TRUE(ClickFrameMenu(main_, {"Image", "Adjust", "White Balance"}));
    ClickEnabledButton(UndoPane()->Button(kCmdUndo));
    ClickEnabledButton(UndoPane()->Button(kCmdUndo));
    ASSERT_TRUE(ClickFrameMenu(main_, {"Image", "Adjust", "White Balance"}));
    // The pane had four rows with the last checked. Two undos moved the check back to "2 White
    // Balance", and the new balance replaced rows 3 and 4 with one new row 3, so three rows remain
    // and the checked number is 2.
    const std::vector<std::string> rows = UndoRows(&checked);
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[2], "3 White Balance");
    EXPECT_EQ(checked, 2);

    // Closing asks about the image: Cancel keeps it, No leaves the file as it was.
    std::ifstream before(path, std::ios::binary);
    // The file's bytes are kept, not its decoded pixels, so the comparison at the end also notices
    // a rewrite that alters just the encoding.
    const std::string fileBefore((std::istreambuf_iterator<char>(before)), {});
    answers_.messages.clear();
    answers_.yesNoAnswer = wxID_CANCEL;
    ASSERT_TRUE(ClickFrameMenu(main_, {"File", "Close"}));
    ASSERT_EQ(answers_.messages.size(), 1u);
    EXPECT_EQ(answers_.messages[0], "Save the image?");
    EXPECT_EQ(ScopeViewList().size(), 1u);
    answers_.yesNoAnswer = wxID_NO;
    ASSERT_TRUE(ClickFrameMenu(main_, {"File", "Close"}));
    EXPECT_TRUE(ScopeViewList().empty());
    std::ifstream after(path, std::ios::binary);
    EXPECT_EQ(std::string((std::istreambuf_iterator<char>(after)), {}), fileBefore);
}

TEST_F(ImageWorkTest, SaveAnswerYesWritesTheBalancedImage) {
    const std::string path = folder_.File("keep.png");
    CScopeView* view = OpenPicture(TintedPicture(80, 60), "keep.png");
    ASSERT_NE(view, nullptr);
    view->ShowImageSelection({0, 0, 80, 60});
    ASSERT_TRUE(ClickFrameMenu(main_, {"Image", "Adjust", "White Balance"}));
    // Taken before the close, because the view and its image are gone afterwards.
    const std::vector<uint8_t> balanced = ImageBytes(view);
    answers_.yesNoAnswer = wxID_YES;
    ASSERT_TRUE(ClickFrameMenu(main_, {"File", "Close"}));
    EXPECT_TRUE(ScopeViewList().empty());
    const cv::Mat saved = cv::imread(path, cv::IMREAD_UNCHANGED);
    ASSERT_EQ(saved.cols, 80);
    const BitmapInfoHeader& h = *DibHeader(balanced.data());
    const uint8_t* pixels = balanced.data() + DibPixelOffset(h);
    // The top row of the picture is the last stored row.
    EXPECT_EQ(std::memcmp(saved.ptr(0), pixels + DibStride(h) * 59, 80 * 3), 0);
}

TEST_F(ImageWorkTest, CopiedSelectionPastesAsANewFileWithItsPixels) {
    const cv::Mat picture = TintedPicture(200, 150);
    CScopeView* view = OpenPicture(picture, "copy.png");
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(ClickFrameMenu(main_, {"View", "Zoom", "100%"}));
    main_->Raise();
    GuiSettle();
    // The selection from (20, 30) to (120, 90) is 100 x 60 pixels, the size the pasted image must
    // have.
    SelectImageRegion(view, 20, 30, 120, 90);
    ASSERT_TRUE(ClickFrameMenu(main_, {"Edit", "Copy"}));
    ASSERT_TRUE(ClickFrameMenu(main_, {"File", "Paste as New File"}));
    ASSERT_EQ(ScopeViewList().size(), 2u);
    const uint8_t* dib = ScopeViewList().back()->Image();
    const BitmapInfoHeader& h = *DibHeader(dib);
    ASSERT_EQ(h.biWidth, 100);
    ASSERT_EQ(DibHeight(h), 60u);
    // Row y from the top is stored at row 59 - y and came from picture row 30 + y, starting 20
    // pixels in. For y = 0, stored row 59 is compared with picture row 30 from byte 60 on, over
    // 300 bytes.
    for (int y = 0; y < 60; ++y)
        ASSERT_EQ(std::memcmp(DibPixels(dib) + DibStride(h) * (59 - y), picture.ptr(30 + y) + 20 * 3, 300), 0)
            << "row " << y;
}

TEST_F(ImageWorkTest, DamagedClipboardImagesOpenNothing) {
    // Builds just the 40 header bytes with the claimed size taken from the caller, so a header can
    // contradict the data that follows it.
    auto header = [](int32_t width, int32_t height, uint16_t bits, uint32_t size) {
        BitmapInfoHeader h{};
        h.biSize = size;
        h.biWidth = width;
        h.biHeight = height;
        h.biPlanes = 1;
        h.biBitCount = bits;
        std::vector<uint8_t> bytes(sizeof h);
        std::memcpy(bytes.data(), &h, sizeof h);
        return bytes;
    };
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
    };
    std::vector<Case> cases = {{"short pixels", header(100, 100, 24, 40)},
                               {"small header", header(100, 100, 24, 12)},
                               {"seven bits", header(10, 10, 7, 40)}};
    // A 100 x 100 image at 24 bits needs 30000 bytes of pixels and gets 1000. The 7-bit image gets
    // far more than its 10 x 10 pixels need, so its length cannot be the reason for refusing it.
    cases[0].bytes.resize(40 + 1000);
    cases[2].bytes.resize(40 + 4096);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The parser is asked directly first, then the same bytes go through the clipboard and the
        // menu command.
        EXPECT_EQ(DibFromBmpBytes(c.bytes.data(), c.bytes.size()), nullptr);
        {
            // The locker opens the clipboard and closes it at the end of the block, which must
            // happen before the paste command opens it again. The clipboard takes over the data
            // object, so it is not deleted here.
            wxClipboardLocker lock;
            auto* object = new wxCustomDataObject(wxDataFormat(kDibTransferFormat));
            object->SetData(c.bytes.size(), c.bytes.data());
            ASSERT_TRUE(wxTheClipboard->SetData(object));
        }
        // The click's result is left unchecked, since what counts is that no view opens.
        ClickFrameMenu(main_, {"File", "Paste as New File"});
        EXPECT_TRUE(ScopeViewList().empty());
    }
}

}  // namespace

// Both images came from files, so the command has a name for each and needs neither a prompt nor a
// file dialog. The saved top rows are compared with the balanced images taken before the save.
TEST_F(ImageWorkTest, BatchSaveWritesModifiedFilesUnderTheirOwnNamesWithoutAsking) {
    EXPECT_FALSE(MenuEnabled(main_, {"File", "Batch Save"}));
    const std::vector<std::vector<uint8_t>> balanced = OpenTwoBalancedPictures();
    ASSERT_EQ(balanced.size(), 2u);
    ASSERT_TRUE(MenuEnabled(main_, {"File", "Batch Save"}));
    PromptSaveAnswerHook hook(answers_, kPromptButtonCancel);
    answers_.messages.clear();
    ASSERT_TRUE(ClickFrameMenu(main_, {"File", "Batch Save"}));
    EXPECT_EQ(hook.fileDialogs, 0);
    EXPECT_TRUE(answers_.messages.empty());
    ExpectTopRowSaved(folder_.File("first.png"), balanced[0]);
    ExpectTopRowSaved(folder_.File("second.png"), balanced[1]);
    EXPECT_TRUE(SaveWindowShot(main_, "batch-save.png"));
    // Nothing is left to save: the command greys and the windows close without a question.
    EXPECT_FALSE(MenuEnabled(main_, {"File", "Batch Save"}));
    // An asterisk in the window's label marks a modified image.
    for (CScopeView* view : ScopeViewList())
        EXPECT_EQ(view->GetParent()->GetLabel().Find('*'), wxNOT_FOUND);
}

TEST_F(ImageWorkTest, ClosingSeveralModifiedImagesAsksOnceAndBatchSaveSavesThem) {
    const std::vector<std::vector<uint8_t>> balanced = OpenTwoBalancedPictures();
    ASSERT_EQ(balanced.size(), 2u);
    std::ifstream before(folder_.File("first.png"), std::ios::binary);
    const std::string firstBefore((std::istreambuf_iterator<char>(before)), {});
    answers_.messages.clear();
    {
        // Closed without a button (Escape, the title bar): nothing closes, nothing is written.
        PromptSaveAnswerHook hook(answers_, wxID_CANCEL);
        // Close returns false when the frame refuses to close, so main_ is still valid and can be
        // closed again below.
        EXPECT_FALSE(main_->Close());
        GuiSettle();
        EXPECT_EQ(hook.prompts, 1);
        EXPECT_EQ(ScopeViewList().size(), 2u);
        std::ifstream after(folder_.File("first.png"), std::ios::binary);
        EXPECT_EQ(std::string((std::istreambuf_iterator<char>(after)), {}), firstBefore);
    }
    PromptSaveAnswerHook hook(answers_, kPromptButtonBatchSave);
    EXPECT_TRUE(main_->Close());
    // The frame is gone after a successful close; a null pointer keeps TearDown from using it.
    // Settling then lets pending window deletion finish.
    main_ = nullptr;
    GuiSettle();
    // One question covers both images, and this hook starts its own count at zero.
    EXPECT_EQ(hook.prompts, 1);
    EXPECT_EQ(hook.fileDialogs, 0);
    EXPECT_TRUE(answers_.messages.empty());
    EXPECT_TRUE(ScopeViewList().empty());
    ExpectTopRowSaved(folder_.File("first.png"), balanced[0]);
    ExpectTopRowSaved(folder_.File("second.png"), balanced[1]);
}

// Unlike Cancel, this answer lets the frame close. The second file is compared byte for byte, so a
// single unwanted write to it shows.
TEST_F(ImageWorkTest, NoToAllClosesSeveralModifiedImagesWithoutWriting) {
    ASSERT_EQ(OpenTwoBalancedPictures().size(), 2u);
    std::ifstream before(folder_.File("second.png"), std::ios::binary);
    const std::string secondBefore((std::istreambuf_iterator<char>(before)), {});
    answers_.messages.clear();
    PromptSaveAnswerHook hook(answers_, kPromptButtonNoToAll);
    EXPECT_TRUE(main_->Close());
    main_ = nullptr;
    GuiSettle();
    EXPECT_EQ(hook.prompts, 1);
    EXPECT_TRUE(answers_.messages.empty());
    EXPECT_TRUE(ScopeViewList().empty());
    std::ifstream after(folder_.File("second.png"), std::ios::binary);
    EXPECT_EQ(std::string((std::istreambuf_iterator<char>(after)), {}), secondBefore);
}

TEST_F(ImageWorkTest, QuickSaveWritesAnUntitledImageIntoTheQuickSaveFolder) {
    const std::string quickFolder = folder_.File("quick");
    profile_.WriteString("QuickSave", "Path", quickFolder);
    CScopeView* source = OpenPicture(TintedPicture(90, 70), "source.png");
    ASSERT_NE(source, nullptr);
    // A copy handed to a new frame has no file behind it, unlike a picture opened by path, so
    // Quick Save has to choose the name and folder.
    main_->imageFrames().NewImageFrame(source->CopySelectedImage());
    GuiSettle();
    CScopeView* untitled = ScopeViewList().back();
    ASSERT_NE(untitled, source);
    // The untitled view's own bytes are the reference, as they are what the command writes.
    const std::vector<uint8_t> pixels = ImageBytes(untitled);

    main_->SetSize(0, 0, 1280, 800);
    // The window manager applies a new size some time after the request, so the test waits for it;
    // the notice in the status bar depends on the width.
    ASSERT_TRUE(GuiWaitFor([&] { return main_->GetSize() == wxSize(1280, 800); }));
    ASSERT_TRUE(ClickFrameMenu(main_, {"File", "Quick Save"}));
    std::vector<std::string> written;
    // The iterator throws if the folder does not exist, so the test fails when Quick Save did not
    // leave one.
    for (const auto& entry : std::filesystem::directory_iterator(quickFolder))
        written.push_back(entry.path().string());
    ASSERT_EQ(written.size(), 1u);
    ExpectTopRowSaved(written[0], pixels);
    // After the save the view takes the written file as its source and is no longer untitled.
    EXPECT_EQ(untitled->SourcePath(), written[0]);
    EXPECT_TRUE(answers_.messages.empty());
    // At 1280 pixels, and in a window narrowed after the save, the pane shows the file's name whole
    // behind what of its folder fits, and its tooltip the whole path.
    EXPECT_TRUE(ShowsPathNotice(main_->statusBar(), kFilePane, "Quick Save: ", written[0]));
    EXPECT_TRUE(SaveWindowShot(main_, "quick-save.png"));
    main_->SetSize(wxSize(1100, main_->GetSize().y));
    ASSERT_TRUE(GuiWaitFor([&] { return main_->GetSize().x == 1100; }));
    GuiSettle();
    EXPECT_TRUE(ShowsPathNotice(main_->statusBar(), kFilePane, "Quick Save: ", written[0]));
}

TEST_F(ImageWorkTest, QuickSaveWithTheRenameQuestionCancelledWritesNothing) {
    const std::string quickFolder = folder_.File("quick");
    profile_.WriteString("QuickSave", "Path", quickFolder);
    // Turns on the rename question, which the previous test leaves out of its profile.
    profile_.WriteInt("QuickSave", "ShowRenameDlg", 1);
    CScopeView* source = OpenPicture(TintedPicture(40, 30), "small.png");
    ASSERT_NE(source, nullptr);
    main_->imageFrames().NewImageFrame(source->CopySelectedImage());
    GuiSettle();
    CScopeView* untitled = ScopeViewList().back();
    const std::string untitledName = untitled->SourcePath();

    // The person at the screen cancels the Rename dialog.
    ASSERT_TRUE(ClickFrameMenu(main_, {"File", "Quick Save"}));
    std::error_code error;
    // Both a missing folder and an empty one pass. The overload with an error code returns false
    // for a missing folder instead of throwing, and the second condition then accepts it.
    EXPECT_TRUE(std::filesystem::is_empty(quickFolder, error) || !std::filesystem::exists(quickFolder));
    EXPECT_EQ(untitled->SourcePath(), untitledName);
    EXPECT_TRUE(answers_.messages.empty());
}

TEST_F(ImageWorkTest, QuickSaveIntoAFolderThatCannotBeMadeWarnsAndWritesNothing) {
    const std::string blocker = folder_.File("plain.txt");
    std::ofstream(blocker) << "not a folder";
    // The parent of this path is a plain file, so the folder cannot be created under any user
    // rights.
    profile_.WriteString("QuickSave", "Path", blocker + "/quick");
    CScopeView* source = OpenPicture(TintedPicture(40, 30), "small.png");
    ASSERT_NE(source, nullptr);
    main_->imageFrames().NewImageFrame(source->CopySelectedImage());
    GuiSettle();
    CScopeView* untitled = ScopeViewList().back();
    const std::string untitledName = untitled->SourcePath();
    // Emptied so that text left from opening the picture cannot pass for a save notice; after the
    // failed save the bar must still be empty.
    main_->SetStatusText("");
    answers_.messages.clear();

    ASSERT_TRUE(ClickFrameMenu(main_, {"File", "Quick Save"}));
    ASSERT_EQ(answers_.messages.size(), 1u);
    EXPECT_EQ(answers_.messages[0], "The image could not be saved.");
    EXPECT_EQ(untitled->SourcePath(), untitledName);
    EXPECT_TRUE(main_->GetStatusBar()->GetStatusText().empty());
}

TEST_F(ImageWorkTest, MergeToImageDrawsTheLineIntoA24BitCopyOfADeepImage) {
    cv::Mat deep(240, 320, CV_16UC3);
    // The largest values are 200 * 319 = 63800 and 180 * 239 = 43020, so both gradients fit in 16
    // bits without wrapping.
    for (int y = 0; y < deep.rows; ++y)
        for (int x = 0; x < deep.cols; ++x)
            deep.at<cv::Vec3w>(y, x) = cv::Vec3w(uint16_t(200 * x), uint16_t(180 * y), 30000);
    CScopeView* view = OpenPicture(deep, "deep.tif");
    ASSERT_NE(view, nullptr);
    ASSERT_EQ(DibHeader(view->Image())->biBitCount, 48);
    // A resolution is planted in the view's own header so that the test can see it arrive in the
    // merged copy.
    DibHeader(view->Image())->biXPelsPerMeter = 2500;
    DibHeader(view->Image())->biYPelsPerMeter = 2500;
    // The command stays greyed until the image has a measurement to merge.
    EXPECT_FALSE(MenuEnabled(main_, {"Image", "Merge to Image..."}));
    ASSERT_TRUE(ClickFrameMenu(main_, {"View", "Zoom", "100%"}));
    ASSERT_TRUE(ClickFrameMenu(main_, {"Measurements", "Line", "Arbitrary"}));
    main_->Raise();
    GuiSettle();
    ClickImage(view, 60, 120);
    ClickImage(view, 260, 120);
    ASSERT_GT(view->Layers().GetObjectCount(), 0);

    // The stored label options are used without asking.
    profile_.WriteInt("ExportOptions", "ShowDlg", 0);
    ASSERT_TRUE(ClickFrameMenu(main_, {"Image", "Merge to Image..."}));
    CScopeView* merged = ScopeViewList().back();
    ASSERT_NE(merged, view);
    const BitmapInfoHeader& h = *DibHeader(merged->Image());
    EXPECT_EQ(h.biBitCount, 24);
    EXPECT_EQ(h.biWidth, 320);
    EXPECT_EQ(DibHeight(h), 240u);
    EXPECT_EQ(h.biXPelsPerMeter, 2500);
    EXPECT_EQ(h.biYPelsPerMeter, 2500);
    // The line's row differs from the plain reduction of the picture; a row far from it does not.
    const auto plainPixel = [&](int x, int y) {
        // The plain reduction keeps the high byte of each channel: 30000 becomes 117, and at x =
        // 100 the first channel goes from 20000 to 78.
        const cv::Vec3w p = deep.at<cv::Vec3w>(y, x);
        return cv::Vec3b(uint8_t(p[0] >> 8), uint8_t(p[1] >> 8), uint8_t(p[2] >> 8));
    };
    const auto mergedPixel = [&](int x, int y) {
        // Picture row y is stored at row 239 - y. The three bytes are in the same channel order as
        // OpenCV's, so they compare directly.
        const uint8_t* p = merged->Image() + DibPixelOffset(h) + size_t(DibStride(h)) * (239 - y) + x * 3;
        return cv::Vec3b(p[0], p[1], p[2]);
    };
    int changedOnLine = 0, changedFarAway = 0;
    // The 160 columns tested lie inside the line from 60 to 260, clear of its ends. Row 20 is 100
    // rows away and must match exactly, while the line needs just over 100 changed pixels, as some
    // may be covered or happen to match.
    for (int x = 80; x < 240; ++x) {
        changedOnLine += mergedPixel(x, 120) != plainPixel(x, 120);
        changedFarAway += mergedPixel(x, 20) != plainPixel(x, 20);
    }
    EXPECT_GT(changedOnLine, 100);
    EXPECT_EQ(changedFarAway, 0);
    EXPECT_TRUE(SaveWindowShot(main_, "merge-to-image.png"));
}

TEST_F(ImageWorkTest, MergeToImageOfADeepGreyImageGivesItsEightBitGreyInColour) {
    cv::Mat grey(240, 320, CV_16UC1);
    for (int y = 0; y < grey.rows; ++y)
        for (int x = 0; x < grey.cols; ++x)
            grey.at<uint16_t>(y, x) = uint16_t(200 * x);
    CScopeView* view = OpenPicture(grey, "grey16.png");
    ASSERT_NE(view, nullptr);
    // The depth is tested through the helper because deep grey has its own bit count convention.
    ASSERT_TRUE(IsDeepGreyBitCount(DibHeader(view->Image())->biBitCount));
    ASSERT_TRUE(ClickFrameMenu(main_, {"View", "Zoom", "100%"}));
    ASSERT_TRUE(ClickFrameMenu(main_, {"Measurements", "Line", "Arbitrary"}));
    main_->Raise();
    GuiSettle();
    ClickImage(view, 60, 120);
    ClickImage(view, 260, 120);
    ASSERT_GT(view->Layers().GetObjectCount(), 0);
    profile_.WriteInt("ExportOptions", "ShowDlg", 0);
    ASSERT_TRUE(ClickFrameMenu(main_, {"Image", "Merge to Image..."}));
    CScopeView* merged = ScopeViewList().back();
    ASSERT_NE(merged, view);
    const BitmapInfoHeader& h = *DibHeader(merged->Image());
    ASSERT_EQ(h.biBitCount, 24);
    // Far from the line each pixel is the grey's top eight bits in all three channels.
    const uint8_t* top = merged->Image() + DibPixelOffset(h) + size_t(DibStride(h)) * 239;
    for (int x : {0, 100, 300}) {
        // Columns 0, 100 and 300 give 0, 78 and 234. The rows are alike, so the top row stands for
        // all that the line does not touch.
        const uint8_t expected = uint8_t((200 * x) >> 8);
        EXPECT_EQ(top[x * 3], expected) << x;
        EXPECT_EQ(top[x * 3 + 1], expected) << x;
        EXPECT_EQ(top[x * 3 + 2], expected) << x;
    }
}

namespace {

// Works the Batch Save naming dialog inside its modal loop; message boxes are read and confirmed.
class BatchSaveDialogDriver : public DialogAnswers {
  public:
    // The base class gets the lambda before steps_ is initialised; this works because the lambda
    // runs later, when a dialog opens.
    explicit BatchSaveDialogDriver(std::function<void(CBatchSaveDlg*)> steps)
        : DialogAnswers([this](wxDialog* dialog) { return Drive(dialog); }), steps_(std::move(steps)) {}
    int dialogs = 0;

  private:
    int Drive(wxDialog* dialog) {
        // Other dialogs are cancelled and not counted. For the naming dialog the steps run once it
        // is shown, so its controls work as they do for a user.
        if (!dynamic_cast<CBatchSaveDlg*>(dialog)) return wxID_CANCEL;
        ++dialogs;
        return RunOnceShown(dialog, [this](wxDialog* shown) { steps_(static_cast<CBatchSaveDlg*>(shown)); });
    }

    std::function<void(CBatchSaveDlg*)> steps_;
};

// Works the export options dialog inside its modal loop.
class OptionsDialogDriver : public DialogAnswers {
  public:
    explicit OptionsDialogDriver(std::function<void(CExportOptionsDlg*)> steps)
        : DialogAnswers([this](wxDialog* dialog) { return Drive(dialog); }), steps_(std::move(steps)) {}

  private:
    int Drive(wxDialog* dialog) {
        // Unlike the batch driver, this one answers other dialogs with wxID_NONE instead of
        // cancelling them.
        if (!dynamic_cast<CExportOptionsDlg*>(dialog)) return wxID_NONE;
        return RunOnceShown(dialog,
                            [this](wxDialog* shown) { steps_(static_cast<CExportOptionsDlg*>(shown)); });
    }

    std::function<void(CExportOptionsDlg*)> steps_;
};

// Picks an entry of a list as the user would, with its change notice.
void PickBatchChoice(CBatchSaveDlg* dialog, int id, int index) {
    auto* list = static_cast<wxChoice*>(dialog->FindWindow(id));
    // Setting the selection from code sends no event, so the choice event is built by hand;
    // without it the dialog would not react to the new entry. The id must belong to a wxChoice, as
    // the cast is not checked.
    list->SetSelection(index);
    wxCommandEvent picked(wxEVT_CHOICE, id);
    picked.SetEventObject(list);
    picked.SetInt(index);
    list->ProcessWindowEvent(picked);
}

}  // namespace

TEST_F(ImageWorkTest, BatchSaveNamesUntitledImagesOnceAndSavesFilesInPlace) {
    CScopeView* backed = OpenPicture(TintedPicture(60, 40), "backed.png");
    ASSERT_NE(backed, nullptr);
    std::vector<CScopeView*> untitled;
    for (int k = 0; k < 2; ++k) {
        main_->imageFrames().NewImageFrame(backed->CopySelectedImage());
        GuiSettle();
        untitled.push_back(ScopeViewList().back());
        // Marks the image as modified without editing it, which is enough to make it part of the
        // batch.
        untitled.back()->OnImageModified(true);
    }
    backed->OnImageModified(true);
    const std::string target = folder_.File("batch");
    // The fixture's answers step aside so that the drivers below receive the dialogs; they are
    // registered again after the command.
    answers_.Unregister();
    std::string sample;

    // Cancel saves nothing, not even the file-backed image.
    {
        BatchSaveDialogDriver driver(
            [](CBatchSaveDlg* dialog) { ClickControl(dialog->FindWindow(wxID_CANCEL)); });
        ASSERT_TRUE(ClickFrameMenu(main_, {"File", "Batch Save"}));
        EXPECT_EQ(driver.dialogs, 1);
        EXPECT_TRUE(backed->Document().IsImageModified());
        EXPECT_FALSE(std::filesystem::exists(target));
    }

    // A prefix with a forbidden character keeps the dialog open; then a sequence from 7.
    BatchSaveDialogDriver driver([&](CBatchSaveDlg* dialog) {
        static_cast<wxTextCtrl*>(dialog->FindWindow(NamingForm::kFolderEdit))
            ->SetValue(wxString::FromUTF8(target));
        PickBatchChoice(dialog, NamingForm::kNameStyleList, NamingForm::kCounterStyle);
        auto* counter = static_cast<wxCheckBox*>(dialog->FindWindow(NamingForm::kCounterCheck));
        // The counter box must be enabled by the style picked just before, so the order of these
        // steps matters.
        ASSERT_TRUE(counter->IsEnabled());
        ClickControl(counter);
        static_cast<wxTextCtrl*>(dialog->FindWindow(NamingForm::kCounterEdit))->SetValue("7");
        auto* prefix = static_cast<wxTextCtrl*>(dialog->FindWindow(NamingForm::kPrefixEdit));
        prefix->SetValue("cell:");
        ClickControl(dialog->FindWindow(wxID_OK));
        // Still being modal after OK shows that the dialog refused the prefix with the colon and
        // can be corrected in place.
        ASSERT_TRUE(dialog->IsModal());
        prefix->SetValue("cell");
        // With the first entry chosen the path has no subfolder, as the sample text confirms.
        PickBatchChoice(dialog, NamingForm::kSubfolderList, 0);
        sample = static_cast<wxTextCtrl*>(dialog->FindWindow(NamingForm::kSample))->GetValue().utf8_string();
        EXPECT_TRUE(SaveWindowShot(dialog, "batch-save-dialog.png"));
        ClickControl(dialog->FindWindow(wxID_OK));
    });
    ASSERT_TRUE(ClickFrameMenu(main_, {"File", "Batch Save"}));
    answers_.Register();
    EXPECT_EQ(driver.dialogs, 1);
    // The forbidden prefix is refused as it is typed and again on OK.
    EXPECT_EQ(driver.messages, (std::vector<std::string>{FileText("ids_filenr"), FileText("ids_filenr")}));
    // The counter is padded to four digits and starts at the typed 7. The two untitled images take
    // 7 and 8; the image with a file keeps its name and uses up no number.
    EXPECT_EQ(sample, target + "/cell0007.tif");
    EXPECT_EQ(untitled[0]->SourcePath(), target + "/cell0007.tif");
    EXPECT_EQ(untitled[1]->SourcePath(), target + "/cell0008.tif");
    for (CScopeView* view : ScopeViewList())
        EXPECT_FALSE(view->Document().IsImageModified()) << view->SourcePath();
    EXPECT_EQ(backed->SourcePath(), folder_.File("backed.png"));
    EXPECT_TRUE(std::filesystem::exists(target + "/cell0008.tif"));
    // The typed start is stored, not the next free number, which would be 9.
    EXPECT_EQ(profile_.ReadInt("Auto", "SeqStart"), 7);
    EXPECT_EQ(profile_.ReadInt("Auto", "SeqEnable"), 1);
    EXPECT_EQ(profile_.ReadString("titleext", "title"), "cell");
}

TEST_F(ImageWorkTest, MergeToImageAsksTheLabelSizeAndCancelMergesNothing) {
    CScopeView* view = OpenPicture(TintedPicture(320, 1024), "tall.png");
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(ClickFrameMenu(main_, {"View", "Zoom", "25%"}));
    ASSERT_TRUE(ClickFrameMenu(main_, {"Measurements", "Line", "Arbitrary"}));
    main_->Raise();
    GuiSettle();
    // At 25% zoom the 1024 rows take 256 on the screen, so these points are image coordinates, not
    // screen ones.
    ClickImage(view, 40, 500);
    ClickImage(view, 280, 500);
    ASSERT_GT(view->Layers().GetObjectCount(), 0);
    profile_.WriteInt("ExportOptions", "fontzoom", 1000);  // read as 400
    answers_.Unregister();
    const size_t before = ScopeViewList().size();
    struct Seen {
        std::string base, atStart, at150;
    } seen;
    // Runs the command with a driver that notes the texts, moves the slider to 150 and presses the
    // given button. The dialog's modal loop runs inside the menu click, so the driver lives as
    // long as it is needed.
    auto run = [&](int button) {
        OptionsDialogDriver options([&](CExportOptionsDlg* dialog) {
            auto text = [dialog](int id) { return dialog->FindWindow(id)->GetLabel().utf8_string(); };
            seen.base = text(CExportOptionsDlg::kBaseHeightText);
            seen.atStart = text(CExportOptionsDlg::kFontHeightText);
            auto* slider = static_cast<wxSlider*>(dialog->FindWindow(CExportOptionsDlg::kZoomSlider));
            slider->SetValue(150);
            // SetValue moves the slider without an event, so the slider event is sent by hand to
            // make the dialog work out the height again.
            wxCommandEvent moved(wxEVT_SLIDER, CExportOptionsDlg::kZoomSlider);
            moved.SetEventObject(slider);
            moved.SetInt(150);
            slider->ProcessWindowEvent(moved);
            seen.at150 = text(CExportOptionsDlg::kFontHeightText);
            ClickControl(dialog->FindWindow(button));
        });
        return ClickFrameMenu(main_, {"Image", "Merge to Image..."});
    };
    ASSERT_TRUE(run(wxID_CANCEL));
    // The height is the base times the zoom: 16 at the capped 400% is 64, and at 150% it is 24.
    EXPECT_EQ(seen.base, "16");
    EXPECT_EQ(seen.atStart, "64");
    EXPECT_EQ(seen.at150, "24");
    EXPECT_EQ(ScopeViewList().size(), before);
    // Cancel leaves the stored 1000 as it was: neither the slider's 150 nor the capped 400 is
    // written back. OK then stores 150.
    EXPECT_EQ(profile_.ReadInt("ExportOptions", "fontzoom"), 1000);
    ASSERT_TRUE(run(wxID_OK));
    answers_.Register();
    EXPECT_EQ(ScopeViewList().size(), before + 1);
    EXPECT_EQ(profile_.ReadInt("ExportOptions", "fontzoom"), 150);
}

namespace {

// A small window of another part of the desktop whose press starts a drag of chosen "image/bmp" bytes.
class BitmapDragSource : public wxFrame {
  public:
    BitmapDragSource(wxWindow* over, wxPoint where)
        : wxFrame(over, wxID_ANY, "source", where, wxSize(90, 90)) {
        Bind(wxEVT_MOTION, [this](wxMouseEvent& e) {
            // Motion with the button held starts the drag, and dragged_ limits it to one drag for
            // each press, since more motion events can follow. Without bytes there is nothing to
            // drag.
            if (!e.LeftIsDown() || dragged_ || bytes.empty()) return;
            dragged_ = true;
            wxCustomDataObject data{wxDataFormat(kDibTransferFormat)};
            data.SetData(bytes.size(), bytes.data());
            wxDropSource source(data, this);
            // This call returns when the drag is over, so the local data object lives long enough
            // and finished is set after the drop was handled.
            source.DoDragDrop(wxDrag_CopyOnly);
            finished = true;
        });
        Bind(wxEVT_LEFT_DOWN, [this](wxMouseEvent&) { dragged_ = false; });
    }
    std::vector<uint8_t> bytes;
    // The drag has ended: whatever the drop opens is open by then.
    bool finished = false;

  private:
    bool dragged_ = false;
};

}  // namespace

TEST_F(ImageWorkTest, ImageDraggedOutOfAViewWithShiftOpensAsANewImageWhereDropped) {
    CScopeView* view = OpenPicture(TintedPicture(200, 150), "drag.png");
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(ClickFrameMenu(main_, {"View", "Zoom", "100%"}));
    main_->Raise();
    GuiSettle();
    const ViewRect display = view->GetImageDisplayRect();
    const wxPoint start = view->ClientToScreen(wxPoint(display.left + 50, display.top + 50));
    // The drop point is (170, 130) in the 200 x 150 picture, so the image is dropped on its own
    // view and still has to open as a second one.
    ASSERT_TRUE(DragWithKeyHeld(WXK_SHIFT, start, start + wxPoint(120, 80),
                                [] { return ScopeViewList().size() == 2; }));
    EXPECT_EQ(ImageBytes(ScopeViewList().back()), ImageBytes(view));
}

TEST_F(ImageWorkTest, BitmapsDroppedOnTheMainWindowOpenOnlyWhenSound) {
    // A dropped image may ask about saving when the loop closes it; No lets it close without a
    // file.
    answers_.yesNoAnswer = wxID_NO;
    auto bitmap = [](int32_t width, int32_t height, uint16_t bits, uint32_t size, size_t pixels) {
        BitmapInfoHeader h{};
        h.biSize = size;
        h.biWidth = width;
        h.biHeight = height;
        h.biPlanes = 1;
        h.biBitCount = bits;
        std::vector<uint8_t> bytes(sizeof h + pixels);
        std::memcpy(bytes.data(), &h, sizeof h);
        return bytes;
    };
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        size_t views;
    };
    // The sound case has exactly the 30000 bytes that 100 rows of 300 bytes need. Each other case
    // breaks one thing: too few pixels, a header size of 12, or a depth of 7 bits.
    const Case cases[] = {{"sound", bitmap(100, 100, 24, 40, 30000), 1},
                          {"short pixels", bitmap(100, 100, 24, 40, 1000), 0},
                          {"small header", bitmap(100, 100, 24, 12, 30000), 0},
                          {"seven bits", bitmap(10, 10, 7, 40, 4096), 0}};
    const wxPoint corner = main_->GetScreenRect().GetBottomRight() - wxPoint(200, 200);
    auto* source = new BitmapDragSource(main_, corner);
    source->Show();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        source->bytes = c.bytes;
        source->finished = false;
        source->Raise();
        GuiSettle();
        // The press is in the middle of the 90 x 90 source window, and the drop point lies well
        // inside the main window.
        const wxPoint from = source->GetScreenRect().GetPosition() + wxPoint(45, 45);
        const wxPoint to = main_->GetScreenRect().GetPosition() + wxPoint(500, 400);
        // Waits for the end of the drag, not for a new view, because a refused bitmap opens none.
        ASSERT_TRUE(DragWithKeyHeld(WXK_CONTROL, from, to, [source] { return source->finished; }));
        GuiSettle();
        EXPECT_EQ(ScopeViewList().size(), c.views);
        if (!ScopeViewList().empty()) {
            EXPECT_EQ(DibHeader(ScopeViewList().back()->Image())->biWidth, 100);
            // Closes the sound image so that the next case starts from an empty list, as the
            // expected counts are absolute.
            ASSERT_TRUE(ClickFrameMenu(main_, {"File", "Close"}));
        }
    }
    // Destroy may put off the deletion of a top-level window to idle time, so settling lets it
    // finish before the main frame goes.
    source->Destroy();
    GuiSettle();
}

TEST_F(ImageWorkTest, TheTabsCloseButtonClosesItsImage) {
    CScopeView* first = OpenPicture(TintedPicture(120, 90), "first.png");
    CScopeView* second = OpenPicture(TintedPicture(200, 150), "second.png");
    // The second picture was opened last, so the test closes the tab that was not opened most
    // recently and checks that the other view is the one left.
    ASSERT_TRUE(first && second);
    auto* frame = dynamic_cast<wxMDIChildFrame*>(first->GetParent());
    ASSERT_NE(frame, nullptr);
    // A renamed tab keeps its button.
    frame->SetTitle("renamed.png");
    main_->Raise();
    GuiSettle();
    wxRect button = TabCloseButtonScreenRect(*frame);
    ASSERT_FALSE(button.IsEmpty());
    ClickAt(button.GetPosition() + button.GetSize() / 2);
    // The wait also ends when both views close; the exact count below tells that apart from the
    // right result.
    GuiWaitFor([] { return ScopeViewList().size() <= 1; }, kGuiLongWaitMilliseconds);
    ASSERT_EQ(ScopeViewList().size(), 1u);
    EXPECT_EQ(ScopeViewList().front(), second);
}

TEST_F(ImageWorkTest, ControlF4ClosesTheActiveImage) {
    CScopeView* view = OpenPicture(TintedPicture(200, 150), "keys.png");
    ASSERT_NE(view, nullptr);
    main_->Raise();
    GuiSettle();
    wxUIActionSimulator keys;
    keys.MouseMove(view->GetScreenRect().GetPosition() + wxPoint(30, 30));
    GuiSettle();
    // The click in the view gives it the keyboard focus, so that the key press reaches this
    // image's window.
    keys.MouseClick();
    GuiSettle();
    keys.Char(WXK_F4, wxMOD_CONTROL);
    // The close may come some time after the key press. The loop allows at least 500 x 10 ms, five
    // seconds, and ends early once the list is empty; the view pointer is not used again, as its
    // window may be gone.
    for (int i = 0; i < 500 && !ScopeViewList().empty(); ++i) {
        GuiSettle();
        wxMilliSleep(10);
    }
    EXPECT_TRUE(ScopeViewList().empty());
}
