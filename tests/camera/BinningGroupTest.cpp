// The binning groups: the texts of the driver's hardware values and methods and the digital values, and
// the hardware group on the driver's camera object of a simulated camera that bins in its sensor: what it
// selects, what a choice asks of the live side, and its number list held while a recording runs.
#include <gtest/gtest.h>
#include <wx/choice.h>

#include <string>
#include <utility>
#include <vector>

#include "camera/picture/BinningGroups.h"
#include "camera/trigger/TriggerGroup.h"
#include "tests/camera/PaneCameraFixture.h"

namespace {

constexpr uint16_t kHwBinGroupPid = 0x7F3E;
constexpr uint32_t kHwBinGroupLines = 4;
constexpr uint32_t kBinRunModeRecording = 0x1;
const ResolutionRow kHwBinGroupFrames[] = {{128, 100, 30, 1, 1}, {64, 50, 60, 2, 1}};

// A small ZG410 whose device class is the one with I/O lines, which lists 1x1 and 2x2, Average and Add.
const ModelInfo* RegisterHwBinZg410() {
    if (const ModelEntry* known = ModelTable::Instance().Find(kVendorFamily, kHwBinGroupPid))
        return &known->info;
    ModelInfo row = ModelTable::Instance().Find(kVendorFamily, 0x14C8)->info;
    row.name = u"ZG410 binning in hardware (pane test)";
    row.code = "ZG410IO";
    row.pid[0] = kHwBinGroupPid;
    row.pid[1] = 0;
    row.ioctrol = kHwBinGroupLines;
    row.resTable = kHwBinGroupFrames;
    row.previewCount = 2;
    row.stillCount = 0;
    return ModelTable::Instance().Register(row, nullptr);
}

TEST(BinningTexts, MethodKeysValueTextsAndDigitalValues) {
    EXPECT_STREQ(HwBinMethodKey("Average"), "ids_avg");
    EXPECT_STREQ(HwBinMethodKey("Add"), "ids_sk");
    EXPECT_STREQ(HwBinMethodKey("average"), "ids_skip");
    EXPECT_STREQ(HwBinMethodKey("Skip"), "ids_skip");
    EXPECT_EQ(HwBinValueShown("2x2", " x "), "2 x 2");

    // Factors outside 1 to 8, or anything after them, are not a binning.
    const struct {
        const char* text;
        bool ok;
        int x, y;
    } parses[] = {{"2x2", true, 2, 2},  {"1x8", true, 1, 8},   {"4x2", true, 4, 2},
                  {"9x9", false, 0, 0}, {"0x1", false, 0, 0},  {"-1x2", false, 0, 0},
                  {"2x", false, 0, 0},  {"2x2a", false, 0, 0}, {"", false, 0, 0}};
    for (const auto& p : parses) {
        int x = 0, y = 0;
        EXPECT_EQ(ParseHwBinText(p.text, &x, &y), p.ok) << p.text;
        EXPECT_EQ(x, p.x) << p.text;
        EXPECT_EQ(y, p.y) << p.text;
    }

    // 1 x 1 with averaging writes 1, without bit 7; 2 x 2 averaging 0x82.
    EXPECT_EQ(DigitalBinValue(0, true), 1);
    EXPECT_EQ(DigitalBinValue(1, true), 0x82);
    EXPECT_EQ(DigitalBinValue(2, false), 3);
    const struct {
        int32_t value;
        int method, number;
    } entries[] = {{0x83, 1, 2}, {0, 0, 0}, {1, 0, 0}, {0x88, 1, 7}, {0x8F, 1, 0}, {9, 0, 0}};
    for (const auto& e : entries) {
        const DigitalBinEntries got = DigitalBinEntriesOf(e.value);
        EXPECT_EQ(got.method, e.method) << e.value;
        EXPECT_EQ(got.number, e.number) << e.value;
    }
}

class HardwareBinGroupTest : public PaneCameraFixture {
  protected:
    void SetUp() override {
        AppTriggerSession() = TriggerSession{};
        SetLiveBinningLink({[this](int x, int y) { posted_.emplace_back(x, y); }, nullptr});
        OpenCamera(RegisterHwBinZg410(), nullptr, u"", false);
        ASSERT_EQ(camera_->put_eSize(0), 0);
        // The live frame applied 2 x 2 by averaging before the pane was shown.
        ASSERT_EQ(camera_->put_Binning("2x2", "Average"), 0);
        ShowPane();
        group_ = FindGroup(pane_);
        ASSERT_NE(group_, nullptr);
        ScrollGroupIntoView(group_);
        number_ = FindControl<wxChoice>(group_, kBinNumberList);
        method_ = FindControl<wxChoice>(group_, kBinMethodList);
    }
    void TearDown() override {
        PaneCameraFixture::TearDown();
        SetLiveBinningLink({});
        AppTriggerSession() = TriggerSession{};
    }
    static CCameraHardwareBinDlg* FindGroup(wxWindow* window) {
        if (auto* group = dynamic_cast<CCameraHardwareBinDlg*>(window)) return group;
        for (wxWindow* child : window->GetChildren())
            if (CCameraHardwareBinDlg* group = FindGroup(child)) return group;
        return nullptr;
    }

    CCameraHardwareBinDlg* group_ = nullptr;
    wxChoice* number_ = nullptr;
    wxChoice* method_ = nullptr;
    std::vector<std::pair<int, int>> posted_;
};

// The current 2x2 and Average are selected; choosing 2x2 again asks nothing, 1x1 asks for 1 by 1; the
// method goes to the camera at once; a recording holds the number list and its end frees it.
TEST_F(HardwareBinGroupTest, SelectsTheCurrentBinningAndAsksForANewOne) {
    ASSERT_EQ(number_->GetCount(), 2u);
    EXPECT_EQ(number_->GetSelection(), 1);
    EXPECT_EQ(method_->GetSelection(), 0);
    EXPECT_EQ(method_->GetString(1).utf8_string(), lingo_string_utf8("ids_sk"));

    number_->SetSelection(0);
    PickChoiceWithKeys(number_, 1);
    GuiSettle(kGuiStepSettleRounds);
    EXPECT_TRUE(posted_.empty()) << "2x2 is the camera's binning already";
    PickChoiceWithKeys(number_, 0);
    ASSERT_TRUE(GuiWaitFor([this] { return !posted_.empty(); }, 3000));
    EXPECT_EQ(posted_, (std::vector<std::pair<int, int>>{{1, 1}}));

    PickChoiceWithKeys(method_, 1);
    const char* name = nullptr;
    ASSERT_TRUE(GuiWaitFor(
        [&] { return camera_->get_Binning(nullptr, &name) >= 0 && name && std::string(name) == "Add"; },
        3000));

    pane_->SetRunMode(true, kBinRunModeRecording);
    EXPECT_FALSE(number_->IsEnabled());
    EXPECT_TRUE(method_->IsEnabled());
    GuiSettle(kGuiStepSettleRounds);
    EXPECT_TRUE(SaveWindowShot(group_, "hardware_bin_group_recording.png"));
    pane_->SetRunMode(false, kBinRunModeRecording);
    EXPECT_TRUE(number_->IsEnabled());
}

}  // namespace
