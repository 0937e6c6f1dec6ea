// ScopeFrameTest.cpp - real child frames: layout, sequence slider, live status and command routing.
#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/dcmemory.h>
#include <wx/mdi.h>

#include <vector>

#include "WxTestApp.h"
#include "app/images/ScopeFrame.h"
#include "platform/picfile/DibLayout.h"
#include "tests/support/GuiHarness.h"
#include "view/CommandIds.h"
#include "view/ViewEnvironment.h"

namespace {

// The main window as the child frames see it: it records the messages they send.
class RecordingMainFrame : public wxMDIParentFrame {
  public:
    RecordingMainFrame()
        : wxMDIParentFrame(nullptr, wxID_ANY, "Vireon", wxDefaultPosition, wxSize(1000, 760)) {
        // Bound on the frame itself, so the handler and the list it fills live equally long.
        Bind(EVT_FRAME_MESSAGE, [this](FrameMessageEvent& e) {
            messages.push_back({e.Message(), e.WParam(), e.LParam()});
        });
    }
    struct Message {
        int id;
        intptr_t wParam, lParam;
    };
    // All three numbers must match. Order and repeats don't count, so an old message also
    // satisfies it until the list is cleared.
    bool Received(int id, intptr_t wParam, intptr_t lParam) const {
        for (const Message& m : messages)
            if (m.id == id && m.wParam == wParam && m.lParam == lParam) return true;
        return false;
    }
    std::vector<Message> messages;
};

// A picture whose colours name their own position: red is x, green is y from the top, blue is 128.
// Sides must not exceed 256, or uint8_t wraps and two positions share a colour.
DibBuffer Gradient(int width, int height) {
    DibBuffer dib = AllocateDib(width, height, 24);
    const size_t stride = DibStride(*DibHeader(dib.get()));
    for (int row = 0; row < height; ++row) {
        // Rows are stepped by the stride, which can be longer than 3 * width.
        uint8_t* p = DibPixels(dib.get()) + stride * row;
        for (int x = 0; x < width; ++x) {
            p[3 * x] = 128;
            // Rows are stored bottom-up: with height 180, stored row 0 gets green 179, the lowest
            // line of the picture.
            p[3 * x + 1] = uint8_t(height - 1 - row);
            p[3 * x + 2] = uint8_t(x);
        }
    }
    return dib;
}

class ScopeFrameTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { ASSERT_TRUE(StartWxForTests()) << "needs an X display"; }

    void SetUp() override {
        // The environment is shared by all tests, so a setting one of them changed must not reach
        // the next.
        GetViewEnvironment() = {};
        main = new RecordingMainFrame;
        main->Show();
        GuiSettle();
    }
    void TearDown() override {
        // Child frames go with their parent, so tests never delete what Open returned. wx deletes
        // a top-level window later, not inside Destroy.
        main->Destroy();
        GuiSettle();
    }

    CScopeFrame* Open(ViewKind kind) {
        auto* frame = new CScopeFrame(kind);
        // EXPECT rather than ASSERT, because ASSERT can't be used in a function that returns a
        // value.
        EXPECT_TRUE(frame->Create(main, "image"));
        frame->Show();
        frame->Activate();
        GuiSettle();
        return frame;
    }

    // What the view paints, captured off-screen at the view's client size.
    static wxImage Render(CScopeView* view) {
        wxSize size = view->GetClientSize();
        wxBitmap target(size.x, size.y);
        wxMemoryDC dc(target);
        view->PrepareDC(dc);
        view->EraseBackgroundBands(dc);
        view->OnDraw(dc);
        // Releases the bitmap from the DC before its pixels are read.
        dc.SelectObject(wxNullBitmap);
        return target.ConvertToImage();
    }

    // Image pixel (ix, iy) as it should appear at the current zoom and scroll.
    static void ExpectPixelShown(CScopeView* view, const wxImage& shot, int ix, int iy) {
        ViewRect d = view->GetImageDisplayRect();
        ViewPoint s = view->ScrollPosition();
        ZoomRatio z = view->Zoom();
        // Multiplying before dividing truncates only once. At zoom 2:1, with left 0 and scroll 5,
        // ix 17 lands on 0 - 5 + 34 = 29, the left edge of the enlarged pixel.
        int cx = d.left - s.x + ix * z.num / z.den;
        int cy = d.top - s.y + iy * z.num / z.den;
        // A pixel outside the shot fails here, before the reads below go out of range. It ends
        // only this helper, and the caller carries on.
        ASSERT_TRUE(cx >= 0 && cy >= 0 && cx < shot.GetWidth() && cy < shot.GetHeight()) << cx << "," << cy;
        EXPECT_EQ(shot.GetRed(cx, cy), ix) << ix << "," << iy;
        EXPECT_EQ(shot.GetGreen(cx, cy), iy) << ix << "," << iy;
        EXPECT_EQ(shot.GetBlue(cx, cy), 128);
    }

    RecordingMainFrame* main = nullptr;
};

}  // namespace

