// The thumbnail window of the open images in the real main frame: it lists every open image,
// counts the selection in its status pane and brings a double-clicked image to the front.
#include <gtest/gtest.h>
#include <wx/dataobj.h>
#include <wx/dnd.h>
#include <wx/uiaction.h>

#include <filesystem>
#include <fstream>

#include "ChromeFrameFixture.h"
#include "app/chrome/StatusBarLayouts.h"
#include "app/images/BrowseCommand.h"
#include "app/images/CompareFrame.h"
#include "browse/BrowseFrame.h"
#include "browse/ThumbnailStrip.h"
#include "files/FileTexts.h"
#include "files/ImageDocument.h"
#include "imaging/multi/EdfEngine.h"
#include "imaging/multi/composite/CompositeDlg.h"
#include "measure/layers/LayerSet.h"
#include "measure/objects/shapes/Rect.h"
#include "platform/picfile/DibLayout.h"
#include "tests/app/images/EdfWizardWalk.h"
#include "tests/app/images/StitchWizardWalk.h"
#include "tests/imaging/multi/FocusSeries.h"
#include "tests/records/reports/ReportFixture.h"
#include "tests/support/DesktopStandIn.h"
#include "view/ExportOptionsDlg.h"
#include "view/TemporaryImage.h"

namespace {

// Drives the thumbnail window inside a running main frame with simulated input and checks the
// outcome in the list of open images, the status pane, the messages and the dialogs. The usual
// order is to start the frame, open images, open the strip, select with Click and then pick a
// command with StripChoose. Thumbnails are addressed by index, which follows the order in which
// the images were opened. The selection decides which menu items are enabled and what they work
// on. Input takes effect through the event loop, so GuiSettle or GuiWaitFor has to run before a
// result is read.
class ThumbnailStripTest : public ChromeFrameTest {
  protected:
    // Cells are in unscrolled coordinates, so the point is scrolled first and then turned into a
    // screen position. It lies a third of the way down the cell, which leaves room below for the
    // offsets Click adds.
    wxPoint ItemCentre(CThumbnailView* view, size_t k) {
        const wxRect cell = view->CellRect(k);
        return view->ClientToScreen(
            view->CalcScrolledPosition(cell.GetPosition() + wxSize(cell.width / 2, cell.height / 3)));
    }

    // Opens the strip with the Thumbnail button.
    CThumbnailView* OpenStrip() {
        wxToolBar* tools = main_->GetToolBar();
        // The tool's state comes from update events, so it is refreshed before the press is sent.
        tools->UpdateWindowUI(wxUPDATE_UI_RECURSE);
        wxCommandEvent press(wxEVT_TOOL, 31476);
        press.SetEventObject(tools);
        // The event goes straight to the toolbar's handlers, so the strip opens whether or not the
        // button can be reached with the mouse.
        tools->ProcessWindowEvent(press);
        GuiSettle();
        CThumbnailFrame* strip = CurrentThumbnailFrame();
        if (!strip) return nullptr;
        // Brings the items in line with the images open now, so that callers can use indexes at
        // once.
        strip->view()->SyncWithViews();
        return strip->view();
    }

    // Selects item k alone (or toggles it with Ctrl) with a real click. A click too soon after
    // another at the same place would be a double click, so a repeated click waits past it.
    void Click(CThumbnailView* view, size_t k, bool control = false) {
        // Worked out before the first attempt, because a Ctrl click toggles: an unselected item
        // must end up selected and a selected one unselected. A plain click always aims at
        // selected.
        const bool wanted = control ? !(view->Items()[k]->m_selected & 1) : true;
        // The strip's window comes to the front first: an opened image may cover it.
        if (CurrentThumbnailFrame()) CurrentThumbnailFrame()->Activate();
        GuiSettle();
        // A click can get lost while windows are still being arranged, so it is tried up to four
        // times, with a pause before each repeat.
        for (int attempt = 0; attempt < 4; ++attempt) {
            if (attempt > 0) wxMilliSleep(600);
            wxUIActionSimulator mouse;
            // Successive clicks land a little apart, so that two are never taken for a double click.
            mouse.MouseMove(ItemCentre(view, k) + wxPoint(0, 12 * (clicks_++ % 3)));
            GuiSettle();
            if (control) mouse.KeyDown(WXK_CONTROL);
            mouse.MouseClick();
            // Ctrl is released before the wait, so a click that failed does not leave the key held
            // for later input.
            if (control) mouse.KeyUp(WXK_CONTROL);
            if (GuiWaitFor([&] { return bool(view->Items()[k]->m_selected & 1) == wanted; })) return;
        }
        // This records a failure without ending the test, so the caller carries on with the
        // selection as it is.
        ADD_FAILURE() << "item " << k << " did not take the click";
    }

