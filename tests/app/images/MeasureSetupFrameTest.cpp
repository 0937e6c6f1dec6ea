// MeasureSetupFrameTest.cpp - calibration and layers in the real main frame: the calibration line's
// ends dragged with the mouse, the dialog's result, a new magnification, the calibrated sheet, and the
// layer pane's rows and commands.
#include <gtest/gtest.h>
#include <wx/choice.h>
#include <wx/clipbrd.h>
#include <wx/combobox.h>
#include <wx/dcmemory.h>
#include <wx/dcscreen.h>
#include <wx/image.h>
#include <wx/listctrl.h>
#include <wx/menu.h>
#include <wx/statbmp.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>

#include <algorithm>
#include <initializer_list>
#include <opencv2/core.hpp>
#include <opencv2/imgcodecs.hpp>
#include <string>
#include <vector>

#include "ChromeFrameFixture.h"
#include "WxTestApp.h"
#include "app/MainFrame.h"
#include "app/ProductConfig.h"
#include "commands/CommandNames.h"
#include "controls/CheckComboBox.h"
#include "measure/layers/CalibrateDlg.h"
#include "measure/layers/CurrentTool.h"
#include "measure/layers/GridDivideDlg.h"
#include "measure/layers/LayerDialogs.h"
#include "measure/layers/LayerPane.h"
#include "measure/layers/LayerSet.h"
#include "measure/layers/LengthUnits.h"
#include "measure/layers/MagnificationDialogs.h"
#include "measure/layers/MeasurementPanes.h"
#include "measure/layers/properties/PropertyList.h"
#include "measure/layers/properties/PropertyPane.h"
#include "measure/layers/sheet/MeasurementSheetPane.h"
#include "measure/layers/sheet/SheetList.h"
#include "measure/objects/Mobj.h"
#include "measure/objects/ObjectLabels.h"
#include "measure/objects/SegmentExport.h"
#include "measure/objects/shapes/Text.h"
#include "platform/framehub/Framehub.h"
#include "platform/lingo/Lingo.h"
#include "platform/lingo/Utf.h"
#include "tests/support/GuiHarness.h"
#include "tests/support/MainFrameFixture.h"
#include "tests/support/TestDataHome.h"
#include "view/ScopeViewList.h"
#include "view/ViewEnvironment.h"

namespace {}  // namespace

// Also names new layers: the name dialog is given the next of `layerNames`.
class MeasureSetupAnswers : public FrameDialogAnswers {
  public:
    // Answers each dialog by its type, so one object can serve every test; the returned id tells
    // the caller how the dialog ended. The most derived cases come first, and whatever matches
    // none of them goes to the base class, which records message boxes and answers yes/no
    // questions.
    int Enter(wxDialog* dialog) override {
        if (auto* names = dynamic_cast<CLayerNameDlg*>(dialog)) {
            // With no name left the dialog is cancelled, so a test must queue one entry for every
            // naming it triggers.
            if (layerNames.empty()) return wxID_CANCEL;
            names->edit->SetValue(wxString::FromUTF8(layerNames.front()));
            layerNames.erase(layerNames.begin());
            names->Accept();
            return wxID_OK;
        }
        if (auto* divide = dynamic_cast<CDivideDlg*>(dialog)) {
            // Accept decides here: a spacing of "1" is refused and reported as a cancel, "25" is
            // taken and reported as OK.
            divide->spacing->SetValue(wxString::FromUTF8(divideSpacing));
            return divide->Accept() ? wxID_OK : wxID_CANCEL;
        }
        if (auto* choose = dynamic_cast<CLayerChoiceDlg*>(dialog)) {
            // The position is used as it stands, so it must exist in the list that the dialog
            // shows.
            choose->choice->SetSelection(choicePosition);
            return wxID_OK;
        }
        if (auto* manage = dynamic_cast<CLayerManageDlg*>(dialog)) {
            // Each row is flipped, not set, so naming a row twice would put it back as it was.
            for (int row : toggledRows)
                manage->Toggle(row);
            return wxID_OK;
        }
        return FrameDialogAnswers::Enter(dialog);
    }
    // A position in the dialog's list, not a layer index. In a list that starts with the
    // background, 1 is layer 0; in a list of layers only, 1 is layer 1.
    int choicePosition = 0;
    // Stays set after use, unlike the names below, so it applies to every later dialog of that
    // kind until a test changes it.
    std::vector<int> toggledRows;
    // Used up from the front, in the order in which the dialogs open.
    std::vector<std::string> layerNames;
    // Raw text as the user would type it, so bad input can be tried as well.
    std::string divideSpacing;
};

