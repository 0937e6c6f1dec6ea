// ImageCommandsTest.cpp - the view's image commands in the real main frame: a quarter turn and a crop
// as undo steps, the gates of deep colour images, adjustment previews and the Auto Range dialog.
#include <gtest/gtest.h>
#include <wx/dcmemory.h>
#include <wx/dcscreen.h>
#include <wx/listbox.h>
#include <wx/menu.h>
#include <wx/notebook.h>
#include <wx/radiobut.h>
#include <wx/slider.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <initializer_list>
#include <iterator>
#include <opencv2/core.hpp>
#include <opencv2/imgcodecs.hpp>
#include <string>
#include <vector>

#include "WxTestApp.h"
#include "app/MainFrame.h"
#include "app/ProductConfig.h"
#include "app/chrome/UndoPane.h"
#include "commands/CommandNames.h"
#include "imaging/ops/AdjustDialogs.h"
#include "imaging/ops/AutoClippingDlg.h"
#include "imaging/ops/ColorBitsDialogs.h"
#include "imaging/ops/ColorSelectDlg.h"
#include "imaging/ops/PddllKey.h"
#include "imaging/ops/ProcessingDialogs.h"
#include "imaging/ops/RotateScaleDlgs.h"
#include "imaging/ops/filters/DibEdge.h"
#include "imaging/ops/filters/DibEnhance.h"
#include "imaging/ops/filters/DibMorphology.h"
#include "imaging/ops/filters/FilterPages.h"
#include "imaging/ops/filters/FilterPreview.h"
#include "imaging/ops/filters/FilterSettings.h"
#include "imaging/ops/filters/FilterSheet.h"
#include "imaging/ops/filters/KernelFiles.h"
#include "imaging/ops/filters/KernelPage.h"
#include "measure/layers/CurrentTool.h"
#include "measure/layers/Layer.h"
#include "measure/objects/Mobj.h"
#include "measure/settings/UserDataPath.h"
#include "platform/framehub/Framehub.h"
#include "platform/lingo/Lingo.h"
#include "platform/pixwork/Pixwork.h"
#include "platform/registry/RegKey.h"
#include "tests/support/GuiHarness.h"
#include "tests/support/MainFrameFixture.h"
#include "tests/support/ScreenGrab.h"
#include "tests/support/TestDataHome.h"
#include "view/ScopeViewList.h"
#include "view/ViewEnvironment.h"

namespace imagecmdtest {

// Returns false both for a disabled item and for a path that finds no item, so a false result does
// not prove that the item exists.
bool ItemEnabled(wxFrame* frame, std::initializer_list<const char*> path) {
    wxMenuItem* item = FrameMenuItem(frame, path);
    return item && item->IsEnabled();
}

// Takes a copy of the whole block, header included, because commands change the image behind
// view->Image(). Comparing two copies therefore also catches a changed size or bit depth, not just
// changed pixels.
std::vector<uint8_t> BlockOf(const CScopeView* view) {
    const uint8_t* dib = view->Image();
    return {dib, dib + DibBlockSize(*DibHeader(dib))};
}

// Pixel (x, y) of the picture, y from the top, of a 24-bit view image.
cv::Vec3b PixelOf(const CScopeView* view, int x, int y) {
    const uint8_t* dib = view->Image();
    const BitmapInfoHeader& h = *DibHeader(dib);
    // The rows are stored bottom up, so row y from the top is stored row biHeight - 1 - y: in a
    // picture 120 high, y = 0 is stored row 119. The three bytes are blue, green, red, the same
    // order as in OpenCV's Vec3b, so results compare directly with the source picture. Nothing
    // checks x, y or the bit count; the caller must pass a pixel inside a 24-bit image.
    const uint8_t* p = DibPixels(dib) + DibStride(h) * size_t(h.biHeight - 1 - y) + size_t(x) * 3;
    return {p[0], p[1], p[2]};
}

// Each pixel tells where it came from: blue is x, green is y, and red lies between 100 and 149.
// Pixel (7, 9) is blue 7, green 9, red 100 + 16 = 116. The casts wrap above 255, so in a picture
// 400 wide, column 300 has blue 44.
cv::Mat PositionPicture(int width, int height) {
    cv::Mat image(height, width, CV_8UC3);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.at<cv::Vec3b>(y, x) = cv::Vec3b(uint8_t(x), uint8_t(y), uint8_t(100 + (x + y) % 50));
    return image;
}

// The person at the screen for one dialog: its body runs while the dialog is shown and ends it;
// message boxes on the way are read and confirmed. It stands in for the fixture's answers, which
// would cancel the dialog, while it lives.
template <class Dialog>
class WhileShown : public DialogAnswers {
  public:
    // The lambda handed to the base captures this before body_ is constructed, so it must not be
    // called until the constructor has finished. It also ties the answers to this very object,
    // which therefore has to stay in place while dialogs can appear.
    WhileShown(FrameDialogAnswers& answers, std::function<void(Dialog*)> body)
        : DialogAnswers(answers, [this](wxDialog* dialog) { return Show(dialog); }), body_(std::move(body)) {}
    // Tests compare this with 1 after the command. Without that check, a dialog that did not open
    // would skip the body and every expectation inside it without a failure.
    int shown = 0;

  private:
    // A dialog of another type is answered with Cancel and not counted. The dynamic_cast done here
    // is what makes the later static_cast to Dialog valid.
    int Show(wxDialog* dialog) {
        if (!dynamic_cast<Dialog*>(dialog)) return wxID_CANCEL;
        ++shown;
        return RunOnceShown(dialog, [this](wxDialog* typed) { body_(static_cast<Dialog*>(typed)); });
    }

    // The bodies often capture locals of the test by reference, so those locals must be declared
    // before the WhileShown object that uses them.
    std::function<void(Dialog*)> body_;
};

}  // namespace imagecmdtest

using namespace imagecmdtest;

// Each test runs against its own main frame, scratch folder and settings, built in SetUp and ended
// in TearDown. A typical test opens a generated picture through Open, installs a script for the
// expected dialog, clicks the real menu item, and then checks the view's image bytes and the rows
// of the undo pane.
class ImageCommandsTest : public ::testing::Test {
  protected:
    // The toolkit is started once for the whole suite, before the first frame is built; the frames
    // themselves are made anew for each test.
    static void SetUpTestSuite() { ASSERT_TRUE(StartWxForTests()) << "needs an X display"; }

    void SetUp() override {
        ASSERT_TRUE(LoadTestTexts());
        // The settings root has to move into the scratch folder before the key is opened and the
        // product defaults are applied, so that each test starts from an empty store and leaves
        // nothing for the next one.
        registry::SetUserConfigRoot(folder_.File("config"));
        ASSERT_TRUE(OpenPddllKey("TestCo", "TestApp"));
        ApplyProductDefaults(state_.config);
        main_ = ShowTestMainFrame(state_, profile_, {});
        ASSERT_NE(main_, nullptr);
        GuiSettle();
        // The undo/redo pane waits behind the camera pane at a first start: the user opens it.
        wxMenuItem* undoPane = FrameMenuItem(main_, {"View", "Undo/Redo"});
        ASSERT_TRUE(undoPane && undoPane->IsEnabled());
        // A real click flips the check mark before the handler runs. SendEvent does not, so the
        // flipped state is passed along by hand.
        undoPane->GetMenu()->SendEvent(undoPane->GetId(), !undoPane->IsChecked());
        GuiSettle();
    }

    void TearDown() override {
        // Tests leave changed images open. The answer is set before the frame ends, so that a
        // yes/no question asked while closing gets No.
        answers_.yesNoAnswer = wxID_NO;
        EndTestMainFrame(main_);
        // The current tool, the tool state and the default tool are global and outlive the frame.
        // Without this reset, the Point tool chosen in the crop test would still be active in the
        // test after it.
        SetCurrentToolType(0);
        GetToolState() = {};
        GetViewEnvironment().defaultTool = ToolPan;
        registry::SetUserConfigRoot("");
    }

    // Writes the picture to the scratch folder and opens that file the way the program opens a
    // path. The extension in the name picks the file format, which has to be lossless and able to
    // hold the bit depth, because tests compare the view with the picture they passed in. Returns
    // null if no view is open afterwards; otherwise the last view in the list is taken as the new
    // one.
    CScopeView* Open(const cv::Mat& picture, const std::string& name) {
        const std::string path = folder_.File(name);
        EXPECT_TRUE(cv::imwrite(path, picture));
        main_->imageFrames().OpenPath(path);
        GuiSettle();
        if (ScopeViewList().empty()) return nullptr;
        CScopeView* view = ScopeViewList().back();
        // At 100% one image pixel covers one screen pixel, so a mouse click or drag worked out
        // from image coordinates can hit an exact pixel.
        ClickFrameMenu(main_, {"View", "Zoom", "100%"});
        main_->Raise();
        GuiSettle();
        return view;
    }

