// MouseToolsTest.cpp - the mouse tools driven through view events: creating, selecting, cancelling.
#include <gtest/gtest.h>

#include <wx/frame.h>
#include <wx/window.h>

#include "LayerTestSupport.h"
#include "measure/layers/CurrentTool.h"
#include "measure/layers/MouseTool.h"
#include "measure/layers/ToolEvents.h"
#include "measure/objects/MeasureSettings.h"
#include "measure/objects/shapes/Circle.h"
#include "measure/objects/shapes/Point.h"
#include "measure/objects/shapes/Poly.h"
#include "measure/objects/shapes/Rect.h"
#include "measure/objects/shapes/Text.h"
#include "measure/objects/shapes/TextDialog.h"
#include "tests/support/GuiHarness.h"

// Drives the measuring tools with synthetic mouse and key events and checks what is left in the
// layer, in the tool's held pointer and in the shared tool state. The fixture tests pick a tool by
// type number, send presses and moves through Mouse, and then read Layer().objects. An object that
// is finished or abandoned has to leave both held and creatingWindow null, because that state is
// global and outlives a single gesture. Two tests without the fixture cover the mapping from type
// to tool and the conversion from client to image points.
TEST_F(ToolFixture, LineIsDrawnSelectedNudgedAndDeletedThroughViewEvents) {
    SetCurrentToolType(5);
    Mouse(wxEVT_LEFT_DOWN, 10, 20, true);
    // The first press alone starts the object, and creatingWindow names the view it is being built
    // in until the second press ends it.
    EXPECT_EQ(GetToolState().creatingWindow, view);
    Mouse(wxEVT_LEFT_UP, 10, 20);
    Mouse(wxEVT_MOTION, 60, 80);
    Mouse(wxEVT_LEFT_DOWN, 60, 80, true);
    Mouse(wxEVT_LEFT_UP, 60, 80);
    ASSERT_EQ(Layer().objects.size(), 1u);
    auto* line = dynamic_cast<Rect*>(Layer().objects[0].get());
    ASSERT_TRUE(line);
    EXPECT_EQ(line->variant, kRectLine);
    EXPECT_EQ(line->bounds, (IRect{10, 20, 60, 80}));
    EXPECT_TRUE(line->finished);
    EXPECT_EQ(GetToolState().creatingWindow, nullptr);
    EXPECT_EQ(GetCurrentTool()->held, nullptr);
    // The finished line becomes the selection, which the key events below act on.
    ASSERT_EQ(set.Selection()->selected, (std::vector<Mobj*>{line}));

    Key(WXK_RIGHT);
    Key(WXK_DOWN);
    // Each arrow key shifts both ends by one pixel: right adds 1 to the x values, down adds 1 to
    // the y values.
    EXPECT_EQ(line->bounds, (IRect{11, 21, 61, 81}));

    Key(WXK_DELETE);
    EXPECT_TRUE(Layer().objects.empty());
    // The selection holds plain pointers to objects the layer owns, so a deletion has to take them
    // out of it as well.
    EXPECT_TRUE(set.Selection()->selected.empty());
    // With nothing selected an arrow key goes on to the view.
    EXPECT_FALSE(GetCurrentTool()->OnKeyDown(view, WXK_LEFT, 1, 0));
}

TEST_F(ToolFixture, RightClickDeletesTheHalfBuiltObjectThenSwitchesToTheSelectTool) {
    SetCurrentToolType(6);
    Mouse(wxEVT_LEFT_DOWN, 10, 10, true);
    Mouse(wxEVT_MOTION, 30, 40);
    // The object sits in the layer before it is finished, so cancelling has to remove it there and
    // not only drop the held pointer.
    ASSERT_EQ(Layer().objects.size(), 1u);
    Mouse(wxEVT_RIGHT_DOWN, 30, 40);
    EXPECT_TRUE(Layer().objects.empty());
    EXPECT_EQ(GetCurrentTool()->held, nullptr);
    EXPECT_EQ(GetToolState().creatingWindow, nullptr);
    // The first right click is used up by the deletion and leaves the tool type at 6.
    EXPECT_EQ(GetToolState().currentType, 6);
    // With nothing half built the right button toggles: 6 goes to 1 and is remembered as
    // previousType, and the next click brings 6 back.
    Mouse(wxEVT_RIGHT_DOWN, 30, 40);
    EXPECT_EQ(GetToolState().currentType, 1);
    EXPECT_EQ(GetToolState().previousType, 6);
    Mouse(wxEVT_RIGHT_DOWN, 30, 40);
    EXPECT_EQ(GetToolState().currentType, 6);
}