    // The context menu's item of this label (without mnemonics), as the menu shows it now.
    static bool StripEnabled(CThumbnailView* view, const char* label) {
        std::unique_ptr<wxMenu> menu = view->BuildContextMenu();
        const int id = menu->FindItem(label);
        EXPECT_NE(id, wxNOT_FOUND) << label;
        // A label that is not in the menu is reported as a failure as well as giving false. A
        // misspelt label therefore cannot pass for a disabled item.
        return id != wxNOT_FOUND && menu->IsEnabled(id);
    }
    // Chooses the item in the context menu of a right click on the first selected thumbnail, which keeps
    // the selection.
    bool StripChoose(CThumbnailView* view, const char* label) {
        // This menu is not the one shown on the screen. It tells whether the item can be chosen
        // and supplies the keys that reach it in the menu the right click opens.
        std::unique_ptr<wxMenu> menu = view->BuildContextMenu();
        const int id = menu->FindItem(label);
        if (id == wxNOT_FOUND || !menu->IsEnabled(id)) return false;
        size_t first = 0;
        while (first < view->ItemCount() && !(view->Items()[first]->m_selected & 1))
            ++first;
        // A right click needs a selected thumbnail to land on, so with nothing selected the result
        // is false, even for commands that are enabled without a selection.
        if (first == view->ItemCount()) return false;
        if (CurrentThumbnailFrame()) CurrentThumbnailFrame()->Activate();
        GuiSettle();
        return RightClickAndType(view, ItemCentre(view, first), PopupMenuKeys(menu.get(), {label}));
    }

    // Number of clicks sent so far in this test, used to spread their positions.
    int clicks_ = 0;