    // Presses the real button in the pane, with a command id such as kCmdUndo as its key. The
    // ASSERT leaves just this helper when the pane is missing; the calling test goes on and fails
    // at its next comparison.
    void PressUndoPaneButton(int which) {
        auto* pane = dynamic_cast<CUrImplPane*>(main_->FindPane(CUrImplPane::kPaneId));
        ASSERT_NE(pane, nullptr);
        ClickEnabledButton(pane->Button(which));
    }

    // The first row is the image as opened, so n recorded steps give n + 1 rows: 1 means nothing
    // was recorded, 2 means one step. A missing pane gives -1, which matches no expected count.
    int UndoRowCount() {
        auto* pane = dynamic_cast<CUrImplPane*>(main_->FindPane(CUrImplPane::kPaneId));
        return pane ? int(pane->List()->GetItemCount()) : -1;
    }

    // The first point of the only measurement object.
    IPoint FirstObjectPoint(CScopeView* view) {
        ObjectGeometry geometry;
        for (const auto& layer : view->Layers().Layers())
            for (const Mobj* object : layer->Objects()) {
                object->GetGeometry(geometry);
                // Objects without points are skipped, so the result is the first point found in
                // layer order.
                if (!geometry.points.empty()) return geometry.points[0];
            }
        // Lies far outside every test picture, so a missing object shows up as a wrong coordinate
        // in the comparisons.
        return {-1000, -1000};
    }

    FrameScratchFolder folder_;
    // The frame is started with the state and the profile. TearDown ends it before the members are
    // destroyed, so they are there for as long as the frame lives.
    AppState state_;
    MemoryProfile profile_;
    CMainFrame* main_ = nullptr;
    // In place from construction on, so dialogs that appear during SetUp are answered too.
    // WhileShown and SheetAndEditor put themselves in front of it for their own lifetime.
    FrameDialogAnswers answers_;
};

TEST_F(ImageCommandsTest, QuarterTurnIsOneUndoStepRestoredByteForByte) {
    const cv::Mat picture = PositionPicture(160, 120);
    CScopeView* view = Open(picture, "turn.png");
    ASSERT_NE(view, nullptr);
    const std::vector<uint8_t> original = BlockOf(view);
    ASSERT_TRUE(ClickFrameMenu(main_, {"Image", "Rotate", "90(CW)"}));
    // The header is looked up after the command, because the turned picture has another size and a
    // reference taken earlier might point into a block that is gone.
    const BitmapInfoHeader& h = *DibHeader(view->Image());
    ASSERT_EQ(h.biWidth, 120);
    ASSERT_EQ(h.biHeight, 160);
    // Clockwise as displayed: the result's (x, y) is the source's (y, H - 1 - x).
    for (auto [x, y] : {std::pair{0, 0}, {119, 0}, {30, 77}, {119, 159}}) {
        // at() takes the row first. The result's top right pixel (119, 0) comes from row 0, column
        // 0 of the source, its top left corner; (30, 77) comes from row 89, column 77. The four
        // points cover three corners and an inner pixel, which a turn the other way or a mirrored
        // turn would not satisfy.
        const cv::Vec3b expected = picture.at<cv::Vec3b>(119 - x, y);
        EXPECT_EQ(PixelOf(view, x, y), expected) << x << "," << y;
    }
    EXPECT_EQ(UndoRowCount(), 2);
    EXPECT_TRUE(SaveWindowShot(main_, "rotate-90.png"));
    PressUndoPaneButton(kCmdUndo);
    // The comparison includes the header, so undo has to bring back the 160 x 120 size as well as
    // the pixels.
    EXPECT_EQ(BlockOf(view), original);
}

// The first row dragged out of the undo pane after a change is the image before it, opened where dropped.
TEST_F(ImageCommandsTest, FirstUndoRowDraggedOntoTheMainWindowOpensTheImageBeforeTheChange) {
    CScopeView* view = Open(PositionPicture(160, 120), "drag-step.png");
    ASSERT_NE(view, nullptr);
    const std::vector<uint8_t> original = BlockOf(view);
    ASSERT_TRUE(ClickFrameMenu(main_, {"Image", "Rotate", "90(CW)"}));
    ASSERT_EQ(UndoRowCount(), 2);
    auto* pane = dynamic_cast<CUrImplPane*>(main_->FindPane(CUrImplPane::kPaneId));
    wxRect row;
    ASSERT_TRUE(pane->List()->GetItemRect(0, row));
    const wxPoint from =
        pane->List()->ClientToScreen(row.GetPosition() + wxPoint(row.width / 2, row.height / 2));
    const wxPoint to = main_->GetScreenRect().GetPosition() + wxPoint(500, 400);
    // The list begins its drag on the third move with the button down.
    ASSERT_TRUE(DragUntil(from, to, [] { return ScopeViewList().size() >= 2; },
                          {.startMoves = 3, .nudge = wxPoint(9, 0), .steps = 4}));
    // The drag helper stops as soon as there are at least two views. Asking for exactly two also
    // rules out that a repeated drag opened the step twice.
    ASSERT_EQ(ScopeViewList().size(), 2u);
    // The opened view must hold the picture from before the turn, although the source view still
    // shows the turned one.
    EXPECT_EQ(BlockOf(ScopeViewList().back()), original);
}

TEST_F(ImageCommandsTest, CropMovesOriginAndObjectsWithTheContentAndUndoPutsThemBack) {
    const cv::Mat picture = PositionPicture(200, 160);
    CScopeView* view = Open(picture, "crop.png");
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(ClickFrameMenu(main_, {"Measurements", "Point"}));
    ClickImage(view, 50, 60);
    const IPoint before = FirstObjectPoint(view);
    ASSERT_EQ(before.x, 50);
    // With a point drawn but no selection there is nothing to cut out, so the command must be off.
    EXPECT_FALSE(ItemEnabled(main_, {"Image", "Crop"}));

    ASSERT_TRUE(ClickFrameMenu(main_, {"Edit", "Image Select"}));
    DragAlong(ImagePixelOnScreen(view, 10, 20), ImagePixelOnScreen(view, 110, 120));
    ASSERT_TRUE(view->HasImageSelection());
    ASSERT_TRUE(ClickFrameMenu(main_, {"Image", "Crop"}));
    const BitmapInfoHeader& h = *DibHeader(view->Image());
    // The second corner of a selection is exclusive: columns 10 to 109 give 110 - 10 = 100, and
    // rows 20 to 119 give 100 as well.
    EXPECT_EQ(h.biWidth, 100);
    EXPECT_EQ(h.biHeight, 100);
    EXPECT_EQ(view->ImageOriginX(), 10);
    EXPECT_EQ(view->ImageOriginY(), 20);
    EXPECT_EQ(PixelOf(view, 0, 0), picture.at<cv::Vec3b>(20, 10));
    // Object coordinates count from the top left of the current picture, so cutting 10 columns and
    // 20 rows away moves the point from (50, 60) to (40, 40). It stays on the same picture
    // content.
    EXPECT_EQ(FirstObjectPoint(view).x, before.x - 10);
    EXPECT_EQ(FirstObjectPoint(view).y, before.y - 20);
    EXPECT_FALSE(view->HasImageSelection());

    // A further step keeps the origin; undoing both puts the picture, origin and point back.
    ASSERT_TRUE(ClickFrameMenu(main_, {"Image", "Adjust", "Invert"}));
    PressUndoPaneButton(kCmdUndo);
    // The first undo takes back just the inversion, so the crop's origin and the shifted point
    // must still hold here; the second undo is the one that clears them.
    EXPECT_EQ(view->ImageOriginX(), 10);
    EXPECT_EQ(FirstObjectPoint(view).x, before.x - 10);
    PressUndoPaneButton(kCmdUndo);
    EXPECT_EQ(DibHeader(view->Image())->biWidth, 200);
    EXPECT_EQ(view->ImageOriginX(), 0);
    EXPECT_EQ(view->ImageOriginY(), 0);
    EXPECT_EQ(FirstObjectPoint(view).x, before.x);
    EXPECT_EQ(FirstObjectPoint(view).y, before.y);
    EXPECT_TRUE(SaveWindowShot(main_, "crop-undone.png"));
}

TEST_F(ImageCommandsTest, SelectionPastTheEdgeIsClippedAndAOnePixelSelectionDoesNothing) {
    CScopeView* view = Open(PositionPicture(80, 60), "edge.png");
    ASSERT_NE(view, nullptr);
    // The numbers are left, top, right and bottom. On an 80 x 60 picture they are clipped to
    // 50..80 and 40..60, which leaves 30 x 20.
    view->ShowImageSelection({50, 40, 120, 90});
    ASSERT_TRUE(ClickFrameMenu(main_, {"Image", "Crop"}));
    EXPECT_EQ(DibHeader(view->Image())->biWidth, 30);
    EXPECT_EQ(DibHeader(view->Image())->biHeight, 20);
    const int rows = UndoRowCount();
    // One pixel wide and ten high. The menu item stays enabled and the click succeeds; it is the
    // command itself that turns such a selection down without recording a step.
    view->ShowImageSelection({5, 5, 6, 15});
    ASSERT_TRUE(ClickFrameMenu(main_, {"Image", "Crop"}));
    EXPECT_EQ(DibHeader(view->Image())->biWidth, 30);
    EXPECT_EQ(UndoRowCount(), rows);
}

