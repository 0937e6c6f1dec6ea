// CountAutoTest.cpp - automatic counting in the real main frame: the Auto dialog from the Process
// menu, an Otsu category added through its menu and page, the objects in the count result pane, the
// labels in the image, the image commands greyed during the run, objects split by a stroke and undo
// back to before it.
#include <gtest/gtest.h>
#include <wx/tglbtn.h>
#include <wx/uiaction.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <opencv2/core.hpp>
#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>
#include <string>
#include <vector>

#include "ShownCursor.h"
#include "WxTestApp.h"
#include "app/MainFrame.h"
#include "app/ProductConfig.h"
#include "app/chrome/UndoPane.h"
#include "app/images/LayerSetEvents.h"
#include "app/images/ViewSetup.h"
#include "commands/CommandNames.h"
#include "controls/PipetteCursor.h"
#include "count/CountAutoDlg.h"
#include "count/CountAutoListCtrl.h"
#include "count/CountColorCubeDlg.h"
#include "count/CountHistogramDlg.h"
#include "count/CountOptionDlg.h"
#include "count/CountOtsuDlg.h"
#include "count/CountResultPane.h"
#include "count/CountStatistics.h"
#include "files/TextServices.h"
#include "imaging/analysis/HistogramLevels.h"
#include "imaging/ops/DibTone.h"
#include "imaging/ops/PddllKey.h"
#include "measure/layers/CurrentTool.h"
#include "measure/layers/LengthUnits.h"
#include "measure/layers/MeasureEvents.h"
#include "platform/framehub/Framehub.h"
#include "platform/lingo/Lingo.h"
#include "platform/registry/RegKey.h"
#include "tests/support/GuiHarness.h"
#include "tests/support/MainFrameFixture.h"
#include "view/ScopeViewList.h"
#include "view/ViewEnvironment.h"

namespace counttest {

constexpr int kMillimetres = 3;
// Mouse moves made before a window on the shared display is taken to miss them.
constexpr int kHoverAttempts = 3;
// How far a stored column share may be from the column's width over the list's width.
constexpr double kShareSlack = 0.01;

// The X server shows the pipette at the pointer: its drawing with the hot spot on the drawn tip (the
// cross's lies at its centre, the hand's near its top).
bool ShowsPipette() {
    const ShownCursor shown = CursorAtPointer();
    return shown.size == wxSize(kPipetteCursorSize, kPipetteCursorSize) &&
           shown.hotSpot == wxPoint(kPipetteCursorTipX, kPipetteCursorTipY) && shown.hotSpotDrawn;
}

// Eight separate rectangles of 100 to 10000 pixels and a 3 x 3 speck, grey 200 on 40.
cv::Mat BlobImage() {
    cv::Mat picture(600, 800, CV_8UC3, cv::Scalar::all(40));
    const cv::Rect rects[] = {{10, 10, 10, 10},    {50, 10, 20, 15},    {100, 10, 40, 25},
                              {200, 20, 50, 40},   {300, 100, 60, 50},  {400, 200, 80, 60},
                              {550, 300, 100, 80}, {100, 400, 100, 100}};
    for (const cv::Rect& r : rects)
        picture(r).setTo(cv::Scalar::all(200));
    picture(cv::Rect(700, 550, 3, 3)).setTo(cv::Scalar::all(200));
    return picture;
}

std::vector<uint8_t> ImageBlock(const uint8_t* dib) {
    return {dib, dib + DibBlockSize(*DibHeader(dib))};
}

bool MenuItemEnabled(wxFrame* frame, std::initializer_list<const char*> path) {
    wxMenuItem* item = FrameMenuItem(frame, path);
    return item && item->IsEnabled();
}

// The view's image as the run's overlay with the labels the view should have drawn: object numbers
// or areas in the current unit, XOR-ed at the label points.
std::vector<uint8_t> ExpectedLabelledImage(CScopeView* view, std::string* largestLabel) {
    std::vector<uint8_t> block = ImageBlock(view->Image());
    pwx_segm_outimg(view->CountRun(), block.data());
    CountObjectRecord* records = nullptr;
    const int32_t n = pwx_segm_result(view->CountRun(), nullptr, &records);
    const int height = int(DibHeight(*DibHeader(block.data())));
    DibTextPainter painter(block.data());
    const double c = view->CountUnitsPerPixel();
    double largest = -1;
    for (int32_t i = 0; i < n; ++i) {
        const CountObjectRecord& o = records[i];
        const std::string text = GetViewEnvironment().counting.labelType == 1
                                     ? FormatCountValue(o.area * c * c, view->CountDecimals())
                                     : std::to_string(o.index);
        if (o.area > largest) {
            largest = o.area;
            if (largestLabel) *largestLabel = text;
        }
        painter.DrawCentered(wxString::FromUTF8(text), int(o.x), height - 1 - int(o.y), 0, true);
    }
    std::free(records);
    return block;
}

}  // namespace counttest

using namespace counttest;

class CountAutoTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { ASSERT_TRUE(StartWxForTests()) << "needs an X display"; }

    void SetUp() override {
        ASSERT_TRUE(LoadTestTexts());
        registry::SetUserConfigRoot(folder_.File("config"));
        ASSERT_TRUE(OpenPddllKey("TestCo", "TestApp"));
        ApplyProductDefaults(state_.config);
        // The views read and write the fixture's profile.
        ConfigureViewEnvironment(state_, profile_);
        main_ = ShowTestMainFrame(state_, profile_, {});
        ASSERT_NE(main_, nullptr);
        GuiSettle();
        wxMenuItem* undoPane = FrameMenuItem(main_, {"View", "Undo/Redo"});
        ASSERT_TRUE(undoPane && undoPane->IsEnabled());
        undoPane->GetMenu()->SendEvent(undoPane->GetId(), !undoPane->IsChecked());
        GuiSettle();
    }

    void TearDown() override {
        answers_.yesNoAnswer = wxID_NO;
        EndTestMainFrame(main_);
        SetCurrentToolType(0);
        GetToolState() = {};
        GetViewEnvironment().defaultTool = ToolPan;
        ReleaseViewEnvironment();
        GetViewEnvironment().counting = {};
        SetCurrentLengthUnit(0);
        registry::SetUserConfigRoot("");
    }

    CScopeView* Open(const cv::Mat& picture, const std::string& name) {
        const std::string path = folder_.File(name);
        EXPECT_TRUE(cv::imwrite(path, picture));
        main_->imageFrames().OpenPath(path);
        GuiSettle();
        if (ScopeViewList().empty()) return nullptr;
        CScopeView* view = ScopeViewList().back();
        ClickFrameMenu(main_, {"View", "Zoom", "100%"});
        main_->Raise();
        GuiSettle();
        return view;
    }

    // Process > Segmentation & Count > Auto..., the dialog moved off the picture's left part.
    CCountAutoDlg* OpenAuto(CScopeView* view) {
        EXPECT_TRUE(ClickFrameMenu(main_, {"Process", "Segmentation & Count", "Auto..."}));
        CCountAutoDlg* dialog = view->CountAutoDialog();
        if (!dialog || !GuiWaitFor([&] { return dialog->IsShownOnScreen(); })) return nullptr;
        dialog->Move(view->GetScreenRect().GetRight() - dialog->GetSize().x, view->GetScreenRect().GetTop());
        GuiSettle();
        return dialog;
    }

    // The Add button and a command of its menu.
    bool AddFromMenu(CCountAutoDlg* dialog, const char* label, const std::function<bool()>& opened) {
        PopupMenuTypist typist(PopupMenuKeys(CCountAutoDlg::BuildAddMenu().get(), {label}));
        dialog->Bind(wxEVT_MENU_OPEN, &PopupMenuTypist::OnMenuOpen, &typist);
        ClickControl(dialog->FindWindow(CCountAutoDlg::kAddId));
        const bool done = GuiWaitFor([&] { return typist.typed && opened(); }, kGuiLongWaitMilliseconds);
        dialog->Unbind(wxEVT_MENU_OPEN, &PopupMenuTypist::OnMenuOpen, &typist);
        return done;
    }

    // Process > Segmentation & Count > Auto..., then Add > "OTSU Bright..." and OK on its page.
    CCountAutoDlg* CountOtsuBright(CScopeView* view) {
        CCountAutoDlg* dialog = OpenAuto(view);
        if (!dialog) return nullptr;
        EXPECT_TRUE(AddFromMenu(dialog, "OTSU Bright...", [&] { return dialog->OtsuDialog() != nullptr; }));
        CCountOtsuDlg* page = dialog->OtsuDialog();
        if (!page || !GuiWaitFor([&] { return page->IsShownOnScreen(); })) return nullptr;
        EXPECT_EQ(page->GetTitle(), "OTSU Bright");
        ClickControl(page->FindWindow(wxID_OK));
        GuiWaitFor([&] { return !dialog->OtsuDialog() && !view->CountCategories().empty(); });
        return dialog;
    }

    // The mouse moved over the picture's pixel (x, y), a pixel further each time, until `shown`.
    bool HoverImage(CScopeView* view, int x, int y, const std::function<bool()>& shown) {
        const ViewRect display = view->GetImageDisplayRect();
        for (int attempt = 0; attempt < kHoverAttempts && !shown(); ++attempt) {
            wxUIActionSimulator().MouseMove(
                view->ClientToScreen(wxPoint(display.left + x + attempt, display.top + y)));
            GuiWaitFor(shown);
        }
        return shown();
    }

    // View > Object Count until the pane's list is on the screen.
    wxListCtrl* ShowPane() {
        wxMenuItem* paneItem = FrameMenuItem(main_, {"View", "Object Count"});
        if (!paneItem) return nullptr;
        if (!paneItem->IsChecked()) ClickMenuItem(paneItem);
        wxListCtrl* list = g_countResultPane->List();
        if (!GuiWaitFor([&] { return list->IsShownOnScreen(); })) return nullptr;
        main_->Raise();
        GuiSettle();
        return list;
    }

    // A click on a header of the pane's list until the list took it: a window of another test on the
    // shared display may cover the pane for a moment (as for buttons), so ours is raised and the click
    // made again.
    bool ClickPaneHeader(int column, const std::function<bool()>& taken) {
        wxListCtrl* list = g_countResultPane->List();
        for (int attempt = 0; attempt < 3 && !taken(); ++attempt) {
            main_->Raise();
            GuiSettle();
            int left = 0;
            for (int c = 0; c < column; ++c)
                left += list->GetColumnWidth(c);
            // Alternate places, so that two clicks are never one double click.
            const int width = list->GetColumnWidth(column);
            const int x = left + (++headerClicks_ % 2 ? width / 4 : 3 * width / 4);
            ClickAt(list->GetScreenPosition() + wxPoint(x, list->GetCharHeight()));
            GuiWaitFor(taken);
        }
        return taken();
    }

    // A text typed over an edit's text, then Enter.
    void TypeAndEnter(wxTextCtrl* edit, const char* text) {
        ClickControl(edit);
        edit->SetFocus();
        edit->SelectAll();
        wxUIActionSimulator keys;
        TestKeys().Text(text);
        keys.Char(WXK_RETURN);
        GuiSettle();
    }

    int PaneRows() { return g_countResultPane ? g_countResultPane->List()->GetItemCount() : -1; }

    wxString PaneCell(long row, int column) { return g_countResultPane->List()->GetItemText(row, column); }

    void PressUndo() {
        auto* pane = dynamic_cast<CUrImplPane*>(main_->FindPane(CUrImplPane::kPaneId));
        ASSERT_NE(pane, nullptr);
        ClickEnabledButton(pane->Button(kCmdUndo));
    }

    FrameScratchFolder folder_;
    AppState state_;
    MemoryProfile profile_;
    CMainFrame* main_ = nullptr;
    FrameDialogAnswers answers_;
    int headerClicks_ = 0;
};

TEST_F(CountAutoTest, OtsuBrightCountsTheBlobsIntoThePaneAndUndoRestoresThePixels) {
    CScopeView* view = Open(BlobImage(), "blobs.png");
    ASSERT_NE(view, nullptr);
    const std::vector<uint8_t> original = ImageBlock(view->Image());
    ASSERT_TRUE(MenuItemEnabled(main_, {"Image", "Rotate", "90(CW)"}));
    CCountAutoDlg* dialog = CountOtsuBright(view);
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(GuiWaitFor([&] { return PaneRows() == 10; })) << PaneRows();
    EXPECT_EQ(PaneCell(8, 0), "Total");
    EXPECT_EQ(PaneCell(9, 0), "Average");
    EXPECT_EQ(PaneCell(7, 4), "10000.00");
    // Areas sum to 10100 + 8 others: the total row holds the sum of the eight rows' areas.
    double sum = 0;
    for (long row = 0; row < 8; ++row)
        sum += std::stod(PaneCell(row, 4).ToStdString());
    EXPECT_EQ(PaneCell(8, 4), wxString::Format("%.2f", sum));
    // The object numbers are drawn over the overlay.
    std::string largest;
    const std::vector<uint8_t> labelled = ExpectedLabelledImage(view, &largest);
    EXPECT_EQ(ImageBlock(view->Image()), labelled);
    EXPECT_EQ(largest, "8");
    std::vector<uint8_t> overlay = ImageBlock(view->Image());
    pwx_segm_outimg(view->CountRun(), overlay.data());
    EXPECT_NE(overlay, labelled);
    EXPECT_FALSE(MenuItemEnabled(main_, {"Image", "Rotate", "90(CW)"}));
    EXPECT_FALSE(MenuItemEnabled(main_, {"Image", "Crop"}));
    EXPECT_TRUE(SaveWindowShot(main_, "count-auto-otsu-bright.png"));

    // Closing the dialog keeps the categories, the overlay and the results; the image commands are back.
    dialog->Close();
    ASSERT_TRUE(GuiWaitFor([&] { return view->CountAutoDialog() == nullptr; }));
    GuiSettle();
    EXPECT_EQ(PaneRows(), 10);
    EXPECT_EQ(view->CountCategories().size(), 1u);
    EXPECT_TRUE(MenuItemEnabled(main_, {"Image", "Rotate", "90(CW)"}));

    PressUndo();
    EXPECT_EQ(ImageBlock(view->Image()), original);
    EXPECT_EQ(view->CountRun(), nullptr);
    EXPECT_EQ(PaneRows(), 0);
    EXPECT_TRUE(MenuItemEnabled(main_, {"Image", "Rotate", "90(CW)"}));
}