TEST_F(ToolFixture, ClicksOutsideTheImageBuildNothing) {
    SetCurrentToolType(2);
    Mouse(wxEVT_LEFT_DOWN, 350, 50, true);  // in the client area, right of the 300-pixel image
    EXPECT_TRUE(Layer().objects.empty());
    // This point is inside the image, and type 2 needs just one press: the object is finished at
    // once and creatingWindow is null again.
    Mouse(wxEVT_LEFT_DOWN, 30, 50, true);
    ASSERT_EQ(Layer().objects.size(), 1u);
    EXPECT_TRUE(Layer().objects[0]->finished);
    EXPECT_EQ(GetToolState().creatingWindow, nullptr);
}

TEST_F(ToolFixture, SelectToolMovesAndDragsHandlesAndLetsGoOfObjectsDeletedMidDrag) {
    SetCurrentToolType(5);
    Mouse(wxEVT_LEFT_DOWN, 100, 100, true);
    Mouse(wxEVT_MOTION, 200, 100);
    Mouse(wxEVT_LEFT_DOWN, 200, 100, true);
    Mobj* line = Layer().objects.at(0).get();
    SetCurrentToolType(1);

    // The line runs along y = 100, so a press one pixel beside it still hits. The motion by (5,
    // 10) then moves both ends, from 100 to 105 and 110, and from 200 to 205.
    Mouse(wxEVT_LEFT_DOWN, 150, 101, true);  // on the body
    Mouse(wxEVT_MOTION, 155, 111, true);
    Mouse(wxEVT_LEFT_UP, 155, 111);
    EXPECT_EQ(line->bounds, (IRect{105, 110, 205, 110}));

    Mouse(wxEVT_LEFT_DOWN, 205, 110, true);  // on the second handle
    auto* select = static_cast<CSelectTool*>(GetCurrentTool());
    // Mode 3 drags a single handle: the motion below takes the second end to (250, 150) while the
    // first stays at (105, 110).
    EXPECT_EQ(select->mode, 3);
    Mouse(wxEVT_MOTION, 250, 150, true);
    EXPECT_EQ(line->bounds, (IRect{105, 110, 250, 150}));
    // Deleted while its handle is dragged: the tool lets go and the drag ends harmlessly.
    Layer().DeleteObject(line);
    // The tool keeps a plain pointer to the dragged object. If the deletion did not clear it, the
    // next motion would reach into a freed object.
    EXPECT_EQ(select->held, nullptr);
    Mouse(wxEVT_MOTION, 260, 160, true);
    Mouse(wxEVT_LEFT_UP, 260, 160);
    EXPECT_EQ(select->mode, 0);
}

TEST_F(ToolFixture, CancelRemovesHalfBuiltThreePointLinesAndKeepsPoints) {
    SetCurrentToolType(27);
    Mouse(wxEVT_LEFT_DOWN, 10, 10, true);
    Mouse(wxEVT_MOTION, 50, 10);
    Mouse(wxEVT_LEFT_DOWN, 50, 10, true);
    Mouse(wxEVT_MOTION, 30, 40);
    // After two presses the third point still follows the pointer without a click, so the line is
    // unfinished when it is cancelled.
    auto* line = dynamic_cast<Rect*>(Layer().objects.at(0).get());
    ASSERT_TRUE(line);
    EXPECT_EQ(line->pointCount, 3);
    EXPECT_EQ(line->thirdPoint, (IPoint{30, 40}));
    // Cancelling from code, with no mouse event, has to undo the same three things as a right
    // click: the object, held and creatingWindow.
    CancelToolsInProgress(&set);
    EXPECT_TRUE(Layer().objects.empty());
    EXPECT_EQ(GetCurrentTool()->held, nullptr);
    EXPECT_EQ(GetToolState().creatingWindow, nullptr);
}

TEST(CurrentTool, TypesMapToTheirToolsAndThePreviousTypeSkipsSelection) {
    // Type numbers without a tool of their own, such as 45 and -1, fall back to the tool of type
    // 0.
    EXPECT_EQ(GetToolForType(45), GetToolForType(0));
    EXPECT_EQ(GetToolForType(-1), GetToolForType(0));
    EXPECT_NE(dynamic_cast<CSelectTool*>(GetToolForType(1)), nullptr);
    EXPECT_NE(dynamic_cast<CRectTool*>(GetToolForType(26)), nullptr);
    // Types can share one tool instance, so the pointers themselves are compared: 5 and 19 give
    // the same tool, 27 and 28 different ones.
    EXPECT_EQ(GetToolForType(5), GetToolForType(19));
    EXPECT_NE(GetToolForType(27), GetToolForType(28));
    // The tool state is global and no fixture resets it here, so the test clears it before and
    // after its own changes.
    GetToolState() = {};
    SetCurrentToolType(1);
    SetCurrentToolType(9);
    // Leaving type 1 is not recorded, so previousType stays 0. Going from 9 to 5 does record 9,
    // which keeps the right-button toggle returning to a drawing tool.
    EXPECT_EQ(GetToolState().previousType, 0);
    SetCurrentToolType(5);
    EXPECT_EQ(GetToolState().previousType, 9);
    GetToolState() = {};
}