TEST_F(ImageCommandsTest, DeepColourImagesGreyColourRotationsAndLevels) {
    // OpenCV orders the channels blue, green, red, so 1000 is the blue value and the first 16-bit
    // word of a stored pixel.
    cv::Mat deep(40, 50, CV_16UC3, cv::Scalar(1000, 20000, 40000));
    CScopeView* view = Open(deep, "deep.tif");
    ASSERT_NE(view, nullptr);
    ASSERT_EQ(DibHeader(view->Image())->biBitCount, 48);
    // The gates are set per command, not for deep images as a whole: turning is off while
    // flipping, in the list below, stays on, and the automatic corrections are off while the ones
    // with sliders stay on.
    for (auto path : {std::initializer_list<const char*>{"Image", "Adjust", "Color..."},
                      {"Image", "Adjust", "HMS..."},
                      {"Image", "Adjust", "Extract Color..."},
                      {"Image", "Adjust", "Auto Level"},
                      {"Image", "Adjust", "Auto Contrast"},
                      {"Image", "Rotate", "90(CW)"},
                      {"Image", "Rotate", "180(CW)"},
                      {"Image", "Rotate", "270(CW)"},
                      {"Image", "Rotate", "Arbitary..."}})
        EXPECT_FALSE(ItemEnabled(main_, path)) << *(path.begin() + 2);
    for (auto path : {std::initializer_list<const char*>{"Image", "Adjust", "Invert"},
                      {"Image", "Adjust", "Brightness/Contrast..."},
                      {"Image", "Adjust", "Gamma..."},
                      {"Image", "Adjust", "Filter Color..."},
                      {"Image", "Rotate", "Flip Horizontal"},
                      {"Image", "Image Size..."}})
        EXPECT_TRUE(ItemEnabled(main_, path)) << *(path.begin() + 2);
    ASSERT_TRUE(ClickFrameMenu(main_, {"Image", "Adjust", "Invert"}));
    // The inversion must use the full 16-bit range: 65535 - 1000 = 64535. An operation on 8-bit
    // levels would not give this value.
    EXPECT_EQ(reinterpret_cast<const uint16_t*>(DibPixels(view->Image()))[0], 65535 - 1000);
}

TEST_F(ImageCommandsTest, BrightnessPreviewBackToZeroLeavesTheImageAndCancelRecordsNothing) {
    CScopeView* view = Open(PositionPicture(60, 40), "preview.png");
    ASSERT_NE(view, nullptr);
    const std::vector<uint8_t> original = BlockOf(view);
    std::vector<uint8_t> previewed;
    bool okAfterZero = false;
    WhileShown<CAdjustBCDlg> user(answers_, [&](CAdjustBCDlg* dialog) {
        // SetValue on a slider sends no event, so the handler is called by hand to make the dialog
        // update its preview.
        dialog->Slider(1389)->SetValue(30);
        dialog->OnSliderChanged(1389);
        // The preview is drawn into the view's own image, so the change can be read there while
        // the dialog is still open.
        previewed = BlockOf(view);
        dialog->Slider(1389)->SetValue(0);
        dialog->OnSliderChanged(1389);
        // OK stays enabled although the slider is back at zero. The dialog does not take the
        // return to the starting value as a reason to switch it off again.
        okAfterZero = dialog->IsOkEnabled();
        wxCommandEvent cancel(wxEVT_BUTTON, wxID_CANCEL);
        dialog->OnCancel(cancel);
    });
    ASSERT_TRUE(ClickFrameMenu(main_, {"Image", "Adjust", "Brightness/Contrast..."}));
    EXPECT_EQ(user.shown, 1);
    EXPECT_NE(previewed, original);
    EXPECT_TRUE(okAfterZero);
    EXPECT_EQ(BlockOf(view), original);
    EXPECT_EQ(UndoRowCount(), 1);
    // The frame title marks a changed image with an asterisk. A preview that was cancelled must
    // not leave one behind.
    EXPECT_EQ(view->GetParent()->GetLabel().Find('*'), wxNOT_FOUND);
}

TEST_F(ImageCommandsTest, GammaOkRecordsOneStepWithTheValue) {
    CScopeView* view = Open(PositionPicture(60, 40), "gamma.png");
    ASSERT_NE(view, nullptr);
    WhileShown<CAdjustGammaDlg> user(answers_, [](CAdjustGammaDlg* dialog) {
        // The slider counts in tenths, so position 20 is a gamma of 2.0, the value shown in the
        // step's title below.
        dialog->Slider(1217)->SetValue(20);
        dialog->OnSliderChanged(1217);
        wxCommandEvent ok(wxEVT_BUTTON, wxID_OK);
        dialog->OnOK(ok);
    });
    const uint8_t before = PixelOf(view, 0, 0)[2];
    ASSERT_TRUE(ClickFrameMenu(main_, {"Image", "Adjust", "Gamma..."}));
    // Red at (0, 0) is 100, so the expected level is 255 * (100 / 255)^2 = 39.2, which rounds to
    // 39. Adding 0.5 and cutting off the fraction rounds to the nearest level.
    EXPECT_EQ(PixelOf(view, 0, 0)[2], uint8_t(std::trunc(255.0 * std::pow(before / 255.0, 2.0) + 0.5)));
    auto* pane = dynamic_cast<CUrImplPane*>(main_->FindPane(CUrImplPane::kPaneId));
    ASSERT_EQ(UndoRowCount(), 2);
    EXPECT_EQ(pane->List()->GetItemText(1, 2).utf8_string(), "Gamma: 2.0");
}

TEST_F(ImageCommandsTest, AutoRangeRefusesATenthAndStoresItsLargestValue) {
    // The accepted range starts at zero and ends below a tenth: the limit itself, a negative
    // number and text that is no number are all refused.
    for (const char* text : {"0.1", "-0.001", "abc"})
        EXPECT_FALSE(ParseClipFraction(text).has_value()) << text;
    WhileShown<CAutoClippingDlg> user(answers_, [](CAutoClippingDlg* dialog) {
        wxCommandEvent ok(wxEVT_BUTTON, wxID_OK);
        dialog->Edit(1427)->SetValue("0.1");
        dialog->OnOK(ok);  // refused: the dialog stays
        // The largest four-digit fraction below the limit. It is stored in ten-thousandths, so
        // 0.0999 becomes 999.
        dialog->Edit(1427)->SetValue("0.0999");
        dialog->OnOK(ok);
    });
    // No picture is opened in this test; the command has to be available without one.
    ASSERT_TRUE(ClickFrameMenu(main_, {"Image", "Auto Correction..."}));
    EXPECT_EQ(user.shown, 1);
    ASSERT_EQ(user.messages.size(), 1u);
    EXPECT_EQ(user.messages[0], lingo_string_utf8("ids_outofrange"));
    EXPECT_EQ(ReadAutoClipSettings().lowLevel, 999u);
    // The script does not touch the high field, so it must come out at 50 however often OK is
    // pressed.
    EXPECT_EQ(ReadAutoClipSettings().highLevel, 50u);
}

TEST_F(ImageCommandsTest, ImageSizeRefusesAZeroWidthThenScalesAsOneStep) {
    CScopeView* view = Open(PositionPicture(200, 100), "size.png");
    ASSERT_NE(view, nullptr);
    // Starts at the opposite of the expected value, so that the check after the dialog can pass
    // just when the script has really read the button.
    bool okAtStart = true;
    WhileShown<CScaleDlg> user(answers_, [&](CScaleDlg* dialog) {
        okAtStart = dialog->IsOkEnabled();
        wxCommandEvent ok(wxEVT_BUTTON, wxID_OK);
        dialog->WidthEdit()->SetValue("0");
        dialog->OnOK(ok);  // refused: the dialog stays
        // Unlike a slider, a text control sends its change event from SetValue. That is how the
        // dialog notices the new width and works out the height: 100 * 100 / 200 = 50.
        dialog->WidthEdit()->SetValue("100");
        EXPECT_EQ(dialog->HeightEdit()->GetValue(), "50");  // proportions kept
        dialog->OnOK(ok);
    });
    ASSERT_TRUE(ClickFrameMenu(main_, {"Image", "Image Size..."}));
    EXPECT_FALSE(okAtStart);
    ASSERT_EQ(user.messages.size(), 1u);
    // A zero width is reported with the same text key that speaks of the height. One message in
    // total means that the second OK was accepted.
    EXPECT_EQ(user.messages[0], lingo_string_utf8("ids_pdinvalidheight"));
    EXPECT_EQ(DibHeader(view->Image())->biWidth, 100);
    EXPECT_EQ(DibHeader(view->Image())->biHeight, 50);
    auto* pane = dynamic_cast<CUrImplPane*>(main_->FindPane(CUrImplPane::kPaneId));
    ASSERT_EQ(UndoRowCount(), 2);
    EXPECT_EQ(pane->List()->GetItemText(1, 2).utf8_string(), "Image Size: 100 x 50");
}