TEST_F(CountAutoTest, AnImageCommandOnACountEndsItAndWorksOnTheImageWithoutTheOverlay) {
    CScopeView* view = Open(BlobImage(), "blobs-invert.png");
    ASSERT_NE(view, nullptr);
    const std::vector<uint8_t> original = ImageBlock(view->Image());
    CCountAutoDlg* dialog = CountOtsuBright(view);
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(GuiWaitFor([&] { return PaneRows() == 10; })) << PaneRows();
    EXPECT_FALSE(MenuItemEnabled(main_, {"Image", "Adjust", "Invert"}));
    dialog->Close();
    ASSERT_TRUE(GuiWaitFor([&] { return view->CountAutoDialog() == nullptr; }));
    ASSERT_NE(ImageBlock(view->Image()), original);

    ASSERT_TRUE(ClickFrameMenu(main_, {"Image", "Adjust", "Invert"}));
    GuiSettle();
    std::vector<uint8_t> inverted = original;
    ASSERT_TRUE(DibInvert(inverted.data()));
    EXPECT_EQ(ImageBlock(view->Image()), inverted);
    EXPECT_EQ(view->CountRun(), nullptr);
    EXPECT_TRUE(view->CountCategories().empty());
    EXPECT_EQ(PaneRows(), 0);
    // One step back is the image before the count.
    PressUndo();
    EXPECT_EQ(ImageBlock(view->Image()), original);
}

TEST_F(CountAutoTest, MergingTheGridOnACountBurnsTheOverlayInAndEndsTheCount) {
    CScopeView* view = Open(BlobImage(), "blobs-merge.png");
    ASSERT_NE(view, nullptr);
    const std::vector<uint8_t> original = ImageBlock(view->Image());
    CCountAutoDlg* dialog = CountOtsuBright(view);
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(GuiWaitFor([&] { return PaneRows() == 10; })) << PaneRows();
    dialog->Close();
    ASSERT_TRUE(GuiWaitFor([&] { return view->CountAutoDialog() == nullptr; }));
    const std::vector<uint8_t> shown = ImageBlock(view->Image());

    ASSERT_TRUE(ClickFrameMenu(main_, {"View", "Grids", "Auto Grids"}));
    ASSERT_TRUE(ClickFrameMenu(main_, {"View", "Grids", "Merge to Image"}));
    GuiSettle();
    EXPECT_EQ(view->CountRun(), nullptr);
    EXPECT_EQ(PaneRows(), 0);
    // The grid's lines are all that differ from the overlay shown before; the overlay stays.
    const std::vector<uint8_t> merged = ImageBlock(view->Image());
    const auto differing = [&merged](const std::vector<uint8_t>& other) {
        size_t n = 0;
        for (size_t i = 0; i < merged.size() && i < other.size(); ++i)
            n += merged[i] != other[i];
        return n;
    };
    EXPECT_GT(differing(shown), 0u);
    EXPECT_LT(differing(shown), differing(original));
    PressUndo();
    EXPECT_EQ(ImageBlock(view->Image()), original);
}

TEST_F(CountAutoTest, AreaLabelsInMillimetresAndTheGatesOfOtherImages) {
    GetViewEnvironment().counting.labelType = 1;
    CScopeView* view = Open(BlobImage(), "blobs-mm.png");
    ASSERT_NE(view, nullptr);
    view->SetResolution(1e6);  // 1000 pixels per millimetre
    ASSERT_NE(CountOtsuBright(view), nullptr);
    ASSERT_TRUE(GuiWaitFor([&] { return PaneRows() == 10; }));
    std::string largest;
    EXPECT_EQ(ImageBlock(view->Image()), ExpectedLabelledImage(view, &largest));
    EXPECT_EQ(largest, "10000.00");
    // Millimetres made current: labels and rows follow.
    auto& hooks = GetMeasureEventHooks();
    const auto before = hooks.application;
    InstallLayerSetEventCallback(false);
    SetCurrentLengthUnit(kMillimetres);
    hooks.application = before;
    ASSERT_TRUE(GuiWaitFor([&] { return PaneCell(7, 4) == "0.01"; }));
    EXPECT_EQ(ImageBlock(view->Image()), ExpectedLabelledImage(view, &largest));
    EXPECT_EQ(largest, "0.01");
    EXPECT_TRUE(SaveWindowShot(main_, "count-auto-area-labels.png"));

    // An 8-bit grey image cannot be counted.
    cv::Mat grey(60, 80, CV_8UC1, cv::Scalar(40));
    CScopeView* greyView = Open(grey, "grey.png");
    ASSERT_NE(greyView, nullptr);
    ASSERT_EQ(DibHeader(greyView->Image())->biBitCount, 8);
    EXPECT_FALSE(MenuItemEnabled(main_, {"Process", "Segmentation & Count", "Auto..."}));
}

TEST_F(CountAutoTest, UntickingACategoryKeepsItSwitchedOffAndEmptiesTheResults) {
    CScopeView* view = Open(BlobImage(), "blobs-tick.png");
    ASSERT_NE(view, nullptr);
    CCountAutoDlg* dialog = CountOtsuBright(view);
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(GuiWaitFor([&] { return PaneRows() == 10; }));
    CCountAutoListCtrl* list = dialog->List();
    const wxRect box = list->CellRect(0, CCountAutoListCtrl::kEnableColumn);
    ClickAt(list->RowsWindow()->ClientToScreen(box.GetPosition() + box.GetSize() / 2));
    ASSERT_TRUE(GuiWaitFor([&] { return PaneRows() == 0; }));
    ASSERT_EQ(view->CountCategories().size(), 1u);
    EXPECT_EQ(view->CountCategories()[0].params.enable, 0);
    ClickAt(list->RowsWindow()->ClientToScreen(box.GetPosition() + box.GetSize() / 2));
    EXPECT_TRUE(GuiWaitFor([&] { return PaneRows() == 10; }));
    EXPECT_EQ(view->CountCategories()[0].params.enable, 1);
}

TEST_F(CountAutoTest, MoreSpecksThanTheMostObjectsAreRefusedWithAMessageAndLeaveThePaneEmpty) {
    // Isolated specks one pixel apart, a row of 400 more than the most objects a count takes.
    constexpr int kColumns = 400;
    cv::Mat picture(2 * (kSegmMaxObjects / kColumns + 1), 2 * kColumns, CV_8UC3, cv::Scalar::all(40));
    for (int y = 0; y < picture.rows; y += 2)
        for (int x = 0; x < picture.cols; x += 2)
            picture.at<cv::Vec3b>(y, x) = cv::Vec3b::all(200);
    CScopeView* view = Open(picture, "specks.png");
    ASSERT_NE(view, nullptr);
    ASSERT_NE(CountOtsuBright(view), nullptr);
    ASSERT_TRUE(GuiWaitFor([&] { return !answers_.messages.empty(); }, kGuiLongWaitMilliseconds));
    EXPECT_EQ(answers_.messages.back(),
              "More than 100000 objects were found, so none were counted. Please count a smaller region or "
              "narrow the method's range.");
    EXPECT_EQ(PaneRows(), 0);
    EXPECT_EQ(view->CountCategories().size(), 1u);
}

