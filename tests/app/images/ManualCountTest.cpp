// ManualCountTest.cpp - manual counting in the real main frame: the dialog from the Process menu,
// categories added through their dialog with its shape glyphs, marks clicked onto the image and erased,
// the counts and shares in the list, categories renamed and recoloured in the list, and the counts copied to
// the clipboard, written into a workbook read back by outside readers and drawn into a new image.
#include <gtest/gtest.h>
#include <wx/anybutton.h>
#include <wx/clipbrd.h>
#include <wx/dataobj.h>
#include <wx/mdi.h>
#include <wx/slider.h>
#include <wx/stattext.h>
#include <wx/tglbtn.h>
#include <wx/uiaction.h>
#include <wx/vlbox.h>

#include <array>
#include <utility>

#include "CountFrameFixture.h"
#include "controls/ColorControls.h"
#include "count/CountListEditing.h"
#include "count/CountManualAddDlg.h"
#include "count/CountManualDlg.h"
#include "count/CountManualShapeList.h"
#include "view/ExportOptionsDlg.h"

using namespace countframe;

// Drives the count dialog by mouse and keyboard, then checks what the dialog, the view or an
// export holds. Input reaches the program through its event loop, so the cases poll with
// GuiWaitFor until the expected state shows up instead of reading it straight after a click.
class ManualCountTest : public CountFrameTest {
  protected:
    // The categories a dialog of an earlier case left behind would seed this case's first dialog.
    void SetUp() override {
        LastManualCountCategories().clear();
        CountFrameTest::SetUp();
    }

    // A click on the view `dx` display pixels right of image pixel (x, y) (100%: one per pixel).
    void ClickImage(CScopeView* view, int x, int y, int dx = 0) {
        // The display rectangle says where the picture starts in the client area and the scroll
        // position how much of it is moved away. With left 10, no scroll, x 599 and dx 1 the click
        // lands at client x 610. The frame is raised first, as the count dialog may cover the
        // spot. Nothing here confirms a mark, so callers wait for the count themselves.
        const ViewRect display = view->GetImageDisplayRect();
        const ViewPoint scroll = view->ScrollPosition();
        main_->Raise();
        GuiSettle();
        ClickAt(view->ClientToScreen(wxPoint(display.left - scroll.x + x + dx, display.top - scroll.y + y)));
    }

    // Export > the item labelled `label`, typed into the popup menu.
    bool ChooseExport(CCountManualDlg* dialog, const char* label) {
        // The keys are worked out from a freshly built menu of the same layout, and the typist is
        // bound before the click because the menu's open event is what starts the typing.
        PopupMenuTypist typist(PopupMenuKeys(CCountManualDlg::BuildExportMenu().get(), {label}));
        dialog->Bind(wxEVT_MENU_OPEN, &PopupMenuTypist::OnMenuOpen, &typist);
        ClickRaisedControl(dialog->FindWindow(CCountManualDlg::kExportId));
        const bool typed = GuiWaitFor([&] { return typist.typed; }, kGuiLongWaitMilliseconds);
        // The typist is a local of this method, so it has to be unbound on the way out, whether or
        // not it typed; a later menu event would otherwise reach a destroyed object.
        dialog->Unbind(wxEVT_MENU_OPEN, &PopupMenuTypist::OnMenuOpen, &typist);
        GuiSettle();
        return typed;
    }

    // Categories A with one mark and a nameless one with three.
    bool MarkTwoCategories(CScopeView* view, CCountManualDlg* dialog) {
        // A category just added becomes the current one, so the clicks after each AddCategory go
        // to it. One mark against three gives shares of 25% and 75%, which the export cases
        // expect. The result is false if a category could not be added or the marks did not arrive
        // in time.
        if (!AddCategory(dialog, "A")) return false;
        ClickImage(view, 50, 50);
        if (!AddCategory(dialog, "")) return false;
        for (int x : {100, 120, 140})
            ClickImage(view, x, 50);
        return GuiWaitFor([&] { return Marks(dialog, 0) == 1 && Marks(dialog, 1) == 3; });
    }

    // Reads the dialog's present list, so it can be polled. The index is not checked: the category
    // must have been added before.
    size_t Marks(CCountManualDlg* dialog, size_t category) {
        return dialog->Categories()[category].marks.size();
    }

    // The text as the list shows it, in UTF-8 so that it compares with plain literals. Rows follow
    // the order of the categories, with the total, if there is one, below them.
    std::string Cell(CCountManualDlg* dialog, long row, int column) {
        return dialog->List()->CellText(int(row), column).utf8_string();
    }
};