// A size whose picture cannot be held says so and leaves the image as it was.
TEST_F(ImageCommandsTest, ImageSizeTooLargeToHoldSaysSoAndKeepsTheImage) {
    CScopeView* view = Open(PositionPicture(200, 100), "huge.png");
    ASSERT_NE(view, nullptr);
    const std::vector<uint8_t> original = BlockOf(view);
    // At 24 bits a row takes 60000 * 3 = 180000 bytes, and 30000 rows make 5.4 billion bytes, more
    // than a 32-bit size can express. The command must notice this before it touches the image.
    WhileShown<CScaleDlg> user(answers_, [&](CScaleDlg* dialog) {
        wxCommandEvent ok(wxEVT_BUTTON, wxID_OK);
        dialog->WidthEdit()->SetValue("60000");  // 30000 high, as the proportions stay
        dialog->OnOK(ok);
    });
    ASSERT_TRUE(ClickFrameMenu(main_, {"Image", "Image Size..."}));
    EXPECT_EQ(user.messages, std::vector<std::string>{lingo_string_utf8("ids_memory")});
    EXPECT_EQ(BlockOf(view), original);
    EXPECT_EQ(UndoRowCount(), 1);
}

TEST_F(ImageCommandsTest, OperationsThatChangeNothingRecordNoStep) {
    cv::Mat flat(40, 40, CV_8UC3, cv::Scalar(100, 100, 100));
    // Two halves at levels 100 and 101, the smallest difference a picture can have without being a
    // single colour. Auto Contrast must leave it as it is, with no undo row and no asterisk in the
    // title.
    flat(cv::Rect(0, 20, 40, 20)).setTo(cv::Scalar(101, 101, 101));
    CScopeView* view = Open(flat, "flat.png");
    ASSERT_NE(view, nullptr);
    const std::vector<uint8_t> original = BlockOf(view);
    ASSERT_TRUE(ClickFrameMenu(main_, {"Image", "Adjust", "Auto Contrast"}));
    EXPECT_EQ(BlockOf(view), original);
    EXPECT_EQ(UndoRowCount(), 1);
    EXPECT_FALSE(view->GetParent()->GetLabel().Contains("*"));
    // A 24-bit image is colour: grey makes it an 8-bit grey image, one step.
    ASSERT_TRUE(ClickFrameMenu(main_, {"Image", "Mode", "Gray Scale"}));
    EXPECT_EQ(DibHeader(view->Image())->biBitCount, 8);
    EXPECT_EQ(UndoRowCount(), 2);
    // Once the image is grey with 8 bits, the conversion has nothing left to do and the command is
    // switched off.
    EXPECT_FALSE(ItemEnabled(main_, {"Image", "Mode", "Gray Scale"}));
}

TEST_F(ImageCommandsTest, RotateDialogWaitsForADirectionOrAngleAndTurnsCounterClockwise) {
    CScopeView* view = Open(PositionPicture(100, 50), "free.png");
    ASSERT_NE(view, nullptr);
    bool okAtStart = true;
    WhileShown<CRotateDlg> user(answers_, [&](CRotateDlg* dialog) {
        okAtStart = dialog->IsOkEnabled();
        auto* ccw = dynamic_cast<wxRadioButton*>(dialog->FindWindow(1176));
        // SetValue on a radio button sends no event either. The script builds the click itself,
        // with the button as its source, and passes it through the button's handler so that the
        // dialog takes over the direction.
        ccw->SetValue(true);
        wxCommandEvent click(wxEVT_RADIOBUTTON, 1176);
        click.SetEventObject(ccw);
        ccw->GetEventHandler()->ProcessEvent(click);
        dynamic_cast<wxTextCtrl*>(dialog->FindWindow(1547))->SetValue("45");
        wxCommandEvent ok(wxEVT_BUTTON, wxID_OK);
        dialog->OnOK(ok);
    });
    ASSERT_TRUE(ClickFrameMenu(main_, {"Image", "Rotate", "Arbitary..."}));
    EXPECT_FALSE(okAtStart);
    // The turned picture needs room for its corners. At 45 degrees both sides are (100 + 50) *
    // 0.7071 = 106.07, so the result is a 106 x 106 square.
    EXPECT_EQ(DibHeader(view->Image())->biWidth, 106);
    EXPECT_EQ(DibHeader(view->Image())->biHeight, 106);
    auto* pane = dynamic_cast<CUrImplPane*>(main_->FindPane(CUrImplPane::kPaneId));
    ASSERT_EQ(UndoRowCount(), 2);
    EXPECT_EQ(pane->List()->GetItemText(1, 2).utf8_string(), "Rotate CCW: 45.00\u00b0");
}

TEST_F(ImageCommandsTest, ColourModelSwitchKeepsThePreviewAndSetsTheNewRanges) {
    CScopeView* view = Open(PositionPicture(40, 30), "model.png");
    ASSERT_NE(view, nullptr);
    std::vector<uint8_t> afterRgb, afterSwitch;
    int hueLow = 0, saturationLow = 0, intensityLow = 0;
    WhileShown<CAdjustColorDlg> user(answers_, [&](CAdjustColorDlg* dialog) {
        dialog->Slider(1421)->SetValue(60);
        dialog->OnSliderChanged(1421);
        afterRgb = BlockOf(view);
        // The same three sliders serve both colour models, so after this call slider 1421 carries
        // the hue. Their limits are therefore read after the switch.
        dialog->SelectModel(1159);
        afterSwitch = BlockOf(view);
        hueLow = dialog->Slider(1421)->GetMin();
        saturationLow = dialog->Slider(1423)->GetMin();
        intensityLow = dialog->Slider(1425)->GetMin();
        // OK is off again after the switch even though the image still shows the change made in
        // the first model.
        EXPECT_FALSE(dialog->IsOkEnabled());
        wxCommandEvent cancel(wxEVT_BUTTON, wxID_CANCEL);
        dialog->OnCancel(cancel);
    });
    // Taken after the script is set up but before the menu click. The script runs during the
    // click, so this is still the untouched image.
    const std::vector<uint8_t> original = BlockOf(view);
    ASSERT_TRUE(ClickFrameMenu(main_, {"Image", "Adjust", "Color..."}));
    EXPECT_NE(afterRgb, original);
    EXPECT_EQ(afterSwitch, afterRgb);
    EXPECT_EQ(hueLow, -180);
    EXPECT_EQ(saturationLow, -275);
    EXPECT_EQ(intensityLow, -442);
    // Cancel also has to take back the preview made before the model was switched.
    EXPECT_EQ(BlockOf(view), original);
    EXPECT_EQ(UndoRowCount(), 1);
}

TEST_F(ImageCommandsTest, FilterColorRemovesTheChosenChannelAsOneStep) {
    CScopeView* view = Open(PositionPicture(40, 30), "filter.png");
    ASSERT_NE(view, nullptr);
    WhileShown<CColorDlg> user(answers_, [](CColorDlg* dialog) {
        auto* green = dynamic_cast<wxRadioButton*>(dialog->FindWindow(1100));
        green->SetValue(true);
        wxCommandEvent click(wxEVT_RADIOBUTTON, 1100);
        click.SetEventObject(green);
        green->GetEventHandler()->ProcessEvent(click);
        dialog->EndModal(wxID_OK);
    });
    ASSERT_TRUE(ClickFrameMenu(main_, {"Image", "Adjust", "Filter Color..."}));
    // The pixel at (7, 9) starts as blue 7 and green 9. Green must drop to 0 while blue keeps its
    // 7, which shows that the other channels are left alone.
    EXPECT_EQ(PixelOf(view, 7, 9)[1], 0);
    EXPECT_EQ(PixelOf(view, 7, 9)[0], 7);
    auto* pane = dynamic_cast<CUrImplPane*>(main_->FindPane(CUrImplPane::kPaneId));
    ASSERT_EQ(UndoRowCount(), 2);
    EXPECT_EQ(pane->List()->GetItemText(1, 2).utf8_string(), "Filter Color: Green");
}

TEST_F(ImageCommandsTest, DeepGreyImagesOfferOnlyTheCommandsThatChangeThem) {
    cv::Mat grey(30, 40, CV_16UC1, cv::Scalar(3000));
    CScopeView* view = Open(grey, "grey16.png");
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(IsDeepGreyBitCount(DibHeader(view->Image())->biBitCount));
    for (auto path : {std::initializer_list<const char*>{"Image", "Adjust", "Invert"},
                      {"Image", "Adjust", "Brightness/Contrast..."},
                      {"Image", "Adjust", "Filter Color..."},
                      {"Image", "Rotate", "Flip Horizontal"},
                      {"Image", "Rotate", "90(CW)"},
                      {"Image", "Mode", "Gray Scale"}})
        EXPECT_FALSE(ItemEnabled(main_, path)) << *(path.begin() + 2);
    ASSERT_TRUE(ClickFrameMenu(main_, {"Image", "Rotate", "Flip Vertical"}));
    // The picture is one flat level, so the flipped pixels equal the old ones. The flip is
    // recorded all the same; whether a step appears here does not depend on a comparison of the
    // pixels.
    EXPECT_EQ(UndoRowCount(), 2);
    EXPECT_TRUE(ItemEnabled(main_, {"Image", "Image Size..."}));
}