TEST_F(CountAutoTest, ColourCubePickedWithThePipetteCountsTheGreyObjects) {
    CScopeView* view = Open(BlobImage(), "blobs-cube.png");
    ASSERT_NE(view, nullptr);
    CCountAutoDlg* dialog = OpenAuto(view);
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(AddFromMenu(dialog, "Color Cube...", [&] { return dialog->ColorCubeDialog() != nullptr; }));
    CCountColorCubeDlg* page = dialog->ColorCubeDialog();
    ASSERT_TRUE(GuiWaitFor([&] { return page->IsShownOnScreen(); }));
    page->Move(dialog->GetScreenRect().GetLeft(), dialog->GetScreenRect().GetBottom() + 10);
    GuiSettle();
    auto* red = FindControl<wxTextCtrl>(page, CCountColorCubeDlg::kToleranceIds[0]);
    ASSERT_NE(red, nullptr);
    EXPECT_EQ(red->GetValue(), "10");
    EXPECT_FALSE(page->FindWindow(wxID_OK)->IsEnabled());
    // Both pipettes show their drawings; the plus one is pressed.
    auto* plus = FindControl<wxToggleButton>(page, CCountColorCubeDlg::kPlusId);
    auto* minus = FindControl<wxToggleButton>(page, CCountColorCubeDlg::kMinusId);
    ASSERT_TRUE(plus && minus);
    EXPECT_TRUE(plus->GetBitmap().IsOk());
    EXPECT_TRUE(minus->GetBitmap().IsOk());
    EXPECT_TRUE(plus->GetValue());

    // A tolerance that is no number is refused and the last one stays.
    // The page is a modeless window: it takes the keyboard once raised, as under a window manager.
    page->Raise();
    ClickControl(red);
    red->SetFocus();
    red->SelectAll();
    wxUIActionSimulator().Char('a');
    ASSERT_TRUE(GuiWaitFor([&] { return !answers_.messages.empty(); }));
    EXPECT_EQ(answers_.messages.back(), "Please enter a valid value.");
    EXPECT_EQ(page->Tolerances()[0], 10);
    red->SetValue("10");

    // Over the picture the pick shows the pipette and the colour under it.
    EXPECT_FALSE(ShowsPipette());
    ASSERT_TRUE(HoverImage(view, 150, 450, ShowsPipette));
    ClickImage(view, 150, 450);
    ASSERT_TRUE(GuiWaitFor([&] { return page->Table().size() == 1; }));
    const ColorRangeEntry box = page->Table()[0];
    EXPECT_EQ(box.rmin, 190);
    EXPECT_EQ(box.rmax, 210);
    EXPECT_EQ(box.invert, 0);
    EXPECT_TRUE(page->FindWindow(wxID_OK)->IsEnabled());
    EXPECT_TRUE(SaveWindowShot(main_, "count-auto-colour-cube.png"));
    // The click on the picture brought the main window forward; a window manager would keep the page
    // above its owner.
    page->Raise();
    GuiSettle();
    ClickControl(page->FindWindow(wxID_OK));
    ASSERT_TRUE(GuiWaitFor([&] { return PaneRows() == 10; }));
    ASSERT_EQ(view->CountCategories().size(), 1u);
    EXPECT_EQ(view->CountCategories()[0].params.method, kSegmColorCube);
    // With the page closed the pick is over: the view's own tool takes the cursor back.
    main_->Raise();
    EXPECT_TRUE(HoverImage(view, 150, 450, [] { return !ShowsPipette(); }));
}

TEST_F(CountAutoTest, DeepColourPageStartsAtItsOwnToleranceAndClampsToTheSampleMaximum) {
    cv::Mat deep(300, 400, CV_16UC3, cv::Scalar(20000, 20000, 20000));
    deep(cv::Rect(100, 150, 80, 80)).setTo(cv::Scalar(40000, 40000, 65000));  // B, G, R
    CScopeView* view = Open(deep, "deep.png");
    ASSERT_NE(view, nullptr);
    ASSERT_EQ(DibHeader(view->Image())->biBitCount, 48);
    CCountAutoDlg* dialog = OpenAuto(view);
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(AddFromMenu(dialog, "Color Cube...", [&] { return dialog->ColorCubeDialog() != nullptr; }));
    CCountColorCubeDlg* page = dialog->ColorCubeDialog();
    ASSERT_TRUE(GuiWaitFor([&] { return page->IsShownOnScreen(); }));
    page->Move(dialog->GetScreenRect().GetLeft(), dialog->GetScreenRect().GetBottom() + 10);
    GuiSettle();
    EXPECT_EQ(FindControl<wxTextCtrl>(page, CCountColorCubeDlg::kToleranceIds[2])->GetValue(), "2560");
    ClickImage(view, 140, 190);
    ASSERT_TRUE(GuiWaitFor([&] { return page->Table().size() == 1; }));
    EXPECT_EQ(page->Table()[0].rmax, 65535);
    EXPECT_EQ(page->Table()[0].rmin, 65000 - 2560);
    // Closing the counting dialog discards the page; nothing was counted.
    dialog->Close();
    ASSERT_TRUE(GuiWaitFor([&] { return view->CountAutoDialog() == nullptr; }));
    EXPECT_TRUE(view->CountCategories().empty());
}

TEST_F(CountAutoTest, NewRgbHistogramStartsAtTheChannelThresholdsAndTypedBoundsAreClamped) {
    const cv::Mat picture = BlobImage();
    CScopeView* view = Open(picture, "blobs-histogram.png");
    ASSERT_NE(view, nullptr);
    CCountAutoDlg* dialog = OpenAuto(view);
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(
        AddFromMenu(dialog, "RGB Histogram...", [&] { return dialog->HistogramDialog() != nullptr; }));
    CCountHistogramDlg* page = dialog->HistogramDialog();
    ASSERT_TRUE(GuiWaitFor([&] { return page->IsShownOnScreen(); }));
    page->Move(dialog->GetScreenRect().GetLeft(), dialog->GetScreenRect().GetBottom() + 10);
    page->Raise();
    GuiSettle();
    cv::Mat grey, ignored;
    cv::cvtColor(picture, grey, cv::COLOR_BGR2GRAY);
    const auto threshold = uint16_t(cv::threshold(grey, ignored, 0, 255, cv::THRESH_OTSU));
    EXPECT_EQ(page->High(), (std::array<uint16_t, 3>{threshold, threshold, threshold}));
    EXPECT_EQ(page->Low(), (std::array<uint16_t, 3>{0, 0, 0}));
    auto* lower = FindControl<wxTextCtrl>(page, CCountHistogramDlg::kLowerId);
    ASSERT_NE(lower, nullptr);

    const auto typeBound = [&](const char* text) { TypeAndEnter(lower, text); };
    typeBound("12a");
    EXPECT_EQ(page->Low()[0], 0);
    const int channel = page->Graph()->channel;
    typeBound("300");
    ASSERT_TRUE(GuiWaitFor([&] { return page->High()[size_t(channel)] == 255; }));
    EXPECT_EQ(page->Low()[size_t(channel)], threshold);
    EXPECT_TRUE(SaveWindowShot(main_, "count-auto-histogram.png"));
    page->Raise();
    GuiSettle();
    ClickControl(page->FindWindow(wxID_OK));
    ASSERT_TRUE(GuiWaitFor([&] { return view->CountCategories().size() == 1u; }));
    const SegmentParams& params = view->CountCategories()[0].params;
    EXPECT_EQ(params.method, kSegmRgbHistogram);
    EXPECT_EQ(params.range[size_t(4 - 2 * channel)], threshold);
    EXPECT_EQ(params.range[size_t(5 - 2 * channel)], 255);
}