TEST(ClientToImage, ZoomAndOriginOfTheSelection) {
    EnsureWxApp();
    wxFrame* frame = new wxFrame(nullptr, wxID_ANY, "image");
    LayerSet set;
    set.Init(frame, nullptr);
    set.Selection()->zoomNumerator = 2;
    set.Selection()->originX = 10;
    set.Selection()->originY = 20;
    IPoint p{110, 60};
    ClientToImagePoint(p, frame);
    // The origin is taken off before the zoom is divided out: (110 - 10) / 2 = 50 and (60 - 20) /
    // 2 = 20. The other order would give 45 and 10.
    EXPECT_EQ(p, (IPoint{50, 20}));
    // The set goes first, while the frame it was initialised with still exists.
    set.Destroy();
    frame->Destroy();
}

TEST_F(ToolFixture, CircleToolBuildsEachSubtypeFromClicksAndLabelsItsArea) {
    RegisterCircleCreator();
    GetMeasureSettings().decimals = 2;
    SetCurrentToolType(13);  // centre and rim
    Mouse(wxEVT_LEFT_DOWN, 100, 100, true);
    Mouse(wxEVT_LEFT_UP, 100, 100);
    Mouse(wxEVT_MOTION, 103, 104);
    Mouse(wxEVT_LEFT_DOWN, 103, 104, true);
    ASSERT_EQ(Layer().objects.size(), 1u);
    auto* circle = dynamic_cast<Circle*>(Layer().objects[0].get());
    ASSERT_TRUE(circle);
    EXPECT_EQ(circle->subtype, kCircleCenterRim);
    EXPECT_TRUE(circle->finished);
    EXPECT_EQ(GetToolState().creatingWindow, nullptr);
    // Bit 9 alone leaves just the area in the label. The rim lies (3, 4) from the centre, so the
    // radius is 5 and the area 25 pi, about 78.54.
    circle->labelMix = uint64_t(1) << 9;
    std::string label;
    ASSERT_TRUE(circle->FormatLabelText(label));
    EXPECT_NE(label.find("78.54"), std::string::npos) << label;

    // An annulus from three points needs a fourth click that only ends it.
    SetCurrentToolType(17);
    // The first three points lie on a circle of radius 10 around (160, 100). The fourth, 30 away
    // from that centre, is kept in secondPoints[0] and counted in placedCount.
    IPoint clicks[] = {{150, 100}, {160, 90}, {170, 100}, {160, 130}};
    for (IPoint p : clicks) {
        Mouse(wxEVT_MOTION, p.x, p.y);
        Mouse(wxEVT_LEFT_DOWN, p.x, p.y, true);
    }
    ASSERT_EQ(Layer().objects.size(), 2u);
    auto* annulus = static_cast<Circle*>(Layer().objects[1].get());
    EXPECT_EQ(annulus->subtype, kCircleAnnulus3P);
    EXPECT_EQ(annulus->placedCount, 4u);
    EXPECT_EQ(annulus->secondPoints[0], (IPoint{160, 130}));
    EXPECT_TRUE(annulus->finished);

    // The right button deletes a half-built circle.
    SetCurrentToolType(21);
    Mouse(wxEVT_LEFT_DOWN, 50, 50, true);
    Mouse(wxEVT_MOTION, 60, 60);
    ASSERT_EQ(Layer().objects.size(), 3u);
    Mouse(wxEVT_RIGHT_DOWN, 60, 60);
    EXPECT_EQ(Layer().objects.size(), 2u);

    // A type the circle tool does not serve builds nothing.
    CCircleTool tool;
    // The type is written straight into the state, so this separate tool instance meets a type it
    // does not serve without the current tool being switched.
    GetToolState().currentType = 5;
    tool.OnLButtonDown(view, 0, {40, 40});
    EXPECT_EQ(tool.held, nullptr);
    EXPECT_EQ(GetToolState().creatingWindow, nullptr);
    EXPECT_EQ(Layer().objects.size(), 2u);
}