// Dyeing multiplies the image by the colour chosen as one undo step, which undo takes back; a grey image
// is dyed through its palette; a deep grey image is not offered.
TEST_F(ImageCommandsTest, DyeingMultipliesTheImageByTheChosenColourAsOneStep) {
    constexpr int kRedSwatch = 1174, kGreenSwatch = 1642;
    // Opens the dialog through the menu, picks a swatch and confirms. With wxDialog as the type,
    // WhileShown accepts whatever dialog comes up, so the count of 1 is what shows that exactly
    // one did.
    const auto dye = [this](int swatch) {
        WhileShown<wxDialog> user(answers_, [swatch](wxDialog* dialog) {
            ClickControl(dialog->FindWindow(swatch));
            // Lets the swatch click be handled before OK is pressed; otherwise the dialog could
            // close with the colour it opened with.
            GuiSettle();
            ClickButtonUntilPressed(dialog->FindWindow(wxID_OK));
        });
        EXPECT_TRUE(ClickFrameMenuLabelled(main_, "Dyeing..."));
        EXPECT_EQ(user.shown, 1);
    };
    CScopeView* view = Open(cv::Mat(30, 40, CV_8UC3, cv::Scalar(200, 100, 50)), "dye.png");
    ASSERT_NE(view, nullptr);
    dye(kGreenSwatch);
    // Every channel is multiplied by the dye's channel over 255. Pure green keeps green at 100 *
    // 255 / 255 = 100 and sets blue and red to 0.
    EXPECT_EQ(PixelOf(view, 5, 5), cv::Vec3b(0, 100, 0));
    ASSERT_EQ(UndoRowCount(), 2);
    auto* pane = dynamic_cast<CUrImplPane*>(main_->FindPane(CUrImplPane::kPaneId));
    EXPECT_EQ(pane->List()->GetItemText(1, 2).utf8_string(), "Dyeing: 0, 255, 0");
    // The chosen colour is also remembered in the settings. A missing entry reads as -1 and fails
    // the comparison.
    EXPECT_EQ(profile_.ReadInt("Settings", "DyeColor").value_or(-1), 0x00FF00);
    PressUndoPaneButton(kCmdUndo);
    EXPECT_EQ(PixelOf(view, 5, 5), cv::Vec3b(200, 100, 50));

    // Level 200 of a grey image in the red swatch's colour, 255, 0, 3.
    CScopeView* grey = Open(cv::Mat(30, 40, CV_8UC1, cv::Scalar(200)), "dye-grey.png");
    ASSERT_NE(grey, nullptr);
    ASSERT_EQ(DibHeader(grey->Image())->biBitCount, 8);
    dye(kRedSwatch);
    // The palette follows the header, with four bytes per entry in the order blue, green, red,
    // reserved. Entry 200 begins 800 bytes in. An 8-bit image is dyed by changing its entries, so
    // the colour of level 200 is read here and not from a pixel.
    const uint8_t* entry = grey->Image() + DibHeader(grey->Image())->biSize + 200 * 4;
    // Integer division gives 600 / 255 = 2 for blue; red is 200 * 255 / 255 = 200.
    EXPECT_EQ(entry[0], 200 * 3 / 255);
    EXPECT_EQ(entry[1], 0);
    EXPECT_EQ(entry[2], 200);

    CScopeView* deep = Open(cv::Mat(30, 40, CV_16UC1, cv::Scalar(3000)), "dye-deep.png");
    ASSERT_NE(deep, nullptr);
    wxMenuItem* item = FrameMenuItemLabelled(main_, "Dyeing...");
    // Makes sure that the item was found, so the check below speaks about a disabled command and
    // not about a missing one.
    ASSERT_NE(item, nullptr);
    EXPECT_FALSE(item->IsEnabled());
}

namespace imagecmdtest {

// A scene with edges and noise, so that every filter changes it.
cv::Mat NoisyPicture(int width, int height) {
    cv::Mat image = PositionPicture(width, height);
    // A fixed seed gives the same dots on every run, so results can be compared between a direct
    // filter call and the menu command.
    cv::RNG rng(3);
    // One draw for every eight pixels, 3750 for a 200 x 150 picture. Positions can repeat, so the
    // number of white dots may be a little lower.
    for (int i = 0; i < width * height / 8; ++i)
        image.at<cv::Vec3b>(rng.uniform(0, height), rng.uniform(0, width)) = cv::Vec3b(255, 255, 255);
    return image;
}

// The sheet as the screen shows it once it has drawn itself afresh.
void SaveSheetShot(wxWindow* sheet, const std::string& name) {
    GuiScreenshot(sheet);
    EXPECT_TRUE(SaveWindowShot(sheet, name));
}

// The kernel library files of a test lie in its scratch folder.
struct ScratchDataFolder {
    // The variable holds for the whole process, so this object must exist before the sheet or the
    // kernel files are used. The destructor puts the start value back even when an ASSERT leaves
    // the test early.
    explicit ScratchDataFolder(const std::string& folder) { setenv("XDG_DATA_HOME", folder.c_str(), 1); }
    ~ScratchDataFolder() { RestoreStartDataHome(); }
};

// Clicks a sheet button until the sheet has counted the filter it applies.
void ClickSheetButton(CFilterSheet* sheet, int id, int appliedAfter) {
    wxWindow* button = sheet->FindWindow(id);
    ASSERT_NE(button, nullptr);
    // A click can be lost while the window comes to the front, so up to three are tried. The count
    // is checked before each one, so no further click follows once it has been reached. It works
    // in both directions: Apply raises the count to 1 and 2, Undo lowers it to 1 and 0.
    for (int attempt = 0; attempt < 3 && sheet->AppliedCount() != appliedAfter; ++attempt) {
        sheet->Raise();
        ClickControl(button);
        GuiWaitFor([&] { return sheet->AppliedCount() == appliedAfter; });
    }
    EXPECT_EQ(sheet->AppliedCount(), appliedAfter);
}

}  // namespace imagecmdtest

TEST_F(ImageCommandsTest, FilterSheetAppliesUndoesAndRecordsOneStepPerFilter) {
    const ScratchDataFolder data(folder_.File("data"));
    CScopeView* view = Open(NoisyPicture(200, 150), "filter.png");
    ASSERT_NE(view, nullptr);
    const std::vector<uint8_t> original = BlockOf(view);
    bool greyOnlyDisabled = false;
    bool undoDisabledAtEnd = false;
    std::vector<uint8_t> afterTwoMedians;
    WhileShown<CFilterSheet> user(answers_, [&](CFilterSheet* sheet) {
        sheet->Raise();
        GuiSettle();
        EXPECT_TRUE(ClickRadioButton(sheet->Page(kEnhancePage), CEnhancePage::kFilterIds[kEnhanceMedian]));
        ClickSheetButton(sheet, wxID_APPLY, 1);
        ClickSheetButton(sheet, wxID_APPLY, 2);
        afterTwoMedians = BlockOf(view);
        ClickSheetButton(sheet, CFilterSheet::kUndoButtonId, 1);
        ClickSheetButton(sheet, CFilterSheet::kUndoButtonId, 0);
        undoDisabledAtEnd = !sheet->FindWindow(CFilterSheet::kUndoButtonId)->IsEnabled();
        // Two undos inside the sheet must restore the image while the sheet is still open, before
        // anything has reached the undo pane.
        EXPECT_EQ(BlockOf(view), original);

        ASSERT_TRUE(ClickNotebookTab(sheet->Book(), kMorphologicalPage));
        wxWindow* morph = sheet->Page(kMorphologicalPage);
        // Set to true here and then lowered by each operation that is enabled. The variable starts
        // as false outside, so a script that never gets this far fails the test.
        greyOnlyDisabled = true;
        for (int op :
             {int(kMorphGradient), int(kMorphDistance), int(kMorphThinning), CMorPage::kWatershedOperation})
            greyOnlyDisabled =
                greyOnlyDisabled && !morph->FindWindow(CMorPage::kOperationIds[op])->IsEnabled();
        SaveSheetShot(sheet, "filter-sheet-morphological.png");

        ASSERT_TRUE(ClickNotebookTab(sheet->Book(), kEdgePage));
        EXPECT_TRUE(ClickRadioButton(sheet->Page(kEdgePage), CEdgePage::kOperatorIds[kEdgeSobel]));
        SaveSheetShot(sheet, "filter-sheet-edge.png");
        // Both medians have been taken back by now, so OK applies the Sobel filter of the page in
        // front, and this one filter is the single step expected afterwards.
        ClickControl(sheet->FindWindow(wxID_OK));
    });
    ASSERT_TRUE(ClickFrameMenu(main_, {"Process", "Filter..."}));
    ASSERT_EQ(user.shown, 1);
    // Waits for the new pixels and the new row together, because the window shot and the
    // comparisons below need both.
    GuiWaitFor([&] { return BlockOf(view) != original && UndoRowCount() == 2; });
    EXPECT_NE(afterTwoMedians, original);
    EXPECT_TRUE(undoDisabledAtEnd);
    EXPECT_TRUE(greyOnlyDisabled);
    EXPECT_EQ(UndoRowCount(), 2);
    EXPECT_NE(BlockOf(view), original);
    EXPECT_TRUE(SaveWindowShot(main_, "filter-sobel.png"));
    PressUndoPaneButton(kCmdUndo);
    EXPECT_EQ(BlockOf(view), original);
}

