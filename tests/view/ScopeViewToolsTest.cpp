// ScopeViewToolsTest.cpp - measurement tools in a real image view: creating, selecting, nudging, guides.
#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/dcmemory.h>
#include <wx/evtloop.h>
#include <wx/mdi.h>
#include <wx/sizer.h>
#include <wx/utils.h>

#include "measure/layers/CurrentTool.h"
#include "measure/layers/LayerMessages.h"
#include "measure/layers/MeasureEvents.h"
#include "measure/objects/shapes/Rect.h"
#include "platform/picfile/DibLayout.h"
#include "tests/support/GuiHarness.h"
#include "view/ScopeView.h"
#include "view/ViewEnvironment.h"

namespace {

// Runs the measurement and selection tools on a real view inside an MDI frame, with a host that
// ignores the view's reports. SetUp resets the shared tool state, builds the window, gives it an
// image and one current layer, and records where the image lies. Mouse and Key then hand made-up
// events straight to the view's handler, and the tests read the results from the layer, the
// selection or the tool state. TearDown cancels unfinished work before the windows go.
class NullHost : public ViewFrameHost {
  public:
    void OnViewZoom(ZoomRatio) override {}
    void OnImageOrigin(ViewPoint) override {}
    void SetRulerResolution(double) override {}
    void UpdateToolbarZoom(ZoomRatio) override {}
    void SetFrameTitle(const std::string&) override {}
};

// The mouse tools on a real image view: the events reach the view window and go to the tools.
class ScopeViewToolsTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        static int argc = 1;
        static char name[] = "vireon_view_tests";
        static char* argv[] = {name, nullptr};
        // Starts the toolkit only if no earlier suite in this process did. The loop is static
        // because it stays the active one after this function returns.
        if (!wxTheApp) {
            wxApp::SetInstance(new wxApp);
            ASSERT_TRUE(wxEntryStart(argc, argv));
            wxTheApp->CallOnInit();
            static wxGUIEventLoop loop;
            wxEventLoopBase::SetActive(&loop);
        }
    }

    void SetUp() override {
        // These accessors return state shared by the whole process, so it is reset before the view
        // exists and nothing carries over from an earlier test.
        GetViewEnvironment() = {};
        GetMeasureEventHooks() = {};
        // Fixed answers keep the tests independent of the user: a question gets yes without a
        // dialog, and a Shift key really held down is not noticed.
        GetLayerMessages().askYesNo = [](wxWindow*, const char*) { return true; };
        GetLayerMessages().isShiftDown = [] { return false; };
        GetToolState() = {};
        parent = new wxMDIParentFrame(nullptr, wxID_ANY, "Vireon", wxDefaultPosition, wxSize(900, 700));
        parent->Show();
        child = new wxMDIChildFrame(parent, wxID_ANY, "image");
        view = new CScopeView(&host, StillImage);
        ASSERT_TRUE(view->Create(child));
        auto* sizer = new wxBoxSizer(wxVERTICAL);
        sizer->Add(view, 1, wxEXPAND);
        child->SetSizer(sizer);
        child->Show();
        child->Activate();
        GuiSettle();
        // On a busy display the window manager sizes the frame later: wait for the view's real size,
        // so that the picture does not move under the mouse points.
        for (int i = 0; i < 300 && (view->GetClientSize().x < 300 || view->GetClientSize().y < 250); ++i) {
            // At most 300 rounds of 10 ms, so a view that never reaches 300 × 250 delays the test
            // by some seconds instead of hanging it.
            wxMilliSleep(10);
            GuiSettle();
        }
        view->OnInitialUpdate();
        view->SetImage(AllocateDib(250, 200, 24));
        view->UpdateImageLayout(255);
        GuiSettle();
        view->Layers().AddLayer(nullptr);
        view->Layers().SetCurrentLayer(0);
        // Taken last, once layout has settled, because Mouse adds this corner to each point. A
        // test that changes the image or scrolls must set it again.
        origin = view->GetImageDisplayRect();
    }

    void TearDown() override {
        // Comes first, while the view and its layers still exist; the tool state may still refer
        // to a creation in progress.
        CancelToolsInProgress(&view->Layers());
        SetCurrentToolType(0);
        GetToolState() = {};
        GetViewEnvironment().defaultTool = ToolPan;
        parent->Destroy();
        // Destroy on a frame is deferred, so pending events are run here, while the host member
        // that the view points to is still alive.
        GuiSettle();
    }

    // Image point (x, y) as a mouse event on the view's client area.
    void Mouse(wxEventType type, int x, int y, bool shift = false) {
        wxMouseEvent e(type);
        e.SetPosition(wxPoint(origin.left + x, origin.top + y));
        // Only a press reports the button as down. Motion events do not, so a drag in these tests
        // relies on the view remembering the press.
        e.SetLeftDown(type == wxEVT_LEFT_DOWN);
        e.SetShiftDown(shift);
        e.SetEventObject(view);
        view->GetEventHandler()->ProcessEvent(e);
    }
    void Key(int code) {
        wxKeyEvent e(wxEVT_KEY_DOWN);
        e.m_keyCode = code;
        e.SetEventObject(view);
        view->GetEventHandler()->ProcessEvent(e);
    }
    // Needs a current layer, which SetUp provides by adding one and selecting index 0.
    CLayer& Layer() { return *view->Layers().CurrentLayer(); }

    NullHost host;
    wxMDIParentFrame* parent = nullptr;
    wxMDIChildFrame* child = nullptr;
    CScopeView* view = nullptr;
    ViewRect origin;
};

}  // namespace

