// LookAndFeelTest.cpp - the preferences sheet and its pages, the interface styles, the shared number,
// list and option-tree controls and the About box, driven in the real main frame under X.
#include <gtest/gtest.h>
#include <wx/aui/dockart.h>
#include <wx/aui/framemanager.h>
#include <wx/button.h>
#include <wx/clipbrd.h>
#include <wx/dcmemory.h>
#include <wx/filedlg.h>
#include <wx/listbook.h>
#include <wx/listctrl.h>
#include <wx/menu.h>
#include <wx/settings.h>
#include <wx/textctrl.h>
#include <wx/toolbar.h>
#include <wx/uiaction.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "ChromeFrameFixture.h"
#include "app/chrome/AboutDlg.h"
#include "app/chrome/InterfaceStyles.h"
#include "app/chrome/ListCopy.h"
#include "app/chrome/ToolbarCustomize.h"
#include "app/images/SaveFormatTable.h"
#include "app/live/EngineeringDialogs.h"
#include "app/prefs/CapturePage.h"
#include "app/prefs/FilefmtPage.h"
#include "app/prefs/GridPage.h"
#include "app/prefs/MiscPage.h"
#include "app/prefs/NumEdit.h"
#include "app/prefs/PreferencesSheet.h"
#include "app/prefs/TreeOptionsCtrl.h"
#include "controls/ColorControls.h"
#include "controls/ControlMetrics.h"
#include "files/MetadataList.h"
#include "files/fits/FitsSave.h"
#include "measure/layers/LengthUnits.h"
#include "platform/framehub/FramehubMarkers.h"
#include "platform/framehub/FramehubSwitches.h"
#include "platform/pixwork/PixworkIpp.h"
#include "tests/support/GuiHarness.h"
#include "tests/support/ScreenGrab.h"

namespace {

// The keys go to whichever window has the keyboard focus, so the caller has to set the focus
// first. The settling afterwards lets the control handle the keystrokes before its text is read.
void TypeLook(const char* text) {
    wxUIActionSimulator keys;
    keys.Text(text);
    GuiSettle();
}

// An empty string comes back when the clipboard cannot be opened, when it holds no text and when
// the text itself is empty. A test that compares two results should therefore also check that they
// are not empty, as the About box test does.
std::string ClipboardLookText() {
    wxClipboardLocker lock;
    wxTextDataObject data;
    if (!lock || !wxTheClipboard->GetData(data)) return {};
    return data.GetText().utf8_string();
}

// The person at the screen: the step given runs inside the modal dialog's loop; message boxes
// are read and confirmed.
class LookDialogDriver : public DialogAnswers {
  public:
    // The base class is given a callback into this object, which is used when a dialog appears,
    // long after the members have been constructed.
    LookDialogDriver() : DialogAnswers([this](wxDialog* dialog) { return Drive(dialog); }) {}
    // Serves one dialog and is then empty. It must be set before the action that opens the dialog,
    // and set again for the next one. It usually captures the test's locals by reference, so the
    // dialog has to come up while those are still alive.
    std::function<void(wxDialog*)> step;

  private:
    int Drive(wxDialog* dialog) {
        // Nobody is there to work an unexpected dialog: it is cancelled at once.
        if (!step) return wxID_CANCEL;
        // The exchange empties the member before the step starts. A dialog opened from within the
        // step therefore does not run the same step again, and the step may assign a new one for
        // that inner dialog, as the external program test does for its file chooser.
        return RunOnceShown(dialog, std::exchange(step, nullptr));
    }
};

// Looks through the sheet's pages for the first one of the wanted type. The result is null when
// the sheet's mode has no such page.
template <typename Page>
Page* SheetPage(wxDialog* dialog) {
    // An unchecked cast: a step that uses this helper must be running for the preferences sheet
    // and no other dialog.
    auto* sheet = static_cast<CPreferencesSheet*>(dialog);
    for (CPreferencePage* page : sheet->Pages())
        if (auto* found = dynamic_cast<Page*>(page)) return found;
    return nullptr;
}

// A click on the page's caption in the sheet's list.
void ShowSheetPage(wxDialog* dialog, size_t index) {
    // The index is the page's position in the sheet's current mode, and it differs between modes:
    // Grids is 4 in the microscope sheet and 5 in the astronomy one.
    auto* book = static_cast<wxListbook*>(static_cast<CPreferencesSheet*>(dialog)->GetBookCtrl());
    wxListView* list = book->GetListView();
    wxRect rect;
    // The rectangle is in the list's own coordinates, while the simulated mouse works in screen
    // coordinates, hence the conversion of its centre below.
    list->GetItemRect(long(index), rect);
    ClickAt(list->ClientToScreen(rect.GetPosition() + rect.GetSize() / 2));
}

// A click on an option's label selects it (and opens its editor, if it has one).
void ClickOption(CTreeOptionsCtrl* tree, wxTreeItemId item) {
    // A failed ASSERT leaves this helper but not its caller. An option that was not found is
    // reported here and the calling step then carries on with its next line.
    ASSERT_TRUE(item.IsOk());
    // A tree gives no bounding rectangle for an item that is scrolled out of sight, so the item is
    // brought into view and the scrolling is allowed to finish before the rectangle is asked for.
    tree->EnsureVisible(item);
    GuiSettle();
    wxRect rect;
    // The last argument asks for the label's rectangle instead of the whole row's. The click lands
    // four pixels inside its left edge, which hits short labels too.
    ASSERT_TRUE(tree->GetBoundingRect(item, rect, true));
    ClickAt(tree->ClientToScreen(wxPoint(rect.x + 4, rect.y + rect.height / 2)));
}

// The user selects the option and presses Space on it.
void ToggleOption(CTreeOptionsCtrl* tree, wxTreeItemId item) {
    ClickOption(tree, item);
    // The click may have opened an editor, which would take the Space as text. The focus goes back
    // to the tree so that the key reaches the option.
    tree->SetFocus();
    GuiSettle();
    wxUIActionSimulator keys;
    keys.Char(WXK_SPACE);
    GuiSettle();
}

// Searches the direct children and compares the whole label, including its case. When nothing
// matches, the invalid id it returns makes the assertion in ClickOption fail, so callers can pass
// the result straight on.
wxTreeItemId ChildWithLabel(CTreeOptionsCtrl* tree, wxTreeItemId parent, const wxString& label) {
    wxTreeItemIdValue cookie;
    for (wxTreeItemId child = tree->GetFirstChild(parent, cookie); child.IsOk();
         child = tree->GetNextChild(parent, cookie))
        if (tree->GetItemText(child) == label) return child;
    return wxTreeItemId();
}

// The real main frame with the person of these tests at the screen in place of the fixture's.
class LookFrameTest : public ChromeFrameTest {
  protected:
    // The fixture's own answers are taken out so that dialogs reach driver_. TearDown registers
    // them again, and the two calls have to stay paired.
    void SetUp() override { answers_.Unregister(); }
    void TearDown() override {
        // The interface style belongs to the process and not to a frame, so it outlives the
        // window. Going back to style 0 keeps a dark look chosen by one test out of the next.
        ApplyInterfaceStyle(nullptr, nullptr, 0);
        ChromeFrameTest::TearDown();
        answers_.Register();
    }