// The Sample preview dragged to the picture's far corner shows what the filter makes of that corner of the
// whole picture, its edges inside the picture filtered as well.
TEST_F(ImageCommandsTest, FilterPreviewShowsTheWholePicturesFilterAtItsEdges) {
    CScopeView* view = Open(NoisyPicture(400, 300), "preview.png");
    ASSERT_NE(view, nullptr);
    // This copy is filtered as a whole, apart from the view, and serves as the reference for what
    // the preview should show.
    std::vector<uint8_t> filtered = BlockOf(view);
    // Starts at -1 and is set to 0 just before the comparison. A script that stops early then
    // fails instead of looking like a perfect match.
    int mismatches = -1;
    wxPoint origin;
    WhileShown<CFilterSheet> user(answers_, [&](CFilterSheet* sheet) {
        sheet->Raise();
        GuiSettle();
        wxWindow* page = sheet->Page(kEnhancePage);
        // Low Pass over 7 x 7 leaves 3 unfiltered pixels at the edges of what it filters.
        ASSERT_TRUE(ClickRadioButton(page, CEnhancePage::kFilterIds[0]));
        ASSERT_TRUE(ClickRadioButton(page, CEnhancePage::kFirstOptionId + 2));
        auto* preview = dynamic_cast<CFilterPreview*>(page->FindWindow(CFilterPreview::kId));
        ASSERT_NE(preview, nullptr);
        const wxSize client = preview->GetClientSize();
        // The preview has to be smaller than the picture in both directions, or there would be
        // nothing to drag into view.
        ASSERT_LT(client.x, 400);
        ASSERT_LT(client.y, 300);
        // Dragged from its bottom right to its top left until it shows the picture's bottom right corner.
        const wxPoint corner(400 - client.x, 300 - client.y);
        // One drag moves the picture by the preview's size less 10 pixels. With a preview 150
        // wide, the distance of 250 takes two drags of 140. The origin must stop at the corner
        // even when the last drag goes further.
        for (int drag = 0; drag < 4 && preview->Origin() != corner; ++drag) {
            DragAlong(preview->ClientToScreen(wxPoint(client.x - 5, client.y - 5)),
                      preview->ClientToScreen(wxPoint(5, 5)));
            GuiSettle();
        }
        ASSERT_EQ(preview->Origin(), corner);
        origin = preview->Origin();
        // Uses the filter settings as the sheet has stored them, so it must come after the two
        // radio buttons have been clicked.
        ASSERT_TRUE(ApplyStoredPageFilter(filtered.data(), kEnhancePage));
        GuiScreenshot(preview);
        const wxImage drawn = ScreenImageAt(wxRect(preview->ClientToScreen(wxPoint(0, 0)), client));
        // Along the preview's left and top edges, where the theme's rounded border leaves the picture.
        const BitmapInfoHeader& h = *DibHeader(filtered.data());
        mismatches = 0;
        const auto compare = [&](int x, int y) {
            const uint8_t* p = DibPixels(filtered.data()) +
                               DibStride(h) * size_t(h.biHeight - 1 - (origin.y + y)) +
                               size_t(origin.x + x) * 3;
            // The comparison is a truth value that counts as 0 or 1. The screen image gives red,
            // green, blue while the stored bytes run blue, green, red, hence the indexes 2, 1, 0.
            mismatches +=
                drawn.GetRed(x, y) != p[2] || drawn.GetGreen(x, y) != p[1] || drawn.GetBlue(x, y) != p[0];
        };
        // A 7 x 7 window reaches (7 - 1) / 2 = 3 pixels to each side. If just the visible part
        // were filtered, these three outermost columns and rows would stay unfiltered, so this is
        // where the difference would show.
        for (int band = 0; band < 3; ++band) {
            for (int y = 8; y < client.y - 8; ++y)
                compare(band, y);
            for (int x = 8; x < client.x - 8; ++x)
                compare(x, band);
        }
        SaveSheetShot(sheet, "filter-preview-corner.png");
        ClickControl(sheet->FindWindow(wxID_CANCEL));
    });
    ASSERT_TRUE(ClickFrameMenu(main_, {"Process", "Filter..."}));
    ASSERT_EQ(user.shown, 1);
    EXPECT_EQ(mismatches, 0) << "preview at " << origin.x << ", " << origin.y;
}

TEST_F(ImageCommandsTest, FilterIsOnlyForEightAndTwentyFourBitImages) {
    // cv::Mat takes rows before columns, so this picture is 30 wide and 40 high. It is the 8-bit
    // case; the deep picture below is the one the filter must not be offered for.
    cv::Mat greyPicture(40, 30, CV_8UC1, cv::Scalar(90));
    CScopeView* grey = Open(greyPicture, "grey.png");
    ASSERT_NE(grey, nullptr);
    EXPECT_TRUE(ItemEnabled(main_, {"Process", "Filter..."}));
    cv::Mat deep(40, 30, CV_16UC3, cv::Scalar(1000, 20000, 40000));
    CScopeView* view = Open(deep, "deep.png");
    ASSERT_NE(view, nullptr);
    ASSERT_GT(DibHeader(view->Image())->biBitCount, 24);
    EXPECT_FALSE(ItemEnabled(main_, {"Process", "Filter..."}));
    EXPECT_TRUE(ItemEnabled(main_, {"Process", "Color Quantize..."}));
}

TEST_F(ImageCommandsTest, ColorQuantizeToEightBitsIsOneStepThatUndoTakesBack) {
    {
        // The dialog is built but not shown, to read the choice it starts with: for a 4-bit source
        // it selects 24 bits.
        CClrQuantDlg fourBit(main_, 4);
        EXPECT_EQ(fourBit.m_bits, 24);
        EXPECT_TRUE(fourBit.Button(24)->GetValue());
    }
    CScopeView* view = Open(NoisyPicture(120, 90), "quantize.png");
    ASSERT_NE(view, nullptr);
    const std::vector<uint8_t> original = BlockOf(view);
    WhileShown<CClrQuantDlg> user(answers_, [](CClrQuantDlg* dialog) {
        EXPECT_TRUE(ClickRadioButton(dialog, 1210));
        ClickControl(dialog->FindWindow(wxID_OK));
    });
    ASSERT_TRUE(ClickFrameMenu(main_, {"Process", "Color Quantize..."}));
    ASSERT_EQ(user.shown, 1);
    EXPECT_EQ(DibHeader(view->Image())->biBitCount, 8);
    ASSERT_EQ(UndoRowCount(), 2);
    auto* pane = dynamic_cast<CUrImplPane*>(main_->FindPane(CUrImplPane::kPaneId));
    char title[128];
    // The text is a format with a place for the bit count, so the expected title is built from the
    // same text the program shows, with 8 filled in.
    std::snprintf(title, sizeof title, lingo_string_utf8("ids_pdcolorquantize").c_str(), 8);
    EXPECT_EQ(pane->List()->GetItemText(1, 2).utf8_string(), title);
    PressUndoPaneButton(kCmdUndo);
    EXPECT_EQ(BlockOf(view), original);
}

namespace imagecmdtest {

// The person at the screen for the filter sheet and the kernel editor opened from it: each dialog
// runs its own script, message boxes are read and answered No.
class SheetAndEditor : public DialogAnswers {
  public:
    // Has the same tie to its address as WhileShown: the lambda captures this before the scripts
    // are stored, so it may run no earlier than after construction. The editor scripts are used in
    // the order given here.
    SheetAndEditor(FrameDialogAnswers& answers, std::function<void(CFilterSheet*)> sheet,
                   std::vector<std::function<void(CKerStructDlg*)>> editors)
        : DialogAnswers(answers, [this](wxDialog* dialog) { return Answer(dialog); }),
          sheet_(std::move(sheet)),
          editors_(std::move(editors)) {
        yesNoAnswer = wxID_NO;
    }
    // Counts the editors opened and is at the same time the index of the next script. Comparing it
    // with the number of scripts shows that all of them were started.
    size_t editorsShown = 0;