TEST_F(ManualCountTest, ClickedMarksCountWithTheirSharesAndTheLastColumnIsTheEdge) {
    CScopeView* view = Open(EightRectangles(), "rectangles.png");
    ASSERT_NE(view, nullptr);
    // Looked up before the dialog opens: counting by hand is offered as soon as an image is there.
    ASSERT_TRUE(FrameMenuItemLabelled(main_, "Manual...")->IsEnabled());
    CCountManualDlg* dialog = OpenManual(view);
    ASSERT_NE(dialog, nullptr);
    // Every button, Export and Close included, is whole on the dialog.
    const wxRect client(dialog->GetClientSize());
    // Children other than buttons are passed over. A button must lie wholly inside the client
    // rectangle, so one that reaches a single pixel past it fails with its label in the message.
    for (wxWindow* child : dialog->GetChildren())
        if (dynamic_cast<wxAnyButton*>(child)) {
            EXPECT_TRUE(client.Contains(child->GetRect())) << child->GetLabel() << " is cut off";
        }
    // Image commands and automatic counting wait while marks are placed.
    EXPECT_FALSE(FrameMenuItem(main_, {"Image", "Rotate", "90(CW)"})->IsEnabled());
    EXPECT_FALSE(FrameMenuItemLabelled(main_, "Auto...")->IsEnabled());

    // The blanks around the typed name are dropped: "  Cells " is stored as "Cells".
    ASSERT_TRUE(AddCategory(dialog, "  Cells "));
    EXPECT_EQ(dialog->Categories()[0].name, u"Cells");
    ClickImage(view, 40, 40);
    // The mark has to arrive before the next category is added, since that one becomes current and
    // would take a click still under way.
    ASSERT_TRUE(GuiWaitFor([&] { return Marks(dialog, 0) == 1; }));
    ASSERT_TRUE(AddCategory(dialog, "Spores"));
    ClickImage(view, 80, 40);
    ASSERT_TRUE(GuiWaitFor([&] { return Marks(dialog, 1) == 1; }));
    ASSERT_TRUE(AddCategory(dialog, "Edge"));
    // The last column of the picture adds a mark; one display pixel further is outside it.
    ClickImage(view, 599, 120);
    ASSERT_TRUE(GuiWaitFor([&] { return Marks(dialog, 2) == 1; }));
    EXPECT_EQ(dialog->Categories()[2].marks[0].x, 599);
    // That a click adds nothing is shown without a fixed wait: a valid click at (0, 0) follows it.
    // Had the outside click counted, the second mark would have x 599 or more and not 0.
    ClickImage(view, 599, 160, 1);
    ClickImage(view, 0, 0);
    ASSERT_TRUE(GuiWaitFor([&] { return Marks(dialog, 2) == 2; }));
    EXPECT_EQ(dialog->Categories()[2].marks[1].x, 0);

    // Three categories and the total row. With four marks in all, one mark is 1/4 or 25.00% and
    // two are 50.00%; the total's share is written without decimals.
    ASSERT_EQ(dialog->List()->RowCount(), 4);
    const char* rows[][3] = {
        {"Cells", "1", "25.00%"}, {"Spores", "1", "25.00%"}, {"Edge", "2", "50.00%"}, {"Total", "4", "100%"}};
    for (long row = 0; row < 4; ++row) {
        EXPECT_EQ(Cell(dialog, row, CCountManualListCtrl::kNameColumn), rows[row][0]);
        EXPECT_EQ(Cell(dialog, row, CCountManualListCtrl::kCountColumn), rows[row][1]);
        EXPECT_EQ(Cell(dialog, row, CCountManualListCtrl::kShareColumn), rows[row][2]);
    }
    EXPECT_TRUE(SaveWindowShot(main_, "count-manual-marks.png"));

    // Closed, the marks stay with the view and the image commands come back.
    dialog->Close();
    // The view is asked, not the dialog, because the old pointer may no longer be used once the
    // dialog has closed. It is set again by the next OpenManual.
    ASSERT_TRUE(GuiWaitFor([&] { return view->CountManualDialog() == nullptr; }));
    EXPECT_EQ(view->ManualCategories().size(), 3u);
    EXPECT_TRUE(FrameMenuItem(main_, {"Image", "Rotate", "90(CW)"})->IsEnabled());
    dialog = OpenManual(view);
    ASSERT_NE(dialog, nullptr);
    // The reopened dialog takes up the marks kept by the view: 1 + 1 + 2 = 4.
    EXPECT_EQ(ManualMarkTotal(dialog->Categories()), 4u);
}