    LookDialogDriver driver_;
};

class PreferencesSheetTest : public LookFrameTest {
  protected:
    // For tests that build the sheet themselves instead of opening it through the main frame. It
    // works on the fixture's profile and state, which is where those tests look for the results.
    PreferencesContext Context() { return {profile_, state_, ProgramMetadataList(), nullptr, nullptr}; }
};

TEST_F(PreferencesSheetTest, CtrlPShowsTheMicroscopePagesAndTheChoicesSurviveARestart) {
    // The table has to exist before the sheet opens, since the File page's rows, png among them,
    // come from the save formats held in the state.
    state_.saveFormats = BuildSaveFormatTable(profile_, false, ImageFileFormats());
    StartMainFrame();
    std::vector<std::string> captions;
    std::vector<int> shown;
    driver_.step = [&](wxDialog* dialog) {
        wxBookCtrlBase* book = static_cast<CPreferencesSheet*>(dialog)->GetBookCtrl();
        for (size_t i = 0; i < book->GetPageCount(); ++i) {
            captions.push_back(book->GetPageText(i).utf8_string());
            ShowSheetPage(dialog, i);
            // Recording the selection after each click shows that the click on caption i really
            // led to page i. Comparing the captions alone would not prove that.
            shown.push_back(book->GetSelection());
        }
        // Misc is shown last: Obsidian Black and two recent files.
        CMiscPage* misc = SheetPage<CMiscPage>(dialog);
        CTreeOptionsCtrl* tree = misc->Tree();
        ToggleOption(tree, ChildWithLabel(tree, misc->FindItem("Interface Style"), "Obsidian Black"));
        ClickOption(tree, misc->FindItem("Number of recent files"));
        // A click on an option that takes a value must have opened its editor. Without this check
        // the typing below would go through a null pointer.
        ASSERT_NE(tree->Editor(), nullptr);
        TypeOver(tree->Editor(), "2");
        // File: untick png.
        ShowSheetPage(dialog, 2);
        CFilefmtPage* file = SheetPage<CFilefmtPage>(dialog);
        // The row is looked up by its text, so the test does not depend on the order of the
        // formats. The -1 survives if png is missing and is caught by the assertion after the
        // loop.
        long png = -1;
        for (long row = 0; row < file->List()->GetItemCount(); ++row)
            if (file->List()->GetItemText(row) == "png") png = row;
        ASSERT_GE(png, 0);
        // The check box is clicked at its screen position, so the row has to be scrolled into view
        // first.
        file->List()->EnsureVisible(png);
        GuiSettle();
        ClickAt(file->CheckBoxRect(png).GetPosition() + file->CheckBoxRect(png).GetSize() / 2);
        EXPECT_FALSE(file->RowEnabled(png));
        // Capture: 300 DPI, and captures without the engine's marker and watermark.
        ShowSheetPage(dialog, 5);
        TypeOver(SheetPage<CCapturePage>(dialog)->DpiEdit(), "300");
        wxCheckBox* marker = SheetPage<CCapturePage>(dialog)->MarkerCheck();
        // The box starts out enabled and ticked, so the single click further down clears it. If it
        // started cleared, the same click would switch the marker on and the check for 0 after the
        // dialog would fail.
        EXPECT_TRUE(marker->IsEnabled());
        EXPECT_TRUE(marker->GetValue());
        ClickControl(marker);
        ClickControl(dialog->FindWindow(wxID_OK));
    };
    // Keys go to the window under the pointer.
    wxUIActionSimulator keys;
    keys.MouseMove(main_->GetClientWindow()->GetScreenRect().GetPosition() + wxPoint(200, 200));
    main_->SetFocus();
    GuiSettle();
    keys.Char('p', wxMOD_CONTROL);
    GuiSettle();

    EXPECT_EQ(captions, (std::vector<std::string>{"Quick Save", "Quick Record", "File", "Report", "Grids",
                                                  "Capture", "Metadata", "Misc"}));
    EXPECT_EQ(shown, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7}));
    // An empty list means that no page refused a value when OK was clicked.
    EXPECT_TRUE(driver_.messages.empty());
    EXPECT_EQ(CurrentUiStyle(), kUiStyleObsidianBlack);
    // The engine keeps that switch itself, for the run.
    EXPECT_EQ(marker_get_captureafter(), 0);
    // The switch lives in the engine and not in the frame or the profile, so it would stay off for
    // later tests in this process unless it is put back here.
    marker_set_captureafter(1);

    // The program ends (the format table goes to the profile at exit) and starts again on it.
    main_->Destroy();
    // Destroy on a top-level window deletes it later, while events are being processed. The
    // pointer is cleared at once so that nobody uses the dying frame, and the settling lets the
    // deletion happen before the second start.
    main_ = nullptr;
    GuiSettle();
    WriteSaveFormatTable(profile_, state_.saveFormats);
    EXPECT_EQ(profile_.ReadInt("Settings", "UIStyle"), 4);
    EXPECT_EQ(profile_.ReadInt("Settings", "MaxRecentFiles"), 2);
    EXPECT_EQ(profile_.ReadInt("filefmt", "png"), 0);
    EXPECT_EQ(profile_.ReadInt("Settings", "CaptureDPI"), 300);
    // The running style and the state are both reset before the second start. If the frame then
    // comes up in Obsidian Black, the style can only have come from the profile, through the value
    // read into uiStyle below.
    ApplyInterfaceStyle(nullptr, nullptr, 0);
    state_ = AppState();
    state_.uiStyle = profile_.GetClamped("Settings", "UIStyle", 0, 0, 10);
    state_.saveFormats = BuildSaveFormatTable(profile_, false, ImageFileFormats());
    const auto png = std::find_if(state_.saveFormats.begin(), state_.saveFormats.end(),
                                  [](const SaveFormatEntry& e) { return e.extension == "png"; });
    // The iterator is checked before it is used, because reading through the end iterator would be
    // undefined.
    ASSERT_NE(png, state_.saveFormats.end());
    EXPECT_FALSE(png->enabled);
    StartMainFrame();
    EXPECT_EQ(CurrentUiStyle(), kUiStyleObsidianBlack);
}