// Gives each test a real main frame with one plain 1000 x 800 image at 50 %, an empty
// magnification table and no current magnification. The table, its index and the length unit are
// shared by the whole process, so they are saved before and put back after each test. Tests work
// in image pixels and leave the conversion to the screen to ScreenAt.
class MeasureSetupFrameTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { ASSERT_TRUE(StartWxForTests()) << "needs an X display"; }

    void SetUp() override {
        // Must come before the frame is created, so that whatever is looked up under this variable
        // is found in the test's own folder and not in the user's.
        setenv("XDG_DATA_HOME", folder_.File("data").c_str(), 1);
        savedTable_ = MagnificationTable();
        savedIndex_ = CurrentMagnificationIndex();
        savedUnit_ = CurrentLengthUnit();
        // With blank records and index -1 the first calibration has to land in slot 0 and become
        // current, which the calibration test checks.
        MagnificationTable().fill(MagnificationRecord{});
        CurrentMagnificationIndex() = -1;
        ASSERT_TRUE(LoadTestTexts());
        ApplyProductDefaults(state_.config);
        main_ = ShowTestMainFrame(state_, profile_, {});
        ASSERT_NE(main_, nullptr);
        GuiSettle();
        const std::string path = folder_.File("calibrate.png");
        // cv::Mat takes rows first, so this is 1000 wide and 800 high. The colour is in blue,
        // green, red order: red is 60, green 140 and blue 90, the values the profile test expects.
        ASSERT_TRUE(cv::imwrite(path, cv::Mat(800, 1000, CV_8UC3, cv::Scalar(90, 140, 60))));
        main_->imageFrames().OpenPath(path);
        GuiSettle();
        ASSERT_FALSE(ScopeViewList().empty());
        // The newest view is at the back of the list, which makes it the one just opened.
        view_ = ScopeViewList().back();
        // At 50 % the whole image is in view and every screen pixel is two image pixels.
        ASSERT_TRUE(ClickFrameMenu(main_, {"View", "Zoom", "50%"}));
        // Simulated clicks go to whatever window lies on top at that screen position, so the frame
        // has to be in front.
        main_->Raise();
        GuiSettle();
    }

    // Closes the frame first, while the state it works with is still in place, and only then
    // resets the tool, the magnifications, the unit and the data folder for the next test.
    void TearDown() override {
        EndTestMainFrame(main_);
        SetCurrentToolType(0);
        GetToolState() = {};
        GetViewEnvironment().defaultTool = ToolPan;
        MagnificationTable() = savedTable_;
        CurrentMagnificationIndex() = savedIndex_;
        SetCurrentLengthUnit(savedUnit_);
        RestoreStartDataHome();
    }

    // Scales an image position by the zoom, shifts it by the corner of the displayed image and
    // takes off the scrolling. At 50 %, x = 900 lies 450 screen pixels right of the image's left
    // edge. Fractions are cut off: y = 575 gives 287, which is image row 574.
    wxPoint ScreenAt(double x, double y) {
        const ViewRect display = view_->GetImageDisplayRect();
        const ZoomRatio zoom = view_->Zoom();
        const ViewPoint scroll = view_->ScrollPosition();
        return view_->ClientToScreen(wxPoint(display.left + int(x * zoom.num / zoom.den) - scroll.x,
                                             display.top + int(y * zoom.num / zoom.den) - scroll.y));
    }

    // At 50 % only even coordinates are hit exactly, so tests that measure what they draw use even
    // numbers.
    void ClickImage(int x, int y) { ClickAt(ScreenAt(x, y)); }

    // Clicks the value cell of a grid item; with `typed`, replaces the cell's text and presses Enter.
    void ClickGridValue(CPropertyList* grid, wxPGProperty* item, const char* typed = nullptr) {
        // The row has to be scrolled into view before its rectangle is read, or the click would
        // miss the grid.
        grid->EnsureVisible(item);
        GuiSettle();
        const wxRect rect = grid->GetPropertyRect(item, item);
        // The row's rectangle counts from the top of the whole list, so the scrolling is taken off
        // before it is turned into a screen position.
        const wxPoint top = grid->CalcScrolledPosition(rect.GetPosition());
        wxUIActionSimulator input;
        input.MouseMove(
            grid->ClientToScreen(wxPoint(grid->GetSplitterPosition() + 8, top.y + rect.height / 2)));
        GuiSettle();
        input.MouseClick();
        GuiSettle();
        if (!typed) return;
        // Selecting everything first makes the typed text replace the old value and not add to it;
        // Enter then commits it.
        input.Char('a', wxMOD_CONTROL);
        GuiSettle();
        input.Text(typed);
        input.Char(WXK_RETURN);
        GuiSettle();
    }

    // Whether some cell of the sheet row holds `text`.
    bool SheetRowHolds(long row, const std::string& text) {
        auto* pane = dynamic_cast<CMeasurementPane*>(g_measurementSheetPane);
        // A missing pane or list counts as not found, so the test fails with a plain expectation
        // and not with a crash.
        if (!pane || !pane->List()) return false;
        CMeasureList* list = pane->List();
        // Looking through all columns keeps the tests free of the column order. The match is on
        // part of a cell, so "50.00" is also found in "250.00"; pick numbers that cannot be
        // mistaken.
        for (int column = 0; column < list->GetColumnCount(); ++column)
            if (list->GetItemText(row, column).utf8_string().find(text) != std::string::npos) return true;
        return false;
    }

    AppState state_;
    MemoryProfile profile_;
    CMainFrame* main_ = nullptr;
    // Borrowed from the frame, never deleted here. A test that closes the image sets it to null.
    CScopeView* view_ = nullptr;
    MeasureSetupAnswers answers_;
    FrameScratchFolder folder_;
    MagnificationEntries savedTable_;
    int savedIndex_ = -1;
    int savedUnit_ = 0;
};