TEST_F(ToolFixture, PolygonToolKeepsTrianglesAndDropsTwoVertexPolygons) {
    RegisterPolyCreator();
    SetCurrentToolType(8);
    // A motion goes ahead of each press, as with a real mouse, so a half-built polygon sees the
    // pointer arrive before the vertex is fixed.
    auto click = [&](int x, int y) {
        Mouse(wxEVT_MOTION, x, y);
        Mouse(wxEVT_LEFT_DOWN, x, y, true);
        Mouse(wxEVT_LEFT_UP, x, y);
    };
    click(10, 10);
    click(10, 10);  // the same screen point adds no vertex
    click(100, 10);
    Mouse(wxEVT_MOTION, 60, 90);
    Mouse(wxEVT_RIGHT_DOWN, 60, 90);  // two fixed vertices: deleted
    EXPECT_TRUE(Layer().objects.empty());
    EXPECT_EQ(GetCurrentTool()->held, nullptr);

    click(10, 10);
    click(100, 10);
    click(100, 100);
    Mouse(wxEVT_MOTION, 60, 150);
    Mouse(wxEVT_RIGHT_DOWN, 60, 150);
    ASSERT_EQ(Layer().objects.size(), 1u);
    auto* triangle = dynamic_cast<Poly*>(Layer().objects[0].get());
    ASSERT_TRUE(triangle);
    // The pointer was at (60, 150) when the right button ended the polygon, and that loose
    // position must not become a fourth vertex.
    EXPECT_EQ(triangle->points, (std::vector<IPoint>{{10, 10}, {100, 10}, {100, 100}}));
    EXPECT_TRUE(triangle->finished);
    double area = 0;
    ASSERT_TRUE(triangle->GetArea(area));
    // A right triangle with two legs of 90: 90 * 90 / 2 = 4050.
    EXPECT_DOUBLE_EQ(area, 4050);

    // A three-point rectangle ends by itself at its third click.
    SetCurrentToolType(33);
    click(150, 20);
    click(250, 20);
    click(250, 70);
    ASSERT_EQ(Layer().objects.size(), 2u);
    EXPECT_EQ(GetCurrentTool()->held, nullptr);
    ASSERT_TRUE(Layer().objects[1]->GetArea(area));
    // The sides are 100 and 50 long.
    EXPECT_DOUBLE_EQ(area, 5000);
}

namespace {

// The person at the screen types `typed` into the text dialog and presses OK, or cancels it.
class TextDialogAnswer : public DialogAnswers {
  public:
    // The callback captures this before cancel and typed are constructed. That works because it
    // reads them when a dialog is answered, not while the base is being built.
    TextDialogAnswer() : DialogAnswers([this](wxDialog* dialog) { return Type(dialog); }) {}
    bool cancel = false;
    wxString typed;

  private:
    int Type(wxDialog* dialog) {
        auto* text = dynamic_cast<CTextDlg*>(dialog);
        // A dialog of another kind is cancelled too, so an unexpected one cannot be confirmed by
        // accident.
        if (!text || cancel) return wxID_CANCEL;
        text->edit->SetValue(typed);
        return wxID_OK;
    }
};

}  // namespace

TEST_F(ToolFixture, TextToolKeepsTypedTextAndDropsCancelledOrEmptyOnes) {
    RegisterTextCreator();
    SetCurrentToolType(9);
    TextDialogAnswer answer;
    // The second press completes the box and brings up the text dialog, so answer has to be set
    // before place() is called.
    auto place = [&]() {
        Mouse(wxEVT_LEFT_DOWN, 20, 20, true);
        Mouse(wxEVT_MOTION, 120, 60);
        Mouse(wxEVT_LEFT_DOWN, 120, 60, true);
    };
    answer.cancel = true;
    place();
    EXPECT_TRUE(Layer().objects.empty());
    EXPECT_EQ(GetCurrentTool()->held, nullptr);

    answer.cancel = false;
    // Pressing OK on an empty text has the same result as cancelling: no object stays behind.
    answer.typed = "";
    place();
    EXPECT_TRUE(Layer().objects.empty());

    answer.typed = wxString::FromUTF8("Kern µ");
    place();
    ASSERT_EQ(Layer().objects.size(), 1u);
    auto* text = dynamic_cast<Text*>(Layer().objects[0].get());
    ASSERT_TRUE(text);
    EXPECT_EQ(text->text, u"Kern µ");
    EXPECT_EQ(text->bounds, (IRect{20, 20, 120, 60}));
    EXPECT_TRUE(text->finished);
}