TEST_F(PreferencesSheetTest, RefusedValuesKeepTheSheetOpenAndWriteNothing) {
    StartMainFrame();
    struct Case {
        const char* item;
        const char* text;
        const char* message;  // null: accepted
        const char* value;
        // What the profile must hold after this case, with -1 standing for a key that is not
        // there. An accepted Apply also writes the page's other options, so later rows depend on
        // earlier ones: the refused "1.799" finds 180, from the text "1.80" that an earlier
        // accepted case stored.
        int stored;
    };
    // The texts probe the parsing. "-010" is stored as -10, so a leading zero does not mean octal,
    // while "0x0" is accepted as 0. "1.799" is refused although it would round to 1.80, so the
    // limit is applied to the number as typed. Gamma is stored in hundredths: "4" becomes 400.
    const Case cases[] = {
        {"User value", "-5x", "Please enter a valid value.", "TECMIN", -1},
        {"User value", "10", "The value is out of range.", "TECMIN", -1},
        {"User value", "-010", nullptr, "TECMIN", -10},
        {"User value", "0x0", nullptr, "TECMIN", 0},
        {"Maximum gamma", "1.799", "The value is out of range.", "MaxGamma", 180},
        {"Maximum gamma", "4", nullptr, "MaxGamma", 400},
        {"Number of recent files", "9", "Please enter an integer between 0 and 8.", "MaxRecentFiles", 4},
    };
    std::vector<std::string> dpiMessages;
    driver_.step = [&](wxDialog* dialog) {
        // The capture page: "12a" refuses and writes nothing.
        ShowSheetPage(dialog, 5);
        SheetPage<CCapturePage>(dialog)->DpiEdit()->SetValue("12a");
        ClickEnabledButton(dialog->FindWindow(wxID_APPLY));
        // The messages are copied out because the list is cleared for the Misc cases that follow.
        // The copy is compared once the sheet has closed.
        dpiMessages = driver_.messages;
        driver_.messages.clear();
        // ReadInt gives an optional, so this checks that the key is absent. A stored 0 would make
        // the check fail.
        EXPECT_FALSE(profile_.ReadInt("Settings", "CaptureDPI"));
        // A valid number goes back into the field. Apply covers the whole sheet, so the bad text
        // would otherwise be refused again in each Misc case below and hide that case's own
        // result.
        SheetPage<CCapturePage>(dialog)->DpiEdit()->SetValue("0");
        ShowSheetPage(dialog, 7);
        CMiscPage* misc = SheetPage<CMiscPage>(dialog);
        for (const Case& c : cases) {
            driver_.messages.clear();
            const wxTreeItemId item = misc->FindItem(c.item);
            misc->Tree()->SetItemValueText(item, c.text);
            // The text was put into the tree by code and not typed, so the page is told that it
            // has changed. Apply has to be enabled for the click on the next line.
            misc->SetModified();
            ClickEnabledButton(dialog->FindWindow(wxID_APPLY));
            if (c.message) {
                EXPECT_EQ(driver_.messages, std::vector<std::string>{c.message}) << c.item << " " << c.text;
                // After a refusal the tree selects the offending option, which shows the user what
                // to correct.
                EXPECT_EQ(misc->Tree()->GetSelection(), item) << c.text;
            } else {
                EXPECT_TRUE(driver_.messages.empty()) << c.text;
            }
            EXPECT_EQ(profile_.ReadInt("Settings", c.value).value_or(-1), c.stored)
                << c.item << " " << c.text;
            // Back to a valid text, so that the next case meets only its own value.
            misc->Tree()->SetItemValueText(item, c.value == std::string("MaxRecentFiles") ? "4"
                                                 : c.value == std::string("MaxGamma")     ? "1.80"
                                                                                          : "-50");
        }
        // Cancel drops the pending texts but not what earlier Apply clicks have already written.
        ClickControl(dialog->FindWindow(wxID_CANCEL));
    };
    CPreferencesSheet sheet(main_, Context(), 0, 0);
    sheet.ShowModal();
    EXPECT_EQ(dpiMessages, std::vector<std::string>{lingo_string_utf8("ids_integerinvalid")});
}

TEST_F(PreferencesSheetTest, AstronomyModeHasNinePagesAndOpensOnTheAskedPage) {
    StartMainFrame();
    // Set before the sheet is built, because the sheet puts its pages together in its constructor.
    state_.config.astronomy = true;
    CPreferencesSheet sheet(main_, Context(), 0, 8);
    wxBookCtrlBase* book = sheet.GetBookCtrl();
    std::vector<std::string> captions;
    for (size_t i = 0; i < book->GetPageCount(); ++i)
        captions.push_back(book->GetPageText(i).utf8_string());
    EXPECT_EQ(captions, (std::vector<std::string>{"Record", "Batch Record", "Auto Capture", "File", "Target",
                                                  "Grids", "Video", "Metadata", "Misc"}));
    EXPECT_EQ(book->GetSelection(), 8);
    // The navigation list takes the widest caption of the mode's own pages (not Target or Metadata)
    // plus its margin, whatever width its captions alone would ask for.
    const int width =
        GetMaxPageTitleWidth({"Record", "Batch Record", "Auto Capture", "File", "Grids", "Video", "Misc"}) +
        sheet.FromDIP(8) + 20;
    EXPECT_EQ(sheet.NavigationWidth(), width);
    // The list gets its final size when pending layout events are handled, so its real width is
    // read after that.
    GuiSettle();
    EXPECT_EQ(static_cast<wxListbook*>(book)->GetListView()->GetSize().x, width);
    // A page is marked as shown once it has been opened. The sheet was asked for page 8, and page
    // 0 must not have been opened on the way there.
    EXPECT_TRUE(sheet.Pages()[8]->WasShown());
    EXPECT_FALSE(sheet.Pages()[0]->WasShown());
    // Astronomy's grids page also sets the reticule colour.
    sheet.Pages()[5]->Activate();
    EXPECT_NE(static_cast<CGridPage*>(sheet.Pages()[5])->ReticuleColourButton(), nullptr);
}

TEST_F(PreferencesSheetTest, GridSettingsOpenTheGridsPageWhoseChoicesGoToTheRulerSection) {
    // Written before the frame starts, so that the program meets the value in its profile as it
    // would after an earlier run.
    profile_.WriteInt("Ruler", "GridPixel", 1);
    StartMainFrame();
    ASSERT_NE(OpenPicture(320, 240, "grids.png"), nullptr);
    // These start with values that the checks below reject. If the dialog never opens and the step
    // does not run, the test fails instead of passing on untouched variables.
    int selection = -1, widthShown = -1;
    bool reticuleShown = true, presetsEnabled = false;
    driver_.step = [&](wxDialog* dialog) {
        selection = static_cast<CPreferencesSheet*>(dialog)->GetBookCtrl()->GetSelection();
        CGridPage* page = SheetPage<CGridPage>(dialog);
        ASSERT_NE(page, nullptr);
        ASSERT_NE(page->StyleChoice(), nullptr);
        widthShown = page->WidthChoice()->GetSelection();
        reticuleShown = page->ReticuleColourButton() != nullptr;
        presetsEnabled = dialog->FindWindow(1131)->IsEnabled();
        page->StyleChoice()->SetSelection(3);
        // Setting a choice's selection from code sends no event. The event is made up and sent by
        // hand so that the page learns of the new style as it would from a user.
        wxCommandEvent chosen(wxEVT_CHOICE, page->StyleChoice()->GetId());
        chosen.SetEventObject(page->StyleChoice());
        page->StyleChoice()->ProcessWindowEvent(chosen);
        // The grid colour from the popup's palette.
        ClickControl(page->GridColourButton());
        ASSERT_NE(page->GridColourButton()->popup(), nullptr);
        // The popup numbers its colour cells consecutively from kFirstCellId, so cell 12 is entry
        // 12 of the default palette, the colour expected below.
        ClickControl(page->GridColourButton()->popup()->bar()->FindWindow(CMFCColorBarEx::kFirstCellId + 12));
        ClickControl(dialog->FindWindow(wxID_OK));
    };
    ASSERT_TRUE(ClickFrameMenu(main_, {"View", "Grids", "Settings..."}));
    GuiSettle();
    EXPECT_EQ(selection, 4);
    // "GridPixel" 1 draws one pixel, as 0 does: both show the width "1", and OK writes 0.
    EXPECT_EQ(widthShown, 0);
    EXPECT_FALSE(reticuleShown);
    EXPECT_TRUE(presetsEnabled);
    EXPECT_EQ(profile_.ReadInt("Ruler", "GridStyle"), 3);
    EXPECT_EQ(profile_.ReadInt("Ruler", "GridPixel"), 0);
    const long chosenColour = DefaultColorPalette()[12];
    EXPECT_EQ(profile_.ReadInt("Ruler", "clrGrid"), chosenColour);
    EXPECT_EQ(state_.ruler.gridColour, chosenColour);
    // The microscope page has no reticule colour button, and OK must not create the key for it
    // either.
    EXPECT_FALSE(profile_.ReadInt("Ruler", "clrReticule"));
}