// Goes through one calibration from the menu to the sheet: the line is dragged, a length and a
// name are typed, OK is clicked, and two new objects must then be measured in the new unit.
TEST_F(MeasureSetupFrameTest, DraggedLineOfKnownLengthCalibratesTheImageAndTheTable) {
    ASSERT_TRUE(ClickFrameMenu(main_, {"Measurements", "Calibrate..."}));
    CCalibrateDlg* dialog = view_->CalibrateDialog();
    ASSERT_NE(dialog, nullptr);
    // The dialog shows its illustration at its own size.
    ASSERT_NE(dialog->picture, nullptr);
    EXPECT_EQ(dialog->picture->GetBitmap().GetSize(), dialog->FromDIP(wxSize(240, 120)));
    // Below 100 % the user was asked first.
    ASSERT_EQ(answers_.messages.size(), 1u);
    // Points at the view's live values in the order x1, y1, x2, y2, so the same pointer shows the
    // new end after the drag. The line starts a tenth of the width in from each side at half
    // height: 100 to 900 on row 400.
    const double* line = view_->CalibrationLine();
    EXPECT_DOUBLE_EQ(line[0], 100);
    EXPECT_DOUBLE_EQ(line[1], 400);
    EXPECT_DOUBLE_EQ(line[2], 900);

    // The second end is dragged from 900 to 600 with the mouse.
    DragAlong(ScreenAt(900, 400), ScreenAt(600, 400));
    // The dialog stays open beside the image while the line is dragged, and its pixel count
    // follows: 600 - 100 = 500.
    ASSERT_EQ(view_->CalibrateDialog(), dialog);
    EXPECT_DOUBLE_EQ(line[2], 600);
    EXPECT_DOUBLE_EQ(line[3], 400);
    EXPECT_EQ(dialog->pixels->GetValue(), "500.000");

    // µm is the unit offered first on an uncalibrated image.
    EXPECT_EQ(dialog->unit->GetSelection(), 3);
    // The resolution is the pixel count divided by the length. A length of 0 has no finite result
    // and is reported as too big, a negative one as too small.
    dialog->length->SetValue("0");
    EXPECT_EQ(dialog->result->GetValue().utf8_string(), lingo_string_utf8("ids_calibratedlgtoobig"));
    dialog->length->SetValue("-1");
    EXPECT_EQ(dialog->result->GetValue().utf8_string(), lingo_string_utf8("ids_calibratedlgtoosmall"));
    EXPECT_FALSE(dialog->ok->IsEnabled());
    dialog->length->SetValue("100");
    // 500 pixels over 100 µm is 500 / 0.0001 m, or 5,000,000 pixels per metre.
    EXPECT_EQ(dialog->result->GetValue(), "5000000.00");
    // No magnification name yet: Apply but not OK.
    EXPECT_TRUE(dialog->apply->IsEnabled());
    EXPECT_FALSE(dialog->ok->IsEnabled());
    // The table index is one higher than the position in the dialog's unit list: selection 3 above
    // is entry 4 here.
    const std::string micrometre = Utf16ToUtf8(LengthUnits()[4].abbreviation);
    EXPECT_EQ(dialog->FormatResultText(), "500.000 pixels, 100.000 " + micrometre);
    EXPECT_TRUE(SaveWindowShot(main_, "calibrate-dialog.png"));

    dialog->magnification->SetValue("20x");
    ASSERT_TRUE(dialog->ok->IsEnabled());
    // A real click on the button, a few pixels inside its corner, so that the whole way from OK to
    // closing the dialog is covered.
    ClickAt(dialog->ok->GetScreenRect().GetPosition() + wxPoint(5, 5));
    EXPECT_EQ(view_->CalibrateDialog(), nullptr);
    ASSERT_EQ(CountMagnifications(MagnificationTable()), 1);
    EXPECT_EQ(CurrentMagnificationIndex(), 0);
    // The name was typed as "20x" and is stored in capitals.
    EXPECT_EQ(std::u16string(MagnificationTable()[0].name), u"20X");
    EXPECT_EQ(std::u16string(MagnificationTable()[0].unit), LengthUnits()[4].abbreviation);
    EXPECT_DOUBLE_EQ(MagnificationTable()[0].resolution, 5e6);
    // The result goes to two places, the shared table and the image's own layers, and both must
    // agree.
    EXPECT_DOUBLE_EQ(view_->Layers().calibration.resolution, 5e6);
    // The toolbar follows the new magnification and its unit.
    EXPECT_EQ(CurrentLengthUnit(), 4);

    // A 250-pixel line reads 50 µm, a 100 x 100 rectangle 400 µm².
    ASSERT_TRUE(ClickFrameMenu(main_, {"Measurements", "Line", "Arbitrary"}));
    // 250 pixels / 5,000,000 per metre is 50 µm. The rectangle's sides of 100 pixels are 20 µm
    // each, which makes 400 µm².
    ClickImage(200, 300);
    ClickImage(450, 300);
    ASSERT_TRUE(ClickFrameMenu(main_, {"Measurements", "Rectangle", "2 Points"}));
    ClickImage(200, 500);
    ClickImage(300, 600);
    // Rows follow the order of drawing: the line is row 0, the rectangle row 1.
    EXPECT_TRUE(SheetRowHolds(0, "50.00"));
    EXPECT_TRUE(SheetRowHolds(1, "400.00"));
    EXPECT_TRUE(SaveWindowShot(main_, "calibrated-sheet.png"));
}