TEST_F(CountAutoTest, EditRenameInPlaceAndDeleteACategory) {
    CScopeView* view = Open(BlobImage(), "blobs-edit.png");
    ASSERT_NE(view, nullptr);
    const std::vector<uint8_t> original = ImageBlock(view->Image());
    CCountAutoDlg* dialog = CountOtsuBright(view);
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(GuiWaitFor([&] { return PaneRows() == 10; }));
    CCountAutoListCtrl* list = dialog->List();
    const auto clickName = [&] {
        dialog->Raise();
        const wxRect cell = list->CellRect(0, CCountAutoListCtrl::kNameColumn);
        ClickAt(list->RowsWindow()->ClientToScreen(cell.GetPosition() + cell.GetSize() / 2));
        GuiSettle();
    };
    // The first click selects the row and makes it current.
    clickName();
    ASSERT_TRUE(GuiWaitFor([&] { return dialog->FindWindow(CCountAutoDlg::kEditId)->IsEnabled(); }));

    ClickControl(dialog->FindWindow(CCountAutoDlg::kEditId));
    ASSERT_TRUE(GuiWaitFor([&] { return dialog->OtsuDialog() != nullptr; }));
    CCountOtsuDlg* page = dialog->OtsuDialog();
    ASSERT_TRUE(GuiWaitFor([&] { return page->IsShownOnScreen(); }));
    EXPECT_EQ(page->Index(), 0);
    page->Raise();
    ClickControl(page->NameEdit());
    page->NameEdit()->SetFocus();
    page->NameEdit()->SelectAll();
    TestKeys().Text("Spots");
    GuiSettle();
    ClickControl(page->FindWindow(wxID_OK));
    ASSERT_TRUE(GuiWaitFor([&] { return view->CountCategories()[0].name == u"Spots"; }));
    ASSERT_TRUE(GuiWaitFor([&] { return PaneRows() == 10 && PaneCell(0, 1) == "Spots"; }));

    // A click on the current row's name opens the editor in place; Enter renames.
    clickName();
    ASSERT_TRUE(GuiWaitFor([&] { return list->Editor() != nullptr; }));
    list->Editor()->SetFocus();
    list->Editor()->SelectAll();
    wxUIActionSimulator keys;
    TestKeys().Text("Blobs");
    keys.Char(WXK_RETURN);
    ASSERT_TRUE(GuiWaitFor([&] { return view->CountCategories()[0].name == u"Blobs"; }));
    ASSERT_TRUE(GuiWaitFor([&] { return PaneCell(0, 1) == "Blobs"; }));
    // Escape drops the typed name and leaves the dialog open.
    clickName();
    ASSERT_TRUE(GuiWaitFor([&] { return list->Editor() != nullptr; }));
    list->Editor()->SetFocus();
    list->Editor()->SelectAll();
    TestKeys().Text("Other");
    keys.Char(WXK_ESCAPE);
    ASSERT_TRUE(GuiWaitFor([&] { return list->Editor() == nullptr; }));
    ASSERT_EQ(view->CountAutoDialog(), dialog);
    EXPECT_EQ(view->CountCategories()[0].name, u"Blobs");

    dialog->Raise();
    ClickControl(dialog->FindWindow(CCountAutoDlg::kDeleteId));
    ASSERT_TRUE(GuiWaitFor([&] { return view->CountCategories().empty(); }));
    EXPECT_TRUE(GuiWaitFor([&] { return PaneRows() == 0; }));
    EXPECT_EQ(ImageBlock(view->Image()), original);
}

TEST_F(CountAutoTest, FillColourChosenFromThePopupRecolours) {
    CScopeView* view = Open(BlobImage(), "blobs-colour.png");
    ASSERT_NE(view, nullptr);
    CCountAutoDlg* dialog = CountOtsuBright(view);
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(GuiWaitFor([&] { return PaneRows() == 10; }));
    CCountAutoListCtrl* list = dialog->List();
    dialog->Raise();
    const wxRect cell = list->CellRect(0, CCountAutoListCtrl::kFillColumn);
    ClickAt(list->RowsWindow()->ClientToScreen(cell.GetPosition() + cell.GetSize() / 2));
    ASSERT_TRUE(GuiWaitFor([&] { return list->Popup() && list->Popup()->IsShownOnScreen(); }));
    // The third palette entry is blue (0xFF0000).
    ClickControl(list->Popup()->bar()->FindWindow(CMFCColorBarEx::kFirstCellId + 2));
    ASSERT_TRUE(GuiWaitFor([&] { return view->CountCategories()[0].colour == 0xFF0000u; }));
    // The recount paints the objects in the new colour (blue, green, red bytes).
    const auto pixel = [&] {
        const uint8_t* dib = view->Image();
        const BitmapInfoHeader& h = *DibHeader(dib);
        const uint8_t* p = DibPixels(dib) + DibStride(h) * size_t(int(DibHeight(h)) - 1 - 405) + 105 * 3;
        return std::array<uint8_t, 3>{p[0], p[1], p[2]};
    };
    EXPECT_TRUE(GuiWaitFor([&] { return pixel() == std::array<uint8_t, 3>{255, 0, 0}; }));
}