TEST_F(PreferencesSheetTest, TheMiscPageChoosesTheDrawingCursor) {
    StartMainFrame();
    // Called with null to read the current style, so that it can be put back at the end.
    const int before = ExchangeCursorStyle(nullptr);
    driver_.step = [&](wxDialog* dialog) {
        ShowSheetPage(dialog, 7);
        CMiscPage* misc = SheetPage<CMiscPage>(dialog);
        CTreeOptionsCtrl* tree = misc->Tree();
        // The choice sits two levels down: the "Measurement cursor" option holds a "Type" group,
        // and that group holds the cursors. The group is checked before its own children are
        // searched.
        const wxTreeItemId type = ChildWithLabel(tree, misc->FindItem("Measurement cursor"), "Type");
        ASSERT_TRUE(type.IsOk());
        ToggleOption(tree, ChildWithLabel(tree, type, "Crosshair"));
        ClickControl(dialog->FindWindow(wxID_OK));
    };
    wxUIActionSimulator keys;
    keys.MouseMove(main_->GetClientWindow()->GetScreenRect().GetPosition() + wxPoint(200, 200));
    main_->SetFocus();
    GuiSettle();
    keys.Char('p', wxMOD_CONTROL);
    GuiSettle();
    // One call does two things: it returns the style in force, which must be the crosshair's 1,
    // and puts back the style found at the start, so that the cursor does not carry over into
    // other tests.
    EXPECT_EQ(ExchangeCursorStyle(&before), 1);
}

// Live stitching's and live focus stacking's options chosen on the Misc page reach the profile and the
// application's stitching values; without an OpenCL device its choice is greyed and nothing of it is stored.
TEST_F(PreferencesSheetTest, TheMiscPageSetsLiveStitchingAndFocusStackingAndGreysOpenclWithoutDevices) {
    // Without a runtime OpenCV finds no device, as here.
    setenv("OPENCV_OPENCL_RUNTIME", "disabled", 1);
    // The frame starts after the variable is set, because OpenCV looks at it when it first tries
    // to load the OpenCL runtime. Setting it later would have no effect.
    StartMainFrame();
    std::vector<std::string> openclChoices;
    // Stays true as long as each child is greyed. An empty list of children would leave it true as
    // well, which is why the labels are collected and compared too.
    bool openclGreyed = true;
    driver_.step = [&](wxDialog* dialog) {
        ShowSheetPage(dialog, 7);
        CMiscPage* misc = SheetPage<CMiscPage>(dialog);
        CTreeOptionsCtrl* tree = misc->Tree();
        ToggleOption(tree, misc->FindItem("Crop the panorama"));
        ToggleOption(tree, ChildWithLabel(tree, misc->FindItem("Precision"), "Higher"));
        ToggleOption(tree, ChildWithLabel(tree, misc->FindItem("Threshold"), "Smaller"));
        ToggleOption(tree, ChildWithLabel(tree, misc->FindItem("Following the Frame"),
                                          "Scroll only when the frame leaves the window"));
        ToggleOption(tree, misc->FindItem("Switch automatic exposure off while focus"));
        ToggleOption(tree, ChildWithLabel(tree, misc->FindItem("Method:"), "Weighted: blend by sharpness"));
        ToggleOption(tree, ChildWithLabel(tree, misc->FindItem("Live Picture Size"), "35%"));
        const wxTreeItemId opencl = misc->FindItem("OpenCL");
        ASSERT_TRUE(opencl.IsOk());
        // The user tries the greyed choice anyway. The click and the Space must leave "No", the
        // radio with index 0, selected.
        ToggleOption(tree, ChildWithLabel(tree, opencl, "Yes"));
        wxTreeItemIdValue cookie;
        for (wxTreeItemId child = tree->GetFirstChild(opencl, cookie); child.IsOk();
             child = tree->GetNextChild(opencl, cookie)) {
            openclChoices.push_back(tree->GetItemText(child).utf8_string());
            // A child without a record counts as not greyed, so a missing record makes the test
            // fail instead of being read through a null pointer.
            openclGreyed = openclGreyed && tree->Record(child) && !tree->Record(child)->enabled;
        }
        int chosen = -1;
        wxTreeItemId radio;
        EXPECT_TRUE(tree->GetSelectedRadio(opencl, chosen, radio));
        EXPECT_EQ(chosen, 0) << "the greyed Yes stays unchosen";
        ClickControl(dialog->FindWindow(wxID_OK));
    };
    ASSERT_TRUE(ClickFrameMenu(main_, {"Setup", "Preferences..."}));
    GuiSettle();
    // The environment is shared by the whole process, so the variable is removed again for the
    // tests that follow.
    unsetenv("OPENCV_OPENCL_RUNTIME");
    EXPECT_TRUE(driver_.messages.empty());
    EXPECT_EQ(profile_.ReadInt("Stitch", "AutoCrop"), 0);
    EXPECT_EQ(profile_.ReadInt("Stitch", "DisableAutoExpo"), 1);
    EXPECT_EQ(profile_.ReadInt("Stitch", "Res"), 1);
    EXPECT_EQ(profile_.ReadInt("Stitch", "Precision"), 4);
    EXPECT_EQ(profile_.ReadInt("Stitch", "Threshold"), 0);
    // No step touches the background option, yet its key is there: OK writes the page's unchanged
    // options along with the changed ones. The same goes for DisableAutoExpo in this section,
    // which stays 1 while the focus stacking section's key of that name becomes 0.
    EXPECT_EQ(profile_.ReadInt("Stitch", "Background"), 0);
    EXPECT_EQ(profile_.ReadInt("Stitch", "ScrollMode"), 0);
    EXPECT_EQ(state_.ruler.stitchPrecision, 4);
    EXPECT_EQ(state_.ruler.stitchThreshold, 0);
    EXPECT_FALSE(state_.ruler.stitchScrollMode);
    // The camera pane reads the section as "Edf": the same one.
    EXPECT_EQ(profile_.ReadInt("Edf", "DisableAutoExpo"), 0);
    EXPECT_EQ(profile_.ReadInt("EDF", "Method"), 1);
    EXPECT_EQ(profile_.ReadInt("EDF", "Size"), 1);
    EXPECT_EQ(openclChoices, (std::vector<std::string>{"No", "Yes"}));
    EXPECT_TRUE(openclGreyed);
    EXPECT_FALSE(profile_.ReadInt("Settings", "Opencl"));
    EXPECT_FALSE(profile_.ReadString("Settings", "OpenclDev"));
}