// A has marks at x 100, 150 and 200, B at 150 and 152, all in one row. A single erasing click at
// 150 takes one mark from each category, not every mark in reach and not just one in all.
TEST_F(ManualCountTest, EraseTakesTheEarliestMarkInReachOfEachCategoryAndRenumbers) {
    CScopeView* view = Open(EightRectangles(), "rectangles.png");
    ASSERT_NE(view, nullptr);
    CCountManualDlg* dialog = OpenManual(view);
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(AddCategory(dialog, "A"));
    for (int x : {100, 150, 200})
        ClickImage(view, x, 100);
    ASSERT_TRUE(GuiWaitFor([&] { return Marks(dialog, 0) == 3; }));
    ASSERT_TRUE(AddCategory(dialog, "B"));
    for (int x : {150, 152})
        ClickImage(view, x, 100);
    ASSERT_TRUE(GuiWaitFor([&] { return Marks(dialog, 1) == 2; }));

    ClickRaisedControl(dialog->FindWindow(CCountManualDlg::kEraseId));
    ASSERT_TRUE(GuiWaitFor([&] { return dialog->EraseMode(); }));
    // Erasing and having a current category exclude each other: switching the eraser on leaves no
    // category current, so the next click on the image cannot add a mark.
    EXPECT_EQ(dialog->Current(), -1);
    ClickImage(view, 150, 100);
    // One click changes both categories, so once B is down to one mark A can be checked without
    // another wait.
    ASSERT_TRUE(GuiWaitFor([&] { return Marks(dialog, 1) == 1; }));
    // The third mark of A is now its second; B kept its later mark within reach.
    ASSERT_EQ(Marks(dialog, 0), 2u);
    EXPECT_EQ(dialog->Categories()[0].marks[1].x, 200);
    EXPECT_EQ(dialog->Categories()[1].marks[0].x, 152);
    // Out of reach of every mark nothing goes.
    ClickImage(view, 400, 250);
    // There is no change to wait for here, so pending events are let through before the total is
    // compared.
    GuiSettle();
    EXPECT_EQ(ManualMarkTotal(dialog->Categories()), 3u);
    // Row 2 is the total below A and B: two marks left in A and one in B.
    EXPECT_EQ(Cell(dialog, 2, CCountManualListCtrl::kCountColumn), "3");
}

TEST_F(ManualCountTest, ClipboardHoldsTheHeaderTheRowsAndTheTotalWithoutALineEnd) {
    CScopeView* view = Open(EightRectangles(), "rectangles.png");
    ASSERT_NE(view, nullptr);
    CCountManualDlg* dialog = OpenManual(view);
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(AddCategory(dialog, "A"));
    ClickImage(view, 50, 50);
    ASSERT_TRUE(AddCategory(dialog, ""));
    for (int x : {100, 120, 140})
        ClickImage(view, x, 50);
    ASSERT_TRUE(GuiWaitFor([&] { return Marks(dialog, 0) == 1 && Marks(dialog, 1) == 3; }));

    // The typist stays bound while the clipboard is polled below, because the menu may open only
    // after the click has returned.
    PopupMenuTypist typist(PopupMenuKeys(CCountManualDlg::BuildExportMenu().get(), {"Export to Clipboard"}));
    dialog->Bind(wxEVT_MENU_OPEN, &PopupMenuTypist::OnMenuOpen, &typist);
    ClickRaisedControl(dialog->FindWindow(CCountManualDlg::kExportId));
    // Columns are parted by tabs and rows by CR LF, with nothing after the last row. The category
    // without a name appears as "(no name)".
    const std::string expected =
        "Type\tCount\tPercentage\r\nA\t1\t25.00%\r\n(no name)\t3\t75.00%\r\nTotal\t4\t100%";
    std::string text;
    GuiWaitFor(
        [&] {
            // The clipboard is left alone until the menu item has been typed. Open fails while
            // another program holds the clipboard; the poll then simply tries again.
            if (!typist.typed || !wxTheClipboard->Open()) return false;
            wxTextDataObject data;
            if (wxTheClipboard->GetData(data)) text = data.GetText().utf8_string();
            wxTheClipboard->Close();
            // Text that differs, such as what an earlier copy left, keeps the poll going. After a
            // timeout `text` holds what was read last, so the comparison below can show it.
            return text == expected;
        },
        kGuiLongWaitMilliseconds);
    dialog->Unbind(wxEVT_MENU_OPEN, &PopupMenuTypist::OnMenuOpen, &typist);
    EXPECT_EQ(text, expected);
}

TEST_F(ManualCountTest, CheckBoxOfARowMakesItCurrentAndEndsErasingAClickOnTheCurrentLeavesNone) {
    CScopeView* view = Open(EightRectangles(), "rectangles.png");
    ASSERT_NE(view, nullptr);
    CCountManualDlg* dialog = OpenManual(view);
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(AddCategory(dialog, "A"));
    ASSERT_TRUE(AddCategory(dialog, "B"));
    // The category added last is current, here index 1.
    EXPECT_EQ(dialog->Current(), 1);
    ClickRaisedControl(dialog->FindWindow(CCountManualDlg::kEraseId));
    ASSERT_TRUE(GuiWaitFor([&] { return dialog->EraseMode() && dialog->Current() == -1; }));

    // The box's rectangle is relative to the window that draws the rows, not to the list around
    // it, so that window converts its centre to screen coordinates. The dialog is raised because
    // the frame may have come to the front with a click on the image.
    const auto clickCheckBox = [&](int row) {
        CCountManualListCtrl* list = dialog->List();
        const wxRect box = list->CheckBoxRect(row);
        dialog->Raise();
        GuiSettle();
        ClickAt(list->RowsWindow()->ClientToScreen(box.GetPosition() + box.GetSize() / 2));
    };
    clickCheckBox(0);
    ASSERT_TRUE(GuiWaitFor([&] { return dialog->Current() == 0; }));
    EXPECT_FALSE(dialog->EraseMode());
    // Delete follows the current category: enabled while there is one, disabled when the second
    // click on the same box takes it away.
    EXPECT_TRUE(dialog->FindWindow(CCountManualDlg::kDeleteId)->IsEnabled());
    ClickImage(view, 50, 50);
    ASSERT_TRUE(GuiWaitFor([&] { return Marks(dialog, 0) == 1; }));
    clickCheckBox(0);
    ASSERT_TRUE(GuiWaitFor([&] { return dialog->Current() == -1; }));
    EXPECT_FALSE(dialog->FindWindow(CCountManualDlg::kDeleteId)->IsEnabled());
    // Without a current category and with erasing off, a click on the image has nothing to add to,
    // so the total stays at the one mark set before.
    ClickImage(view, 80, 50);
    GuiSettle();
    EXPECT_EQ(ManualMarkTotal(dialog->Categories()), 1u);
}

