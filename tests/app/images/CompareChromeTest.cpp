// CompareChromeTest.cpp - View > Compare on images of one size: the dialog's choice, the comparison
// frame with two or four cells, and its closing with the compared images.
#include <wx/checklst.h>
#include <wx/dcmemory.h>
#include <wx/settings.h>

#include "ChromeFrameFixture.h"
#include "app/chrome/StatusBarLayouts.h"
#include "app/chrome/ToolbarControls.h"
#include "app/images/CompareFrame.h"
#include "view/GraphicsSupport.h"
#include "view/ViewEnvironment.h"
#include "view/compare/CompareDlg.h"

namespace {

// Reads the Compare dialog when it opens, checks the rows named and confirms it while OK is enabled.
class CompareAnswer : public DialogAnswers {
  public:
    // The lambda is handed to the base before toCheck_ is initialised; it reads the list when a
    // dialog opens, by which time construction is over.
    explicit CompareAnswer(std::vector<unsigned> toCheck)
        : DialogAnswers([this](wxDialog* dialog) { return Answer(dialog); }), toCheck_(std::move(toCheck)) {}

    std::vector<bool> checkedAtStart;
    // Stays false if no Compare dialog opens, so a test that expects true also proves that one
    // did.
    bool okAtStart = false;
    std::vector<bool> okAfterEach;

  private:
    // Records the ticks and the OK state as the dialog opens, then checks the wanted rows one at a
    // time and notes OK after each. With three unchecked rows and toCheck {0, 1, 2}, okAfterEach
    // becomes true, false, true and the dialog is confirmed. Other dialogs are cancelled and leave
    // no record.
    int Answer(wxDialog* dialog) {
        auto* compare = dynamic_cast<CCompareDlg*>(dialog);
        if (!compare) return wxID_CANCEL;
        wxCheckListBox* list = compare->List();
        for (unsigned i = 0; i < list->GetCount(); ++i)
            checkedAtStart.push_back(list->IsChecked(i));
        okAtStart = compare->OkButton()->IsEnabled();
        for (unsigned row : toCheck_) {
            list->Check(row);
            // wxCheckListBox::Check called from code sends no event, so the one a user's click
            // would send is built here; without it the dialog would not hear of the change.
            wxCommandEvent changed(wxEVT_CHECKLISTBOX, list->GetId());
            changed.SetInt(int(row));
            changed.SetEventObject(list);
            list->ProcessWindowEvent(changed);
            okAfterEach.push_back(compare->OkButton()->IsEnabled());
        }
        return compare->OkButton()->IsEnabled() ? wxID_OK : wxID_CANCEL;
    }

    std::vector<unsigned> toCheck_;
};

class CompareChromeTest : public ChromeFrameTest {
  protected:
    void SetUp() override { StartMainFrame(); }

    // Null when the active child is another kind of window or there is none.
    CCompareFrame* ActiveCompare() { return dynamic_cast<CCompareFrame*>(main_->GetActiveChild()); }
};

}  // namespace

TEST_F(CompareChromeTest, TwoImagesCompareSideBySideAndCloseTogether) {
    CScopeView* first = OpenPicture(640, 480, "first.png");
    CScopeView* second = OpenPicture(640, 480, "second.png");
    ASSERT_TRUE(first && second);
    OpenPicture(320, 240, "other-size.png");
    second->GetParent()->Raise();
    // The comparison takes the active image as its first source, so `second` is made active to get
    // {second, first} below.
    dynamic_cast<wxMDIChildFrame*>(second->GetParent())->Activate();
    GuiSettle();

    CompareAnswer answer({});
    ASSERT_TRUE(ClickFrameMenu(main_, {"View", "Compare"}));
    GuiSettle();
    // The one image of the same size is offered and already checked.
    EXPECT_EQ(answer.checkedAtStart, std::vector<bool>{true});
    EXPECT_TRUE(answer.okAtStart);
    CCompareFrame* compare = ActiveCompare();
    ASSERT_NE(compare, nullptr);
    CCompareView* view = compare->View();
    EXPECT_EQ(view->Sources(), (std::vector<CScopeView*>{second, first}));
    EXPECT_EQ(view->CellLayout().count, 2);
    SaveWindowShot(main_, "compare-two.png");

    // Zooming from 100 % to 200 % keeps the first cell's centre pixel.
    view->SetZoom({1, 1});
    const CompareLayout layout = view->CellLayout();
    // Gives the image pixel at the middle of the first cell's visible part. For a cell 500 wide
    // and the 640-wide image: at 100 % and scroll 70, 250 + 70 = 320; at 200 % and scroll 390,
    // (250 + 390) / 2 = 320. A zoomed image narrower than the cell uses its own middle.
    auto centrePixel = [&] {
        const ViewSize zoomed = CompareZoomedSize(view->ImageSize(), view->Zoom());
        const int x = std::min(zoomed.cx, layout.CellWidth()) / 2 + view->ScrollPosition().x;
        const int y = std::min(zoomed.cy, layout.CellHeight()) / 2 + view->ScrollPosition().y;
        return ViewPoint{x * view->Zoom().den / view->Zoom().num, y * view->Zoom().den / view->Zoom().num};
    };
    const ViewPoint before = centrePixel();
    ASSERT_TRUE(ClickFrameMenu(main_, {"View", "Zoom", "200%"}));
    EXPECT_EQ(view->Zoom().num * 100 / view->Zoom().den, 200);
    const ViewPoint after = centrePixel();
    // Integer division in the zoom arithmetic can shift the result by a pixel.
    EXPECT_NEAR(after.x, before.x, 1);
    EXPECT_NEAR(after.y, before.y, 1);

    // Closing one of the two images closes the comparison.
    first->GetParent()->Close(true);
    GuiSettle();
    // The closed comparison's pointers must not be used any more, so the static list is asked
    // instead.
    EXPECT_TRUE(CCompareView::List().empty());
}