// The export question, BMP for captures, the camera pane's capture buttons and the external program, set
// on the Misc page and kept where Quick Save, the export and the next start read them.
TEST_F(PreferencesSheetTest, TheMiscPageSetsTheExportQuestionBmpCaptureButtonsAndExternalProgram) {
    // Button setup 2 is what the page shows as "Quick Save + Record". Choosing "Snap + Quick Save"
    // later stores 1.
    profile_.WriteInt("CameraSidebar", "button", 2);
    FrameScratchFolder folder;
    const std::string program = folder.File("viewer.sh");
    // The file has to exist before the chooser is pointed at it. The temporary stream is destroyed
    // at the end of the statement, which flushes and closes it.
    std::ofstream(program) << "#!/bin/sh\n";
    StartMainFrame();
    driver_.step = [&](wxDialog* dialog) {
        ShowSheetPage(dialog, 7);
        CMiscPage* misc = SheetPage<CMiscPage>(dialog);
        CTreeOptionsCtrl* tree = misc->Tree();
        const wxTreeItemId buttons = misc->FindItem("Capture Buttons");
        int shown = -1;
        wxTreeItemId radio;
        ASSERT_TRUE(tree->GetSelectedRadio(buttons, shown, radio));
        EXPECT_EQ(tree->GetItemText(radio), "Quick Save + Record");
        ToggleOption(tree, ChildWithLabel(tree, buttons, "Snap + Quick Save"));
        ToggleOption(tree, misc->FindItem("Ask for the export options"));
        ToggleOption(tree, misc->FindItem("Use the .bmp extension"));
        // The program is picked through the item's browse button.
        ClickOption(tree, misc->FindItem("Program"));
        ASSERT_NE(tree->BrowseButton(), nullptr);
        // A step set from within a running step. Drive has already emptied the member, so this
        // assignment stays until the file chooser appears and takes it. It must come before the
        // click on the browse button, because that click opens the chooser.
        driver_.step = [&](wxDialog* shown) {
            auto* files = dynamic_cast<wxFileDialog*>(shown);
            ASSERT_NE(files, nullptr);
            files->SetPath(wxString::FromUTF8(program));
            // The chooser takes over a path with some delay. Ending it before it reports the new
            // path would hand back an old or empty one.
            ASSERT_TRUE(GuiWaitFor([&] { return files->GetPath().utf8_string() == program; },
                                   kFileChooserReadMilliseconds));
            files->EndModal(wxID_OK);
        };
        ClickControl(tree->BrowseButton());
        ASSERT_NE(tree->Editor(), nullptr);
        // The picked path first lands in the option's editor. It reaches the profile and the state
        // when OK is clicked.
        EXPECT_EQ(tree->Editor()->GetValue(), program);
        ClickControl(dialog->FindWindow(wxID_OK));
    };
    ASSERT_TRUE(ClickFrameMenu(main_, {"Setup", "Preferences..."}));
    GuiSettle();
    EXPECT_TRUE(driver_.messages.empty());
    EXPECT_EQ(profile_.ReadInt("CameraSidebar", "button"), 1);
    EXPECT_EQ(profile_.ReadInt("ExportOptions", "ShowDlg"), 0);
    EXPECT_EQ(profile_.ReadInt("Auto", "BMP"), 1);
    EXPECT_EQ(profile_.GetString("Settings", "External"), program);
    EXPECT_EQ(state_.general.external, program);
}

class InterfaceStyleTest : public LookFrameTest {
  protected:
    // Whether the colour fills at least a third of the caption strip above the first shown pane.
    bool CaptionShows(ColorRef colour) {
        // Centre panes are skipped because the strip to be read is the caption of a docked pane.
        // Without any shown docked pane the answer is false.
        wxAuiPaneInfoArray& panes = main_->dockManager().GetAllPanes();
        wxWindow* pane = nullptr;
        for (size_t i = 0; i < panes.GetCount() && !pane; ++i)
            if (panes.Item(i).IsShown() && panes.Item(i).dock_direction != wxAUI_DOCK_CENTER)
                pane = panes.Item(i).window;
        if (!pane) return false;
        main_->Refresh();
        main_->Update();
        GuiSettle();
        // The strip is taken eight pixels taller than the caption, so it also covers some of the
        // border above. Together with the caption's text this is why a third of the pixels is
        // enough for a match.
        const int height = main_->dockManager().GetArtProvider()->GetMetric(wxAUI_DOCKART_CAPTION_SIZE) + 8;
        const wxRect rect = pane->GetScreenRect();
        // Read afresh: the toolkit's screen context repeats the first picture a process read of the display.
        const wxImage image = ScreenImageAt(wxRect(rect.x + 4, rect.y - height, 60, height));
        // A grab cut off by the edge of the screen would be smaller than asked for, and the loops
        // below would then read outside the image.
        if (image.GetWidth() != 60 || image.GetHeight() != height) return false;
        int matching = 0;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < 60; ++x)
                matching += RgbRef(image.GetRed(x, y), image.GetGreen(x, y), image.GetBlue(x, y)) == colour;
        // Multiplied out to avoid the rounding of an integer division. With a height of 25 the
        // strip has 1500 pixels, so 500 of them must have the exact colour.
        return matching * 3 >= height * 60;
    }
};

// The pointer on a docking pane's close button shows "Close" as the frame's tooltip; elsewhere on the
// caption there is none.
TEST_F(InterfaceStyleTest, APanesCloseButtonNamesItselfInATooltip) {
    StartMainFrame();
    // The pointer must meet this frame and not a window lying over it, so the frame is brought to
    // the front first.
    main_->Raise();
    GuiSettle();
    wxAuiPaneInfoArray& panes = main_->dockManager().GetAllPanes();
    wxWindow* pane = nullptr;
    for (size_t i = 0; i < panes.GetCount() && !pane; ++i)
        if (panes.Item(i).IsShown() && panes.Item(i).dock_direction != wxAUI_DOCK_CENTER)
            pane = panes.Item(i).window;
    ASSERT_NE(pane, nullptr);
    wxAuiDockArt* art = main_->dockManager().GetArtProvider();
    const int caption = art->GetMetric(wxAUI_DOCKART_CAPTION_SIZE);
    const int button = art->GetMetric(wxAUI_DOCKART_PANE_BUTTON_SIZE);
    const wxRect rect = pane->GetScreenRect();
    wxUIActionSimulator mouse;
    // The caption is drawn by the frame just above the pane's window, so the point lies half a
    // caption height above the window's top. Half a button's width in from the right edge is the
    // middle of the close button.
    mouse.MouseMove(wxPoint(rect.GetRight() - button / 2, rect.y - caption / 2));
    EXPECT_TRUE(GuiWaitFor(
        [&] { return main_->GetToolTipText() == wxString::FromUTF8(lingo_string_utf8("ids_close")); }));
    mouse.MouseMove(wxPoint(rect.x + button, rect.y - caption / 2));
    EXPECT_TRUE(GuiWaitFor([&] { return main_->GetToolTipText().empty(); }));
}