  private:
    // Returning wxID_NONE leaves the dialog open. Its script is queued with CallAfter and runs
    // from the dialog's own event loop, so a script can click a button that opens another dialog,
    // and that dialog is answered here while the first script waits. Each script has to close its
    // dialog itself.
    int Answer(wxDialog* dialog) {
        if (auto* sheet = dynamic_cast<CFilterSheet*>(dialog)) {
            sheet->CallAfter([this, sheet] { sheet_(sheet); });
            return wxID_NONE;
        }
        auto* editor = dynamic_cast<CKerStructDlg*>(dialog);
        // An unknown dialog, or an editor for which no script is left, is cancelled, so an
        // unexpected one cannot hold up the test.
        if (!editor || editorsShown >= editors_.size()) return wxID_CANCEL;
        // The queued call keeps its own copy of the index, because editorsShown has already moved
        // on by the time the script runs.
        const size_t index = editorsShown++;
        editor->CallAfter([this, editor, index] { editors_[index](editor); });
        return wxID_NONE;
    }

    std::function<void(CFilterSheet*)> sheet_;
    std::vector<std::function<void(CKerStructDlg*)>> editors_;
};

std::vector<std::string> ListNames(wxWindow* page) {
    std::vector<std::string> names;
    auto* list = FindControl<wxListBox>(page, CKerPage::kListId);
    // Without a list the loop does not run and the result is empty, which the caller's search for
    // a name then reports.
    for (unsigned i = 0; list && i < list->GetCount(); ++i)
        names.push_back(list->GetString(i).utf8_string());
    return names;
}

}  // namespace imagecmdtest

TEST_F(ImageCommandsTest, KernelEditorShowsEditsAndAddsStructuringElements) {
    const ScratchDataFolder data(folder_.File("data"));
    CScopeView* view = Open(NoisyPicture(80, 60), "kernels.png");
    ASSERT_NE(view, nullptr);
    std::vector<std::string> crossCells;
    std::vector<std::string> names;
    // Enters a name and sets one cell, column 1 of row 0, before pressing OK. Both new elements
    // are made this way, so their names are the one difference between them.
    const auto typeKernel = [](CKerStructDlg* editor, const char* name) {
        FindControl<wxTextCtrl>(editor, CKerStructDlg::kNameId)->SetValue(name);
        editor->Cell(1, 0)->SetValue("1");
        ClickControl(editor->FindWindow(wxID_OK));
    };
    SheetAndEditor user(
        answers_,
        [&](CFilterSheet* sheet) {
            ASSERT_TRUE(ClickNotebookTab(sheet->Book(), kKernelPage));
            wxWindow* page = sheet->Page(kKernelPage);
            EXPECT_TRUE(ClickRadioButton(page, CKerPage::kMorphologicalId));
            auto* list = FindControl<wxListBox>(page, CKerPage::kListId);
            const int cross = list->FindString("Cross 3x3", true);
            // SetSelection sends no event, so the page would go on using the old selection. The
            // event below tells it that the element was picked.
            list->SetSelection(cross);
            wxCommandEvent picked(wxEVT_LISTBOX, CKerPage::kListId);
            picked.SetInt(cross);
            picked.SetEventObject(list);
            list->GetEventHandler()->ProcessEvent(picked);
            // Each of the three clicks opens an editor and returns once it is closed. Edit meets
            // the first script, the two New clicks the second and third, so the order of the
            // clicks must match the order of the scripts.
            ClickControl(page->FindWindow(CKerPage::kEditId));
            ClickControl(page->FindWindow(CKerPage::kNewId));
            ClickControl(page->FindWindow(CKerPage::kNewId));
            names = ListNames(page);
            SaveSheetShot(sheet, "filter-sheet-kernels.png");
            ClickControl(sheet->FindWindow(wxID_CANCEL));
        },
        {[&](CKerStructDlg* editor) {
             // Cell takes the column first. With the rows in the outer loop the values come in
             // reading order, and the expected list can be read as three lines of three.
             for (int row = 0; row < 3; ++row)
                 for (int column = 0; column < 3; ++column)
                     crossCells.push_back(editor->Cell(column, row)->GetValue().utf8_string());
             ClickControl(editor->FindWindow(wxID_CANCEL));
         },
         [&](CKerStructDlg* editor) { typeKernel(editor, "Ring"); },
         [&](CKerStructDlg* editor) {
             // Differs from the existing "Ring 3x3" in case alone and still raises the overwrite
             // question, so names are compared without regard to case.
             typeKernel(editor, "ring 3x3");
             // Answered No: the editor stays open.
             ClickControl(editor->FindWindow(wxID_CANCEL));
         }});
    ASSERT_TRUE(ClickFrameMenu(main_, {"Process", "Filter..."}));
    EXPECT_EQ(user.editorsShown, 3u);
    EXPECT_EQ(crossCells, (std::vector<std::string>{"0", "1", "0", "1", "1", "1", "0", "1", "0"}));
    const auto ring = std::find(names.begin(), names.end(), "Ring");
    ASSERT_NE(ring, names.end());
    EXPECT_EQ(*(ring + 1), "Ring 3x3");
    // Ring is counted here; the declined overwrite must not have added an eleventh entry.
    EXPECT_EQ(names.size(), 10u);
    ASSERT_EQ(user.messages.size(), 1u);
    EXPECT_EQ(user.messages[0], lingo_string_utf8("ids_pdoverwrite"));
    // The new element reached the file.
    const auto dataFolder = GetUserDataFolder();
    // The data folder follows the variable set by ScratchDataFolder, so the file read here is the
    // one this test's sheet wrote and not the user's own library.
    ASSERT_TRUE(dataFolder);
    std::ifstream file(*dataFolder + "/" + kStructuringElementFile, std::ios::binary);
    const auto stored = ParseKernelFile(std::string(std::istreambuf_iterator<char>(file), {}));
    ASSERT_TRUE(stored);
    EXPECT_EQ(FindKernelByName(*stored, u"Ring"), 4);
}

TEST_F(ImageCommandsTest, HistogramEqualizationPreviewsOnTheImageAndCancelPutsTheSourceBack) {
    CScopeView* view = Open(NoisyPicture(160, 120), "clahe.png");
    ASSERT_NE(view, nullptr);
    const std::vector<uint8_t> original = BlockOf(view);
    std::vector<uint8_t> previewed;
    {
        // The inner block ends this script before the second one below is installed, so the two
        // never answer at the same time.
        WhileShown<CProcessingFilterDlg> user(answers_, [&](CProcessingFilterDlg* dialog) {
            ASSERT_TRUE(DragSliderTo(dialog->Slider(0), 120));
            // The preview may come some time after the slider has moved, so the script waits for
            // changed bytes before it takes its copy.
            GuiWaitFor([&] { return BlockOf(view) != original; });
            previewed = BlockOf(view);
            ClickControl(dialog->FindWindow(wxID_CANCEL));
        });
        ASSERT_TRUE(ClickFrameMenu(main_, {"Process", "Histogram Equalization..."}));
        ASSERT_EQ(user.shown, 1);
    }
    EXPECT_NE(previewed, original);
    EXPECT_EQ(BlockOf(view), original);
    EXPECT_EQ(UndoRowCount(), 1);

    // Confirms without touching a slider. The settings the dialog opens with must already change
    // the picture and be recorded as one step.
    WhileShown<CProcessingFilterDlg> user(
        answers_, [](CProcessingFilterDlg* dialog) { ClickControl(dialog->FindWindow(wxID_OK)); });
    ASSERT_TRUE(ClickFrameMenu(main_, {"Process", "Histogram Equalization..."}));
    ASSERT_EQ(UndoRowCount(), 2);
    auto* pane = dynamic_cast<CUrImplPane*>(main_->FindPane(CUrImplPane::kPaneId));
    EXPECT_EQ(pane->List()->GetItemText(1, 2).utf8_string(), lingo_string_utf8("ids_pdhistogram"));
    EXPECT_NE(BlockOf(view), original);
}

TEST_F(ImageCommandsTest, ProcessingGatesAndFailureReports) {
    // An even size moves up to the next odd one, an odd size stays, and 0 becomes 1, so the window
    // has a centre pixel.
    EXPECT_EQ(OddWindow(28), 29);
    EXPECT_EQ(OddWindow(84), 85);
    EXPECT_EQ(OddWindow(21), 21);
    EXPECT_EQ(OddWindow(0), 1);
    answers_.messages.clear();
    // Three reports but two messages. Zero is the value the filters return on success, so it must
    // stay silent, while an unnamed code falls back to the general failure text.
    ReportProcessingError(main_, kPwxOutOfMemory);
    ReportProcessingError(main_, 0);
    ReportProcessingError(main_, -1);
    EXPECT_EQ(answers_.messages, (std::vector<std::string>{lingo_string_utf8("ids_memory"),
                                                           lingo_string_utf8("ids_actionfailed")}));

    // A colour 4-bit picture: the denoiser tells the user it cannot take it, and records nothing.
    cv::Mat fourColours(30, 40, CV_8UC3, cv::Scalar(0, 0, 200));
    fourColours(cv::Rect(0, 0, 20, 30)).setTo(cv::Scalar(0, 200, 0));
    CScopeView* view = Open(fourColours, "colours.png");
    ASSERT_NE(view, nullptr);
    {
        // Colour palettes come from quantising.
        WhileShown<CClrQuantDlg> user(answers_, [](CClrQuantDlg* dialog) {
            EXPECT_TRUE(ClickRadioButton(dialog, 1210));
            ClickControl(dialog->FindWindow(wxID_OK));
        });
        ASSERT_TRUE(ClickFrameMenu(main_, {"Process", "Color Quantize..."}));
    }
    ASSERT_EQ(DibHeader(view->Image())->biBitCount, 8);
    // Eight bits do not make an image grey: the red and green picture keeps its colours in a
    // palette. This is the case the denoiser has to recognise.
    ASSERT_FALSE(IsGray8Dib(view->Image()));
    const int steps = UndoRowCount();
    // Cleared so that the list compared below holds just what the next command says.
    answers_.messages.clear();
    ASSERT_TRUE(ClickFrameMenu(main_, {"Process", "Non Local Means..."}));
    EXPECT_EQ(answers_.messages, (std::vector<std::string>{lingo_string_utf8("ids_unsupportformat")}));
    EXPECT_EQ(UndoRowCount(), steps);
    // Two ways to turn an image down: this command is disabled for it, while the denoiser above
    // can be clicked and answers with a message.
    EXPECT_FALSE(ItemEnabled(main_, {"Process", "Edge Preserving Smooth..."}));
}