    // Opens an 8-bit single-channel picture, where a colour one has 24 bits, and returns the
    // newest view in the list.
    CScopeView* OpenGrey(int width, int height, const std::string& name) {
        const std::string path = folder_.File(name);
        EXPECT_TRUE(cv::imwrite(path, cv::Mat(height, width, CV_8UC1, cv::Scalar(100))));
        main_->imageFrames().OpenPath(path);
        GuiSettle();
        return ScopeViewList().back();
    }
};

TEST_F(ThumbnailStripTest, ListsTheOpenImagesCountsTheSelectionAndActivatesOnDoubleClick) {
    StartMainFrame();
    std::vector<CScopeView*> views;
    for (int k = 0; k < 5; ++k)
        views.push_back(OpenPicture(200 + 20 * k, 150, "open" + std::to_string(k) + ".png"));
    ASSERT_EQ(ScopeViewList().size(), 5u);

    wxToolBar* tools = main_->GetToolBar();
    tools->UpdateWindowUI(wxUPDATE_UI_RECURSE);
    ASSERT_TRUE(tools->GetToolEnabled(31476));
    wxCommandEvent press(wxEVT_TOOL, 31476);
    press.SetEventObject(tools);
    tools->ProcessWindowEvent(press);
    GuiSettle();
    CThumbnailFrame* strip = CurrentThumbnailFrame();
    ASSERT_NE(strip, nullptr);
    CThumbnailView* view = strip->view();
    ASSERT_EQ(view->ItemCount(), 5u);
    // The pane shows the number selected, a slash and the number of images.
    EXPECT_EQ(main_->statusBar()->PaneText(169).utf8_string(), "0/5");

    wxUIActionSimulator mouse;
    // The plain click selects item 1 and the Ctrl click adds item 3, which gives 2 of 5.
    mouse.MouseMove(ItemCentre(view, 1));
    mouse.MouseClick();
    GuiSettle();
    mouse.KeyDown(WXK_CONTROL);
    mouse.MouseMove(ItemCentre(view, 3));
    mouse.MouseClick();
    mouse.KeyUp(WXK_CONTROL);
    GuiSettle();
    EXPECT_EQ(view->CountSelected(), 2);
    EXPECT_EQ(main_->statusBar()->PaneText(169).utf8_string(), "2/5");
    SaveWindowShot(main_, "thumbnail-strip.png");

    // A double click brings that image's window to the front.
    mouse.MouseMove(ItemCentre(view, 4));
    mouse.MouseDblClick();
    ASSERT_TRUE(GuiWaitFor([&] {
        const wxMDIChildFrame* front = main_->GetActiveChild();
        // The view sits somewhere inside its child frame, so the frame is recognised by descent
        // and not by comparing pointers.
        return front && front->IsDescendant(views[4]);
    }));
    // Read after the wait, so this is the frame of the double-clicked image.
    wxMDIChildFrame* active = main_->GetActiveChild();

    // A closed image leaves the strip.
    active->Close(true);
    // The closed frame goes away in the event loop, so the strip is synchronised only after that
    // has run.
    GuiSettle();
    view->SyncWithViews();
    EXPECT_EQ(view->ItemCount(), 4u);
}

// A small window of another part of the desktop whose press starts a drag of one file.
class StripFileDragSource : public wxFrame {
  public:
    StripFileDragSource(wxWindow* over, wxPoint where, const std::string& path)
        : wxFrame(over, wxID_ANY, "files", where, wxSize(90, 90)) {
        // The path is captured by value because the handler outlives the constructor call.
        Bind(wxEVT_MOTION, [this, path](wxMouseEvent& e) {
            // Motion without the left button is ignored, and so is motion after the first drag, so
            // one window gives one drag.
            if (!e.LeftIsDown() || finished) return;
            wxFileDataObject data;
            data.AddFile(wxString::FromUTF8(path));
            wxDropSource source(data, this);
            // DoDragDrop returns only when the drag has ended, so the flag set after it means the
            // drop is over.
            source.DoDragDrop(wxDrag_CopyOnly);
            finished = true;
        });
    }
    bool finished = false;
};

TEST_F(ThumbnailStripTest, AFileDroppedOnTheStripOpensAsOnTheMainWindow) {
    StartMainFrame();
    OpenPicture(200, 150, "first.png");
    CThumbnailView* view = OpenStrip();
    ASSERT_NE(view, nullptr);
    ASSERT_NE(view->GetDropTarget(), nullptr);
    const std::string dropped = folder_.File("dropped.png");
    ASSERT_TRUE(cv::imwrite(dropped, cv::Mat(90, 120, CV_8UC3, cv::Scalar(10, 200, 30))));
    const wxRect strip = view->GetScreenRect();
    // The frame belongs to its parent window and is ended with Destroy below, so the raw pointer
    // is not deleted here.
    auto* source =
        new StripFileDragSource(main_, main_->GetScreenRect().GetBottomRight() - wxPoint(150, 150), dropped);
    source->Show();
    source->Raise();
    GuiSettle();
    // The press lands at the middle of the 90 by 90 window. That point has to be outside the
    // strip, or the drag would not cross into it.
    ASSERT_FALSE(strip.Contains(source->GetScreenRect().GetPosition() + wxPoint(45, 45)));
    // The drop point is centred across the strip, 20 pixels above its lower edge.
    const wxPoint to = strip.GetPosition() + wxPoint(strip.width / 2, strip.height - 20);
    ASSERT_TRUE(DragWithKeyHeld(WXK_CONTROL, source->GetScreenRect().GetPosition() + wxPoint(45, 45), to,
                                [] { return ScopeViewList().size() == 2; }));
    EXPECT_EQ(ScopeViewList().back()->SourcePath(), dropped);
    source->Destroy();
    GuiSettle();
}

TEST_F(ThumbnailStripTest, CommandsFollowTheSelectionAndCompareTakesTwoImagesOfOneSize) {
    StartMainFrame();
    OpenPicture(200, 150, "a.png");
    OpenPicture(200, 150, "b.png");
    OpenPicture(300, 150, "c.png");
    CThumbnailView* view = OpenStrip();
    ASSERT_NE(view, nullptr);
    ASSERT_EQ(view->ItemCount(), 3u);

    const char* const single[] = {"File Properties...", "Copy Full Path", "Browse Containing Folder",
                                  "Open Containing Folder"};
    // These two stay disabled for every selection tried below.
    const char* const disabledHere[] = {"Insert into Database...", "External Application"};
    struct Case {
        std::vector<size_t> selected;
        // The three flags are the expected states of the commands for exactly one image, of those
        // that need at least one, and of Compare.
        bool one, close, compare;
    };
    // Images 0 and 1 are 200 by 150 and image 2 is 300 by 150. So {0, 1} can be compared, {0, 2}
    // cannot because the widths differ, and three images are one too many.
    const Case cases[] = {{{}, false, false, false},
                          {{0}, true, true, false},
                          {{0, 1}, false, true, true},
                          {{0, 1, 2}, false, true, false},
                          {{0, 2}, false, true, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.selected));
        // Clears what the previous case left, which the empty case depends on since it makes no
        // click.
        view->SelectAllItems(false);
        // The first click is plain and the later ones hold Ctrl, so the selection grows by one
        // each time.
        for (size_t k = 0; k < c.selected.size(); ++k)
            Click(view, c.selected[k], k > 0);
        ASSERT_EQ(size_t(view->CountSelected()), c.selected.size());
        for (const char* label : single)
            EXPECT_EQ(StripEnabled(view, label), c.one) << label;
        EXPECT_EQ(StripEnabled(view, "Close"), c.close);
        EXPECT_EQ(StripEnabled(view, "Delete"), c.close);
        EXPECT_EQ(StripEnabled(view, "Select None"), c.close);
        EXPECT_EQ(StripEnabled(view, "Current Report"), c.close);
        // With all three selected there are no others left to close; with none selected the item
        // is still enabled.
        EXPECT_EQ(StripEnabled(view, "Close Others"), c.selected.size() < 3);
        EXPECT_EQ(StripEnabled(view, "Compare"), c.compare);
        // The merge works on the selection, or on every image when none is selected.
        EXPECT_EQ(StripEnabled(view, "High Dynamic Range (HDR)..."), c.selected.size() != 1);
        EXPECT_EQ(StripEnabled(view, "Stitch..."), c.selected.size() != 1);
        EXPECT_EQ(StripEnabled(view, "EDF..."), c.selected.size() != 1);
        // The first image selected can be a channel.
        EXPECT_EQ(StripEnabled(view, "Color Composite..."), !c.selected.empty());
        for (const char* label : disabledHere)
            EXPECT_FALSE(StripEnabled(view, label)) << label;
    }

    // The last case left images 0 and 2 selected, so the pair of equal size is selected afresh.
    view->SelectAllItems(false);
    Click(view, 0);
    Click(view, 1, true);
    ASSERT_TRUE(StripChoose(view, "Compare"));
    ASSERT_TRUE(GuiWaitFor([&] { return dynamic_cast<CCompareFrame*>(main_->GetActiveChild()) != nullptr; }));
}

