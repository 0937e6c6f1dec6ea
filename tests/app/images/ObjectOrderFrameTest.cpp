// ObjectOrderFrameTest.cpp - the Layer menu's drawing order, Combine and Uncombine in the real main
// frame: rectangles drawn with the mouse, the commands picked by their labels.
#include <wx/dcmemory.h>
#include <wx/uiaction.h>

#include "ChromeFrameFixture.h"
#include "measure/layers/Layer.h"
#include "measure/layers/LayerSet.h"
#include "measure/objects/Mobj.h"

namespace {

// Fill colours (blue, green, red as the objects store them) that tell the rectangles apart on screen.
constexpr uint32_t kFills[] = {0x00FF0000, 0x0000FF00, 0x000000FF};
// Three overlapping rectangles in image pixels: left, top, right, bottom.
constexpr int kRects[3][4] = {{40, 40, 200, 160}, {100, 100, 260, 220}, {150, 60, 300, 200}};

}  // namespace

class ObjectOrderFrameTest : public ChromeFrameTest {
  protected:
    void SetUp() override {
        StartMainFrame();
        view_ = OpenPicture(400, 300, "order.png");
        ASSERT_NE(view_, nullptr);
        ASSERT_TRUE(ClickFrameMenu(main_, {"View", "Zoom", "100%"}));
        ASSERT_TRUE(ClickFrameMenu(main_, {"Measurements", "Rectangle", "2 Points"}));
        main_->Raise();
        GuiSettle();
        for (const auto& r : kRects) {
            ClickAt(ScreenAt(r[0], r[1]));
            ClickAt(ScreenAt(r[2], r[3]));
        }
        ASSERT_EQ(Objects().size(), 3u);
        drawn_ = Objects();
        // The fills a user would pick in the property pane, so that the overlap shows who is on top.
        for (size_t i = 0; i < drawn_.size(); ++i) {
            drawn_[i]->bBrush = 1;
            drawn_[i]->logbrush.colour = kFills[i];
        }
        ASSERT_TRUE(ClickFrameMenu(main_, {"Measurements", "Object Select"}));
        view_->Refresh();
        GuiSettle();
    }

    void TearDown() override {
        answers_.yesNoAnswer = wxID_NO;
        ChromeFrameTest::TearDown();
    }

    wxPoint ScreenAt(int x, int y) {
        const ViewRect display = view_->GetImageDisplayRect();
        const ZoomRatio zoom = view_->Zoom();
        return view_->ClientToScreen(
            wxPoint(display.left + x * zoom.num / zoom.den, display.top + y * zoom.num / zoom.den));
    }

    std::vector<Mobj*> Objects() {
        std::vector<Mobj*> all;
        if (CLayer* layer = view_->Layers().CurrentLayer())
            for (const Mobj* o : layer->Objects())
                all.push_back(const_cast<Mobj*>(o));
        return all;
    }

    // The colour the view paints at an image pixel, as the objects store colours.
    uint32_t ShownAt(int x, int y) {
        const wxSize size = view_->GetClientSize();
        wxBitmap target(size.x, size.y);
        wxMemoryDC dc(target);
        view_->PrepareDC(dc);
        view_->EraseBackgroundBands(dc);
        view_->OnDraw(dc);
        dc.SelectObject(wxNullBitmap);
        const wxImage shot = target.ConvertToImage();
        const wxPoint at = view_->ScreenToClient(ScreenAt(x, y));
        return uint32_t(shot.GetRed(at.x, at.y)) | uint32_t(shot.GetGreen(at.x, at.y)) << 8 |
               uint32_t(shot.GetBlue(at.x, at.y)) << 16;
    }

    bool Enabled(const char* label) {
        return FrameMenuItem(main_, {"Measurements", "Layer", label})->IsEnabled();
    }

    CScopeView* view_ = nullptr;
    std::vector<Mobj*> drawn_;
};