TEST_F(InterfaceStyleTest, DarkLookAtRunTimeAndBackToLightAndSystemColours) {
    StartMainFrame();
    wxAuiDockArt* art = nullptr;
    ApplyUiStyle(profile_, kUiStyleObsidianBlack);
    GuiSettle();
    // The art provider is fetched after the style has been applied, and again after each later
    // switch, since applying a style may replace it and leave an older pointer dangling.
    art = main_->dockManager().GetArtProvider();
    EXPECT_EQ(RefFromColour(art->GetColour(wxAUI_DOCKART_INACTIVE_CAPTION_COLOUR)), 0x101010u);
    EXPECT_EQ(RefFromColour(art->GetColour(wxAUI_DOCKART_INACTIVE_CAPTION_TEXT_COLOUR)),
              GetDialogTextColor());
    // The caption is painted when the toolkit gets to it, later on a loaded machine.
    EXPECT_TRUE(GuiWaitFor([&] { return CaptionShows(0x101010); }, kGuiLongWaitMilliseconds));
    // Obsidian Black gives groups a real background colour, 0 for black. The two lighter looks
    // below report kNoColorRef, so a caller has to tell "black" from "no colour".
    EXPECT_EQ(GetGroupBackColor(), 0u);
    EXPECT_EQ(profile_.ReadInt("Settings", "UIStyle"), 4);
    EXPECT_EQ(RefFromColour(main_->FindPane(407)->GetBackgroundColour()), GetDialogBackColor());
    EXPECT_TRUE(SaveWindowShot(main_, "interface_style_4.png"));

    ApplyUiStyle(profile_, kUiStyleSilver);
    GuiSettle();
    EXPECT_NE(RefFromColour(
                  main_->dockManager().GetArtProvider()->GetColour(wxAUI_DOCKART_INACTIVE_CAPTION_COLOUR)),
              0x101010u);
    EXPECT_EQ(GetGroupBackColor(), kNoColorRef);
    EXPECT_EQ(GetDialogBackColor(), RgbRef(208, 212, 221));

    // Style 0 has no palette of its own: the dialog colours must be the desktop's window and
    // window text colours, whatever those are on this machine.
    ApplyUiStyle(profile_, 0);
    GuiSettle();
    EXPECT_EQ(GetDialogBackColor(), RefFromColour(wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOW)));
    EXPECT_EQ(GetDialogTextColor(), RefFromColour(wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOWTEXT)));
    EXPECT_EQ(GetGroupBackColor(), kNoColorRef);
    EXPECT_NE(RefFromColour(
                  main_->dockManager().GetArtProvider()->GetColour(wxAUI_DOCKART_INACTIVE_CAPTION_COLOUR)),
              0x101010u);
    EXPECT_TRUE(SaveWindowShot(main_, "interface_style_0.png"));
    // Names are compared exactly: a capital letter selects nothing, which leaves the code at 0.
    EXPECT_EQ(StyleFromName("obsidianblack"), 4);
    EXPECT_EQ(StyleFromName("ObsidianBlack"), -1);
}

// Tests put their controls on this frame with plain new and never delete them: the controls are
// its children and go with it. Its destruction is delayed until events are handled, hence the
// settling in TearDown.
class SharedControlsTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { ASSERT_TRUE(StartWxForTests()) << "needs an X display"; }
    void SetUp() override {
        frame_ = new wxFrame(nullptr, wxID_ANY, "controls", wxPoint(50, 50), wxSize(500, 400));
        frame_->Show();
        GuiSettle();
    }
    void TearDown() override {
        frame_->Destroy();
        GuiSettle();
    }
    wxFrame* frame_ = nullptr;
};

TEST_F(SharedControlsTest, NumberEditDecimalsLoneSignAndTyping) {
    auto* edit = new CNumEdit(frame_, wxID_ANY, wxPoint(10, 10), wxSize(200, 30));
    // The digits shown depend on what the edit was given before. An edit that starts with a whole
    // number shows nine decimals, while the second one, given 0.5 first, shows a later 2 as "2.0".
    ASSERT_TRUE(edit->SetNumber(1234567));
    EXPECT_EQ(edit->GetValue(), "1234567.000000000");
    auto* second = new CNumEdit(frame_, wxID_ANY, wxPoint(10, 50), wxSize(200, 30));
    second->SetNumber(0.5f);
    second->SetNumber(2);
    EXPECT_EQ(second->GetValue(), "2.0");
    second->SetRange(-3, 7);
    // ChangeValue sends no text event, so the lone minus stays in the field instead of being
    // corrected as typed input would be. It has a result of its own, and the number read from it
    // is -3, here the lower limit.
    second->ChangeValue("-");
    EXPECT_EQ(second->Validate(), CNumEdit::kLoneSign);
    EXPECT_EQ(second->GetNumber(), -3.0f);
    // 8 is above the upper limit of 7, so the call refuses it.
    EXPECT_FALSE(second->SetNumber(8));
    EXPECT_EQ(second->ValidateText("5 "), CNumEdit::kValid);
    EXPECT_EQ(second->ValidateText("5x"), CNumEdit::kNotANumber);
    EXPECT_EQ(second->ValidateText("9"), CNumEdit::kOutOfRange);
    // Typed: a letter, and a digit that leaves the range, never stay; the number before it comes back.
    second->SetFocus();
    // With the range -3 to 7, the "6" is accepted in both cases. The "a" makes no number and "69"
    // is above 7, so each time the edit returns to 6 and writes it out as "6.0".
    for (const char* typed : {"6a", "69"}) {
        second->ChangeValue("");
        GuiSettle();
        TypeLook(typed);
        EXPECT_EQ(second->GetValue(), "6.0") << typed;
    }
}

// Whichever range the arrows are given, it is the buddy's, and the arrows' own stays 0 to 1000.
TEST_F(SharedControlsTest, NumberSpinPassesEveryRangeToItsBuddy) {
    auto* edit = new CNumEdit(frame_, wxID_ANY, wxPoint(10, 10), wxSize(200, 30));
    auto* spin = new CNumSpinCtrl(frame_, wxID_ANY, wxPoint(220, 10));
    spin->SetBuddy(edit);
    float low = 0, high = 0;
    spin->SetRange(-2.5f, 4.5f);
    edit->GetRange(low, high);
    EXPECT_EQ(std::pair(low, high), std::pair(-2.5f, 4.5f));
    // Called through the base class on purpose: code that knows the control as a plain
    // wxSpinButton must reach the buddy's range as well. The arrows hold whole numbers, so a range
    // such as -2.5 to 4.5 could not be kept in them.
    static_cast<wxSpinButton*>(spin)->SetRange(3, 9);
    spin->GetRange(low, high);
    EXPECT_EQ(std::pair(low, high), std::pair(3.0f, 9.0f));
    EXPECT_EQ(std::pair(spin->GetMin(), spin->GetMax()), std::pair(0, 1000));
}

// A docking pane's gripper as `art` draws it into a bitmap of `size`; `dotByDot` draws it the default
// art's own way.
wxImage DrawnGripper(wxAuiDockArt& art, wxWindow* window, wxSize size, bool top, bool dotByDot) {
    // The pane never joins a manager. It carries the one setting the drawing needs here, whether
    // the gripper runs along the top or down the side.
    wxAuiPaneInfo pane;
    pane.GripperTop(top);
    wxBitmap bitmap(size);
    wxMemoryDC dc(bitmap);
    // The qualified name switches off the virtual call, so the default drawing runs on the same
    // art object with its current colours. The cast requires an art derived from
    // wxAuiDefaultDockArt.
    if (dotByDot)
        static_cast<wxAuiDefaultDockArt&>(art).wxAuiDefaultDockArt::DrawGripper(dc, window, wxRect(size),
                                                                                pane);
    else
        art.DrawGripper(dc, window, wxRect(size), pane);
    // The bitmap has to be released from the memory context before its pixels are read.
    dc.SelectObject(wxNullBitmap);
    return bitmap.ConvertToImage();
}