TEST_F(MeasureSetupFrameTest, NamesAreCheckedOnOkAndTheDialogStaysOpen) {
    MagnificationRecord& existing = MagnificationTable()[0];
    std::u16string name = u"10x";
    // Copies the letters without a terminator; the end of the name comes from the blank record
    // that SetUp put in the slot.
    std::copy(name.begin(), name.end(), existing.name);
    existing.resolution = 1e6;
    ASSERT_TRUE(ClickFrameMenu(main_, {"Measurements", "Calibrate..."}));
    CCalibrateDlg* dialog = view_->CalibrateDialog();
    ASSERT_NE(dialog, nullptr);
    dialog->length->SetValue("100");
    // Opening the dialog at 50 % has already asked a question, which must not be taken for an
    // answer to the names below.
    answers_.messages.clear();
    struct Case {
        const char* typed;
        const char* key;
    };
    // "10X" clashes with the stored "10x" because case makes no difference. The other name has 32
    // characters and is refused with a text of its own.
    for (Case c : {Case{"10X", "ids_calibratedlgmagnificationexists"},
                   Case{"12345678901234567890123456789012", "ids_calibratedlgmagnification"}}) {
        dialog->magnification->SetValue(c.typed);
        EXPECT_FALSE(dialog->Accept()) << c.typed;
        ASSERT_FALSE(answers_.messages.empty());
        // Only the first ten bytes are compared, which ties the test to the right message but not
        // to the rest of its wording.
        EXPECT_EQ(answers_.messages.back().substr(0, 10), lingo_string_utf8(c.key).substr(0, 10)) << c.typed;
    }
    EXPECT_EQ(view_->CalibrateDialog(), dialog);
    EXPECT_EQ(CountMagnifications(MagnificationTable()), 1);

    // A full table says so and keeps the dialog open.
    for (int i = 1; i < kMagnificationCount; ++i) {
        const std::u16string n = u"m" + Utf8ToUtf16(std::to_string(i));
        std::copy(n.begin(), n.end(), MagnificationTable()[size_t(i)].name);
    }
    // This name is new and short, so only the full table can be the reason for refusing it.
    dialog->magnification->SetValue("99X");
    EXPECT_FALSE(dialog->Accept());
    EXPECT_EQ(answers_.messages.back(), lingo_string_utf8("ids_magtablefull"));
    // After three refusals the image itself must still be uncalibrated.
    EXPECT_DOUBLE_EQ(view_->Layers().calibration.resolution, 0);
}

TEST_F(MeasureSetupFrameTest, ClosingTheOnlyImageEmptiesTheLayerPane) {
    auto* pane = dynamic_cast<CLayerPane*>(g_layerPane);
    ASSERT_NE(pane, nullptr);
    // The pane shows the layers of the active view, and its one row is the background, as no layer
    // exists yet.
    ASSERT_EQ(ShownLayerSet(), &view_->Layers());
    ASSERT_EQ(pane->List()->GetItemCount(), 1);
    // Forced, so the window cannot refuse to close. The view goes with it, hence the null, and the
    // events are run down before the pane is checked because windows may be destroyed only after
    // the close returns.
    view_->GetParent()->Close(true);
    view_ = nullptr;
    GuiSettle();
    EXPECT_EQ(ShownLayerSet(), nullptr);
    EXPECT_EQ(pane->List()->GetItemCount(), 0);
}