TEST_F(ObjectOrderFrameTest, TopAndBottomMoveTheSelectedRectangleOverAndUnderTheOthers) {
    // Inside the first two rectangles only: the second, drawn later, covers the first.
    ASSERT_EQ(ShownAt(120, 130), kFills[1]);
    ASSERT_TRUE(ClickFrameMenu(main_, {"Edit", "Select None"}));
    EXPECT_FALSE(Enabled("Top"));
    ClickAt(ScreenAt(kRects[0][0], 70));
    ASSERT_EQ(view_->Layers().Selection()->selected, std::vector<Mobj*>{drawn_[0]});
    ASSERT_TRUE(ClickFrameMenu(main_, {"Measurements", "Layer", "Top"}));
    EXPECT_EQ(Objects(), (std::vector<Mobj*>{drawn_[1], drawn_[2], drawn_[0]}));
    EXPECT_EQ(ShownAt(120, 130), kFills[0]);
    EXPECT_TRUE(SaveWindowShot(main_, "object-order-top.png"));

    ASSERT_TRUE(ClickFrameMenu(main_, {"Measurements", "Layer", "Move down"}));
    EXPECT_EQ(Objects(), (std::vector<Mobj*>{drawn_[1], drawn_[0], drawn_[2]}));
    ASSERT_TRUE(ClickFrameMenu(main_, {"Measurements", "Layer", "Bottom"}));
    EXPECT_EQ(Objects(), (std::vector<Mobj*>{drawn_[0], drawn_[1], drawn_[2]}));
    EXPECT_EQ(ShownAt(120, 130), kFills[1]);
    ASSERT_TRUE(ClickFrameMenu(main_, {"Measurements", "Layer", "Move up"}));
    EXPECT_EQ(Objects(), (std::vector<Mobj*>{drawn_[1], drawn_[0], drawn_[2]}));
    EXPECT_TRUE(view_->Document().IsLayerModified());
}

TEST_F(ObjectOrderFrameTest, CombineGroupsTheSelectionOnceAndUncombineDissolvesIt) {
    EXPECT_FALSE(Enabled("Combine"));
    ASSERT_TRUE(ClickFrameMenu(main_, {"Edit", "Select All"}));
    ASSERT_EQ(view_->Layers().Selection()->selected.size(), 3u);
    // Several plain objects are no item of the drawing order.
    EXPECT_FALSE(Enabled("Top"));
    EXPECT_FALSE(Enabled("Uncombine"));
    ASSERT_TRUE(ClickFrameMenu(main_, {"Measurements", "Layer", "Combine"}));
    CLayer* layer = view_->Layers().CurrentLayer();
    ASSERT_EQ(layer->groups.size(), 1u);
    EXPECT_EQ(layer->groups[0].members.size(), 3u);
    EXPECT_EQ(Objects(), drawn_);
    // Objects already in a group are not combined again.
    EXPECT_FALSE(Enabled("Combine"));
    ASSERT_TRUE(ClickFrameMenu(main_, {"Measurements", "Layer", "Uncombine"}));
    EXPECT_TRUE(layer->groups.empty());
    EXPECT_EQ(Objects(), drawn_);
    EXPECT_TRUE(Enabled("Combine"));
}

TEST_F(ObjectOrderFrameTest, TheSelectToolsRubberBandShowsWhileDraggedAndSelectsWhatItEncloses) {
    ASSERT_TRUE(ClickFrameMenu(main_, {"Edit", "Select None"}));
    const wxPoint from = ScreenAt(10, 10), to = ScreenAt(330, 250);
    wxUIActionSimulator hand;
    hand.MouseMove(from);
    GuiSettle();
    hand.MouseDown();
    GuiSettle();
    hand.MouseMove((from + to) / 2);
    GuiSettle();
    hand.MouseMove(to);
    GuiSettle();
    // While the button is held the view paints the band's outline over the bare picture along its top
    // edge (the picture's colour as the objects store colours).
    constexpr uint32_t kPicture = 0x005A8CC8;
    const auto bandShown = [&] {
        int marked = 0;
        for (int y = 9; y <= 11; ++y)
            for (int x = 100; x < 110; ++x)
                marked += ShownAt(x, y) != kPicture;
        return marked > 0;
    };
    EXPECT_TRUE(GuiWaitFor(bandShown));
    EXPECT_TRUE(SaveWindowShot(main_, "select-rubber-band.png"));
    hand.MouseUp();
    GuiSettle();
    EXPECT_EQ(view_->Layers().Selection()->selected.size(), 3u);
    EXPECT_FALSE(bandShown());
}