TEST_F(ManualCountTest, ListRenamesOnASecondClickOnTheNameAndItsColourPopupRecoloursTheMarks) {
    CScopeView* view = Open(EightRectangles(), "rectangles.png");
    ASSERT_NE(view, nullptr);
    CCountManualDlg* dialog = OpenManual(view);
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(AddCategory(dialog, "A"));
    ClickImage(view, 100, 100);
    ASSERT_TRUE(GuiWaitFor([&] { return Marks(dialog, 0) == 1; }));
    CCountManualListCtrl* list = dialog->List();
    // One category has no total row.
    EXPECT_EQ(list->RowCount(), 1);
    ASSERT_TRUE(AddCategory(dialog, "B"));
    // Two categories and the total row, which appears with the second category.
    ASSERT_EQ(list->RowCount(), 3);
    EXPECT_EQ(Cell(dialog, 2, CCountManualListCtrl::kNameColumn), "Total");

    // Clicks the middle of a cell, again through the window that holds the rows. The final settle
    // lets the click take effect before the caller goes on, so that two calls in a row count as
    // two separate clicks.
    const auto clickCell = [&](int row, int column) {
        dialog->Raise();
        GuiSettle();
        const wxRect cell = list->CellRect(row, column);
        ClickAt(list->RowsWindow()->ClientToScreen(cell.GetPosition() + cell.GetSize() / 2));
        GuiSettle();
    };
    // The editor typed into, ended with `key`.
    const auto typeName = [&](const char* text, int key) {
        // Waits for the editor, which opens some time after the click. Selecting everything makes
        // the typed text replace the old name instead of joining it: "Cells", not "ACells".
        if (!GuiWaitFor([&] { return list->Editor() != nullptr; })) return false;
        list->Editor()->SetFocus();
        list->Editor()->SelectAll();
        wxUIActionSimulator keys;
        keys.Text(text);
        keys.Char(key);
        // The list goes with the dialog, should the key have closed it.
        GuiWaitFor([&] { return view->CountManualDialog() != dialog || list->Editor() == nullptr; });
        // True only if the editor closed and the dialog is still open. A key that ended the dialog
        // as well, as Escape could, makes the case fail here.
        return view->CountManualDialog() == dialog && list->Editor() == nullptr;
    };
    // The first click on a name selects its row, the second opens the editor on the name.
    clickCell(0, CCountManualListCtrl::kNameColumn);
    ASSERT_TRUE(GuiWaitFor([&] { return list->RowsWindow()->GetSelection() == 0; }));
    // The first click must only select. Checked before the second click, as the editor would be
    // there afterwards in any case.
    EXPECT_EQ(list->Editor(), nullptr);
    clickCell(0, CCountManualListCtrl::kNameColumn);
    ASSERT_TRUE(GuiWaitFor([&] { return list->Editor() != nullptr; }));
    EXPECT_EQ(list->Editor()->GetValue(), "A");
    ASSERT_TRUE(typeName("Cells", WXK_RETURN));
    EXPECT_EQ(dialog->Categories()[0].name, u"Cells");
    EXPECT_EQ(Cell(dialog, 0, CCountManualListCtrl::kNameColumn), "Cells");
    // Escape, and a name of blanks, keep the name.
    clickCell(0, CCountManualListCtrl::kNameColumn);
    // One click was enough to open the editor this time, because row 0 is still selected from the
    // rename before.
    ASSERT_TRUE(typeName("Spores", WXK_ESCAPE));
    clickCell(0, CCountManualListCtrl::kNameColumn);
    ASSERT_TRUE(typeName("   ", WXK_RETURN));
    EXPECT_EQ(dialog->Categories()[0].name, u"Cells");

    // The mark is drawn in the first palette colour, then in the colour picked from the popup.
    const auto markColour = [&] {
        main_->Raise();
        GuiSettle();
        const wxImage shot = GuiScreenshot(view);
        const ViewRect display = view->GetImageDisplayRect();
        const ViewPoint scroll = view->ScrollPosition();
        // The screenshot starts at the window's outer corner, while the image's place is known in
        // client pixels. Going through screen coordinates and taking off the window's position
        // accounts for any border between the two.
        const wxPoint at =
            view->ClientToScreen(wxPoint(display.left - scroll.x + 100, display.top - scroll.y + 100)) -
            view->GetScreenRect().GetPosition();
        // Packed with red in the low byte and blue in the high one, as the palette holds its
        // colours: pure blue gives 0xFF0000 and pure red 0x0000FF.
        return uint32_t(shot.GetRed(at.x, at.y)) | uint32_t(shot.GetGreen(at.x, at.y)) << 8 |
               uint32_t(shot.GetBlue(at.x, at.y)) << 16;
    };
    EXPECT_EQ(markColour(), uint32_t(CountCategoryPalette()[0]));
    clickCell(0, CCountManualListCtrl::kColourColumn);
    ASSERT_TRUE(GuiWaitFor([&] { return list->Popup() && list->Popup()->IsShownOnScreen(); }));
    // The third palette entry is blue (0xFF0000).
    ClickControl(list->Popup()->bar()->FindWindow(CMFCColorBarEx::kFirstCellId + 2));
    // The category changes first and the view is repainted after that, so the stored colour and
    // the drawn one are waited for separately.
    ASSERT_TRUE(GuiWaitFor([&] { return dialog->Categories()[0].colour == 0xFF0000u; }));
    EXPECT_TRUE(GuiWaitFor([&] { return markColour() == 0xFF0000u; }));
    // The popup belongs to the row it was opened from; B keeps the second palette colour it was
    // given when added.
    EXPECT_EQ(dialog->Categories()[1].colour, uint32_t(CountCategoryPalette()[1]));

    // The check box of the first row makes it current: a click on the image marks it.
    dialog->Raise();
    GuiSettle();
    const wxRect box = list->CheckBoxRect(0);
    ClickAt(list->RowsWindow()->ClientToScreen(box.GetPosition() + box.GetSize() / 2));
    ASSERT_TRUE(GuiWaitFor([&] { return dialog->Current() == 0; }));
    ClickImage(view, 200, 100);
    ASSERT_TRUE(GuiWaitFor([&] { return Marks(dialog, 0) == 2; }));
    // B has no marks, so A's two are all there are: 2/2, shown with two decimals unlike the
    // total's "100%".
    EXPECT_EQ(Cell(dialog, 0, CCountManualListCtrl::kShareColumn), "100.00%");
    dialog->Raise();
    GuiSettle();
    EXPECT_TRUE(SaveWindowShot(dialog, "count-manual-list.png"));
}