// The composite takes the selected images in the order they were selected; while its window is open no
// other composite is offered.
TEST_F(ThumbnailStripTest, ColorCompositeTakesTheSelectedImagesInTheOrderSelected) {
    StartMainFrame();
    // The grey values are 50, 100 and 150.
    for (int k = 0; k < 3; ++k)
        ASSERT_TRUE(cv::imwrite(folder_.File("g" + std::to_string(k) + ".png"),
                                cv::Mat(30, 40, CV_8UC1, cv::Scalar(50 + 50 * k))));
    for (int k = 0; k < 3; ++k) {
        main_->imageFrames().OpenPath(folder_.File("g" + std::to_string(k) + ".png"));
        GuiSettle();
    }
    CThumbnailView* view = OpenStrip();
    ASSERT_NE(view, nullptr);
    ASSERT_EQ(view->ItemCount(), 3u);
    // The order 2, 0, 1 differs from the order in the strip, so a list sorted by position would
    // fail the check of the names.
    Click(view, 2);
    Click(view, 0, true);
    Click(view, 1, true);
    ASSERT_TRUE(StripChoose(view, "Color Composite..."));
    CDialogColorComposite* dialog = nullptr;
    // The condition also stores the dialog, so the pointer is valid as soon as the wait succeeds.
    ASSERT_TRUE(GuiWaitFor([&] { return (dialog = ShownTopLevel<CDialogColorComposite>()) != nullptr; }));
    ASSERT_EQ(dialog->composite().channels().size(), 3u);
    const char* const order[] = {"g2.png", "g0.png", "g1.png"};
    for (size_t i = 0; i < 3; ++i)
        EXPECT_EQ(dialog->composite().channels()[i].name, order[i]) << i;
    view->SyncWithViews();
    EXPECT_FALSE(StripEnabled(view, "Color Composite..."));
    // The weak reference turns null when the dialog is destroyed, so the wait below covers its
    // destruction and not just its disappearance from the screen.
    wxWeakRef<CDialogColorComposite> alive(dialog);
    dialog->Close();
    ASSERT_TRUE(GuiWaitFor([&] { return !alive; }));
}

TEST_F(ThumbnailStripTest, DeleteClosesWithoutTheSaveQuestionAndCloseAsksIt) {
    StartMainFrame();
    // Both images are marked as changed, otherwise closing them would give no reason for a save
    // question.
    for (const char* name : {"keep.png", "drop.png"})
        OpenPicture(120, 90, name)->OnImageModified(true);
    CThumbnailView* view = OpenStrip();
    ASSERT_NE(view, nullptr);
    ASSERT_EQ(view->ItemCount(), 2u);

    Click(view, 1);
    answers_.messages.clear();
    // Answering No to the delete question must leave both images open.
    answers_.yesNoAnswer = wxID_NO;
    ASSERT_TRUE(StripChoose(view, "Delete"));
    EXPECT_EQ(ScopeViewList().size(), 2u);
    answers_.yesNoAnswer = wxID_YES;
    ASSERT_TRUE(StripChoose(view, "Delete"));
    ASSERT_TRUE(GuiWaitFor([] { return ScopeViewList().size() == 1; }));
    EXPECT_EQ(ScopeViewList()[0]->SourcePath(), folder_.File("keep.png"));
    // Two entries, one for the refused attempt and one for the accepted one. A save question would
    // have added a third.
    EXPECT_EQ(answers_.messages, std::vector<std::string>(2, FileText("ids_deleteitem")));
    // Deleting closes the window only: the file stays.
    EXPECT_TRUE(std::filesystem::exists(folder_.File("drop.png")));

    // Close asks the frame's own question; No closes without saving.
    view->SyncWithViews();
    // After the deletion the remaining image, keep.png, has index 0.
    Click(view, 0);
    answers_.messages.clear();
    answers_.yesNoAnswer = wxID_NO;
    ASSERT_TRUE(StripChoose(view, "Close"));
    ASSERT_TRUE(GuiWaitFor([] { return ScopeViewList().empty(); }));
    // One message is expected, and it must differ from the delete question used above.
    ASSERT_EQ(answers_.messages.size(), 1u);
    EXPECT_NE(answers_.messages[0], FileText("ids_deleteitem"));
}

