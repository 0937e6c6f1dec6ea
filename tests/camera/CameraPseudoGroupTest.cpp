// CameraPseudoGroupTest.cpp - the live pseudo-colour group on the simulated ZG410: a colour map or a
// two-colour blend picked in its list colours the frames, and the gradient strip's ramps.
#include <wx/choice.h>

#include <fstream>
#include <iterator>
#include <string>

#include "camera/levels/CameraPseudoDlg.h"
#include "controls/ColorControls.h"
#include "driver/core/Log.h"
#include "imaging/analysis/GradientStrip.h"
#include "tests/camera/PaneCameraFixture.h"
#include "tests/camera/PaneGroupAccess.h"
#include "tests/support/GuiHarness.h"

namespace {

constexpr int kJetMap = 7;
constexpr int kDebugLog = 2;
constexpr int kJetEntry = 8;
constexpr int kCustomEntry = 1;
constexpr int32_t kStartAutomatic = 0x0000FF;
constexpr int32_t kEndAutomatic = 0x4080FF;
// Channel means further apart than this show a coloured picture; the grey patch keeps them close.
constexpr double kColouredSpread = 40;

double Spread(const std::vector<double>& means) {
    return *std::max_element(means.begin(), means.end()) - *std::min_element(means.begin(), means.end());
}

}  // namespace

TEST(GradientStripTest, BlendAndMapRampsAndNothingToDraw) {
    ASSERT_TRUE(StartWxForTests());
    auto* frame = new wxFrame(nullptr, wxID_ANY, "strip");
    auto* strip = new CPddllGradient(frame, wxID_ANY);
    strip->colorMap = kTwoColourMap;
    strip->leftColor = 0x0000FF;
    strip->rightColor = 0xFF0000;
    const ColorRamp blend = strip->BuildRamp(4);
    EXPECT_EQ(blend.r, (std::vector<uint16_t>{255, 170, 85, 0}));
    EXPECT_EQ(blend.g, (std::vector<uint16_t>{0, 0, 0, 0}));
    EXPECT_EQ(blend.b, (std::vector<uint16_t>{0, 85, 170, 255}));
    strip->colorMap = 24;
    const ColorRamp red = strip->BuildRamp(256);
    ASSERT_EQ(red.r.size(), 256u);
    for (int i = 0; i < 256; ++i) {
        EXPECT_EQ(red.r[size_t(i)], i);
        EXPECT_EQ(red.g[size_t(i)] + red.b[size_t(i)], 0);
    }
    strip->colorMap = 0;
    EXPECT_TRUE(strip->BuildRamp(256).empty());
    frame->Destroy();
}

class CameraPseudoGroupTest : public PaneCameraFixture {};

// Microscope mode: "Jet" stepped to with the keyboard writes map 7 and the frames come back coloured;
// stepping back to the blend writes both colours and the mode -1, and the frames take the blend's red.
TEST_F(CameraPseudoGroupTest, JetAndTheCustomBlendPickedInTheListColourTheLiveFrames) {
    OpenCamera(&ModelTable::Instance().Find(kVendorFamily, 0x14C8)->info);
    StartPull();
    ShowPane();
    auto* group = ShowPaneGroup<CCameraPseudoDlg>(pane_);
    ASSERT_NE(group, nullptr);
    auto* list = FindControl<wxChoice>(group, kPseudoMode);
    ASSERT_NE(list, nullptr);
    ASSERT_TRUE(list->IsEnabled());
    ASSERT_EQ(list->GetCount(), 28u);
    EXPECT_EQ(list->GetString(kJetEntry), "Jet");
    EXPECT_EQ(list->GetSelection(), 0);
    EXPECT_FALSE(FindControl<CColorButton>(group, kPseudoStartColor)->IsEnabled());
    const double greySpread = Spread(CentreMeans());
    ASSERT_LT(greySpread, kColouredSpread);

    PickChoiceWithKeys(list, kJetEntry);
    ASSERT_EQ(list->GetSelection(), kJetEntry) << "the keyboard did not reach the list";
    int32_t mode = 0;
    ASSERT_GE(camera_->get_Option(ZENVOYCAM_OPTION_PSEUDO_COLOR_ENABLE, &mode), 0);
    EXPECT_EQ(mode, kJetMap);
    EXPECT_EQ(group->Preview()->colorMap, kJetMap);
    EXPECT_FALSE(FindControl<CColorButton>(group, kPseudoEndColor)->IsEnabled());
    const std::vector<double> jet = CentreMeans();
    EXPECT_GT(Spread(jet), kColouredSpread);
    SaveWindowShot(frame_, "camera-pseudo-jet.png");
    // Reading map 7 back selects "Jet" again.
    list->SetSelection(0);
    group->RefreshValues(false);
    EXPECT_EQ(list->GetSelection(), kJetEntry);

    // The driver's log shows the order of the writes.
    const std::string log = std::string(BuildPath("tests/camera")) + "/pseudo-writes.log";
    ASSERT_GE(LogOpenFile(log), 0);
    LogSetLevel(kDebugLog);
    PickChoiceWithKeys(list, kCustomEntry);
    LogSetLevel(0);
    ASSERT_EQ(list->GetSelection(), kCustomEntry);
    std::ifstream in(log);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const size_t startAt = text.find("pseudo color start = 255");
    const size_t endAt = text.find("pseudo color end = 4227327");
    const size_t modeAt = text.find("pseudo color enable = -1");
    ASSERT_NE(modeAt, std::string::npos) << text;
    EXPECT_LT(startAt, modeAt);
    EXPECT_LT(endAt, modeAt);
    int32_t start = 0, end = 0;
    ASSERT_GE(camera_->get_Option(ZENVOYCAM_OPTION_PSEUDO_COLOR_START, &start), 0);
    ASSERT_GE(camera_->get_Option(ZENVOYCAM_OPTION_PSEUDO_COLOR_END, &end), 0);
    ASSERT_GE(camera_->get_Option(ZENVOYCAM_OPTION_PSEUDO_COLOR_ENABLE, &mode), 0);
    EXPECT_EQ(start, kStartAutomatic);
    EXPECT_EQ(end, kEndAutomatic);
    EXPECT_EQ(mode, kTwoColourMap);
    EXPECT_TRUE(FindControl<CColorButton>(group, kPseudoStartColor)->IsEnabled());
    // The camera reporting the automatic colours leaves the buttons on their automatic entries.
    group->RefreshValues(false);
    EXPECT_EQ(list->GetSelection(), kCustomEntry);
    EXPECT_EQ(FindControl<CColorButton>(group, kPseudoStartColor)->GetColorRef(), kAutomaticColor);
    EXPECT_EQ(FindControl<CColorButton>(group, kPseudoEndColor)->GetColorRef(), kAutomaticColor);
    // Pure red to orange: red stays full, blue stays low (stored blue, green, red).
    const std::vector<double> blend = CentreMeans();
    EXPECT_GT(blend[2], blend[0] + kColouredSpread);
    SaveWindowShot(frame_, "camera-pseudo-blend.png");

    PickChoiceWithKeys(list, 0);
    ASSERT_GE(camera_->get_Option(ZENVOYCAM_OPTION_PSEUDO_COLOR_ENABLE, &mode), 0);
    EXPECT_EQ(mode, 0);
    EXPECT_LT(Spread(CentreMeans()), kColouredSpread);
}