TEST_F(ManualCountTest, WorkbookHoldsTheCountsAndSharesAsNumbersShownAsTheListShowsThem) {
    CScopeView* view = Open(EightRectangles(), "rectangles.png");
    ASSERT_NE(view, nullptr);
    CCountManualDlg* dialog = OpenManual(view);
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(MarkTwoCategories(view, dialog));

    ASSERT_TRUE(ChooseExport(dialog, "Export to Microsoft Excel"));
    // The workbook is written and passed on to be opened after the menu command, so its path is
    // waited for. Exactly one file is expected, in the tmp folder under the test's own folder.
    ASSERT_TRUE(GuiWaitFor([&] { return Opened().size() == 1; }, kGuiLongWaitMilliseconds));
    const std::string book = Opened()[0];
    EXPECT_EQ(fs::path(book).parent_path(), fs::path(folder_.File("tmp")));
    // openpyxl: texts, counts as numbers, shares as fractions in a percent format.
    const nlohmann::json cells = ReadWithOpenpyxl(book);
    // Each cell is given as value, type and number format. The share of A is 1/4, stored as 0.25
    // and turned into 25.00% by its format alone; the total is stored as 1 with the format 0%.
    const nlohmann::json expectedCells = nlohmann::json::parse(R"json([
        [["Type", "s", "General"], ["Count", "s", "General"], ["Percentage", "s", "General"]],
        [["A", "s", "General"], [1, "n", "General"], [0.25, "n", "0.00%"]],
        [["(no name)", "s", "General"], [3, "n", "General"], [0.75, "n", "0.00%"]],
        [["Total", "s", "General"], [4, "n", "General"], [1, "n", "0%"]]])json");
    EXPECT_EQ(cells, expectedCells) << cells.dump();
    // The office suite shows them as the dialog's list does.
    const std::vector<std::vector<std::string>> expected = {{"Type", "Count", "Percentage"},
                                                            {"A", "1", "25.00%"},
                                                            {"(no name)", "3", "75.00%"},
                                                            {"Total", "4", "100%"}};
    // Read a second time by another program, now as displayed text. The row count is asserted
    // first, since the loop indexes the rows read by the expected ones.
    const nlohmann::json office = ReadBack("office", book);
    ASSERT_EQ(office.size(), expected.size()) << office.dump();
    for (size_t r = 0; r < expected.size(); ++r)
        EXPECT_EQ(OfficeTexts(office[r]), expected[r]) << r;
}