TEST_F(CountAutoTest, HeaderClicksSortTheObjectRowsAndASecondClickReverses) {
    CScopeView* view = Open(BlobImage(), "blobs-sort.png");
    ASSERT_NE(view, nullptr);
    ASSERT_NE(CountOtsuBright(view), nullptr);
    ASSERT_TRUE(GuiWaitFor([&] { return PaneRows() == 10; }));
    wxListCtrl* list = ShowPane();
    ASSERT_NE(list, nullptr);
    const auto clickHeader = [&](int column, const std::function<bool()>& taken) {
        return ClickPaneHeader(column, taken);
    };
    ASSERT_TRUE(clickHeader(4, [&] { return g_countResultPane->SortColumn() == 4; }));
    EXPECT_EQ(PaneCell(0, 4), "100.00");
    EXPECT_EQ(PaneCell(7, 4), "10000.00");
    ASSERT_TRUE(clickHeader(4, [&] { return !g_countResultPane->SortAscending(); }));
    EXPECT_EQ(PaneCell(0, 4), "10000.00");
    // The index column keeps the result order; the totals stay last.
    ASSERT_TRUE(clickHeader(0, [&] { return g_countResultPane->SortColumn() == 0; }));
    EXPECT_EQ(PaneCell(0, 0), "1");
    ASSERT_TRUE(clickHeader(0, [&] { return !g_countResultPane->SortAscending(); }));
    EXPECT_EQ(PaneCell(0, 0), "8");
    EXPECT_EQ(PaneCell(8, 0), "Total");
    EXPECT_TRUE(SaveWindowShot(main_, "count-auto-sorted-pane.png"));
}

TEST_F(CountAutoTest, OptionsDialogLimitsTheAreaAndKeepsItsChoicesForNewCategories) {
    // The limits are labelled with the pixel unit's localised name.
    InitBuiltInLengthUnits();
    CScopeView* view = Open(BlobImage(), "blobs-options.png");
    ASSERT_NE(view, nullptr);
    CCountAutoDlg* dialog = CountOtsuBright(view);
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(GuiWaitFor([&] { return PaneRows() == 10; }));
    wxWindow* options = dialog->FindWindow(CCountAutoDlg::kOptionsId);
    EXPECT_FALSE(options->IsEnabled());
    CCountAutoListCtrl* list = dialog->List();
    dialog->Raise();
    const wxRect cell = list->CellRect(0, CCountAutoListCtrl::kNameColumn);
    ClickAt(list->RowsWindow()->ClientToScreen(cell.GetPosition() + cell.GetSize() / 2));
    ASSERT_TRUE(GuiWaitFor([&] { return options->IsEnabled(); }));

    // In the dialog: a minimum that is no number is refused and the dialog stays; 5000 is taken.
    bool refused = false, labelled = false;
    DialogAnswers inner(answers_, [&](wxDialog* shown) {
        if (!dynamic_cast<CCountOptionDlg*>(shown)) return int(wxID_CANCEL);
        return RunOnceShown(shown, [&](wxDialog* optionDlg) {
            labelled =
                FindControl<wxCheckBox>(optionDlg, CCountOptionDlg::kAreaId)->GetLabel() == "Area (Pixel)";
            wxWindow* ok = optionDlg->FindWindow(wxID_OK);
            if (ok->IsEnabled()) return;
            auto* minimum = FindControl<wxTextCtrl>(optionDlg, CCountOptionDlg::kMinAreaId);
            const auto typeMinimum = [&](const char* text) {
                ClickControl(minimum);
                minimum->SetFocus();
                minimum->SelectAll();
                TestKeys().Text(text);
                GuiWaitFor([&] { return minimum->GetValue() == text; });
            };
            typeMinimum("12abc");
            if (!GuiWaitFor([&] { return ok->IsEnabled(); })) return;
            ClickControl(ok);
            if (!GuiWaitFor([&] { return !inner.messages.empty(); })) return;
            refused = optionDlg->IsModal() && inner.messages.back() == "Please enter a valid value.";
            typeMinimum("5000");
            ClickControl(ok);
            GuiWaitFor([&] { return !optionDlg->IsModal(); });
        });
    });
    ClickControl(options);
    ASSERT_TRUE(GuiWaitFor([&] { return view->CountCategories()[0].options.minArea == 5000; },
                           kGuiLongWaitMilliseconds));
    EXPECT_TRUE(refused);
    EXPECT_TRUE(labelled);
    EXPECT_EQ(view->CountCategories()[0].options.strminArea, u"5000");
    // Two rectangles of 8000 and 10000 pixels are left, with their total and average.
    ASSERT_TRUE(GuiWaitFor([&] { return PaneRows() == 4; })) << PaneRows();
    EXPECT_EQ(PaneCell(1, 4), "10000.00");
    EXPECT_EQ(profile_.ReadInt("CountOption", "area"), 1);
    EXPECT_EQ(profile_.ReadInt("CountOption", "ocolor"), 0x0000FF);
    EXPECT_EQ(profile_.ReadInt("CountOption", "color"), 0x00FF00);
    EXPECT_EQ(view->ToolWindowsClosable(), true);
}

TEST_F(CountAutoTest, ThePaneKeepsColumnWidthsAndTheSortOfEachRowKind) {
    CScopeView* view = Open(BlobImage(), "blobs-widths.png");
    ASSERT_NE(view, nullptr);
    ASSERT_NE(CountOtsuBright(view), nullptr);
    ASSERT_TRUE(GuiWaitFor([&] { return PaneRows() == 10; }));
    wxListCtrl* list = ShowPane();
    ASSERT_NE(list, nullptr);
    // Without stored widths every column has the same share.
    const int equal = list->GetColumnWidth(0);
    for (int c = 1; c < list->GetColumnCount(); ++c)
        EXPECT_NEAR(list->GetColumnWidth(c), equal, 1) << c;

    // The divider after the first column dragged to the right: the shares are kept for 7 columns.
    const auto stored = [&] { return profile_.ReadBinary("Workspace", "CountResult7"); };
    const wxPoint divider = list->GetScreenPosition() + wxPoint(equal - 1, list->GetCharHeight());
    ASSERT_TRUE(DragUntil(divider, divider + wxPoint(60, 0), [&] { return stored().has_value(); }));
    // On a loaded display the toolkit may take only part of the drag before the release.
    ASSERT_EQ(stored()->size(), 7 * sizeof(double));
    const auto storedShare = [&] {
        double share = 0;
        std::memcpy(&share, stored()->data(), sizeof share);
        return share;
    };
    // The first store may come from a resize before the drag's last one: the last width's share follows.
    GuiWaitFor(
        [&] { return std::abs(storedShare() * list->GetClientSize().x - list->GetColumnWidth(0)) <= 1; });
    const int widened = list->GetColumnWidth(0);
    const int second = list->GetColumnWidth(1);
    EXPECT_GT(widened, equal);
    // The share is taken of the list's width at the store, which may still move by a few pixels as the
    // pane settles (a scroll bar shown or hidden): within a hundredth, far from the other columns' share.
    EXPECT_NEAR(storedShare(), double(widened) / list->GetClientSize().x, kShareSlack);

    // Object rows sorted by area, largest first.
    ASSERT_TRUE(ClickPaneHeader(4, [&] { return g_countResultPane->SortColumn() == 4; }));
    ASSERT_TRUE(ClickPaneHeader(4, [&] { return !g_countResultPane->SortAscending(); }));
    EXPECT_EQ(PaneCell(0, 4), "10000.00");

    // Class rows have their own columns, widths and sort.
    g_countResultPane->ShowObjectRows(false);
    GuiSettle();
    ASSERT_EQ(list->GetColumnCount(), 10);
    EXPECT_EQ(g_countResultPane->SortColumn(), -1);
    EXPECT_NEAR(list->GetColumnWidth(0), list->GetColumnWidth(9), 1);
    EXPECT_TRUE(SaveWindowShot(main_, "count-auto-class-rows.png"));

    // Back to object rows: their widths (scaled to the room left beside the scroll bar) and their
    // sort return.
    g_countResultPane->ShowObjectRows(true);
    GuiSettle();
    ASSERT_EQ(list->GetColumnCount(), 7);
    EXPECT_NEAR(double(list->GetColumnWidth(0)) / list->GetColumnWidth(1), double(widened) / second, 0.02);
    EXPECT_EQ(g_countResultPane->SortColumn(), 4);
    EXPECT_FALSE(g_countResultPane->SortAscending());
    EXPECT_EQ(PaneCell(0, 4), "10000.00");
    EXPECT_EQ(PaneCell(7, 4), "100.00");
}

