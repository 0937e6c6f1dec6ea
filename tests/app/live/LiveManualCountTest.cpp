// LiveManualCountTest.cpp - manual counting on the live video of a real main window: Manual... on the
// simulated network camera's view, marks clicked inside the video only, drawn over it and erased, the
// frame of the moment exported with them into a new image window, and the dialog following the active
// view back to the live one.
#include <gtest/gtest.h>
#include <wx/textctrl.h>

#include <vector>

#include "LiveFrameFixture.h"
#include "capture/LiveVideoGeometry.h"
#include "count/CountListEditing.h"
#include "count/CountManualAddDlg.h"
#include "count/CountManualDlg.h"
#include "view/ExportOptionsDlg.h"
#include "view/ScopeView.h"
#include "view/ScopeViewList.h"

namespace {

class LiveManualCountTest : public LiveFrameFixture {
  protected:
    static void SetUpTestSuite() {
        LiveFrameFixture::SetUpTestSuite();
        BindLibraries();
    }

    // The categories a dialog of an earlier case left behind would seed this case's dialog.
    void SetUp() override {
        LastManualCountCategories().clear();
        ASSERT_NO_FATAL_FAILURE(OpenMainFrame());
    }

    // The video's top-left in the view's client area.
    static wxPoint PictureOrigin(wxWindow* view) {
        const LiveVideoGeometry& g = TheLiveVideoGeometry();
        const wxSize client = view->GetClientSize();
        const int w = GetZoomedVideoWidth(g), h = GetZoomedVideoHeight(g);
        return {w < client.x ? (client.x - w) / 2 : 0, h < client.y ? (client.y - h) / 2 : 0};
    }

    // A click on displayed video pixel `at` (100 %: one client pixel per video pixel).
    void ClickVideo(wxWindow* view, wxPoint at) {
        frame_->Raise();
        GuiSettle(kGuiStepSettleRounds);
        ClickAt(view->ClientToScreen(PictureOrigin(view) + at));
    }