TEST_F(ImageCommandsTest, DirectProcessingCallsChangeTheImageOnceAndRecordOneStepEach) {
    cv::Mat picture = NoisyPicture(64, 48);
    cv::RNG rng(5);
    // Every second row is refilled with random values from 0 to 255, the upper bound 256 being
    // exclusive. The odd and even rows then hold different pictures, which gives the deinterlacer
    // something to change.
    for (int y = 1; y < picture.rows; y += 2)
        rng.fill(picture.row(y), cv::RNG::UNIFORM, 0, 256);  // a second field of noise
    CScopeView* view = Open(picture, "interlaced.png");
    ASSERT_NE(view, nullptr);
    struct Case {
        const char* label;
        // These filters work in place on a whole image block and return 0 on success, so a copy
        // from BlockOf can be passed to them directly.
        int32_t (*filter)(uint8_t*);
        const char* titleKey;
    };
    const Case cases[] = {
        {"Deinterlace", pwx_deinterlace, "ids_deinterlace"},
        {"Adaptive Wiener Filter", pwx_awf, "ids_den"},
        {"AMSR", pwx_amsr, "ids_amsr"},
    };
    auto* pane = dynamic_cast<CUrImplPane*>(main_->FindPane(CUrImplPane::kPaneId));
    for (const Case& c : cases) {
        // Each command starts from the result of the one before it, so the expected bytes are
        // worked out from the view's present content, not from the original picture.
        std::vector<uint8_t> expected = BlockOf(view);
        ASSERT_EQ(c.filter(expected.data()), 0) << c.label;
        const int steps = UndoRowCount();
        ASSERT_TRUE(ClickFrameMenu(main_, {"Process", c.label})) << c.label;
        EXPECT_EQ(BlockOf(view), expected) << c.label;
        ASSERT_EQ(UndoRowCount(), steps + 1) << c.label;
        // With steps rows present before the command, the new row has the zero-based index steps.
        EXPECT_EQ(pane->List()->GetItemText(steps, 2).utf8_string(), lingo_string_utf8(c.titleKey))
            << c.label;
    }

    // Decolorisation keeps 24 bits and makes every pixel grey.
    const int steps = UndoRowCount();
    ASSERT_TRUE(ClickFrameMenu(main_, {"Process", "Contrast Preserving Decolorization"}));
    ASSERT_EQ(UndoRowCount(), steps + 1);
    EXPECT_EQ(pane->List()->GetItemText(steps, 2).utf8_string(), lingo_string_utf8("ids_decolor"));
    ASSERT_EQ(DibHeader(view->Image())->biBitCount, 24);
    bool grey = true, varied = false;
    for (int y = 0; y < picture.rows; ++y)
        for (int x = 0; x < picture.cols; ++x) {
            const cv::Vec3b p = PixelOf(view, x, y);
            grey = grey && p[0] == p[1] && p[1] == p[2];
            // A picture of one single grey would pass the grey check too. Finding a pixel that
            // differs from the first one rules that out.
            varied = varied || p != PixelOf(view, 0, 0);
        }
    EXPECT_TRUE(grey);
    EXPECT_TRUE(varied);
}

TEST_F(ImageCommandsTest, LocalColourCorrectionAndBlockMatchingDialogs) {
    EXPECT_EQ(Bm3dBlockSize(1), 2);
    EXPECT_EQ(Bm3dBlockSize(3), 4);
    EXPECT_EQ(Bm3dBlockSize(4), 8);
    // The results are powers of two above the value given: 3 gives 4, but 4 already gives 8 and 16
    // gives 32.
    EXPECT_EQ(Bm3dBlockSize(16), 32);
    EXPECT_EQ(Bm3dSearchWindow(16, 2), 16);
    // The 16 above is kept next to 2, while 4 next to 8 is too small and comes out as 9, one more
    // than the 8.
    EXPECT_EQ(Bm3dSearchWindow(4, 8), 9);

    CScopeView* colour = Open(NoisyPicture(80, 60), "llc.png");
    ASSERT_NE(colour, nullptr);
    std::vector<uint8_t> expected = BlockOf(colour);
    // 50 is even and 51 is the next odd number, in line with what OddWindow does. The direct call
    // has to use the same value for the byte comparison to hold.
    ASSERT_EQ(pwx_llc(expected.data(), 51), 0);  // the dialog opens at strength 50
    {
        WhileShown<CProcessingFilterDlg> user(
            answers_, [](CProcessingFilterDlg* dialog) { ClickControl(dialog->FindWindow(wxID_OK)); });
        ASSERT_TRUE(ClickFrameMenu(main_, {"Process", "Local Color Correction..."}));
        ASSERT_EQ(user.shown, 1);
    }
    EXPECT_EQ(BlockOf(colour), expected);
    auto* pane = dynamic_cast<CUrImplPane*>(main_->FindPane(CUrImplPane::kPaneId));
    EXPECT_EQ(pane->List()->GetItemText(UndoRowCount() - 1, 2).utf8_string(), lingo_string_utf8("ids_llc"));

    // Block matching takes 8-bit grey only and tells the user so for colour.
    int steps = UndoRowCount();
    answers_.messages.clear();
    // The item stays enabled for a colour picture. The refusal comes as a message after the click,
    // and no step may be recorded.
    ASSERT_TRUE(ItemEnabled(main_, {"Process", "BM3D..."}));
    ASSERT_TRUE(ClickFrameMenu(main_, {"Process", "BM3D..."}));
    EXPECT_EQ(answers_.messages, (std::vector<std::string>{lingo_string_utf8("ids_unsupportformat")}));
    EXPECT_EQ(UndoRowCount(), steps);

    cv::Mat noisy(48, 64, CV_8UC1, cv::Scalar(60));
    noisy(cv::Rect(32, 0, 32, 48)).setTo(190);
    // The noise is spread around zero and so has negative values, which unsigned bytes could not
    // hold. The sum is written back with 8 bits and limited to 0..255 instead of wrapping round.
    cv::Mat noise(noisy.size(), CV_16SC1);
    cv::RNG(9).fill(noise, cv::RNG::NORMAL, 0, 12);
    cv::add(noisy, noise, noisy, cv::noArray(), CV_8UC1);
    CScopeView* grey = Open(noisy, "grey.png");
    ASSERT_NE(grey, nullptr);
    ASSERT_TRUE(IsGray8Dib(grey->Image()));
    EXPECT_FALSE(ItemEnabled(main_, {"Process", "Contrast Preserving Decolorization"}));
    const std::vector<uint8_t> source = BlockOf(grey);
    std::vector<uint8_t> denoised = source;
    // The reference result for slider position 3, computed from a copy. The dialog has to arrive
    // at the same parameters by itself.
    ASSERT_EQ(pwx_bm3d(denoised.data(), 3, 8, 16), 0);
    steps = UndoRowCount();
    {
        WhileShown<CProcessingFilterDlg> user(answers_, [&](CProcessingFilterDlg* dialog) {
            EXPECT_EQ(BlockOf(grey), source);  // strength 1 shows the source
            ASSERT_TRUE(DragSliderTo(dialog->Slider(0), 3));
            // Waits until the preview for the new position has reached the image before OK is
            // pressed.
            GuiWaitFor([&] { return BlockOf(grey) != source; });
            ClickControl(dialog->FindWindow(wxID_OK));
        });
        ASSERT_TRUE(ClickFrameMenu(main_, {"Process", "BM3D..."}));
        ASSERT_EQ(user.shown, 1);
    }
    // Byte for byte the same as one direct run on the source. A second run on top of the preview
    // would give a different picture.
    EXPECT_EQ(BlockOf(grey), denoised);
    ASSERT_EQ(UndoRowCount(), steps + 1);
    EXPECT_EQ(pane->List()->GetItemText(steps, 2).utf8_string(), "BM3D");
}
