// ManualCountTest.cpp - manual counting in the real main frame: the dialog from the Process menu,
// categories added through their dialog, marks clicked onto the image and erased, the counts and
// shares in the list and the counts copied to the clipboard.
#include <gtest/gtest.h>
#include <wx/clipbrd.h>
#include <wx/dataobj.h>
#include <wx/renderer.h>
#include <wx/tglbtn.h>

#include "CountFrameFixture.h"
#include "count/CountManualAddDlg.h"
#include "count/CountManualDlg.h"

using namespace countframe;

class ManualCountTest : public CountFrameTest {
  protected:
    // The categories a dialog of an earlier case left behind would seed this case's first dialog.
    void SetUp() override {
        LastManualCountCategories().clear();
        CountFrameTest::SetUp();
    }

    // The picture at 100% with the manual counting dialog opened from the menu, moved off the picture.
    CCountManualDlg* OpenManual(CScopeView* view) {
        if (!ClickFrameMenuLabelled(main_, "Manual...")) return nullptr;
        CCountManualDlg* dialog = view->CountManualDialog();
        if (!dialog || !GuiWaitFor([&] { return dialog->IsShownOnScreen(); })) return nullptr;
        dialog->Move(view->GetScreenRect().GetRight() - dialog->GetSize().x,
                     view->GetScreenRect().GetBottom() - dialog->GetSize().y);
        GuiSettle();
        return dialog;
    }

    // Add... answered with `name`; the new category becomes the current one.
    bool AddCategory(CCountManualDlg* dialog, const char* name) {
        const size_t before = dialog->Categories().size();
        DialogAnswers answer(answers_, [name](wxDialog* shown) {
            auto* add = dynamic_cast<CCountManualAddDlg*>(shown);
            if (!add) return int(wxID_CANCEL);
            FindControl<wxTextCtrl>(add, CCountManualAddDlg::kNameId)->SetValue(name);
            return int(wxID_OK);
        });
        return ClickButtonUntilPressed(dialog->FindWindow(CCountManualDlg::kAddId)) &&
               GuiWaitFor([&] { return dialog->Categories().size() == before + 1; });
    }

    // A click on the view `dx` display pixels right of image pixel (x, y) (100%: one per pixel).
    void ClickImage(CScopeView* view, int x, int y, int dx = 0) {
        const ViewRect display = view->GetImageDisplayRect();
        const ViewPoint scroll = view->ScrollPosition();
        main_->Raise();
        GuiSettle();
        ClickAt(view->ClientToScreen(wxPoint(display.left - scroll.x + x + dx, display.top - scroll.y + y)));
    }

    // The image clicks raised the main frame over the dialog: it comes up first.
    void ClickDialogControl(CCountManualDlg* dialog, int id) {
        dialog->Raise();
        GuiSettle();
        ClickControl(dialog->FindWindow(id));
    }

    size_t Marks(CCountManualDlg* dialog, size_t category) {
        return dialog->Categories()[category].marks.size();
    }

    std::string Cell(CCountManualDlg* dialog, long row, int column) {
        return dialog->List()->GetItemText(row, column).utf8_string();
    }
};