// Adds, removes, renames, hides and switches layers through the pane's buttons, its right-click
// commands and the Layer menu. The steps build on each other: each relies on the layers and the
// current index left by the one before. In the pane, row 0 is the background and row n is layer n
// - 1.
TEST_F(MeasureSetupFrameTest, LayerPaneListsTheBackgroundAndEveryLayer) {
    auto* pane = dynamic_cast<CLayerPane*>(g_layerPane);
    ASSERT_NE(pane, nullptr);
    ASSERT_EQ(ShownLayerSet(), &view_->Layers());
    EXPECT_EQ(pane->List()->GetItemCount(), 1);
    answers_.layerNames = {"cells", "nuclei"};
    for (int i = 0; i < 2; ++i) {
        wxWindow* button = pane->FindWindow(kCmdLayerPaneNew);
        ASSERT_NE(button, nullptr);
        // Buttons normally get their enabled state in idle time; asking for it here makes the next
        // check independent of timing.
        pane->UpdateWindowUI(wxUPDATE_UI_RECURSE);
        ASSERT_TRUE(button->IsEnabled());
        ClickAt(button->GetScreenRect().GetPosition() + wxPoint(4, 4));
    }
    ASSERT_EQ(view_->Layers().Layers().size(), 2u);
    EXPECT_EQ(pane->List()->GetItemCount(), 3);
    // A new layer becomes the current one, so after two additions the second is current.
    EXPECT_EQ(view_->Layers().CurrentIndex(), 1);

    // Remove is disabled on the background row and on the current layer's row.
    wxWindow* remove = pane->FindWindow(kCmdLayerPaneRemove);
    wxWindow* rename = pane->FindWindow(kCmdLayerPaneRename);
    struct Case {
        long row;
        bool removable, renamable;
    };
    // Row 0 is the background, row 1 the layer "cells" and row 2 the current layer "nuclei", which
    // may be renamed but not removed.
    for (Case c : {Case{0, false, false}, Case{1, true, true}, Case{2, false, true}}) {
        // Sets every row, not just the wanted one, so that the selection of the previous case does
        // not linger.
        for (long row = 0; row < 3; ++row)
            pane->List()->SetItemState(row, row == c.row ? wxLIST_STATE_SELECTED : 0, wxLIST_STATE_SELECTED);
        pane->UpdateWindowUI(wxUPDATE_UI_RECURSE);
        EXPECT_EQ(remove->IsEnabled(), c.removable) << c.row;
        EXPECT_EQ(rename->IsEnabled(), c.renamable) << c.row;
    }
    // The right-click menu acts on the row under the mouse: below the last row only New... is left.
    EXPECT_TRUE(pane->List()->IsMenuCommandEnabled(30505, -1));
    // Row -1 stands for no row. The command needs one, and the background's row 0 will do.
    EXPECT_FALSE(pane->List()->IsMenuCommandEnabled(31106, -1));
    EXPECT_TRUE(pane->List()->IsMenuCommandEnabled(31106, 0));

    // Making the background current clears the current layer; then the first layer can go.
    pane->List()->RunMenuCommand(31106, 0);
    EXPECT_EQ(view_->Layers().CurrentIndex(), -1);
    // The loop above left row 2 selected. The remove command works on the selection, so it has to
    // be moved to row 1 first.
    pane->List()->SetItemState(2, 0, wxLIST_STATE_SELECTED);
    pane->List()->SetItemState(1, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
    // Removing a layer asks first; without a yes nothing would be removed.
    answers_.yesNoAnswer = wxID_YES;
    pane->RunCommand(kCmdLayerPaneRemove);
    ASSERT_EQ(view_->Layers().Layers().size(), 1u);
    EXPECT_EQ(pane->List()->GetItemCount(), 2);
    // "cells" is gone and "nuclei" has moved up from index 1 to index 0.
    EXPECT_EQ(Utf16ToUtf8(view_->Layers().Layers()[0]->DisplayName()), "nuclei");
    // The Layer menu names a new layer and renames the current one.
    answers_.layerNames = {"membranes", "walls"};
    ASSERT_TRUE(ClickFrameMenu(main_, {"Measurements", "Layer", "New..."}));
    ASSERT_EQ(view_->Layers().Layers().size(), 2u);
    ASSERT_TRUE(ClickFrameMenu(main_, {"Measurements", "Layer", "Rename..."}));
    // New... took "membranes" and made that layer current, so Rename... gave it the next name in
    // the queue.
    EXPECT_EQ(Utf16ToUtf8(view_->Layers().Layers()[1]->DisplayName()), "walls");
    EXPECT_EQ(pane->List()->GetItemCount(), 3);
    EXPECT_TRUE(SaveWindowShot(main_, "layer-pane.png"));

    // Current... lists the background first: its second entry is the first layer.
    answers_.choicePosition = 1;
    ASSERT_TRUE(ClickFrameMenu(main_, {"Measurements", "Layer", "Current..."}));
    EXPECT_EQ(view_->Layers().CurrentIndex(), 0);
    // Show/Hide... never hides the current layer; the other one is hidden on OK.
    answers_.toggledRows = {0, 1};
    ASSERT_TRUE(ClickFrameMenu(main_, {"Measurements", "Layer", "Show/Hide..."}));
    EXPECT_TRUE(view_->Layers().Layers()[0]->IsVisible());
    EXPECT_FALSE(view_->Layers().Layers()[1]->IsVisible());
    // Remove... lists the layers only: the current one is refused, another goes after the question.
    answers_.yesNoAnswer = wxID_YES;
    // The answer is set to yes beforehand, so if layer 0 stays it is because it is current and not
    // because the question was declined.
    answers_.choicePosition = 0;
    ASSERT_TRUE(ClickFrameMenu(main_, {"Measurements", "Layer", "Remove..."}));
    ASSERT_EQ(view_->Layers().Layers().size(), 2u);
    answers_.choicePosition = 1;
    ASSERT_TRUE(ClickFrameMenu(main_, {"Measurements", "Layer", "Remove..."}));
    ASSERT_EQ(view_->Layers().Layers().size(), 1u);
    EXPECT_EQ(Utf16ToUtf8(view_->Layers().Layers()[0]->DisplayName()), "nuclei");
}

// Follows the grid through its modes: automatic, burnt into the image, divided, and removed. The
// steps share one view, so the mode checked after each depends on the ones before.
TEST_F(MeasureSetupFrameTest, GridsMenuDrawsDividesAndMergesIntoTheImage) {
    // At 100 % a screen offset equals an image column, so the offsets checked here can be looked
    // up as pixels after the merge.
    ASSERT_TRUE(ClickFrameMenu(main_, {"View", "Zoom", "100%"}));
    ASSERT_TRUE(ClickFrameMenu(main_, {"View", "Grids", "Auto Grids"}));
    EXPECT_EQ(view_->GetGridMode(), GridAuto);
    std::vector<int> every100;
    // Gives 100 to 900, nine lines; neither the edge at 0 nor the one at 1000 gets a line.
    for (int x = 100; x < 1000; x += 100)
        every100.push_back(x);
    EXPECT_EQ(view_->AutoGridScreenOffsets(1000), every100);
    // Remove All Grids is for manual and divided grids only.
    wxMenuItem* removeAll = FrameMenuItem(main_, {"View", "Grids", "Remove All Grids"});
    ASSERT_NE(removeAll, nullptr);
    EXPECT_FALSE(removeAll->IsEnabled());
    // Save... keeps manual and divided grids only; Management... is always there; the grid settings
    // open the preferences.
    for (const auto& [item, enabled] : {std::pair{"Save...", false}, std::pair{"Management...", true}}) {
        wxMenuItem* preset = FrameMenuItem(main_, {"View", "Grids", "Preset", item});
        ASSERT_NE(preset, nullptr) << item;
        EXPECT_EQ(preset->IsEnabled(), enabled) << item;
    }
    wxMenuItem* settings = FrameMenuItem(main_, {"View", "Grids", "Settings..."});
    ASSERT_NE(settings, nullptr);
    EXPECT_TRUE(settings->IsEnabled());
    EXPECT_TRUE(SaveWindowShot(main_, "auto-grid.png"));

    // Merge to Image burns the columns and rows the view draws.
    ASSERT_TRUE(ClickFrameMenu(main_, {"View", "Grids", "Merge to Image"}));
    // Fetched after the merge, so that it is the changed image that gets read.
    const uint8_t* image = view_->Image();
    const BitmapInfoHeader& h = *DibHeader(image);
    const size_t stride = DibStride(h);
    auto pixel = [&](int x, int yFromTop) {
        // The bitmap is stored from the bottom row up with three bytes per pixel. Row 50 from the
        // top of 800 is stored row 800 - 1 - 50 = 749.
        const uint8_t* p = DibPixels(image) + size_t(h.biHeight - 1 - yFromTop) * stride + size_t(x) * 3;
        // The bytes lie in the order blue, green, red. Red is put into the lowest byte, so pure
        // red reads 0x0000FF.
        return (uint32_t(p[2]) | uint32_t(p[1]) << 8 | uint32_t(p[0]) << 16);
    };
    for (int x : {100, 200, 900})
        EXPECT_EQ(pixel(x, 50), 0x0000FFu) << x;
    // Column 150 lies between two grid lines and keeps the image's colour, which shows that the
    // merge did not paint everything.
    EXPECT_NE(pixel(150, 50), 0x0000FFu);
    // Rows of the automatic grid are counted from the bottom of the picture.
    EXPECT_EQ(pixel(150, 799 - 100), 0x0000FFu);

    // A division of 1 pixel is refused; 25 pixels draws a divided grid, removed again by Remove All.
    answers_.divideSpacing = "1";
    ASSERT_TRUE(ClickFrameMenu(main_, {"View", "Grids", "Divide..."}));
    // A refused division leaves the former grid as it was.
    EXPECT_EQ(view_->GetGridMode(), GridAuto);
    answers_.divideSpacing = "25";
    ASSERT_TRUE(ClickFrameMenu(main_, {"View", "Grids", "Divide..."}));
    EXPECT_EQ(view_->GetGridMode(), GridDivide);
    // A divided grid is kept as a single entry whose position is the spacing, not as one entry for
    // each line drawn.
    ASSERT_EQ(view_->GridLines().size(), 1u);
    EXPECT_EQ(view_->GridLines()[0].position, 25);
    EXPECT_TRUE(SaveWindowShot(main_, "divided-grid.png"));
    ASSERT_TRUE(ClickFrameMenu(main_, {"View", "Grids", "Remove All Grids"}));
    EXPECT_TRUE(view_->GridLines().empty());
    // Removing the lines does not change the mode.
    EXPECT_EQ(view_->GetGridMode(), GridDivide);
}

// Tries the dialog on its own, first for whole pixel counts and then for lengths with a unit, and
// at last through the menu. OK depends only on there being some text; the value itself is checked
// in Accept.
TEST_F(MeasureSetupFrameTest, DivideOpensEmptyAndChecksWholeCountsAndLengths) {
    CDivideDlg pixels(main_, true);
    wxWindow* ok = pixels.FindWindow(wxID_OK);
    EXPECT_TRUE(pixels.spacing->GetValue().empty());
    EXPECT_FALSE(ok->IsEnabled());
    // Blanks alone count as empty.
    pixels.spacing->SetValue("   ");
    EXPECT_FALSE(ok->IsEnabled());
    struct Case {
        const char* text;
        const char* message;  // null: accepted
    };
    // Whole numbers from 2 to 32767 pass, with blanks around them allowed. The twenty-digit number
    // does not fit 64 bits, yet it must be reported as out of range and not as bad input.
    // Fractions and trailing letters are bad input.
    for (const Case& c : {Case{"2", nullptr},
                          {" 32767 ", nullptr},
                          {"1", "ids_outofrange"},
                          {"32768", "ids_outofrange"},
                          {"99999999999999999999", "ids_outofrange"},
                          {"2.5", "ids_inputv"},
                          {"12px", "ids_inputv"}}) {
        answers_.messages.clear();
        pixels.spacing->SetValue(c.text);
        EXPECT_TRUE(ok->IsEnabled()) << c.text;
        EXPECT_EQ(pixels.Accept(), c.message == nullptr) << c.text;
        // Comparing the whole list also proves that an accepted value shows no message and a
        // refused one shows exactly one.
        EXPECT_EQ(answers_.messages, c.message ? std::vector<std::string>{lingo_string_utf8(c.message)}
                                               : std::vector<std::string>{})
            << c.text;
    }

    CDivideDlg lengths(main_, false);
    ASSERT_GT(lengths.unit->GetCount(), 1u);
    lengths.unit->SetSelection(1);
    // "nan" and "inf" are read as numbers, so they fail on range like 0 and -3. 1e-60 is positive
    // but still too small. The accepted 2.5 comes last because metres is checked after the loop.
    for (const Case& c : {Case{"0", "ids_outofrange"},
                          {"-3", "ids_outofrange"},
                          {"nan", "ids_outofrange"},
                          {"inf", "ids_outofrange"},
                          {"1e-60", "ids_outofrange"},
                          {"2.5x", "ids_inputv"},
                          {"2.5", nullptr}}) {
        answers_.messages.clear();
        lengths.spacing->SetValue(c.text);
        EXPECT_EQ(lengths.Accept(), c.message == nullptr) << c.text;
        EXPECT_EQ(answers_.messages.size(), c.message ? 1u : 0u) << c.text;
        if (c.message && !answers_.messages.empty()) {
            EXPECT_EQ(answers_.messages[0], lingo_string_utf8(c.message));
        }
    }
    EXPECT_GT(lengths.metres, 0);

    // From the grid menu: 50 pixels draws a line every 50 pixels.
    answers_.divideSpacing = "50";
    ASSERT_TRUE(ClickFrameMenu(main_, {"View", "Grids", "Divide..."}));
    EXPECT_EQ(view_->GetGridMode(), GridDivide);
    ASSERT_EQ(view_->GridLines().size(), 1u);
    EXPECT_EQ(view_->GridLines()[0].position, 50);
}

TEST_F(MeasureSetupFrameTest, ProfileSamplesFollowTheOneSelectedLine) {
    std::vector<ProfileSample> sink;
    // With nothing selected there is no profile, which is reported as -1.
    EXPECT_EQ(view_->GetProfileSamples(sink, nullptr), -1);
    ASSERT_TRUE(ClickFrameMenu(main_, {"Measurements", "Line", "Arbitrary"}));
    ClickImage(200, 300);
    ClickImage(600, 300);
    ASSERT_TRUE(ClickFrameMenu(main_, {"Measurements", "Object Select"}));
    // Clicks the middle of the line from 200 to 600, well away from its ends.
    ClickImage(400, 300);
    ASSERT_TRUE(view_->HasProfileObject());
    EXPECT_EQ(view_->GetProfileSamples(sink, nullptr), 255);
    // The line is 400 pixels long; the lower bound leaves room for a few samples at the ends.
    ASSERT_GE(sink.size(), 390u);
    // Every pixel has the colour that SetUp wrote as blue 90, green 140, red 60.
    EXPECT_EQ(sink[0].red, 60);
    EXPECT_EQ(sink[0].green, 140);
    EXPECT_EQ(sink[0].blue, 90);

    // Two objects selected: no profile.
    ASSERT_TRUE(ClickFrameMenu(main_, {"Measurements", "Line", "Arbitrary"}));
    ClickImage(200, 500);
    ClickImage(600, 500);
    ASSERT_TRUE(ClickFrameMenu(main_, {"Edit", "Select All"}));
    // Emptied so that the check below shows that a refused call adds no samples.
    sink.clear();
    EXPECT_EQ(view_->GetProfileSamples(sink, nullptr), -1);
    EXPECT_TRUE(sink.empty());
}

// Edits two objects through the property grid in turn, a line and then a text. The line is changed
// with grid calls, mouse clicks and typed values, and after each step both the object and the grid
// are checked. The label mix has to return to its first value before the later steps.
TEST_F(MeasureSetupFrameTest, PropertyGridEditsTheSelectedLine) {
    ASSERT_TRUE(ClickFrameMenu(main_, {"Measurements", "Line", "Arbitrary"}));
    ClickImage(200, 300);
    ClickImage(600, 300);
    ASSERT_TRUE(ClickFrameMenu(main_, {"Measurements", "Object Select"}));
    ClickImage(400, 300);
    auto* pane = dynamic_cast<CPropertyPane*>(g_propertyPane);
    ASSERT_NE(pane, nullptr);
    CPropertyList* grid = pane->List();
    // The grid takes up the selection with some delay, so the test waits for it.
    ASSERT_TRUE(GuiWaitFor([&] { return grid->ShownObject() != nullptr; }));
    Mobj* line = grid->ShownObject();
    EXPECT_EQ(line->labelMix, 0x4u);
    EXPECT_GT(grid->Group(CPropertyList::kGroupGeometry)->GetChildCount(), 0u);
    ASSERT_EQ(grid->Kept().points.size(), 2u);

    // The colour chosen in the grid becomes the pen's.
    wxPGProperty* colour = grid->AppearanceItem(2);
    ASSERT_NE(colour, nullptr);
    wxVariant green;
    green << wxColour(0, 255, 0);
    // ChangePropertyValue acts like an edit by the user and sends the change event; merely setting
    // the value would not reach the line.
    grid->ChangePropertyValue(colour, green);
    GuiSettle();
    EXPECT_EQ(line->logpen.colour, 0x00FF00u);

    // Ticking the name in the label list adds its bit to the label mix.
    wxPGProperty* label = grid->AppearanceItem(17);
    ASSERT_NE(label, nullptr);
    grid->Expand(label);
    GuiSettle();
    wxPGProperty* nameTick = nullptr;
    // The entry is found by its caption in the current language, so the test does not depend on
    // the order of the list.
    for (unsigned i = 0; i < label->GetChildCount(); ++i)
        if (label->Item(i)->GetLabel().utf8_string() == lingo_string_utf8(LabelCaptionKey(kLabelName)))
            nameTick = label->Item(i);
    ASSERT_NE(nameTick, nullptr);
    // The line needs a name, or ticking the entry would make no visible difference to its label
    // text.
    line->name = u"edge";
    std::string before;
    line->FormatLabelText(before);
    ClickGridValue(grid, nameTick);
    // The first click may do no more than select the row. Only then is a second one made, as a
    // click too many would untick the entry again.
    if (line->labelMix == 0x4u) ClickGridValue(grid, nameTick);
    // 0x804 is the former 0x4 with 0x800 added, so the other label part stays on.
    EXPECT_EQ(line->labelMix, 0x804u);
    std::string after;
    line->FormatLabelText(after);
    EXPECT_EQ(before.find("edge"), std::string::npos) << before;
    EXPECT_NE(after.find("edge"), std::string::npos) << after;

    // The label item's own cell drops a check-box list of the same options: a click on the name's
    // entry unticks it again and the list stays open.
    ClickGridValue(grid, label);
    auto* combo = dynamic_cast<CCheckComboBox*>(grid->GetEditorControl());
    ASSERT_NE(combo, nullptr);
    EXPECT_EQ(combo->GetValue(), label->GetValueAsString());
    int nameEntry = -1;
    for (unsigned i = 0; i < combo->GetCount(); ++i)
        if (combo->GetString(i).utf8_string() == lingo_string_utf8(LabelCaptionKey(kLabelName)))
            nameEntry = int(i);
    ASSERT_GE(nameEntry, 0);
    EXPECT_TRUE(combo->GetCheck(nameEntry));
    {
        wxUIActionSimulator input;
        input.MouseMove(combo->GetScreenRect().GetPosition() + combo->GetSize() / 2);
        GuiSettle();
        input.MouseClick();
        ASSERT_TRUE(GuiWaitFor([&] { return combo->IsPopupShown(); }));
        // The entry's rectangle is relative to the list, and the list has a place on the screen
        // only while it is dropped down.
        const wxRect row = combo->list()->GetItemRect(size_t(nameEntry));
        input.MouseMove(combo->list()->ClientToScreen(row.GetPosition() + row.GetSize() / 2));
        GuiSettle();
        input.MouseClick();
        GuiSettle();
    }
    EXPECT_TRUE(combo->IsPopupShown());
    EXPECT_EQ(line->labelMix, 0x4u);
    // The list stays open after a tick, so it has to be closed by hand before the next cells are
    // clicked.
    combo->Dismiss();
    GuiSettle();

    // A pen width above its range stores and shows the largest width.
    wxPGProperty* width = grid->AppearanceItem(1);
    ASSERT_NE(width, nullptr);
    ClickGridValue(grid, width, "12");
    // 12 is cut to 8 in the pen, and the grid must show the stored 8 and not the typed 12.
    EXPECT_EQ(line->logpen.widthX, 8);
    EXPECT_EQ(width->GetValue().GetLong(), 8);

    // A coordinate left of the image lands on its left edge.
    wxPGProperty* x = grid->CoordinateItem(0, 0);
    ASSERT_NE(x, nullptr);
    ClickGridValue(grid, x, "-5");
    const IRect image = view_->Layers().GetImageRect();
    // -5 is moved to the image's edge. The edited end is the line's left one, so the bounds show
    // the change.
    EXPECT_EQ(line->bounds.left, image.left);
    EXPECT_EQ(x->GetValue().GetLong(), image.left);
    EXPECT_TRUE(SaveWindowShot(main_, "property-grid.png"));

    // A text's font item carries the font the user picks to the text.
    auto text = std::make_unique<Text>(IPoint{300, 500});
    text->bounds = {300, 500, 600, 650};
    text->text = u"cells";
    // Kept because the layers take over ownership in the next line and leave the unique pointer
    // empty.
    Text* shown = text.get();
    view_->Layers().AddObject(std::move(text));
    // The middle of the text's bounds: (300 + 600) / 2 and (500 + 650) / 2. Object Select is still
    // the active tool.
    ClickImage(450, 575);
    ASSERT_TRUE(GuiWaitFor([&] { return grid->ShownObject() == shown; }));
    wxPGProperty* font = grid->AppearanceItem(8);
    ASSERT_NE(font, nullptr);
    wxVariant picked;
    picked << wxFont(wxFontInfo(30).FaceName("Serif").Bold().Italic());
    grid->ChangePropertyValue(font, picked);
    GuiSettle();
    EXPECT_EQ(shown->font.Face(), u"Serif");
    EXPECT_EQ(shown->font.height, 30);
    // Bold arrives as weight 700.
    EXPECT_EQ(shown->font.weight, 700);
    EXPECT_EQ(shown->font.italic, 1);
}

TEST_F(MeasureSetupFrameTest, PropertyGridSegmentRowCopiesTheDistances) {
    ASSERT_TRUE(ClickFrameMenu(main_, {"Measurements", "Vertical", "Arbitrary"}));
    // The first two points make a base line on row 200. The others lie 50 and 80 pixels below it,
    // which gives two distances.
    for (IPoint p : {IPoint{100, 200}, IPoint{500, 200}, IPoint{150, 250}, IPoint{300, 280}})
        ClickImage(p.x, p.y);
    wxUIActionSimulator mouse;
    mouse.MouseMove(ScreenAt(200, 100));
    GuiSettle();
    // The right button ends the list of perpendiculars; until then every click would add another.
    mouse.MouseClick(wxMOUSE_BTN_RIGHT);
    GuiSettle();
    CPropertyList* grid = dynamic_cast<CPropertyPane*>(g_propertyPane)->List();
    // If the finished object is not shown by itself, it is selected by a click on its base line.
    if (!GuiWaitFor([&] { return grid->ShownObject() != nullptr; })) {
        ASSERT_TRUE(ClickFrameMenu(main_, {"Measurements", "Object Select"}));
        ClickImage(300, 200);
    }
    ASSERT_TRUE(GuiWaitFor([&] { return grid->ShownObject() != nullptr; }));
    Mobj* list = grid->ShownObject();
    ASSERT_EQ(list->GetSegmentLengthCount(), 2u);

    // The row lists the two distances, then its commands; the first command copies them.
    const auto& rows = grid->Kept().rows;
    // The row is looked up by its id, as its position depends on which other rows the object has.
    // The grid names its items after that position, so "row" and the index lead to the item.
    auto row = std::find_if(rows.begin(), rows.end(), [](const auto& r) { return r.id == 15; });
    ASSERT_NE(row, rows.end());
    wxPGProperty* item = grid->GetPropertyByName(wxString::Format("row%zu", size_t(row - rows.begin())));
    ASSERT_NE(item, nullptr);
    // Two distances and three commands; the commands therefore start at index 2.
    ASSERT_EQ(item->GetChoices().GetCount(), 5u);
    EXPECT_EQ(item->GetChoices().GetLabel(0).utf8_string(), "50.00");
    EXPECT_EQ(item->GetChoices().GetLabel(2).utf8_string(), lingo_string_utf8("ids_expseglen0"));
    grid->ChangePropertyValue(item, long(2));
    GuiSettle();
    // Picking a command runs it and does not keep it as the value: the row goes back to its first
    // distance.
    EXPECT_EQ(item->GetValue().GetLong(), 0);
    wxTextDataObject copied;
    {
        // The clipboard must be open while it is read; the locker closes it at the end of the
        // block.
        wxClipboardLocker locker;
        ASSERT_FALSE(!locker);
        ASSERT_TRUE(wxTheClipboard->GetData(copied));
    }
    EXPECT_EQ(copied.GetText().utf8_string(), FormatSegmentValues(*list, true));
}