TEST_F(CountAutoTest, HsvHistogramPageCountsTheObjectsOfOneHue) {
    // The four smaller rectangles red, the four larger blue, on dark grey.
    cv::Mat picture(600, 800, CV_8UC3, cv::Scalar::all(40));
    const cv::Rect red[] = {{10, 10, 10, 10}, {50, 10, 20, 15}, {100, 10, 40, 25}, {200, 20, 50, 40}};
    const cv::Rect blue[] = {
        {300, 100, 60, 50}, {400, 200, 80, 60}, {550, 300, 100, 80}, {100, 400, 100, 100}};
    for (const cv::Rect& r : red)
        picture(r).setTo(cv::Scalar(0, 0, 200));
    for (const cv::Rect& r : blue)
        picture(r).setTo(cv::Scalar(200, 0, 0));
    CScopeView* view = Open(picture, "blobs-hsv.png");
    ASSERT_NE(view, nullptr);
    CCountAutoDlg* dialog = OpenAuto(view);
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(
        AddFromMenu(dialog, "HSV Histogram...", [&] { return dialog->HistogramDialog() != nullptr; }));
    CCountHistogramDlg* page = dialog->HistogramDialog();
    ASSERT_TRUE(GuiWaitFor([&] { return page->IsShownOnScreen(); }));
    page->Move(dialog->GetScreenRect().GetLeft(), dialog->GetScreenRect().GetBottom() + 10);
    page->Raise();
    GuiSettle();
    EXPECT_FALSE(page->Rgb());
    // The histogram page reads the colour under the pipette without a pick.
    ASSERT_TRUE(HoverImage(view, 150, 450, ShowsPipette));
    page->Raise();
    GuiSettle();

    // A new category starts with each channel's Otsu value (hue, saturation, value) as its upper bound.
    cv::Mat hsv, ignored;
    cv::cvtColor(picture, hsv, cv::COLOR_BGR2HSV_FULL);
    std::array<uint16_t, 3> thresholds{};
    for (int c = 0; c < 3; ++c) {
        cv::Mat channel;
        cv::extractChannel(hsv, channel, c);
        thresholds[size_t(c)] = uint16_t(cv::threshold(channel, ignored, 0, 255, cv::THRESH_OTSU));
    }
    EXPECT_EQ(page->High(), thresholds);
    EXPECT_EQ(page->Low(), (std::array<uint16_t, 3>{0, 0, 0}));

    // Blue: hue 150 to 190, saturated, bright. The channel list as the toolkit reports a choice.
    auto* channels = FindControl<wxChoice>(page, CCountHistogramDlg::kChannelId);
    auto* lower = FindControl<wxTextCtrl>(page, CCountHistogramDlg::kLowerId);
    auto* upper = FindControl<wxTextCtrl>(page, CCountHistogramDlg::kUpperId);
    ASSERT_TRUE(channels && lower && upper);
    EXPECT_EQ(channels->GetString(0), "Hue");
    const struct {
        int channel;
        const char* low;
        const char* high;
    } bounds[] = {{0, "150", "190"}, {1, "128", "255"}, {2, "100", "255"}};
    const auto chooseChannel = [&](int channel) {
        channels->SetSelection(channel);
        wxCommandEvent chosen(wxEVT_CHOICE, channels->GetId());
        chosen.SetEventObject(channels);
        chosen.SetInt(channel);
        channels->ProcessWindowEvent(chosen);
        page->Raise();
        GuiSettle();
    };
    // The hue's upper line dragged on the graph takes the bound along.
    chooseChannel(0);
    CHistogramGraph* graph = page->Graph();
    const wxRect plot = graph->PlotRect();
    const auto atLevel = [&](int level) {
        return graph->ClientToScreen(
            wxPoint(LevelX(level, plot.x, plot.width, graph->MaxValue()), plot.y + plot.height / 2));
    };
    constexpr int kDraggedHue = 200;
    ASSERT_TRUE(DragUntil(atLevel(thresholds[0]), atLevel(kDraggedHue),
                          [&] { return page->High()[0] != thresholds[0]; }));
    EXPECT_NEAR(page->High()[0], kDraggedHue, 2);
    for (const auto& b : bounds) {
        chooseChannel(b.channel);
        TypeAndEnter(upper, b.high);
        TypeAndEnter(lower, b.low);
        ASSERT_TRUE(GuiWaitFor([&] { return page->Low()[size_t(b.channel)] == std::stoi(b.low); }))
            << b.channel;
        EXPECT_EQ(page->High()[size_t(b.channel)], std::stoi(b.high));
    }
    EXPECT_TRUE(SaveWindowShot(main_, "count-auto-hsv-histogram.png"));
    page->Raise();
    GuiSettle();
    ClickControl(page->FindWindow(wxID_OK));
    ASSERT_TRUE(GuiWaitFor([&] { return view->CountCategories().size() == 1u; }));
    // The value in the r slots, the saturation in the g slots, the hue in the b slots.
    const SegmentParams& params = view->CountCategories()[0].params;
    EXPECT_EQ(params.method, kSegmHsvHistogram);
    EXPECT_EQ(params.range, (ColorRange{100, 255, 128, 255, 150, 190}));
    // The four blue rectangles are counted, the red ones, the speck and the ground are not.
    ASSERT_TRUE(GuiWaitFor([&] { return PaneRows() == 6; })) << PaneRows();
    std::vector<std::string> areas;
    for (long row = 0; row < 4; ++row)
        areas.push_back(PaneCell(row, 4).ToStdString());
    std::sort(areas.begin(), areas.end());
    EXPECT_EQ(areas, (std::vector<std::string>{"10000.00", "3000.00", "4800.00", "8000.00"}));
}