TEST_F(ScopeViewToolsTest, LineToolDrawsALineThatIsSelectedNudgedAndDeleted) {
    view->SelectMeasurementType(5);
    // Click, move, click: a press and release on the same spot only sets the start, and the second
    // click sets the end.
    Mouse(wxEVT_LEFT_DOWN, 20, 30);
    Mouse(wxEVT_LEFT_UP, 20, 30);
    Mouse(wxEVT_MOTION, 120, 90);
    Mouse(wxEVT_LEFT_DOWN, 120, 90);
    Mouse(wxEVT_LEFT_UP, 120, 90);
    ASSERT_EQ(Layer().objects.size(), 1u);
    auto* line = dynamic_cast<Rect*>(Layer().objects[0].get());
    ASSERT_TRUE(line);
    EXPECT_EQ(line->variant, kRectLine);
    EXPECT_EQ(line->bounds, (IRect{20, 30, 120, 90}));
    EXPECT_TRUE(line->finished);
    EXPECT_EQ(view->Layers().Selection()->selected, (std::vector<Mobj*>{line}));

    // Each arrow key moves the whole object by one image pixel, so both ends shift from 20,30 and
    // 120,90 to 19,29 and 119,89.
    Key(WXK_LEFT);
    Key(WXK_UP);
    EXPECT_EQ(line->bounds, (IRect{19, 29, 119, 89}));
    Key(WXK_DELETE);
    EXPECT_TRUE(Layer().objects.empty());
}

TEST_F(ScopeViewToolsTest, RightClickDuringCreationDeletesTheObjectAndTheNextGoesToTheSelectTool) {
    view->SelectMeasurementType(5);
    Mouse(wxEVT_LEFT_DOWN, 20, 30);
    Mouse(wxEVT_MOTION, 60, 70);
    // The object joins the layer at the first press, before it is finished, so cancelling has to
    // take it out again.
    ASSERT_EQ(Layer().objects.size(), 1u);
    Mouse(wxEVT_RIGHT_DOWN, 60, 70);
    EXPECT_TRUE(Layer().objects.empty());
    EXPECT_EQ(GetToolState().creatingWindow, nullptr);
    // With nothing being created any more, the same click now leaves the line tool for type 1.
    Mouse(wxEVT_RIGHT_DOWN, 60, 70);
    EXPECT_EQ(GetToolState().currentType, 1);
}