// With no marks at all a share would be a division by zero, so the workbook leaves shares out. The
// total row is missing too, although there are two categories.
TEST_F(ManualCountTest, WorkbookOfCategoriesWithoutMarksHasNoSharesAndNoTotal) {
    CScopeView* view = Open(EightRectangles(), "rectangles.png");
    ASSERT_NE(view, nullptr);
    CCountManualDlg* dialog = OpenManual(view);
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(AddCategory(dialog, "A"));
    ASSERT_TRUE(AddCategory(dialog, "B"));
    ASSERT_TRUE(ChooseExport(dialog, "Export to Microsoft Excel"));
    ASSERT_TRUE(GuiWaitFor([&] { return Opened().size() == 1; }, kGuiLongWaitMilliseconds));
    // The share cells stay empty.
    const nlohmann::json cells = ReadBack("xlsx", Opened()[0]);
    // The header and one row for each of A and B. A cell without content has no entry in its row,
    // so a size of two means columns A and B are there and the share column is not.
    ASSERT_EQ(cells.size(), 3u) << cells.dump();
    for (size_t r = 1; r < 3; ++r) {
        ASSERT_EQ(cells[r].size(), 2u) << cells.dump();
        // This reader gives a cell as type and then value, the reverse of the openpyxl one, hence
        // index 1 for the name. The count of zero is still written as a number.
        EXPECT_EQ(cells[r]["A"][1], r == 1 ? "A" : "B");
        EXPECT_EQ(cells[r]["B"], nlohmann::json::parse(R"(["n", 0.0])"));
    }
}

TEST_F(ManualCountTest, ImageExportOpensANewFrameWithTheMarksDrawnIn) {
    CScopeView* view = Open(EightRectangles(), "rectangles.png");
    ASSERT_NE(view, nullptr);
    CCountManualDlg* dialog = OpenManual(view);
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(AddCategory(dialog, "A"));
    ClickImage(view, 30, 250);
    ClickImage(view, 560, 120);
    ASSERT_TRUE(GuiWaitFor([&] { return Marks(dialog, 0) == 2; }));

    // The options come up: the size slider dragged to 400% of the default size (300 rows: 29%).
    std::string sizeShown;
    // Set up before the export is chosen, because the options dialog appears while that command
    // runs. Any other dialog is cancelled, so an unexpected one does not hold up the case.
    DialogAnswers person(answers_, [&](wxDialog* shown) {
        if (!dynamic_cast<CExportOptionsDlg*>(shown)) return int(wxID_CANCEL);
        return RunOnceShown(shown, [&](wxDialog* options) {
            auto* slider = FindControl<wxSlider>(options, CExportOptionsDlg::kZoomSlider);
            if (slider) DragSliderTo(slider, 400);
            // The label is read after the drag and before OK, which closes the dialog. Four times
            // the default of 29% gives the 116% checked below.
            if (auto* size = FindControl<wxStaticText>(options, CExportOptionsDlg::kBaseHeightText))
                sizeShown = size->GetLabel().utf8_string();
            ClickButtonUntilPressed(options->FindWindow(wxID_OK));
        });
    });
    // Counted before the export, so that the wait below recognises the new view by the list having
    // grown by one.
    const size_t views = ScopeViewList().size();
    ASSERT_TRUE(ChooseExport(dialog, "Export to Image"));
    ASSERT_TRUE(GuiWaitFor([&] { return ScopeViewList().size() == views + 1; }, kGuiLongWaitMilliseconds));
    EXPECT_EQ(sizeShown, "116%");
    CScopeView* marked = ScopeViewList().back();
    ASSERT_NE(marked, view);
    ASSERT_NE(marked->Image(), nullptr);
    const BitmapInfoHeader& h = *DibHeader(marked->Image());
    ASSERT_EQ(h.biWidth, 600);
    ASSERT_EQ(DibHeight(h), 300u);
    EXPECT_EQ(h.biBitCount, 24);
    // Rows are stored bottom-up with three bytes a pixel in the order blue, green, red. In this
    // 600 by 300 picture y 250 is stored row 299 - 250 = 49; with 1800 bytes a row, x 30 is at 49
    // * 1800 + 90 = 88290 in the pixel data. The result is packed like the palette, red lowest. It
    // holds only for 24-bit images.
    const auto pixel = [](const uint8_t* dib, int x, int y) {
        const BitmapInfoHeader& header = *DibHeader(dib);
        const uint8_t* at = dib + DibPixelOffset(header) +
                            size_t(DibStride(header)) * (DibHeight(header) - 1 - unsigned(y)) + size_t(x) * 3;
        return uint32_t(at[2]) | uint32_t(at[1]) << 8 | uint32_t(at[0]) << 16;
    };
    const auto colour = uint32_t(CountCategoryPalette()[0]);
    // Square markers of half-size 3 (size level 3 at 116%) around each mark.
    for (const auto& [x, y] : {std::pair{30, 250}, std::pair{560, 120}}) {
        // The centre and a point two pixels off on both axes lie within the half-size of 3 and
        // have the category's colour; five pixels to the right is outside and still shows the
        // picture. The second point also tells a filled square from a mere cross.
        EXPECT_EQ(pixel(marked->Image(), x, y), colour) << x;
        EXPECT_EQ(pixel(marked->Image(), x - 2, y + 2), colour) << x;
        EXPECT_EQ(pixel(marked->Image(), x + 5, y), 0x282828u) << x;
    }
    // Away from the marks the picture is the image's; the image itself keeps no mark.
    EXPECT_EQ(pixel(marked->Image(), 300, 20), 0x282828u);
    // The marks are drawn into a copy: at the first mark's place the source image still has its
    // own colour.
    EXPECT_EQ(pixel(view->Image(), 30, 250), 0x282828u);
    EXPECT_TRUE(SaveWindowShot(main_, "count-manual-image-export.png"));
}

