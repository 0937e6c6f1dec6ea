// MeasureToolsFrameTest.cpp - measurement tools in the real main frame: each tool picked from the
// Measurements menu by its label and drawn with the simulated mouse on an open image.
#include <gtest/gtest.h>
#include <wx/image.h>
#include <wx/menu.h>
#include <wx/uiaction.h>

#include <initializer_list>
#include <list>
#include <memory>
#include <opencv2/core.hpp>
#include <opencv2/imgcodecs.hpp>
#include <string>
#include <vector>

#include "WxTestApp.h"
#include "app/MainFrame.h"
#include "app/ProductConfig.h"
#include "measure/layers/CurrentTool.h"
#include "measure/layers/LayerSet.h"
#include "measure/objects/MobjStyleDefaults.h"
#include "measure/objects/shapes/Line2.h"
#include "measure/settings/MeasureRecords.h"
#include "measure/settings/SettingsLists.h"
#include "platform/framehub/Framehub.h"
#include "platform/lingo/Lingo.h"
#include "tests/support/GuiHarness.h"
#include "tests/support/MainFrameFixture.h"
#include "tests/support/ScreenGrab.h"
#include "view/ScopeViewList.h"
#include "view/ViewEnvironment.h"

namespace {

// Makes a picture whose blue repeats every 60 columns and green every 70 rows, over a fixed red of
// 150. The highest values, 99 and 159, stay within a byte.
cv::Mat MtPicture(int width, int height) {
    cv::Mat image(height, width, CV_8UC3);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.at<cv::Vec3b>(y, x) = cv::Vec3b(uint8_t(40 + x % 60), uint8_t(90 + y % 70), 150);
    return image;
}

void MtScreenshot(wxWindow* window, const std::string& name) {
    // PNG files can be written only once a handler is registered, and it is added just when none
    // is there yet.
    if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG)) wxImage::AddHandler(new wxPNGHandler);
    EXPECT_TRUE(ScreenImageOf(window).SaveFile(std::string(TEST_BINARY_DIR) + "/" + name, wxBITMAP_TYPE_PNG));
}

}  // namespace

// Opens a 400 x 300 picture in a real main frame at 100 %, so that distances in the tests are
// plain pixels. Tools are picked from the menu and drawn by mouse, and the results are read from
// the current layer through Objects.
class MeasureToolsFrameTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { ASSERT_TRUE(StartWxForTests()) << "needs an X display"; }

    void SetUp() override {
        ASSERT_TRUE(LoadTestTexts());
        ApplyProductDefaults(state_.config);
        main_ = ShowTestMainFrame(state_, profile_, {});
        ASSERT_NE(main_, nullptr);
        GuiSettle();
        const std::string path = folder_.File("tools.png");
        ASSERT_TRUE(cv::imwrite(path, MtPicture(400, 300)));
        main_->imageFrames().OpenPath(path);
        GuiSettle();
        ASSERT_FALSE(ScopeViewList().empty());
        view_ = ScopeViewList().back();
        ASSERT_TRUE(ClickFrameMenu(main_, {"View", "Zoom", "100%"}));
        main_->Raise();
        GuiSettle();
    }

    void TearDown() override {
        // Any question asked while the frame closes is answered with no, whatever the test had
        // chosen.
        answers_.yesNoAnswer = wxID_NO;
        EndTestMainFrame(main_);
        SetCurrentToolType(0);
        GetToolState() = {};
        GetViewEnvironment().defaultTool = ToolPan;
    }

    // Multiplies before dividing, as whole numbers would otherwise lose the fraction of the zoom.
    // Scrolling is not counted in, so the picture must be unscrolled.
    wxPoint ScreenAt(int x, int y) {
        const ViewRect display = view_->GetImageDisplayRect();
        const ZoomRatio zoom = view_->Zoom();
        return view_->ClientToScreen(
            wxPoint(display.left + x * zoom.num / zoom.den, display.top + y * zoom.num / zoom.den));
    }

    // Moves to an image pixel and clicks there with the left or right button.
    void ClickImage(int x, int y, int button = wxMOUSE_BTN_LEFT) {
        // Lets the move be handled before the button is pressed, so the tool already knows the new
        // position.
        wxUIActionSimulator mouse;
        mouse.MouseMove(ScreenAt(x, y));
        GuiSettle();
        mouse.MouseClick(button);
        GuiSettle();
    }

    // Lists the current layer's objects in drawing order, or nothing when there is no layer. The
    // pointers belong to the layer, so call it again after something was added or removed.
    std::vector<Mobj*> Objects() {
        std::vector<Mobj*> all;
        CLayer* layer = view_->Layers().CurrentLayer();
        if (layer)
            for (const Mobj* o : layer->Objects())
                all.push_back(const_cast<Mobj*>(o));
        return all;
    }

    std::string LabelOf(Mobj* o) {
        std::string text;
        o->FormatLabelText(text);
        return text;
    }

    AppState state_;
    MemoryProfile profile_;
    CMainFrame* main_ = nullptr;
    CScopeView* view_ = nullptr;
    FrameDialogAnswers answers_;
    FrameScratchFolder folder_;
};