// The sizes are compared first, because the pixel comparison takes its length from the first image
// and would run past a smaller second one. There are three bytes per pixel, for red, green and
// blue.
bool SamePixels(const wxImage& a, const wxImage& b) {
    return a.GetSize() == b.GetSize() &&
           std::equal(a.GetData(), a.GetData() + 3 * a.GetWidth() * a.GetHeight(), b.GetData());
}

// The gripper each style copies from the bitmap it drew once is the default art's dot-by-dot drawing, at
// every size and direction, drawn again or not, and a new gripper colour shows at once.
TEST_F(SharedControlsTest, DockingPaneGrippersMatchTheDefaultArtsDrawing) {
    wxAuiManager manager(frame_);
    // The first shape comes back at the end, after other sizes and another direction have been
    // drawn. A kept bitmap that is reused without checking its size and direction would show up
    // here.
    const std::pair<wxSize, bool> shapes[] = {
        {wxSize(8, 300), false}, {wxSize(8, 120), false}, {wxSize(300, 8), true}, {wxSize(8, 300), false}};
    for (int code : {0, kUiStyleObsidianBlack}) {
        ApplyInterfaceStyle(frame_, &manager, code);
        wxAuiDockArt& art = *manager.GetArtProvider();
        for (const auto& [size, top] : shapes) {
            const wxImage dots = DrawnGripper(art, frame_, size, top, true);
            EXPECT_TRUE(SamePixels(DrawnGripper(art, frame_, size, top, false), dots)) << code;
            // The same drawing once more: the first call may have built the kept bitmap, and this
            // one must give the same pixels from the copy.
            EXPECT_TRUE(SamePixels(DrawnGripper(art, frame_, size, top, false), dots)) << code;
        }
        const wxImage before = DrawnGripper(art, frame_, shapes[0].first, false, false);
        // The bitmap kept for the old colour is now out of date. The drawing must differ from the
        // earlier one and also equal the default drawing in red, since a merely different picture
        // could still be wrong.
        art.SetColour(wxAUI_DOCKART_GRIPPER_COLOUR, *wxRED);
        const wxImage red = DrawnGripper(art, frame_, shapes[0].first, false, false);
        EXPECT_FALSE(SamePixels(red, before)) << code;
        EXPECT_TRUE(SamePixels(red, DrawnGripper(art, frame_, shapes[0].first, false, true))) << code;
    }
    ApplyInterfaceStyle(nullptr, nullptr, 0);
    // A wxAuiManager must be detached from its frame before the frame is destroyed, and TearDown
    // does that next.
    manager.UnInit();
}

TEST_F(SharedControlsTest, CtrlCCopiesTheSelectedRowsAndTheTreeCascadesChecks) {
    auto* list = new CListCtrlCy(frame_, wxID_ANY, wxPoint(10, 10), wxSize(300, 150));
    list->AppendColumn("a");
    list->AppendColumn("b");
    for (int row = 0; row < 5; ++row) {
        list->InsertItem(row, wxString::Format("r%d", row));
        list->SetItem(row, 1, wxString::Format("b%d", row));
    }
    // Row 3 is left out, so the copy must skip a gap in the selection. The cells of a row are
    // joined by tabs and the rows by a line end, with none after the last row.
    for (long row : {1, 2, 4})
        list->SetItemState(row, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
    list->SetFocus();
    GuiSettle();
    wxUIActionSimulator keys;
    keys.Char('c', wxMOD_CONTROL);
    GuiSettle();
    EXPECT_EQ(ClipboardLookText(), "r1\tb1\r\nr2\tb2\r\nr4\tb4");

    auto* tree = new CTreeOptionsCtrl(frame_, 1187);
    tree->SetSize(10, 170, 300, 200);
    const wxTreeItemId parent = tree->InsertCheckItem("parent", tree->GetRootItem(), false);
    std::vector<wxTreeItemId> children;
    for (const char* label : {"one", "two", "three"})
        children.push_back(tree->InsertCheckItem(label, parent, false));
    // The children are clicked on screen further down, so the parent has to be open.
    tree->ExpandAll();
    // Checking the parent checks its three children. In the other direction the parent follows
    // them: with "two" cleared it stays checked but counts as semi-checked, and once the last
    // child is cleared it is unchecked itself.
    ASSERT_TRUE(tree->SetItemChecked(parent, true));
    bool checked = false;
    bool semi = true;
    for (wxTreeItemId child : children)
        EXPECT_TRUE(tree->GetItemChecked(child, checked) && checked);
    ToggleOption(tree, children[1]);
    EXPECT_TRUE(tree->GetItemChecked(children[1], checked));
    EXPECT_FALSE(checked);
    EXPECT_TRUE(tree->GetItemChecked(parent, checked) && checked);
    EXPECT_TRUE(tree->GetSemiChecked(parent, semi) && semi);
    for (wxTreeItemId child : {children[0], children[2]})
        ToggleOption(tree, child);
    EXPECT_TRUE(tree->GetItemChecked(parent, checked));
    EXPECT_FALSE(checked);
    // Values: the separator is added when missing; a label without one has no value.
    const wxTreeItemId value = tree->InsertEditItem("count", 0, tree->GetRootItem(), true);
    EXPECT_EQ(tree->GetItemValueText(value), "");
    tree->SetItemValueText(value, "7");
    EXPECT_EQ(tree->GetItemText(value), "count: 7");
}

class AboutBoxTest : public LookFrameTest {};

TEST_F(AboutBoxTest, VersionLineTitleOrderAndCtrlCCopy) {
    StartMainFrame();
    std::string version;
    std::string copied;
    std::string expected;
    driver_.step = [&](wxDialog* dialog) {
        auto* about = static_cast<CAboutDlg*>(dialog);
        version = about->FindWindow(1192)->GetLabel().utf8_string();
        // Taken from the same open dialog, so the clipboard is compared with the text this very
        // box says it would copy.
        expected = about->CopyText();
        // The focus sits on the OK button, which has no text to copy, so it is the dialog that has
        // to answer Ctrl+C.
        about->FindWindow(wxID_OK)->SetFocus();
        GuiSettle();
        wxUIActionSimulator keys;
        keys.Char('c', wxMOD_CONTROL);
        GuiSettle();
        copied = ClipboardLookText();
    };
    ASSERT_TRUE(ClickFrameMenu(main_, {"About Vireon", "About Vireon..."}));
    EXPECT_TRUE(version.ends_with(": x64, 4.12.30004.20251116")) << version;
    EXPECT_EQ(copied, expected);
    // Two empty strings would pass the comparison above, so a clipboard that could not be read is
    // caught here.
    ASSERT_FALSE(copied.empty());
    EXPECT_TRUE(copied.ends_with("\r\n"));
    EXPECT_NE(copied.find("x64, 4.12.30004.20251116\r\n"), std::string::npos);
    EXPECT_EQ(copied.find("\r\n\r\n"), std::string::npos);
    // The language given decides the order of the words: the program's name comes first for
    // Japanese and "About" comes first for English.
    EXPECT_TRUE(AboutWindowTitle(state_.config, "ja").ends_with("About"));
    EXPECT_TRUE(AboutWindowTitle(state_.config, "en").starts_with("About "));
}

}  // namespace