TEST_F(CompareChromeTest, FourImagesMakeAGridAndTwoCheckedRefuseOk) {
    std::vector<CScopeView*> views;
    for (const char* name : {"a.png", "b.png", "c.png", "d.png"})
        views.push_back(OpenPicture(640, 480, name));
    GuiSettle();
    CompareAnswer answer({0, 1, 2});
    ASSERT_TRUE(ClickFrameMenu(main_, {"View", "Compare"}));
    GuiSettle();
    EXPECT_EQ(answer.checkedAtStart, (std::vector<bool>{false, false, false}));
    EXPECT_FALSE(answer.okAtStart);
    // One or three checked make two or four images; two checked would make three.
    EXPECT_EQ(answer.okAfterEach, (std::vector<bool>{true, false, true}));
    CCompareFrame* compare = ActiveCompare();
    ASSERT_NE(compare, nullptr);
    EXPECT_EQ(compare->View()->Sources().size(), 4u);
    EXPECT_EQ(compare->View()->CellLayout().count, 4);
    SaveWindowShot(main_, "compare-four.png");

    // One of four closed leaves three images.
    views[1]->GetParent()->Close(true);
    GuiSettle();
    ASSERT_EQ(CCompareView::List().size(), 1u);
    const auto& sources = CCompareView::List().front()->Sources();
    // The closed image's slot stays and turns null, so readers of Sources() must expect null
    // entries.
    EXPECT_EQ(std::count(sources.begin(), sources.end(), nullptr), 1);
}

TEST_F(CompareChromeTest, ScrollBarsStatusPanesAndToolbarZoomFollowTheComparison) {
    CScopeView* first = OpenPicture(640, 480, "left.png");
    ASSERT_TRUE(first && OpenPicture(640, 480, "right.png"));
    CompareAnswer answer({});
    ASSERT_TRUE(ClickFrameMenu(main_, {"View", "Compare"}));
    CCompareFrame* compare = ActiveCompare();
    ASSERT_NE(compare, nullptr);
    CCompareView* view = compare->View();

    // The toolbar's zoom box drives the comparison and shows its zoom.
    MainToolbarControls& controls = main_->toolbarControls();
    controls.ApplyZoomText("400");
    GuiSettle();
    EXPECT_EQ(view->Zoom(), (ZoomRatio{4, 1}));
    EXPECT_EQ(controls.ZoomCombo()->GetValue(), "400%");
    ASSERT_TRUE(GuiWaitFor([&] { return main_->statusBar()->PaneText(152) == "Zoom: 400%"; }));
    EXPECT_EQ(main_->statusBar()->PaneText(154), "640 x 480");

    // Both bars span the zoomed image, with one cell as their page, at the scroll position.
    SaveWindowShot(main_, "compare-scroll.png");
    // 640 x 480 at 4:1 gives 2560 x 1920.
    EXPECT_EQ(view->GetScrollRange(wxHORIZONTAL), 2560);
    EXPECT_EQ(view->GetScrollRange(wxVERTICAL), 1920);
    EXPECT_EQ(view->GetScrollThumb(wxVERTICAL), view->CellLayout().CellHeight());
    EXPECT_EQ(view->GetScrollPos(wxVERTICAL), view->ScrollPosition().y);
    const int page = view->GetScrollThumb(wxVERTICAL);
    const ViewPoint before = view->ScrollPosition();
    // The event goes straight to the view's handler, without a mouse on the bar. A page step moves
    // by half the thumb: with a page of 400, by 200.
    wxScrollWinEvent down(wxEVT_SCROLLWIN_PAGEDOWN, 0, wxVERTICAL);
    down.SetEventObject(view);
    view->ProcessWindowEvent(down);
    EXPECT_EQ(view->ScrollPosition().y, before.y + page / 2);
    wxScrollWinEvent bottom(wxEVT_SCROLLWIN_BOTTOM, 0, wxVERTICAL);
    bottom.SetEventObject(view);
    view->ProcessWindowEvent(bottom);
    // The offset stops where the last full page begins: with a page of 400, at 1520.
    EXPECT_EQ(view->ScrollPosition().y, 1920 - page);

    // Fitting hides the bars.
    controls.ApplyZoomText(lingo_string_utf8("ids_zoom2"));
    GuiSettle();
    EXPECT_LT(view->Zoom().num, view->Zoom().den);
    // A range no larger than the thumb leaves nothing to scroll, which is the sign of a hidden bar
    // here.
    EXPECT_LE(view->GetScrollRange(wxVERTICAL), view->GetScrollThumb(wxVERTICAL));
    EXPECT_LE(view->GetScrollRange(wxHORIZONTAL), view->GetScrollThumb(wxHORIZONTAL));
}