TEST_F(ManualCountTest, ClickedMarksCountWithTheirSharesAndTheLastColumnIsTheEdge) {
    CScopeView* view = Open(EightRectangles(), "rectangles.png");
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(FrameMenuItemLabelled(main_, "Manual...")->IsEnabled());
    CCountManualDlg* dialog = OpenManual(view);
    ASSERT_NE(dialog, nullptr);
    // Image commands and automatic counting wait while marks are placed.
    EXPECT_FALSE(FrameMenuItem(main_, {"Image", "Rotate", "90(CW)"})->IsEnabled());
    EXPECT_FALSE(FrameMenuItemLabelled(main_, "Auto...")->IsEnabled());

    ASSERT_TRUE(AddCategory(dialog, "  Cells "));
    EXPECT_EQ(dialog->Categories()[0].name, u"Cells");
    ClickImage(view, 40, 40);
    ASSERT_TRUE(GuiWaitFor([&] { return Marks(dialog, 0) == 1; }));
    ASSERT_TRUE(AddCategory(dialog, "Spores"));
    ClickImage(view, 80, 40);
    ASSERT_TRUE(GuiWaitFor([&] { return Marks(dialog, 1) == 1; }));
    ASSERT_TRUE(AddCategory(dialog, "Edge"));
    // The last column of the picture adds a mark; one display pixel further is outside it.
    ClickImage(view, 599, 120);
    ASSERT_TRUE(GuiWaitFor([&] { return Marks(dialog, 2) == 1; }));
    EXPECT_EQ(dialog->Categories()[2].marks[0].x, 599);
    ClickImage(view, 599, 160, 1);
    ClickImage(view, 0, 0);
    ASSERT_TRUE(GuiWaitFor([&] { return Marks(dialog, 2) == 2; }));
    EXPECT_EQ(dialog->Categories()[2].marks[1].x, 0);

    ASSERT_EQ(dialog->List()->GetItemCount(), 4);
    const char* rows[][3] = {
        {"Cells", "1", "25.00%"}, {"Spores", "1", "25.00%"}, {"Edge", "2", "50.00%"}, {"Total", "4", "100%"}};
    for (long row = 0; row < 4; ++row) {
        EXPECT_EQ(Cell(dialog, row, CCountManualDlg::kNameColumn), rows[row][0]);
        EXPECT_EQ(Cell(dialog, row, CCountManualDlg::kCountColumn), rows[row][1]);
        EXPECT_EQ(Cell(dialog, row, CCountManualDlg::kShareColumn), rows[row][2]);
    }
    EXPECT_TRUE(SaveWindowShot(main_, "count-manual-marks.png"));

    // Closed, the marks stay with the view and the image commands come back.
    dialog->Close();
    ASSERT_TRUE(GuiWaitFor([&] { return view->CountManualDialog() == nullptr; }));
    EXPECT_EQ(view->ManualCategories().size(), 3u);
    EXPECT_TRUE(FrameMenuItem(main_, {"Image", "Rotate", "90(CW)"})->IsEnabled());
    dialog = OpenManual(view);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(ManualMarkTotal(dialog->Categories()), 4u);
}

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

    ClickDialogControl(dialog, CCountManualDlg::kEraseId);
    ASSERT_TRUE(GuiWaitFor([&] { return dialog->EraseMode(); }));
    EXPECT_EQ(dialog->Current(), -1);
    ClickImage(view, 150, 100);
    ASSERT_TRUE(GuiWaitFor([&] { return Marks(dialog, 1) == 1; }));
    // The third mark of A is now its second; B kept its later mark within reach.
    ASSERT_EQ(Marks(dialog, 0), 2u);
    EXPECT_EQ(dialog->Categories()[0].marks[1].x, 200);
    EXPECT_EQ(dialog->Categories()[1].marks[0].x, 152);
    // Out of reach of every mark nothing goes.
    ClickImage(view, 400, 250);
    GuiSettle();
    EXPECT_EQ(ManualMarkTotal(dialog->Categories()), 3u);
    EXPECT_EQ(Cell(dialog, 2, CCountManualDlg::kCountColumn), "3");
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

    PopupMenuTypist typist(PopupMenuKeys(CCountManualDlg::BuildExportMenu().get(), {"Export to Clipboard"}));
    dialog->Bind(wxEVT_MENU_OPEN, &PopupMenuTypist::OnMenuOpen, &typist);
    ClickDialogControl(dialog, CCountManualDlg::kExportId);
    const std::string expected =
        "Type\tCount\tPercentage\r\nA\t1\t25.00%\r\n(no name)\t3\t75.00%\r\nTotal\t4\t100%";
    std::string text;
    GuiWaitFor(
        [&] {
            if (!typist.typed || !wxTheClipboard->Open()) return false;
            wxTextDataObject data;
            if (wxTheClipboard->GetData(data)) text = data.GetText().utf8_string();
            wxTheClipboard->Close();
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
    EXPECT_EQ(dialog->Current(), 1);
    ClickDialogControl(dialog, CCountManualDlg::kEraseId);
    ASSERT_TRUE(GuiWaitFor([&] { return dialog->EraseMode() && dialog->Current() == -1; }));

    const auto clickCheckBox = [&](long row) {
        wxListCtrl* list = dialog->List();
        wxRect rect;
        ASSERT_TRUE(list->GetItemRect(row, rect));
        const wxSize box = wxRendererNative::Get().GetCheckBoxSize(list);
        dialog->Raise();
        GuiSettle();
        ClickAt(
            list->ClientToScreen(wxPoint(rect.x + list->FromDIP(4) + box.x / 2, rect.y + rect.height / 2)));
    };
    clickCheckBox(0);
    ASSERT_TRUE(GuiWaitFor([&] { return dialog->Current() == 0; }));
    EXPECT_FALSE(dialog->EraseMode());
    EXPECT_TRUE(dialog->FindWindow(CCountManualDlg::kDeleteId)->IsEnabled());
    ClickImage(view, 50, 50);
    ASSERT_TRUE(GuiWaitFor([&] { return Marks(dialog, 0) == 1; }));
    clickCheckBox(0);
    ASSERT_TRUE(GuiWaitFor([&] { return dialog->Current() == -1; }));
    EXPECT_FALSE(dialog->FindWindow(CCountManualDlg::kDeleteId)->IsEnabled());
    ClickImage(view, 80, 50);
    GuiSettle();
    EXPECT_EQ(ManualMarkTotal(dialog->Categories()), 1u);
}