TEST_F(MeasureToolsFrameTest, LinePairToolsDrawFromMouseClicks) {
    ASSERT_TRUE(ClickFrameMenu(main_, {"Measurements", "Parallel", "4 Points"}));
    // The first two clicks set a line at x = 10. The third sets the distance, 35 - 10 = 25; the
    // fourth lies at x = 60 but cannot tilt the second line, which stays parallel.
    for (IPoint p : {IPoint{10, 50}, IPoint{10, 150}, IPoint{35, 60}, IPoint{60, 140}})
        ClickImage(p.x, p.y);
    ASSERT_EQ(Objects().size(), 1u);
    auto* pair = dynamic_cast<Line2*>(Objects()[0]);
    ASSERT_NE(pair, nullptr);
    EXPECT_EQ(pair->GetMeasureType(), 10);
    EXPECT_TRUE(pair->IsComplete());
    double d = 0;
    ASSERT_TRUE(pair->GetDistance(d));
    EXPECT_DOUBLE_EQ(d, 25);

    // A list of perpendiculars ends with the right button; one ended too early is removed.
    ASSERT_TRUE(ClickFrameMenu(main_, {"Measurements", "Vertical", "Arbitrary"}));
    ClickImage(100, 200);
    ClickImage(300, 200);
    // Only the base line was fixed before the right click, so the unfinished object goes and the
    // pair from above is the only one left.
    ClickImage(150, 250, wxMOUSE_BTN_RIGHT);
    EXPECT_EQ(Objects().size(), 1u);
    // The tool stays active after the removal, so drawing can start again without the menu.
    ClickImage(100, 200);
    ClickImage(300, 200);
    ClickImage(150, 250);
    ClickImage(250, 280);
    ClickImage(200, 100, wxMOUSE_BTN_RIGHT);
    ASSERT_EQ(Objects().size(), 2u);
    auto* list = dynamic_cast<Line2*>(Objects()[1]);
    ASSERT_NE(list, nullptr);
    // Two ends of the base line and two measured points; the closing right click adds none.
    ASSERT_EQ(list->anyPts.size(), 4u);
    ASSERT_TRUE(list->GetDistance(d));
    // The distance of a list is the sum of its parts: 50 + 80 = 130.
    EXPECT_DOUBLE_EQ(d, 130);
    MtScreenshot(main_, "line-pair-tools.png");
}