TEST_F(CompareChromeTest, WithTheGraphicsSwitchTheComparisonDrawsThroughTheGraphicsContext) {
    ASSERT_TRUE(InitDirect2D());
    // Set before the comparison opens, and put back at the end because the environment is shared
    // beyond this view.
    GetViewEnvironment().graphicsDrawing = true;
    ASSERT_TRUE(OpenPicture(640, 480, "gc-left.png") && OpenPicture(640, 480, "gc-right.png"));
    CompareAnswer answer({});
    ASSERT_TRUE(ClickFrameMenu(main_, {"View", "Compare"}));
    CCompareFrame* compare = ActiveCompare();
    ASSERT_NE(compare, nullptr);
    CCompareView* view = compare->View();
    EXPECT_TRUE(view->DrawsWithGraphicsContext());

    const wxSize size = view->GetClientSize();
    // Draws the view by either path into a bitmap of its client size, so one coordinate names the
    // same pixel in both images. The bitmap is taken out of the DC before it is converted, as
    // wxWidgets requires.
    auto render = [&](bool graphics) {
        wxBitmap bitmap(size, 24);
        wxMemoryDC dc(bitmap);
        if (graphics)
            EXPECT_TRUE(view->DrawGraphics(dc));
        else
            view->DrawDc(dc);
        dc.SelectObject(wxNullBitmap);
        return bitmap.ConvertToImage();
    };
    const wxImage drawn = render(true);
    const wxImage reference = render(false);
    // Packs red into the low byte, then green and blue, as `sys` does below, so the values compare
    // directly: 1, 2, 3 gives 0x030201.
    auto ref = [](const wxImage& image, int x, int y) {
        return uint32_t(image.GetRed(x, y)) | uint32_t(image.GetGreen(x, y)) << 8 |
               uint32_t(image.GetBlue(x, y)) << 16;
    };
    // The pictures match the DC path's.
    const CompareLayout layout = view->CellLayout();
    const ViewSize zoomed = CompareZoomedSize(view->ImageSize(), view->Zoom());
    for (int n = 0; n < 2; ++n) {
        const ViewRect image = GetCompareCell(layout, n, zoomed).image;
        // Samples a coarse grid, 2 pixels in from the edges. wxImage data holds three bytes a
        // pixel, row by row: in an image 100 wide, pixel (5, 2) starts at byte 205 * 3 = 615.
        for (int y = image.top + 2; y < image.bottom - 2; y += 23)
            for (int x = image.left + 2; x < image.right - 2; x += 29)
                for (int channel = 0; channel < 3; ++channel)
                    ASSERT_NEAR(int(drawn.GetData()[(size_t(y) * size.x + x) * 3 + channel]),
                                int(reference.GetData()[(size_t(y) * size.x + x) * 3 + channel]), 6)
                        << n << " " << x << "," << y;
    }
    // The splitter bar is outlined sunken, with a line in the face colour inside.
    const ViewRect bar = CompareSplitterBars(layout).front();
    // The columns read below are left, left + 1 and right - 1; a width of 4 keeps them apart.
    ASSERT_GE(bar.Width(), 4);
    const auto sys = [](wxSystemColour which) {
        const wxColour c = wxSystemSettings::GetColour(which);
        return uint32_t(c.Red()) | uint32_t(c.Green()) << 8 | uint32_t(c.Blue()) << 16;
    };
    const int y = bar.top + bar.Height() / 2;
    EXPECT_EQ(ref(drawn, bar.left, y), sys(wxSYS_COLOUR_3DSHADOW));
    EXPECT_EQ(ref(drawn, bar.right - 1, y), sys(wxSYS_COLOUR_3DHIGHLIGHT));
    EXPECT_EQ(ref(drawn, bar.left + 1, y), sys(wxSYS_COLOUR_BTNFACE));
    GetViewEnvironment().graphicsDrawing = false;
    compare->Close(true);
    // Lets the closing of the frame finish before ReleaseDirect2D, so the view that drew with it
    // goes first.
    GuiSettle();
    ReleaseDirect2D();
}