TEST_F(ManualCountTest, AddDialogStartsAtTheProposedColourAndTakesOneFromThePalette) {
    CScopeView* view = Open(EightRectangles(), "rectangles.png");
    ASSERT_NE(view, nullptr);
    CCountManualDlg* dialog = OpenManual(view);
    ASSERT_NE(dialog, nullptr);
    const std::vector<long>& palette = CountCategoryPalette();
    // Stays at -1, which is no colour, if the dialog or its button was not found, so the
    // comparison at the end cannot pass by chance.
    long shownFirst = -1;
    DialogAnswers person(answers_, [&](wxDialog* shown) {
        auto* add = dynamic_cast<CCountManualAddDlg*>(shown);
        if (!add) return int(wxID_CANCEL);
        return RunOnceShown(add, [&, add](wxDialog*) {
            auto* button = FindControl<CColorButton>(add, CCountManualAddDlg::kColourId);
            if (!button) return;
            // Read before the palette is opened, so it is the colour the dialog proposed by
            // itself.
            shownFirst = button->GetEffectiveColorRef();
            ClickControl(button);
            if (!GuiWaitFor([&] { return button->popup() && button->popup()->IsShown(); },
                            kGuiLongWaitMilliseconds))
                return;
            // Cells are numbered from zero in palette order, so + 5 is the sixth cell and must
            // give palette[5].
            ClickControl(button->popup()->bar()->FindWindow(CMFCColorBarEx::kFirstCellId + 5));
            // The popup has to be gone before OK is pressed, as the click could otherwise go to
            // the popup and not to the button.
            GuiWaitFor([&] { return button->popup() == nullptr; }, kGuiLongWaitMilliseconds);
            ClickButtonUntilPressed(add->FindWindow(wxID_OK));
        });
    });
    ClickRaisedControl(dialog->FindWindow(CCountManualDlg::kAddId));
    ASSERT_TRUE(GuiWaitFor([&] { return dialog->Categories().size() == 1; }, kGuiLongWaitMilliseconds));
    EXPECT_EQ(shownFirst, palette[0]);
    EXPECT_EQ(dialog->Categories()[0].colour, uint32_t(palette[5]));
}

// The two images are marked at different x, 40 and 80, so the coordinates tell whose marks the
// dialog is showing.
TEST_F(ManualCountTest, DialogFollowsTheActiveImageAndEachImageKeepsItsMarks) {
    CScopeView* first = Open(EightRectangles(), "first.png");
    ASSERT_NE(first, nullptr);
    CCountManualDlg* dialog = OpenManual(first);
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(AddCategory(dialog, "A"));
    ClickImage(first, 40, 40);
    ASSERT_TRUE(GuiWaitFor([&] { return Marks(dialog, 0) == 1; }));

    // The second image comes to the front: the dialog moves to it with the definitions, without marks.
    CScopeView* second = Open(EightRectangles(), "second.png");
    ASSERT_NE(second, nullptr);
    // The same dialog object passes from one view to the other; it is not closed and opened again.
    // A view that has lost it reports none but keeps its categories and marks.
    ASSERT_TRUE(GuiWaitFor([&] { return second->CountManualDialog() == dialog; }));
    EXPECT_EQ(first->CountManualDialog(), nullptr);
    ASSERT_EQ(first->ManualCategories().size(), 1u);
    EXPECT_EQ(first->ManualCategories()[0].marks.size(), 1u);
    ASSERT_EQ(dialog->Categories().size(), 1u);
    EXPECT_EQ(dialog->Categories()[0].name, u"A");
    EXPECT_EQ(Marks(dialog, 0), 0u);
    ClickImage(second, 80, 60);
    ASSERT_TRUE(GuiWaitFor([&] { return Marks(dialog, 0) == 1; }));

    // Back on the first image its own mark is counted again; the second keeps its own.
    dynamic_cast<wxMDIChildFrame*>(first->GetParent())->Activate();
    ASSERT_TRUE(GuiWaitFor([&] { return first->CountManualDialog() == dialog; }));
    ASSERT_EQ(Marks(dialog, 0), 1u);
    EXPECT_EQ(dialog->Categories()[0].marks[0].x, 40);
    ASSERT_EQ(second->ManualCategories().size(), 1u);
    EXPECT_EQ(second->ManualCategories()[0].marks[0].x, 80);
}