TEST_F(CountAutoTest, TwoObjectsOfASmallImageShowTheirSharesTotalAndAverage) {
    // 40 x 25 pixels, 1000 in all: objects of 100 and 300 pixels.
    cv::Mat picture(25, 40, CV_8UC3, cv::Scalar::all(40));
    picture(cv::Rect(2, 2, 10, 10)).setTo(cv::Scalar::all(200));
    picture(cv::Rect(16, 5, 20, 15)).setTo(cv::Scalar::all(200));
    CScopeView* view = Open(picture, "two-objects.png");
    ASSERT_NE(view, nullptr);
    ASSERT_NE(CountOtsuBright(view), nullptr);
    ASSERT_TRUE(GuiWaitFor([&] { return PaneRows() == 4; })) << PaneRows();
    constexpr int kShareColumn = 5;
    EXPECT_EQ(PaneCell(0, kShareColumn), "10.00");
    EXPECT_EQ(PaneCell(1, kShareColumn), "30.00");
    EXPECT_EQ(PaneCell(2, 0), "Total");
    EXPECT_EQ(PaneCell(2, kShareColumn), "40.00");
    EXPECT_EQ(PaneCell(3, 0), "Average");
    EXPECT_EQ(PaneCell(3, kShareColumn), "20.00");
    EXPECT_EQ(PaneCell(3, 4), "200.00");
}

TEST_F(CountAutoTest, EnterAndEscapeCloseTheDialogAndKeepTheCount) {
    CScopeView* view = Open(BlobImage(), "blobs-keys.png");
    ASSERT_NE(view, nullptr);
    for (const int key : {WXK_RETURN, WXK_ESCAPE}) {
        CCountAutoDlg* dialog = key == WXK_RETURN ? CountOtsuBright(view) : OpenAuto(view);
        ASSERT_NE(dialog, nullptr);
        // The dialog takes the keyboard once raised, as under a window manager.
        dialog->Raise();
        ClickControl(dialog->List()->RowsWindow());
        GuiSettle();
        wxUIActionSimulator().Char(key);
        EXPECT_TRUE(GuiWaitFor([&] { return view->CountAutoDialog() == nullptr; })) << key;
        EXPECT_EQ(view->CountCategories().size(), 1u);
    }
}

TEST_F(CountAutoTest, SplitStrokeAcrossAnObjectCountsItsPartsUndoOrDeletingItsStepJoinsThem) {
    CScopeView* view = Open(BlobImage(), "blobs.png");
    ASSERT_NE(view, nullptr);
    ASSERT_NE(ShowPane(), nullptr);
    wxWindow* split = g_countResultPane->FindWindow(kCmdCountObjectSplit);
    ASSERT_NE(split, nullptr);
    g_countResultPane->UpdateWindowUI(wxUPDATE_UI_RECURSE);
    // Without an open run there is nothing to split.
    EXPECT_FALSE(split->IsEnabled());
    ASSERT_NE(CountOtsuBright(view), nullptr);
    ASSERT_TRUE(GuiWaitFor([&] { return PaneRows() == 10; })) << PaneRows();

    ASSERT_TRUE(GuiWaitFor([&] {
        g_countResultPane->UpdateWindowUI(wxUPDATE_UI_RECURSE);
        return split->IsShownOnScreen() && split->IsEnabled();
    }));
    for (int attempt = 0; attempt < 3 && !view->ObjectSplitOn(); ++attempt) {
        main_->Raise();
        GuiSettle();
        ClickAt(split->GetScreenRect().GetPosition() + split->GetSize() / 2);
        GuiWaitFor([&] { return view->ObjectSplitOn(); });
    }
    ASSERT_TRUE(view->ObjectSplitOn());
    // Down through the 60 x 50 rectangle at (300, 100), from above it to below it: 30 and 29 columns.
    const ViewRect display = view->GetImageDisplayRect();
    const auto at = [&](int x, int y) {
        return view->ClientToScreen(wxPoint(display.left + x, display.top + y));
    };
    main_->Raise();
    GuiSettle();
    ASSERT_TRUE(DragUntil(at(330, 90), at(330, 165), [&] { return PaneRows() == 11; }, {.nudge = {0, 8}}))
        << PaneRows();
    std::vector<std::string> areas;
    for (long row = 0; row < 9; ++row)
        areas.push_back(PaneCell(row, 4).ToStdString());
    EXPECT_NE(std::find(areas.begin(), areas.end(), "1500.00"), areas.end());
    EXPECT_NE(std::find(areas.begin(), areas.end(), "1450.00"), areas.end());
    EXPECT_EQ(std::find(areas.begin(), areas.end(), "3000.00"), areas.end());
    // The cut shows in the image: the input's grey between the outlines of the two parts.
    const uint8_t* image = view->Image();
    const BitmapInfoHeader& h = *DibHeader(image);
    const uint8_t* cut = DibPixels(image) + DibStride(h) * size_t(int(DibHeight(h)) - 1 - 120) + 330 * 3;
    EXPECT_EQ(cut[0], 200);
    EXPECT_EQ(cut[1], 200);
    const uint8_t* edge = cut - 3;
    EXPECT_FALSE(edge[0] == 200 && edge[1] == 200 && edge[2] == 200);
    EXPECT_TRUE(SaveWindowShot(main_, "count-split-stroke.png"));

    // Undone, the rectangle is one object again; redone, two.
    PressUndo();
    ASSERT_TRUE(GuiWaitFor([&] { return PaneRows() == 10; })) << PaneRows();
    EXPECT_NE(view->CountRun(), nullptr);
    auto* pane = dynamic_cast<CUrImplPane*>(main_->FindPane(CUrImplPane::kPaneId));
    ASSERT_NE(pane, nullptr);
    wxWindow* redo = pane->Button(kCmdRedo);
    redo->GetParent()->UpdateWindowUI(wxUPDATE_UI_RECURSE);
    ASSERT_TRUE(ClickButtonUntilPressed(redo));
    ASSERT_TRUE(GuiWaitFor([&] { return PaneRows() == 11; })) << PaneRows();

    // The split's row deleted from the history takes its cut away.
    wxListCtrl* steps = pane->List();
    ASSERT_EQ(steps->GetItemCount(), 3);
    EXPECT_EQ(steps->GetItemText(2, 2), "Split Objects");
    wxRect row;
    ASSERT_TRUE(steps->GetItemRect(2, row));
    const int titleX = steps->GetColumnWidth(0) + steps->GetColumnWidth(1) + steps->GetColumnWidth(2) / 2;
    for (int attempt = 0; attempt < 3 && steps->GetItemState(2, wxLIST_STATE_SELECTED) == 0; ++attempt) {
        main_->Raise();
        GuiSettle();
        ClickAt(steps->ClientToScreen(wxPoint(titleX, row.y + row.height / 2)));
        GuiWaitFor([&] { return steps->GetItemState(2, wxLIST_STATE_SELECTED) != 0; });
    }
    wxWindow* remove = pane->Button(kCmdUndoDelete);
    ASSERT_TRUE(GuiWaitFor([&] {
        remove->GetParent()->UpdateWindowUI(wxUPDATE_UI_RECURSE);
        return remove->IsEnabled();
    }));
    ASSERT_TRUE(ClickButtonUntilPressed(remove));
    ASSERT_TRUE(GuiWaitFor([&] { return PaneRows() == 10; })) << PaneRows();
    EXPECT_EQ(steps->GetItemCount(), 2);

    // Another tool ends split mode.
    ASSERT_TRUE(ClickFrameMenuLabelled(main_, "Image Select"));
    EXPECT_FALSE(view->ObjectSplitOn());
}