TEST_F(MeasureToolsFrameTest, CircleTextAndPolygonToolsByMouse) {
    // The user's stored circle label shows the area.
    MobjStyleDefaults& circleStyle = GetStyleDefaults(StylePrefix::Circle);
    const uint64_t storedMix = circleStyle.labelMix;
    // Bit 9 alone, so the label holds the area and nothing else that could contain the number.
    circleStyle.labelMix = uint64_t(1) << 9;
    ASSERT_TRUE(ClickFrameMenu(main_, {"Measurements", "Circle", "Center+Radius"}));
    ClickImage(100, 100);
    // 3 across and 4 down give a radius of 5 and an area of 25 x pi = 78.54.
    ClickImage(103, 104);
    ASSERT_EQ(Objects().size(), 1u);
    // The default is shared by the process and is put back at once. The circle took its own label
    // mix when it was drawn, so its text still shows the area.
    circleStyle.labelMix = storedMix;
    EXPECT_NE(LabelOf(Objects()[0]).find("78.54"), std::string::npos) << LabelOf(Objects()[0]);

    // The text dialog is cancelled (the person answers no dialog but message boxes): no text stays.
    ASSERT_TRUE(ClickFrameMenu(main_, {"Measurements", "Text"}));
    ClickImage(200, 50);
    ClickImage(260, 80);
    EXPECT_EQ(Objects().size(), 1u);

    // A polygon ended after two fixed vertices is deleted, after three kept.
    ASSERT_TRUE(ClickFrameMenu(main_, {"Measurements", "Polygon", "Multipoint Connection"}));
    ClickImage(50, 200);
    ClickImage(120, 200);
    // The right click ends the polygon without fixing a vertex, which leaves just two.
    ClickImage(90, 260, wxMOUSE_BTN_RIGHT);
    EXPECT_EQ(Objects().size(), 1u);
    ClickImage(50, 200);
    ClickImage(120, 200);
    ClickImage(90, 260);
    ClickImage(60, 270, wxMOUSE_BTN_RIGHT);
    EXPECT_EQ(Objects().size(), 2u);
    MtScreenshot(main_, "circle-text-polygon-tools.png");
}

TEST_F(MeasureToolsFrameTest, CompoundTypeFromTheCustomMenuGroupsALineAndAPoint) {
    // The type list is shared by the process, so it is set aside here and put back at the end.
    auto saved = std::move(UserMeasureTypeList);
    UserMeasureTypeList = std::make_unique<std::list<UserMeasureType>>();
    UserMeasureType type;
    type.guid = "6c1f0000-0000-4000-8000-000000000002";
    type.name = u"Line & Point";
    // The parts are drawn in this order: two clicks for the line, then one for the point.
    type.parts = {5, 2};
    UserMeasureTypeList->push_back(type);
    // The menu follows the type list once it has been brought up to date.
    main_->GetMenuBar()->UpdateMenus();
    GuiSettle();
    ASSERT_TRUE(ClickFrameMenu(main_, {"Measurements", "Custom", "Line & Point"}));
    ClickImage(50, 50);
    ClickImage(150, 50);
    ClickImage(200, 200);
    const std::vector<Mobj*> objects = Objects();
    CLayer* layer = view_->Layers().CurrentLayer();
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(objects.size(), 2u);
    // Both objects stand on the layer as usual; the group ties them together and is complete once
    // its last part is drawn.
    ASSERT_EQ(layer->groups.size(), 1u);
    EXPECT_TRUE(layer->groups[0].complete);
    EXPECT_EQ(layer->groups[0].members.size(), 2u);
    MtScreenshot(main_, "compound-tool.png");
    // The tool is reset before the list goes back, so it no longer stands for a type that is about
    // to disappear.
    SetCurrentToolType(0);
    UserMeasureTypeList = std::move(saved);
}

TEST_F(MeasureToolsFrameTest, ScaleBarCommandAsksForTheLengthAndAddsNothingWhenCancelled) {
    // The person at the screen cancels every dialog but message boxes.
    ASSERT_TRUE(ClickFrameMenu(main_, {"Measurements", "Scale Bar..."}));
    // Objects is also empty when no layer exists, so the check holds whether or not the command
    // made one.
    EXPECT_TRUE(Objects().empty());
}