TEST_F(ManualCountTest, ShapeListShowsGlyphsAndTheSizeAndShapeStartWithinTheirRanges) {
    CScopeView* view = Open(EightRectangles(), "rectangles.png");
    ASSERT_NE(view, nullptr);
    // Stored values out of range start the lists at their ends.
    view->WriteManualProfile("size", 9);
    view->WriteManualProfile("shape", -2);
    CCountManualDlg* dialog = OpenManual(view);
    ASSERT_NE(dialog, nullptr);
    std::string sizeShown;
    int shapeShown = -1;
    // Whether the glyph's centre and its box's top-left corner differ from the field's background.
    const auto glyphPixels = [](CComboBoxCountManualShape* shapes) {
        const wxImage face = GuiScreenshot(shapes);
        const wxRect text = shapes->GetTextRect();
        const wxRect box = shapes->GlyphRect(text);
        // The screenshot starts at the window's corner, the text field's place is in client pixels.
        const wxPoint client = shapes->ClientToScreen(wxPoint(0, 0)) - shapes->GetScreenRect().GetPosition();
        const auto colour = [&face, client](wxPoint p) {
            p += client;
            return std::array<int, 3>{face.GetRed(p.x, p.y), face.GetGreen(p.x, p.y), face.GetBlue(p.x, p.y)};
        };
        // Taken two pixels in from the right end of the text field at half height, clear of the
        // glyph.
        const auto background = colour({text.GetRight() - 2, text.y + text.height / 2});
        return std::pair{colour({box.x + box.width / 2, box.y + box.height / 2}) != background,
                         colour(box.GetTopLeft()) != background};
    };
    std::pair<bool, bool> square, diamond;
    DialogAnswers person(answers_, [&](wxDialog* shown) {
        auto* add = dynamic_cast<CCountManualAddDlg*>(shown);
        if (!add) return int(wxID_CANCEL);
        return RunOnceShown(add, [&, add](wxDialog*) {
            sizeShown =
                FindControl<wxChoice>(add, CCountManualAddDlg::kSizeId)->GetStringSelection().utf8_string();
            auto* shapes = FindControl<CComboBoxCountManualShape>(add, CCountManualAddDlg::kShapeId);
            if (!shapes) return;
            shapeShown = shapes->GetSelection();
            // Taken before the list is opened, while the shape the dialog started with, index 0,
            // is still in the field.
            square = glyphPixels(shapes);
            // The list opened, the diamond picked by a click on its item.
            ClickControl(shapes);
            if (!GuiWaitFor([&] { return shapes->IsPopupShown(); }, kGuiLongWaitMilliseconds)) return;
            auto* items = dynamic_cast<wxVListBox*>(shapes->GetPopupControl()->GetControl());
            if (!items) return;
            const wxRect item = items->GetItemRect(6);
            ClickAt(items->ClientToScreen(item.GetPosition() + wxSize(item.width / 2, item.height / 2)));
            // The popup must have closed and the selection changed before the second picture is
            // taken; otherwise it could still show the square.
            if (!GuiWaitFor([&] { return !shapes->IsPopupShown() && shapes->GetSelection() == 6; })) return;
            diamond = glyphPixels(shapes);
            SaveWindowShot(add, "count-manual-add-shapes.png");
            ClickButtonUntilPressed(add->FindWindow(wxID_OK));
        });
    });
    ClickRaisedControl(dialog->FindWindow(CCountManualDlg::kAddId));
    ASSERT_TRUE(GuiWaitFor([&] { return dialog->Categories().size() == 1; }, kGuiLongWaitMilliseconds));
    EXPECT_EQ(sizeShown, "Largest");
    EXPECT_EQ(shapeShown, 0);
    // A filled square reaches its corner; the diamond leaves it empty.
    EXPECT_EQ(square, std::pair(true, true));
    EXPECT_EQ(diamond, std::pair(true, false));
    // The stored size 9 was brought down to the last entry, 7, shown as "Largest", and the stored
    // shape -2 up to 0. The size was left as it stood, while the shape is the 6 picked from the
    // list.
    EXPECT_EQ(dialog->Categories()[0].size, 7);
    EXPECT_EQ(dialog->Categories()[0].shape, 6);
    // Accepting the dialog also stores the chosen shape, which replaces the -2 written at the
    // start.
    EXPECT_EQ(view->ReadManualProfile("shape"), 6);
}