TEST_F(ThumbnailStripTest, HdrMergesTheImagesOfTheFirstDepthAndNamesAFailure) {
    StartMainFrame();
    OpenPicture(64, 48, "dark.png");
    // The grey image is opened second so that it lies between colour images, where skipping it
    // must not end the set.
    OpenGrey(64, 48, "grey.png");
    OpenPicture(64, 48, "mid.png");
    OpenPicture(64, 48, "bright.png");
    OpenPicture(80, 60, "other.png");
    CThumbnailView* view = OpenStrip();
    ASSERT_NE(view, nullptr);
    ASSERT_EQ(view->ItemCount(), 5u);

    // The grey image has another depth than the first: the set is the four colour images.
    EXPECT_EQ(view->ProcessingSet().size(), 4u);
    Click(view, 0);
    Click(view, 1, true);
    Click(view, 2, true);
    Click(view, 3, true);
    // Four thumbnails are selected, but the grey one drops out and three remain.
    ASSERT_EQ(view->ProcessingSet().size(), 3u);
    answers_.messages.clear();
    ASSERT_TRUE(StripChoose(view, "High Dynamic Range (HDR)..."));
    // Five images were open, and the merged one makes six.
    ASSERT_TRUE(GuiWaitFor([] { return ScopeViewList().size() == 6; }));
    const BitmapInfoHeader& merged = *DibHeader(ScopeViewList().back()->Image());
    EXPECT_EQ(merged.biWidth, 64);
    EXPECT_EQ(DibHeight(merged), 48u);
    EXPECT_EQ(merged.biBitCount, 24);
    EXPECT_TRUE(answers_.messages.empty());

    // Two sizes cannot be merged.
    view->SyncWithViews();
    view->SelectAllItems(false);
    // Item 3 is 64 by 48 and item 4 is 80 by 60. Both are colour images, so the size is what stops
    // the merge.
    Click(view, 3);
    Click(view, 4, true);
    ASSERT_TRUE(StripChoose(view, "High Dynamic Range (HDR)..."));
    EXPECT_EQ(answers_.messages, std::vector<std::string>{FileText("ids_hdrfail")});
    // The failed merge opens no window, so the count stays at six.
    EXPECT_EQ(ScopeViewList().size(), 6u);
}

TEST_F(ThumbnailStripTest, ExternalProgramFolderAndSavesWorkOnTheSelectedImage) {
    StartMainFrame();
    const std::string record = folder_.File("external.txt");
    const std::string program = folder_.File("external.sh");
    {
        // The inner block closes the script file before it is run; a program file still open for
        // writing cannot be executed on Linux.
        std::ofstream script(program);
        // The script writes to a side file and renames it when done. The record therefore appears
        // complete, and waiting for it to exist is enough before reading it.
        script << "#!/bin/sh\nprintf '%s' \"$1\" > \"" << record << ".part\"\nmv \"" << record << ".part\" \""
               << record << "\"\n";
    }
    std::filesystem::permissions(program, std::filesystem::perms::owner_all);
    // The name holds quotes, a space, a semicolon and a command substitution. The program must
    // still receive the path as one unchanged argument.
    CScopeView* image = OpenPicture(120, 90, "it's \"x\"; $(y).png");
    OpenPicture(120, 90, "other.png");
    CThumbnailView* view = OpenStrip();
    ASSERT_NE(view, nullptr);
    Click(view, 0);
    // The item is disabled as long as no program is set; the setting below enables it without
    // reopening the strip.
    EXPECT_FALSE(StripEnabled(view, "External Application"));
    state_.general.external = program;
    ASSERT_TRUE(StripChoose(view, "External Application"));
    ASSERT_TRUE(GuiWaitFor([&] { return std::filesystem::exists(record); }));
    std::ifstream got(record);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(got), {}), image->SourcePath());

    // Browse Containing Folder opens the folder browser on the image's folder.
    ASSERT_TRUE(StripChoose(view, "Browse Containing Folder"));
    ASSERT_TRUE(GuiWaitFor([] { return CurrentBrowseFrame() != nullptr; }));
    EXPECT_EQ(std::filesystem::path(CurrentBrowseFrame()->folders()->GetPath().utf8_string()),
              std::filesystem::path(folder_.File("")).parent_path());

    // Batch Save and Quick Save are offered once the selected image changed, and store it.
    EXPECT_FALSE(StripEnabled(view, "Batch Save..."));
    image->OnImageModified(true);
    ASSERT_TRUE(StripChoose(view, "Batch Save..."));
    // A cleared modified mark is the sign that the image was stored.
    EXPECT_FALSE(image->Document().IsImageModified());
    // The batch save cleared the mark, so it is set again, or Quick Save would not be offered.
    image->OnImageModified(true);
    ASSERT_TRUE(StripChoose(view, "Quick Save..."));
    EXPECT_FALSE(image->Document().IsImageModified());
}

TEST_F(ThumbnailStripTest, RubberBandSelectsTheItemsItMeetsAndAClickOnNothingClears) {
    StartMainFrame();
    for (int k = 0; k < 4; ++k)
        OpenPicture(160, 120, "band" + std::to_string(k) + ".png");
    CThumbnailView* view = OpenStrip();
    ASSERT_NE(view, nullptr);
    ASSERT_EQ(view->ItemCount(), 4u);
    const wxRect first = view->CellRect(0), third = view->CellRect(2);
    // The band runs along one row, so the first and third cells must share it.
    ASSERT_EQ(third.y, first.y) << "the strip is too narrow for one row of three";
    // Takes positions in the strip's unscrolled coordinates, the ones CellRect uses.
    auto screen = [view](int x, int y) {
        return view->ClientToScreen(view->CalcScrolledPosition(wxPoint(x, y)));
    };

    wxUIActionSimulator mouse;
    mouse.MouseMove(screen(first.x + first.width / 2, first.y + 12));
    GuiSettle();
    mouse.MouseDown();
    GuiSettle();
    // The pointer first stops 4 pixels short of the third cell and then goes 12 pixels into it.
    // The band thus grows in steps while the button is down.
    mouse.MouseMove(screen(third.x - 4, first.y + first.height / 2));
    GuiSettle();
    mouse.MouseMove(screen(third.x + 12, first.y + first.height / 2));
    GuiSettle();
    mouse.MouseUp();
    GuiSettle();
    std::vector<bool> selected;
    for (const auto& item : view->Items())
        selected.push_back(item->m_selected & 1);
    // The third item is only touched at its left edge and still counts as selected; the fourth is
    // not reached.
    EXPECT_EQ(selected, (std::vector<bool>{true, true, true, false}));
    EXPECT_EQ(main_->statusBar()->PaneText(169).utf8_string(), "3/4");

    // A click where there is no item, released there, clears the selection.
    const wxPoint empty(first.x + 10, first.GetBottom() + 20);
    // The point lies under the first cell and has to be in view, because a real click can only
    // land on what is shown.
    ASSERT_TRUE(wxRect(view->GetClientSize()).Contains(view->CalcScrolledPosition(empty)));
    wxMilliSleep(600);  // no double click with the press before
    mouse.MouseMove(screen(empty.x, empty.y));
    GuiSettle();
    mouse.MouseClick();
    ASSERT_TRUE(GuiWaitFor([&] { return view->CountSelected() == 0; }));
    EXPECT_EQ(main_->statusBar()->PaneText(169).utf8_string(), "0/4");
}

}  // namespace