TEST_F(ScopeFrameTest, ImageFrameLaysOutRulersAndShowsTheImageAtOneAndTwo) {
    // The pixel checks compare colours exactly, so a drawing that blends neighbouring pixels would
    // fail them.
    GetViewEnvironment().imageInterp = 0;
    CScopeFrame* frame = Open(StillImage);
    ASSERT_TRUE(frame->LayoutReady());
    wxSize client = frame->GetClientSize();
    // The horizontal ruler takes the full width, corner included, so the vertical one starts 20
    // pixels down. A 400 x 300 client leaves the view 380 x 280.
    EXPECT_EQ(frame->HorizontalRuler()->GetRect(), wxRect(0, 0, client.x, 20));
    EXPECT_EQ(frame->VerticalRuler()->GetRect(), wxRect(0, 20, 20, client.y - 20));
    EXPECT_EQ(frame->View()->GetRect(), wxRect(20, 20, client.x - 20, client.y - 20));
    EXPECT_EQ(frame->FrameSlider(), nullptr);

    CScopeView* view = frame->View();
    view->SetImage(Gradient(240, 180));
    view->UpdateImageLayout(255);
    GuiSettle();
    wxImage shot = Render(view);
    // Opposite corners catch a flipped or shifted picture. The whole picture must fit the view at
    // 1:1 for these points to be visible.
    for (auto [x, y] : {std::pair{0, 0}, {239, 179}, {120, 90}, {17, 163}})
        ExpectPixelShown(view, shot, x, y);

    view->SetZoom({2, 1});
    GuiSettle();
    EXPECT_EQ(frame->HorizontalRuler()->Zoom(), (ZoomRatio{2, 1}));
    EXPECT_EQ(frame->VerticalRuler()->Zoom(), (ZoomRatio{2, 1}));
    EXPECT_TRUE(main->Received(1226, 2, 1));
    shot = Render(view);
    // Read after the zoom has settled, since zooming can change both the display rectangle and the
    // scroll position.
    ViewRect d = view->GetImageDisplayRect();
    ViewPoint s = view->ScrollPosition();
    wxSize vc = view->GetClientSize();
    // Every visible image pixel checked on a grid, wherever the scroll position put it.
    for (int iy = 0; iy < 180; iy += 7)
        for (int ix = 0; ix < 240; ix += 7) {
            int cx = d.left - s.x + 2 * ix, cy = d.top - s.y + 2 * iy;
            // At 2:1 the picture is 480 x 360 and can exceed the view. Hidden points are skipped
            // because ExpectPixelShown counts them as failures.
            if (cx >= 0 && cy >= 0 && cx < vc.x && cy < vc.y) ExpectPixelShown(view, shot, ix, iy);
        }
    // The rulers follow the image origin.
    EXPECT_EQ(frame->HorizontalRuler()->Origin().x, d.left - s.x);
}

TEST_F(ScopeFrameTest, SequenceFrameShowsItsSliderAndImageLayout) {
    CScopeFrame* frame = Open(SerVideo);
    ASSERT_NE(frame->FrameSlider(), nullptr);
    // The window manager may still be sizing the new frame: lay it out once it has its size.
    for (int i = 0; i < 50 && frame->GetClientSize().y <= 0; ++i)
        GuiSettle();
    frame->ShowFrameSlider(250);
    GuiSettle();
    EXPECT_EQ(frame->FrameSlider()->GetMin(), 1);
    EXPECT_EQ(frame->FrameSlider()->GetMax(), 250);
    wxSize client = frame->GetClientSize();
    wxRect slider = frame->FrameSlider()->GetRect();
    EXPECT_EQ(slider.x, 20);
    // GetBottom is the last row inside the rectangle, so a client 300 high ends at 299. The view
    // must end on the row just above the slider, without gap or overlap.
    EXPECT_EQ(slider.GetBottom(), client.y - 1);
    EXPECT_EQ(frame->View()->GetRect().GetBottom(), slider.y - 1);
    // Open has already activated the frame, so its messages are dropped and only the activation
    // below can satisfy the check.
    main->messages.clear();
    wxActivateEvent activate(wxEVT_ACTIVATE, true);
    // Handed straight to the handler, the event doesn't depend on the window manager's focus, and
    // it is fully handled when the call returns.
    frame->GetEventHandler()->ProcessEvent(activate);
    EXPECT_TRUE(main->Received(1134, 1, 0));
}

TEST_F(ScopeFrameTest, LiveFrameAsksForTheLiveStatusLayout) {
    CScopeFrame* frame = Open(LiveCamera);
    main->messages.clear();
    wxActivateEvent activate(wxEVT_ACTIVATE, true);
    frame->GetEventHandler()->ProcessEvent(activate);
    // The same activation as for a sequence, but the frame's kind selects 1132 instead of 1134.
    EXPECT_TRUE(main->Received(1132, 1, 0));
}

TEST_F(ScopeFrameTest, CommandsReachTheViewFirstAndFileCloseClosesTheFrame) {
    CScopeFrame* frame = Open(StillImage);
    bool viewGotIt = false;
    frame->View()->Bind(
        wxEVT_MENU, [&](wxCommandEvent&) { viewGotIt = true; }, 31000);
    wxCommandEvent command(wxEVT_MENU, 31000);
    // The command goes to the frame while the handler sits on the view, so the flag is set only if
    // the frame passes it on.
    frame->GetEventHandler()->ProcessEvent(command);
    EXPECT_TRUE(viewGotIt);

    bool closed = false;
    frame->Bind(wxEVT_CLOSE_WINDOW, [&](wxCloseEvent& e) {
        closed = true;
        // This handler runs before the frame's own. Without Skip the close would stop here and the
        // frame would stay open.
        e.Skip();
    });
    wxCommandEvent close(wxEVT_MENU, WxCommandId(57602));
    frame->GetEventHandler()->ProcessEvent(close);
    EXPECT_TRUE(closed);
}
