// HistogramGraphTest.cpp - the histogram graph's level lines dragged with the mouse in a real window.
#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/frame.h>

#include <algorithm>
#include <vector>

#include "imaging/analysis/HistogramGraph.h"
#include "tests/TestPaths.h"
#include "tests/support/GuiHarness.h"

namespace {

// The owner: keeps the levels and counts the reports.
class LevelOwner : public IHistogramGraph {
  public:
    // The graph reads its levels through this call, so a test moves the lines by writing lows and
    // highs directly and then refreshing the graph.
    void GetLevels(uint16_t low[4], uint16_t high[4]) override {
        std::copy(lows, lows + 4, low);
        std::copy(highs, highs + 4, high);
    }
    void SetLevels(uint16_t low[4], uint16_t high[4]) override {
        std::copy(low, low + 4, lows);
        std::copy(high, high + 4, highs);
        ++reports;
    }
    uint16_t lows[4] = {10, 20, 30, 0};
    uint16_t highs[4] = {200, 210, 220, 255};
    int reports = 0;
};

class HistogramGraphTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        // wxEntryStart takes argc by reference and wxWidgets goes on using argv after the call, so
        // these are static. The name is a writable array because argv holds plain char pointers.
        static int argc = 1;
        static char name[] = "test";
        static char* argv[] = {name, nullptr};
        if (!wxTheApp) {
            wxApp::SetInstance(new wxApp);
            ASSERT_TRUE(wxEntryStart(argc, argv));
        }
    }
    void SetUp() override {
        frame_ = new wxFrame(nullptr, wxID_ANY, "graph", wxPoint(40, 40), wxSize(420, 260));
        graph_ = new CHistogramGraph(frame_, wxID_ANY, 8, &owner_);
        graph_->SetSize(10, 10, 300, 160);
        std::vector<float> data(4 * 256);
        // Four channels of 256 counts lie one after the other, and each is the same ramp from 0 to
        // 255.
        for (size_t i = 0; i < data.size(); ++i)
            data[i] = float(i % 256);
        graph_->SetHistogram(data.data());
        graph_->levelsEditable = true;
        graph_->curveVisible = true;
        frame_->Show();
        frame_->Raise();
        GuiSettle();
    }
    void TearDown() override {
        // The frame takes its child graph down with it. This has to happen while owner_ still
        // exists, because the graph holds a pointer to it.
        frame_->Destroy();
        GuiSettle();
    }
    // Screen point of a level, halfway down the plot. The division rounds up, so that turning the
    // pixel back into a level by truncation gives the same level: at width 256, level 10 lands on
    // pixel 11, and 11 * 255 / 256 is 10 again.
    wxPoint AtLevel(int level) const {
        const wxRect plot = graph_->PlotRect();
        return graph_->ClientToScreen(
            wxPoint(plot.x + (level * plot.width + 254) / 255, plot.y + plot.height / 2));
    }

    LevelOwner owner_;
    wxFrame* frame_ = nullptr;
    CHistogramGraph* graph_ = nullptr;
};

}  // namespace

TEST_F(HistogramGraphTest, DroppingTheLowHandleOfAllColoursSetsTheirLowLevels) {
    // With all colours shown, the low line is the smallest of 10, 20 and 30 and the high line the
    // largest of 200, 210 and 220.
    EXPECT_EQ(graph_->LineAt(graph_->ScreenToClient(AtLevel(10))), LevelLine::Low);
    EXPECT_EQ(graph_->LineAt(graph_->ScreenToClient(AtLevel(220))), LevelLine::High);
    ASSERT_TRUE(
        DragUntil(AtLevel(10), AtLevel(50), [this] { return owner_.reports > 0; }, {.nudge = {0, 0}}));
    EXPECT_EQ(owner_.lows[0], 50);
    EXPECT_EQ(owner_.lows[1], 50);
    EXPECT_EQ(owner_.lows[2], 50);
    EXPECT_EQ(owner_.highs[2], 220);
    SaveWindowShot(frame_, "histogram-graph.png");
}

TEST_F(HistogramGraphTest, OnlyTheChannelsTheOwnerAllowsCanBeDragged) {
    // Luminance of a colour camera: its lines never move.
    graph_->channel = kGraphLuminance;
    owner_.lows[3] = 100;
    owner_.highs[3] = 150;
    graph_->Refresh();
    // The condition is expected to stay false, so the result of the drag is not asserted; the
    // report count below decides.
    DragUntil(AtLevel(100), AtLevel(180), [this] { return owner_.reports > 0; }, {.nudge = {0, 0}});
    EXPECT_EQ(owner_.reports, 0);
    // A grey camera drags luminance; past the high line the two swap.
    graph_->greyLevelsOnly = true;
    ASSERT_TRUE(
        DragUntil(AtLevel(100), AtLevel(180), [this] { return owner_.reports > 0; }, {.nudge = {0, 0}}));
    // Low 100 dropped on 180 passes high 150, so the old high becomes the low and the dropped
    // level the high.
    EXPECT_EQ(owner_.lows[3], 150);
    EXPECT_EQ(owner_.highs[3], 180);
    // Narrower than the curve width: the lines are no longer hit.
    graph_->SetSize(10, 10, 12, 160);
    EXPECT_EQ(graph_->LineAt(wxPoint(1, 5)), LevelLine::None);
}