namespace {

// Five images in a window a few cells wide wrap into rows; Page Down, Down and Page Up move the view by a
// cell's height, a tenth of it and back, and Page Up at the top stays at the top.
TEST_F(ThumbnailStripTest, NarrowWindowWrapsTheImagesAndKeysScrollByCellsAndLines) {
    StartMainFrame();
    for (int k = 0; k < 5; ++k)
        OpenPicture(64, 32, "row" + std::to_string(k) + ".png");
    main_->SetSize(0, 0, 520, 560);
    GuiSettle();
    CThumbnailView* view = OpenStrip();
    ASSERT_NE(view, nullptr);
    ASSERT_EQ(view->ItemCount(), 5u);
    // The expected positions are built from the cell size, so they hold at any display scale.
    const int cellW = view->FromDIP(136), cellH = view->CellRect(0).height;
    const int columns = std::max(1, view->GetClientSize().x / cellW);
    ASSERT_LT(columns, 5);
    // The division rounds up: with three columns five images give (5 + 2) / 3 = 2 rows, and with
    // two columns (5 + 1) / 2 = 3.
    EXPECT_EQ(view->GetVirtualSize().y, (5 + columns - 1) / columns * cellH);
    // The view must be able to move by a cell and a tenth. With less to scroll it would stop at
    // the end, short of the positions expected below.
    ASSERT_GT(view->GetVirtualSize().y, view->GetClientSize().y + cellH / 10 + cellH) << "nothing to scroll";

    // Key events go to the focused window, so the strip needs the focus first.
    view->SetFocus();
    GuiSettle();
    wxUIActionSimulator keys;
    auto press = [&](int key, int expected) {
        keys.Char(key);
        // Waits for the exact position, so each key starts from where the previous one left the
        // view.
        return GuiWaitFor([&] { return view->GetViewStart().y == expected; });
    };
    // With a cell 160 high the positions are 160, 176, 16 and 0. The last Page Up would lead to
    // -144 and is held at the top.
    EXPECT_TRUE(press(WXK_PAGEDOWN, cellH));
    EXPECT_TRUE(press(WXK_DOWN, cellH + cellH / 10));
    EXPECT_TRUE(press(WXK_PAGEUP, cellH / 10));
    EXPECT_TRUE(press(WXK_PAGEUP, 0));
}

TEST_F(ThumbnailStripTest, EdfFusesTheSelectedThumbnailsIntoANewWindow) {
    // The program starts the focus-stacking engine at start-up; this test starts it for itself.
    struct Engine {
        // The destructor shuts the engine down even when a failed assertion leaves the test early.
        // Being declared first, the object is also destroyed last among the locals.
        Engine() { InitEdfEngine(); }
        ~Engine() { ShutdownEdfEngine(); }
    } engine;
    StartMainFrame();
    const auto slices = focus_series::Slices(focus_series::TexturedPicture(256, 192));
    // Three calibrated snapshots fused; an image from a file is there but not chosen.
    for (size_t i = 0; i < 3; ++i) {
        CScopeView* snapshot = main_->imageFrames().NewCapturedImageFrame(focus_series::DibOf(slices[i]), {});
        ASSERT_NE(snapshot, nullptr);
        // All three snapshots get the same resolution, which the fused image is later expected to
        // carry.
        snapshot->SetResolution(1000.0);
    }
    // The fourth slice is the unselected image, and it is used again below as one of the two with
    // different sizes.
    const std::string path = folder_.File("slice3.png");
    ASSERT_TRUE(cv::imwrite(path, slices[3]));
    main_->imageFrames().OpenPath(path);
    GuiSettle();
    ASSERT_EQ(ScopeViewList().size(), 4u);
    CThumbnailView* view = OpenStrip();
    ASSERT_NE(view, nullptr);
    Click(view, 0);
    Click(view, 1, true);
    Click(view, 2, true);
    ASSERT_EQ(view->EdfSet().size(), 3u);
    // The wizard is the test's to walk, not the message reader's to cancel.
    {
        // The test walks the wizard itself; the fixture's answers would cancel it.
        DialogAnswers walking(answers_, LetDialogShow);
        // The menu choice is passed in as an action, so the walk is already prepared when the
        // wizard opens.
        WalkEdfWizard({EdfNext, EdfNext, EdfNext}, [&] { EXPECT_TRUE(StripChoose(view, "EDF...")); });
    }
    // Fusing takes longer than an ordinary window change, so the wait is allowed up to a minute.
    ASSERT_TRUE(GuiWaitFor([] { return ScopeViewList().size() == 5; }, 60000));
    CScopeView* result = ScopeViewList().back();
    const BitmapInfoHeader& fused = *DibHeader(result->Image());
    EXPECT_EQ(fused.biWidth, 256);
    EXPECT_EQ(DibHeight(fused), 192u);
    EXPECT_EQ(fused.biBitCount, 24);
    // The resolution of the inputs has been carried over to the result.
    EXPECT_EQ(result->Layers().calibration.resolution, 1000.0);
    EXPECT_TRUE(IsTemporaryImage(result));

    // Two images of different sizes: the job names the one that differs and opens nothing.
    const std::string other = folder_.File("other.png");
    ASSERT_TRUE(cv::imwrite(other, cv::Mat(96, 128, CV_8UC3, cv::Scalar::all(90))));
    main_->imageFrames().OpenPath(other);
    GuiSettle();
    ASSERT_EQ(ScopeViewList().size(), 6u);
    // Finds a thumbnail by its file path, since the fused image has been added and fixed indexes
    // would be fragile. The number of items stands for not found.
    const auto itemOf = [&](const std::string& file) {
        for (size_t k = 0; k < view->Items().size(); ++k)
            if (view->Items()[k]->m_view->SourcePath() == file) return k;
        return view->Items().size();
    };
    // The strip shows the new image's thumbnail once it has made it.
    ASSERT_TRUE(GuiWaitFor([&] { return itemOf(other) < view->Items().size(); }));
    ASSERT_LT(itemOf(path), view->Items().size());
    // The 256 by 192 slice is selected first and the 128 by 96 image second, so the message names
    // the second.
    Click(view, itemOf(path));
    Click(view, itemOf(other), true);
    ASSERT_EQ(view->EdfSet().size(), 2u);
    answers_.messages.clear();
    EXPECT_TRUE(StripChoose(view, "EDF..."));
    GuiSettle();
    EXPECT_EQ(ScopeViewList().size(), 6u);
    // The expected text is built from the same string resource, with the file name alone and not
    // the whole path.
    const std::string differs =
        wxString::Format(wxString::FromUTF8(lingo_string_utf8("ids_imagesizenotsame")), "other.png")
            .utf8_string();
    EXPECT_EQ(answers_.messages, std::vector<std::string>{differs});
}

TEST_F(ThumbnailStripTest, StitchJoinsTwoOverlappingThumbnailsIntoTheScene) {
    StartMainFrame();
    const cv::Mat scene = StitchScene();
    const std::vector<cv::Mat> crops = StitchCrops(scene);
    for (size_t i = 0; i < crops.size(); ++i) {
        const std::string path = folder_.File("crop" + std::to_string(i) + ".png");
        ASSERT_TRUE(cv::imwrite(path, crops[i]));
        main_->imageFrames().OpenPath(path);
        GuiSettle();
    }
    CThumbnailView* view = OpenStrip();
    ASSERT_NE(view, nullptr);
    // Both thumbnails selected: the strip's context menu comes with a right click on a selected one.
    Click(view, 0);
    Click(view, 1, true);
    ASSERT_EQ(view->ProcessingSet().size(), 2u);
    {
        // The test walks the wizard itself; the fixture's answers would cancel it.
        DialogAnswers walking(answers_, LetDialogShow);
        WalkStitchWizard({StitchPlaneWithoutStraightening, StitchNext},
                         [&] { EXPECT_TRUE(StripChoose(view, "Stitch...")); });
        // The wait stays inside the block, so messages raised while the images are being joined
        // still reach the object checked next.
        ASSERT_TRUE(GuiWaitFor([] { return ScopeViewList().size() == 3; }, 120000));
        EXPECT_TRUE(walking.messages.empty());
    }
    const uint8_t* panorama = ScopeViewList().back()->Image();
    // The joined image may differ from the scene by up to 4 pixels in each direction, as the crops
    // are placed by estimation.
    EXPECT_NEAR(DibHeader(panorama)->biWidth, kStitchSceneWidth, 4);
    // The height is compared with its sign, so the result has to be a bottom-up bitmap.
    EXPECT_NEAR(DibHeader(panorama)->biHeight, kStitchSceneHeight, 4);
    EXPECT_LE(StitchDifferenceFromScene(panorama, scene), 3.0);
    EXPECT_TRUE(SaveWindowShot(main_, "stitch-strip.png"));
}

}  // namespace