    static std::vector<ManualMark> Marks(CCountManualDlg* dialog) {
        return dialog->Categories().empty() ? std::vector<ManualMark>{} : dialog->Categories()[0].marks;
    }
};

TEST_F(LiveManualCountTest, MarksClickedOnTheVideoStayInsideItAndGoWithTheFrameIntoANewImage) {
    frame_->SetSize(0, 0, 1600, 1000);
    CVideoFrame* live = OpenCamera(1, 2);
    ASSERT_NE(live, nullptr);
    live->Maximize();
    ASSERT_TRUE(
        GuiWaitFor([] { return TheLiveVideoGeometry().zoomNum == TheLiveVideoGeometry().zoomDen; }, 3000))
        << "the view is too small for the whole video at 100 %";
    CScopeView* view = live->View();
    const int width = GetVideoWidth();
    const int height = GetVideoHeight();
    ASSERT_GT(width, 0);

    ASSERT_TRUE(ClickFrameMenuLabelled(frame_, "Manual..."));
    CCountManualDlg* dialog = view->CountManualDialog();
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(GuiWaitFor([&] { return dialog->IsShownOnScreen(); }));
    dialog->Move(frame_->GetScreenRect().GetRight() - dialog->GetSize().x,
                 frame_->GetScreenRect().GetBottom() - dialog->GetSize().y);
    // A live view takes one dialog: the command waits while it is attached.
    EXPECT_FALSE(FrameMenuItemLabelled(frame_, "Manual...")->IsEnabled());

    DialogAnswers person([&](wxDialog* shown) {
        if (auto* add = dynamic_cast<CCountManualAddDlg*>(shown)) {
            FindControl<wxTextCtrl>(add, CCountManualAddDlg::kNameId)->SetValue("Live");
            return int(wxID_OK);
        }
        if (!dynamic_cast<CExportOptionsDlg*>(shown)) return int(wxID_CANCEL);
        return RunOnceShown(shown,
                            [](wxDialog* options) { ClickButtonUntilPressed(options->FindWindow(wxID_OK)); });
    });
    ClickRaisedControl(dialog->FindWindow(CCountManualDlg::kAddId));
    ASSERT_TRUE(GuiWaitFor([&] { return dialog->Categories().size() == 1 && dialog->Current() == 0; }));

    // The last video column takes a mark; one display pixel further is outside the video.
    ClickVideo(view, {100, 80});
    ClickVideo(view, {width - 1, 200});
    ASSERT_TRUE(GuiWaitFor([&] { return Marks(dialog).size() == 2; })) << Marks(dialog).size();
    ClickVideo(view, {width, 300});
    ClickVideo(view, {300, height});
    GuiSettle();
    const std::vector<ManualMark> marks = Marks(dialog);
    ASSERT_EQ(marks.size(), 2u);
    EXPECT_EQ(marks[0].x, 100);
    EXPECT_EQ(marks[0].y, 80);
    EXPECT_EQ(marks[1].x, width - 1);
    EXPECT_EQ(marks[1].y, 200);

    // The marks are drawn over the video in the category's colour.
    const auto colour = uint32_t(CountCategoryPalette()[0]);
    frame_->Raise();
    const wxImage shot = GuiScreenshot(view);
    const wxPoint drawn = PictureOrigin(view) + wxPoint(100, 80);
    EXPECT_EQ(uint32_t(shot.GetRed(drawn.x, drawn.y)) | uint32_t(shot.GetGreen(drawn.x, drawn.y)) << 8 |
                  uint32_t(shot.GetBlue(drawn.x, drawn.y)) << 16,
              colour);
    EXPECT_TRUE(SaveWindowShot(frame_, "count-manual-live.png"));

    // Erasing next to the first mark takes it.
    ClickRaisedControl(dialog->FindWindow(CCountManualDlg::kEraseId));
    ASSERT_TRUE(GuiWaitFor([&] { return dialog->EraseMode(); }));
    ClickVideo(view, {101, 81});
    ASSERT_TRUE(GuiWaitFor([&] { return Marks(dialog).size() == 1; }));
    EXPECT_EQ(Marks(dialog)[0].x, width - 1);

    // Export to Image: the frame of the moment with the mark drawn in, in a new image window.
    const size_t views = ScopeViewList().size();
    PopupMenuTypist typist(PopupMenuKeys(CCountManualDlg::BuildExportMenu().get(), {"Export to Image"}));
    dialog->Bind(wxEVT_MENU_OPEN, &PopupMenuTypist::OnMenuOpen, &typist);
    ClickRaisedControl(dialog->FindWindow(CCountManualDlg::kExportId));
    ASSERT_TRUE(GuiWaitFor([&] { return ScopeViewList().size() == views + 1; }, kGuiLongWaitMilliseconds));
    dialog->Unbind(wxEVT_MENU_OPEN, &PopupMenuTypist::OnMenuOpen, &typist);
    CScopeView* still = ScopeViewList().back();
    ASSERT_NE(still->Image(), nullptr);
    const BitmapInfoHeader& h = *DibHeader(still->Image());
    ASSERT_EQ(h.biWidth, width);
    ASSERT_EQ(int(DibHeight(h)), height);
    ASSERT_EQ(h.biBitCount, 24);
    const uint8_t* pixel =
        DibPixels(still->Image()) + DibStride(h) * size_t(height - 1 - 200) + size_t(width - 1) * 3;
    EXPECT_EQ(uint32_t(pixel[2]) | uint32_t(pixel[1]) << 8 | uint32_t(pixel[0]) << 16, colour);

    // The new image in front takes the dialog with the definitions; the live view keeps its mark and
    // gets the dialog back when it comes to the front again.
    ASSERT_TRUE(GuiWaitFor([&] { return still->CountManualDialog() == dialog; }));
    EXPECT_TRUE(Marks(dialog).empty());
    ASSERT_EQ(view->ManualCategories().size(), 1u);
    EXPECT_EQ(view->ManualCategories()[0].marks.size(), 1u);
    live->Activate();
    ASSERT_TRUE(GuiWaitFor([&] { return view->CountManualDialog() == dialog; }));
    EXPECT_EQ(Marks(dialog).size(), 1u);
}

}  // namespace