TEST_F(ScopeViewToolsTest, GuideLinesFollowTheCursorAtTheModesDistance) {
    GetViewEnvironment().guideLines = 2;
    view->SelectMeasurementType(5);
    Mouse(wxEVT_MOTION, 100, 80);
    ASSERT_TRUE(view->GuideLinesShown());
    const wxSize size = view->GetClientSize();
    wxBitmap target(size.x, size.y);
    wxMemoryDC dc(target);
    // A pure green background lets marked detect drawing: a pixel counts as drawn once its green
    // is not 255 or its red is not 0.
    dc.SetBackground(*wxGREEN_BRUSH);
    dc.Clear();
    view->DrawGuideLinesGdi(dc);
    // The bitmap must be released from the DC before its pixels are read.
    dc.SelectObject(wxNullBitmap);
    const wxImage shot = target.ConvertToImage();
    const int x = origin.left + 100, y = origin.top + 80;
    auto marked = [&](int px, int py) { return shot.GetGreen(px, py) != 255 || shot.GetRed(px, py) != 0; };
    // Two vertical and two horizontal lines, 2 pixels either side of the cursor, across the client.
    for (int d : {-2, 2}) {
        // Samples 3 pixels from opposite edges show that each line crosses the whole client area,
        // not just the surroundings of the cursor.
        EXPECT_TRUE(marked(x + d, 3)) << d;
        EXPECT_TRUE(marked(x + d, size.y - 3)) << d;
        EXPECT_TRUE(marked(3, y + d)) << d;
        EXPECT_TRUE(marked(size.x - 3, y + d)) << d;
    }
    // The cursor's own row and column stay clear, as mode 2 draws only at -2 and +2; mode 0 gives
    // the single offset 0 and -1 gives none.
    EXPECT_FALSE(marked(x, 3));
    EXPECT_FALSE(marked(3, y));
    EXPECT_EQ(GuideLineOffsets(0), std::vector<int>{0});
    EXPECT_TRUE(GuideLineOffsets(-1).empty());

    view->OnToolTrack();
    EXPECT_FALSE(view->GuideLinesShown());
}

TEST_F(ScopeViewToolsTest, ShiftClickWithoutMovingLeavesNoSelectionAndNoDrag) {
    view->OnToolImageSelect();
    // A Shift press arms dragging the image out and captures the mouse. Releasing without movement
    // must undo both, or the view would keep receiving all mouse input.
    Mouse(wxEVT_LEFT_DOWN, 50, 50, true);
    EXPECT_TRUE(view->IsDragOutArmed());
    EXPECT_TRUE(view->HasCapture());
    Mouse(wxEVT_LEFT_UP, 50, 50, true);
    EXPECT_FALSE(view->IsDragOutArmed());
    EXPECT_FALSE(view->HasCapture());
    EXPECT_FALSE(view->HasImageSelection());

    // Without Shift the same press draws a band as usual.
    Mouse(wxEVT_LEFT_DOWN, 50, 50);
    Mouse(wxEVT_MOTION, 90, 80);
    Mouse(wxEVT_LEFT_UP, 90, 80);
    EXPECT_TRUE(view->HasImageSelection());
}

TEST_F(ScopeViewToolsTest, SelectionBandAndHandlesFollowTheScrollPosition) {
    // Larger than the view at 1/1, so there is room to scroll.
    view->SetImage(AllocateDib(1600, 1200, 24));
    view->UpdateImageLayout(255);
    view->SetZoom({1, 1});
    GuiSettle();
    view->ScrollBy({-200, -150});
    GuiSettle();
    ASSERT_EQ(view->ScrollPosition(), (ViewPoint{200, 150}));
    // With a zero origin, Mouse takes plain client coordinates from here on.
    origin = {0, 0, 0, 0};
    view->OnToolImageSelect();
    Mouse(wxEVT_LEFT_DOWN, 10, 10);
    Mouse(wxEVT_MOTION, 110, 60);
    Mouse(wxEVT_LEFT_UP, 110, 60);
    ASSERT_TRUE(view->HasImageSelection());
    // The selection is kept in image coordinates: the client band 10,10 to 110,60 plus the scroll
    // position 200,150 gives 210,160 to 310,210.
    const SelectionRect& s = view->ImageSelection();
    EXPECT_EQ((std::vector<double>{s.left, s.top, s.right, s.bottom}),
              (std::vector<double>{210, 160, 310, 210}));

    // The top-left handle sits where the band started on the screen.
    Mouse(wxEVT_LEFT_DOWN, 10, 10);
    // Moving the handle by 10,20 shifts only the left and top edges, from 210,160 to 220,180; the
    // opposite corner stays put.
    Mouse(wxEVT_MOTION, 20, 30);
    Mouse(wxEVT_LEFT_UP, 20, 30);
    const SelectionRect& moved = view->ImageSelection();
    EXPECT_EQ((std::vector<double>{moved.left, moved.top, moved.right, moved.bottom}),
              (std::vector<double>{220, 180, 310, 210}));
}