TEST_F(ThumbnailStripTest, TwoSelectedImagesGiveOneReportWithTwoPicturesAndTwoTables) {
    // The data and temporary folders are moved into the scratch folder before the template folder
    // is looked up and the frame starts.
    setenv("XDG_DATA_HOME", folder_.File("data").c_str(), 1);
    std::filesystem::create_directories(folder_.File("tmp"));
    setenv("TMPDIR", folder_.File("tmp").c_str(), 1);
    const std::string record = folder_.File("opened.txt");
    const std::string opener = folder_.File("opener.sh");
    std::ofstream(opener) << "#!/bin/sh\nprintf '%s\\n' \"$1\" >> '" << record << "'\n";
    std::filesystem::permissions(opener, std::filesystem::perms::owner_all);
    setenv("VIREON_FOLDER_OPENER", opener.c_str(), 1);
    // The owner is set before the template folder is asked for.
    SetReportTemplateOwner("Calvexa", "Vireon");
    const std::string templates = *ReportTemplateFolder();
    // The template has two picture places and two tables, numbered 1 and 2, one of each for an
    // image.
    report_test::WriteDocx(templates + "/Vireon.docx", report_test::Picture("{{IP1}}", "", 200, 200) +
                                                           report_test::Picture("{{IP2}}", "", 200, 200) +
                                                           report_test::Table({{"{{MT.1}}"}}) +
                                                           report_test::Table({{"{{MT.2}}"}}));
    StartMainFrame();
    int lines = 0;
    for (auto [width, height] : {std::pair{200, 100}, std::pair{100, 200}}) {
        CScopeView* image = OpenPicture(width, height, std::to_string(width) + ".png");
        ASSERT_NE(image, nullptr);
        image->Layers().AddLayer(nullptr);
        // The counter is 0 for the first image and 1 for the second, so they get one line and two
        // lines. This lets the tables be told apart by their number of rows.
        for (int i = 0; i <= lines; ++i) {
            auto line = std::make_unique<Rect>(kRectLine, IPoint{10, 10 + 20 * i});
            line->bounds = {10, 10 + 20 * i, 60, 10 + 20 * i};
            image->Layers().AddObject(std::move(line));
        }
        ++lines;
    }
    CThumbnailView* view = OpenStrip();
    ASSERT_NE(view, nullptr);
    Click(view, 0);
    Click(view, 1, true);
    // The label font is asked once for both images.
    int asked = 0;
    {
        // Only the export options are confirmed and counted; another dialog would be cancelled.
        DialogAnswers confirm(answers_, [&asked](wxDialog* dialog) {
            if (!dynamic_cast<CExportOptionsDlg*>(dialog)) return int(wxID_CANCEL);
            ++asked;
            return int(wxID_OK);
        });
        ASSERT_TRUE(StripChoose(view, "Current Report"));
    }
    EXPECT_EQ(asked, 1);
    ASSERT_TRUE(GuiWaitFor([&] { return std::filesystem::exists(record); }, kGuiLongWaitMilliseconds))
        << testing::PrintToString(answers_.messages);
    // The template is also in the Report submenu.
    EXPECT_TRUE(StripEnabled(view, "Vireon.docx"));
    std::ifstream opened(record);
    std::string path;
    std::getline(opened, path);
    // The pictures fit the 200 by 200 places with their proportions kept: 200 by 100 stays wide
    // and 100 by 200 stays tall.
    EXPECT_EQ(report_test::DocxPictures(path),
              "inline   200.0 100.0 200 100\n"
              "inline   100.0 200.0 100 200\n");
    // One row in the first image's table, two in the second's.
    const std::string body = report_test::DocxBody(path);
    std::istringstream rows(body);
    std::vector<std::string> firstCells;
    for (std::string row; std::getline(rows, row);)
        firstCells.push_back(row.substr(0, row.find('|')));
    // Both tables have a row 1, but only the second image's has a row 2, hence two and one.
    EXPECT_EQ(std::count(firstCells.begin(), firstCells.end(), "1"), 2) << body;
    EXPECT_EQ(std::count(firstCells.begin(), firstCells.end(), "2"), 1) << body;

    // While the thumbnail window is active, the main menu's Current Report reports its selection too.
    {
        DialogAnswers confirm(answers_, [](wxDialog* dialog) {
            return dynamic_cast<CExportOptionsDlg*>(dialog) ? wxID_OK : wxID_CANCEL;
        });
        // The main menu command follows the active child, so the strip must still be in front
        // after the first report.
        ASSERT_EQ(main_->GetActiveChild(), view->GetParent());
        ASSERT_TRUE(ClickFrameMenuLabelled(main_, "Current Report"));
    }
    std::string second;
    ASSERT_TRUE(GuiWaitFor(
        [&] {
            // The record is read from its start at each poll, and the condition holds once it has
            // a second line.
            std::ifstream reread(record);
            std::string line;
            return std::getline(reread, line) && std::getline(reread, second);
        },
        kGuiLongWaitMilliseconds));
    // The second report goes to a file of its own but shows the same pictures.
    EXPECT_NE(second, path);
    EXPECT_EQ(report_test::DocxPictures(second), report_test::DocxPictures(path));
    // The environment belongs to the whole test process, so the opener is put back and the
    // temporary folder unset for the tests that follow.
    setenv("VIREON_FOLDER_OPENER", kStandInOpener, 1);
    unsetenv("TMPDIR");
}