namespace {

TEST(DroppedButtonTextTest, DotsAndTheFirstLetterMarkerGo) {
    // The accelerator's ampersand stays. A bracketed letter at the very start is part of the word
    // and is kept, and of several markers just the last one goes. The space before it remains, so
    // "Zoom (Z) and (B)" ends in a blank.
    const std::pair<const char*, const char*> texts[] = {
        {"&Open Image...(O)", "&Open Image"},
        {"(A)bout", "(A)bout"},
        {"Zoom (Z) and (B)", "Zoom (Z) and "},
        {"Plain", "Plain"},
    };
    for (const auto& [text, expected] : texts)
        EXPECT_EQ(DroppedButtonText(text), expected) << text;
}

}  // namespace

namespace {

class EngineeringAccessTest : public LookFrameTest {
  protected:
    // Ctrl+Alt+Shift+S, with Space held down or not.
    void PressSecretKeys(bool space) {
        main_->Raise();
        main_->SetFocus();
        GuiSettle();
        wxUIActionSimulator keys;
        // Space goes down before the shortcut and comes up after it, so it is held while the
        // shortcut is handled. Without the release the key would stay down in the X server and
        // disturb later tests.
        if (space) keys.KeyDown(WXK_SPACE);
        GuiSettle();
        keys.Char('s', wxMOD_CONTROL | wxMOD_ALT | wxMOD_SHIFT);
        GuiSettle();
        if (space) keys.KeyUp(WXK_SPACE);
        GuiSettle();
    }
};

// On a fresh install (no machine switch set): Ctrl+Alt+Shift+S opens the Secret dialog only while Space is
// held, at once, without a question.
TEST_F(EngineeringAccessTest, SecretDialogOpensWithSpaceHeldOnAFreshInstall) {
    int opened = 0;
    // The test is about a machine without the developer switch. With the switch set, the results
    // below would say nothing about a fresh install.
    ASSERT_FALSE(state_.switches.developerMode);
    StartMainFrame();
    // Counts Secret dialogs and nothing else. The first key press must open no dialog, so the step
    // is still waiting when the second one comes.
    driver_.step = [&](wxDialog* dialog) { opened += dynamic_cast<CSecretDlg*>(dialog) != nullptr; };
    PressSecretKeys(false);
    EXPECT_EQ(opened, 0);
    PressSecretKeys(true);
    EXPECT_EQ(opened, 1);
    EXPECT_TRUE(driver_.messages.empty());
}

// The Secret dialog hands the engine its factory mode and frame-rate share and shows them again next time;
// the image library's switch is offered, showing what the library reports.
TEST_F(EngineeringAccessTest, SecretDialogSetsTheEnginesFactoryModeAndFrameRate) {
    StartMainFrame();
    auto change = [&](bool factoryOn, const char* rate) {
        // The two arguments are captured by value because the step is kept in the driver: if no
        // dialog came up, it would outlive this call and its parameters.
        driver_.step = [&, factoryOn, rate](wxDialog* dialog) {
            auto* secret = dynamic_cast<CSecretDlg*>(dialog);
            ASSERT_NE(secret, nullptr);
            EXPECT_TRUE(secret->LibraryIpp()->IsEnabled());
            // The library's answer carries more than the on/off state, so only its low byte is
            // compared with the check box.
            EXPECT_EQ(secret->LibraryIpp()->GetValue(), (pwx_get_ipp() & 0xFF) != 0);
            ClickControl(factoryOn ? secret->FactoryOn() : secret->FactoryOff());
            TypeOver(secret->FrameRate(), rate);
            ClickControl(dialog->FindWindow(wxID_OK));
        };
        PressSecretKeys(true);
    };
    std::string shownRate;
    bool shownOff = false;
    // Opens the dialog just to read it and leaves with Cancel, so that looking changes none of the
    // settings under test.
    auto look = [&] {
        driver_.step = [&](wxDialog* dialog) {
            auto* secret = static_cast<CSecretDlg*>(dialog);
            shownRate = secret->FrameRate()->GetValue().utf8_string();
            shownOff = secret->FactoryOff()->GetValue();
            ClickControl(dialog->FindWindow(wxID_CANCEL));
        };
        PressSecretKeys(true);
    };
    look();
    EXPECT_EQ(shownRate, "100");
    EXPECT_FALSE(shownOff);
    change(false, "50");
    EXPECT_EQ(framehub_get_framerate(), 50u);
    EXPECT_TRUE(CSecretDlg::FactoryModeOff());
    // A newly opened dialog must show what the last one set, which proves that the values are read
    // back and not merely written.
    look();
    EXPECT_EQ(shownRate, "50");
    EXPECT_TRUE(shownOff);
    // Out of range is brought into 1 to 10000.
    change(true, "0");
    EXPECT_EQ(framehub_get_framerate(), 1u);
    EXPECT_FALSE(CSecretDlg::FactoryModeOff());
    // The frame-rate share is kept by the engine for the whole process, so the full share is
    // restored for the tests after this one.
    framehub_set_framerate(kFramehubAllFramesPercent);
}

TEST(EngineeringFieldsTest, HexFieldsLengthLimitAndBufferPairs) {
    // The buffer always has the requested size. Surplus digits are dropped, a missing second digit
    // counts as 0, so "abc" gives AB, C0 and then a zero byte, and a character that is not a hex
    // digit counts as 0 in its place: "zz1" gives 00 and 10.
    EXPECT_EQ(FillVenReqBuffer("1A2B3C", 2), (std::vector<uint8_t>{0x1A, 0x2B}));
    EXPECT_EQ(FillVenReqBuffer("abc", 3), (std::vector<uint8_t>{0xAB, 0xC0, 0x00}));
    EXPECT_EQ(FillVenReqBuffer("zz1", 2), (std::vector<uint8_t>{0x00, 0x10}));
    // Starts at 7 so that the 0 read from an empty field can be told from a variable that was
    // never written. The 16-bit value below starts at 1 for the same reason.
    uint32_t length = 7;
    EXPECT_TRUE(ReadVenReqLength("", length));
    EXPECT_EQ(length, 0u);
    EXPECT_TRUE(ReadVenReqLength("ffff", length));
    EXPECT_EQ(length, 0xFFFFu);
    // The field is hexadecimal: "ffff" is the largest length accepted and "10000", one more, is
    // refused.
    EXPECT_FALSE(ReadVenReqLength("10000", length));
    EXPECT_FALSE(ReadVenReqLength("2x", length));
    uint16_t value = 1;
    EXPECT_TRUE(ReadHexUShort("", value));
    EXPECT_EQ(value, 0);
    EXPECT_TRUE(ReadHexUShort("Ab12", value));
    EXPECT_EQ(value, 0xAB12);
    EXPECT_FALSE(ReadHexUShort("g1", value));
    // Refused because five digits do not fit into 16 bits. The value is not cut down to its last
    // four.
    EXPECT_FALSE(ReadHexUShort("12345", value));
}

}  // namespace
