// SensorGroupsTest.cpp - the bit-depth, black-level, conversion-gain, sharpen and dynamic-defect groups.
// Their ranges and words as plain rules, and each group worked on the pane of a simulated ZC620 whose
// sensor registers show what arrived.
#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/choice.h>
#include <wx/radiobut.h>
#include <wx/slider.h>
#include <wx/stattext.h>

#include <vector>

#include "camera/BlackBalanceGroup.h"
#include "camera/picture/PixelFormat3Group.h"
#include "camera/picture/PixelFormatGroups.h"
#include "camera/sensor/BitDepthGroup.h"
#include "camera/sensor/BlackLevelGroup.h"
#include "camera/sensor/ConversionGainGroups.h"
#include "camera/sensor/DynamicDefectGroup.h"
#include "camera/sensor/SharpenGroup.h"
#include "sim/SimSensorZC620.h"
#include "tests/camera/IoLinesModel.h"
#include "tests/camera/PaneCameraFixture.h"
#include "tests/camera/PaneGroupAccess.h"

namespace {

constexpr uint64_t SensorFlag(int bit) {
    return uint64_t{1} << bit;
}

TEST(SensorGroupRules, BlackLevelRangeFollowsTheSampleWidth) {
    struct Case {
        int bits;
        int32_t maximum;
    } cases[] = {{8, 31}, {10, 124}, {11, 248}, {12, 496}, {14, 1984}, {16, 7936}, {9, 31}, {13, 31}};
    for (const Case& c : cases)
        EXPECT_EQ(BlackLevelMaximumOfBits(c.bits), c.maximum) << c.bits;
    // With high bit depth on, the model's widest format decides.
    EXPECT_EQ(BlackLevelMaximumOfModel(SensorFlag(31) | SensorFlag(15)), 7936);
    EXPECT_EQ(BlackLevelMaximumOfModel(SensorFlag(31) | SensorFlag(12) | SensorFlag(53)), 496);
    EXPECT_EQ(BlackLevelMaximumOfModel(SensorFlag(31) | SensorFlag(57)), 124);
    EXPECT_EQ(BlackLevelMaximumOfModel(SensorFlag(31)), 31);
    EXPECT_EQ(PixelFormatBits(4), 16);
    EXPECT_EQ(PixelFormatBits(0), 8);
    EXPECT_EQ(PixelFormatBits(-1), 8);
}

TEST(SensorGroupRules, TheSecondBitDepthButtonNamesTheModelsWiderFormat) {
    struct Case {
        uint64_t flags;
        int bits;
        bool packed;
    } cases[] = {{SensorFlag(31) | SensorFlag(15), 16, false},
                 {SensorFlag(31) | SensorFlag(13), 12, false},
                 {SensorFlag(31) | SensorFlag(33), 12, false},
                 {SensorFlag(31) | SensorFlag(53), 12, true},
                 {SensorFlag(31) | SensorFlag(57), 10, true},
                 {SensorFlag(31) | SensorFlag(12) | SensorFlag(14), 10, false}};
    for (const Case& c : cases) {
        const ModelHighBits high = HighBitsOfModel(c.flags);
        EXPECT_EQ(high.bits, c.bits) << c.flags;
        EXPECT_EQ(high.packed, c.packed) << c.flags;
    }
}

// The three-button group's second button writes the first wider raw format the model flags name, packed
// ones among them; nothing without one.
TEST(SensorGroupRules, TheSecondFormatButtonWritesTheModelsWiderRawFormat) {
    struct Case {
        uint64_t flags;
        int32_t code;
    } cases[] = {{SensorFlag(31) | SensorFlag(53), 12},
                 {SensorFlag(31) | SensorFlag(57), 19},
                 {SensorFlag(31) | SensorFlag(13), 2},
                 {SensorFlag(31) | SensorFlag(12) | SensorFlag(13), 1},
                 {SensorFlag(31) | SensorFlag(15), 4},
                 {SensorFlag(31) | SensorFlag(33), -1},
                 {SensorFlag(31), -1}};
    for (const Case& c : cases)
        EXPECT_EQ(HighPixelFormatOfModel(c.flags), c.code) << c.flags;
    EXPECT_STREQ(PixelFormatName(17), "HDR12HL");
    EXPECT_STREQ(PixelFormatName(20), "");
    EXPECT_TRUE(PixelFormatClassChanged(0, 2));
    EXPECT_FALSE(PixelFormatClassChanged(1, 2));
    EXPECT_FALSE(PixelFormatClassChanged(2, 17));
}

// Two-gain HDR formats lock the conversion-gain buttons; the defect thresholds pack into one word.
TEST(SensorGroupRules, HdrFormatsAndTheDefectWord) {
    constexpr int32_t kRaw12 = 2, kHdr8hl = 14, kHdr12hl = 17, kHdr14hl = 18, kRaw10pack = 19;
    EXPECT_TRUE(PixelFormatIsHdr(kHdr12hl));
    EXPECT_TRUE(PixelFormatIsHdr(kHdr8hl));
    EXPECT_TRUE(PixelFormatIsHdr(kHdr14hl));
    EXPECT_FALSE(PixelFormatIsHdr(kRaw12));
    EXPECT_FALSE(PixelFormatIsHdr(kRaw10pack));
    EXPECT_FALSE(PixelFormatIsHdr(20));
    EXPECT_EQ(DynamicDefectWord(kDefectDefaultThreshold, kDefectDefaultThreshold), 5898330);
    EXPECT_EQ(DynamicDefectWord(0, 0), 0);
    EXPECT_EQ(DefectThresholdText(90), "0.90");
    EXPECT_EQ(DefectThresholdText(100), "1.00");
    EXPECT_EQ(DefectThresholdText(0), "0.00");
}

TEST(SensorGroupRules, TheSharpenWordPacksStrengthRadiusAndThreshold) {
    EXPECT_EQ(SharpenFromWord(10 * (1 << 24) + 5 * (1 << 16) + 100), (SharpenSettings{100, 5, 10}));
    EXPECT_EQ(SharpenWord({100, 5, 10}), 10 * (1 << 24) + 5 * (1 << 16) + 100);
    EXPECT_EQ(SharpenWord(kSharpenDefaultSettings), 0x20000);
    EXPECT_EQ(SharpenFromWord(static_cast<int32_t>(0xFF0A01F4u)), (SharpenSettings{500, 10, 255}));
}

class SensorGroupsTest : public PaneCameraFixture {
  protected:
    void SetUp() override {
        constexpr uint16_t kZc620Pid = 0x1625;
        OpenCamera(&ModelTable::Instance().Find(kVendorFamily, kZc620Pid)->info);
        ShowPane();
    }

    sim::SimSensorZC620& Sensor() const { return static_cast<sim::SimSensorZC620&>(*sim_.sensor); }

    // The sensor's black level as its two registers hold it at high bit depth.
    uint32_t SensorBlackLevel() const {
        constexpr uint8_t kBlackLow = 0x42, kBlackHigh = 0x43;
        return Sensor().portRegister(0, kBlackLow) | uint32_t{Sensor().portRegister(0, kBlackHigh)} << 8;
    }

    int32_t Option(uint32_t option) const {
        int32_t value = -1;
        EXPECT_GE(camera_->get_Option(option, &value), 0) << option;
        return value;
    }

    static wxString Label(wxWindow* group, int id) { return FindControl(group, id)->GetLabel(); }

    // Clicks a radio button the way a user does until it shows checked.
    static bool Pick(wxWindow* group, int id) {
        auto* button = FindControl<wxRadioButton>(group, id);
        if (!button || !button->IsEnabled()) return false;
        ClickItem(button);
        return GuiWaitFor([button] { return button->GetValue(); }, 3000);
    }

    // Bytes of one whole frame as the simulator sent it: the reads between two frame ends (the short read
    // that closes each frame).
    uint64_t StreamedFrameBytes() {
        sim_.device->clearJournal();
        StartPull();
        std::vector<uint8_t> pixels(size_t{640} * 480 * 3 + 4096);
        ZenvoycamFrameInfoV4 info{};
        for (int frame = 0; frame < 3; ++frame)
            EXPECT_EQ(camera_->PullImageExt(5000, pixels.data(), 24, 0, &info), 0);
        camera_->Stop(0);
        uint64_t bytes = 0;
        int ends = 0;
        for (const sim::SimBulkRead& read : sim_.device->bulkReads()) {
            if (read.error != 0) break;
            if (ends == 1) bytes += read.returned;
            if (read.returned < read.requested && ++ends == 2) return bytes;
        }
        return 0;
    }
};

// 16 bits: the simulator sends two bytes a sample and the black level reaches 7936; back at 8 bits the
// range shrinks to 31 without the user touching the black-level group.
TEST_F(SensorGroupsTest, SixteenBitsDoubleTheFrameAndWidenTheBlackLevel) {
    auto* depth = ShowPaneGroup<CCameraBitDepthDlg>(pane_);
    ASSERT_NE(depth, nullptr);
    EXPECT_EQ(Label(depth, kBitDepthHigh), "16 Bits");
    ASSERT_TRUE(Pick(depth, kBitDepth8));
    EXPECT_EQ(Option(ZENVOYCAM_OPTION_BITDEPTH), 0);
    constexpr uint64_t kSamples = 640 * 480, kTrailer = 68;
    EXPECT_EQ(StreamedFrameBytes(), kSamples + kTrailer);
    auto* level = ShowPaneGroup<CCameraBlackLevelDlg>(pane_);
    ASSERT_NE(level, nullptr);
    EXPECT_TRUE(GuiWaitFor([&] { return Label(level, kBlackLevelMaximum) == "31"; }, 3000));

    depth = ShowPaneGroup<CCameraBitDepthDlg>(pane_);
    ASSERT_TRUE(Pick(depth, kBitDepthHigh));
    EXPECT_EQ(Option(ZENVOYCAM_OPTION_BITDEPTH), 1);
    EXPECT_EQ(Option(ZENVOYCAM_OPTION_PIXEL_FORMAT), 4);
    EXPECT_EQ(StreamedFrameBytes(), 2 * kSamples + kTrailer);
    level = ShowPaneGroup<CCameraBlackLevelDlg>(pane_);
    EXPECT_TRUE(GuiWaitFor([&] { return Label(level, kBlackLevelMaximum) == "7936"; }, 3000));
    EXPECT_EQ(FindControl<wxSlider>(level, kBlackLevelSlider)->GetMax(), 7936);
}

// The black balance's range follows the sample width as well: each bit-depth change re-ranges it without
// the user touching the group.
TEST_F(SensorGroupsTest, TheBlackBalanceRangeFollowsTheBitDepth) {
    auto* balance = ShowPaneGroup<CCameraAbbRgbDlg>(pane_);
    ASSERT_NE(balance, nullptr);
    auto* red = FindControl<wxSlider>(balance, kAbbRed);
    ASSERT_NE(red, nullptr);
    auto* depth = ShowPaneGroup<CCameraBitDepthDlg>(pane_);
    ASSERT_TRUE(Pick(depth, kBitDepth8));
    EXPECT_TRUE(GuiWaitFor([&] { return red->GetMax() == 255; }, 3000)) << red->GetMax();
    ASSERT_TRUE(Pick(depth, kBitDepthHigh));
    EXPECT_TRUE(GuiWaitFor([&] { return red->GetMax() == 65535; }, 3000)) << red->GetMax();
}

// At 16 bits a black level of 1000 lands in the sensor's two black-level registers.
TEST_F(SensorGroupsTest, BlackLevelReachesTheSensorsBlackRegisters) {
    // The camera writes its sensor while it runs.
    StartPull();
    ASSERT_TRUE(Pick(ShowPaneGroup<CCameraBitDepthDlg>(pane_), kBitDepthHigh));
    auto* level = ShowPaneGroup<CCameraBlackLevelDlg>(pane_);
    ASSERT_NE(level, nullptr);
    auto* slider = FindControl<wxSlider>(level, kBlackLevelSlider);
    ASSERT_TRUE(GuiWaitFor([slider] { return slider->GetMax() == 7936; }, 3000));
    ASSERT_TRUE(slider->IsEnabled());
    ASSERT_TRUE(SlideExactlyTo(slider, 1000));
    EXPECT_TRUE(GuiWaitFor([&] { return Label(level, kBlackLevelValue) == "1000"; }, 3000));
    EXPECT_EQ(Option(ZENVOYCAM_OPTION_BLACKLEVEL), 1000);
    EXPECT_EQ(SensorBlackLevel(), 1000u);
    GuiSettle(kGuiStepSettleRounds);
    EXPECT_TRUE(SaveWindowShot(level, "black_level_group.png"));
}

// LCG and HCG switch the sensor's conversion-gain word; the group shows what the camera has.
TEST_F(SensorGroupsTest, ConversionGainButtonsSwitchTheSensorsGainWord) {
    StartPull();
    auto* gain = ShowPaneGroup<CCameraCGDlg>(pane_);
    ASSERT_NE(gain, nullptr);
    EXPECT_EQ(ShowPaneGroup<CCameraCGHDRDlg>(pane_), nullptr);
    constexpr uint8_t kGainWord = 0x2F, kHighGainBit = 0x01;
    ASSERT_TRUE(Pick(gain, kGainButtonLow));
    EXPECT_EQ(Option(ZENVOYCAM_OPTION_CG), kCgValueLow);
    EXPECT_EQ(Sensor().portRegister(0, kGainWord) & kHighGainBit, 0);
    ASSERT_TRUE(Pick(gain, kGainButtonHigh));
    EXPECT_EQ(Option(ZENVOYCAM_OPTION_CG), kCgValueHigh);
    EXPECT_EQ(Sensor().portRegister(0, kGainWord) & kHighGainBit, kHighGainBit);
    // A raw format is no HDR format: a format change leaves both buttons usable.
    ASSERT_TRUE(Pick(ShowPaneGroup<CCameraBitDepthDlg>(pane_), kBitDepth8));
    GuiSettle(kGuiStepSettleRounds);
    EXPECT_TRUE(FindControl(gain, kGainButtonHigh)->IsEnabled());
    EXPECT_TRUE(FindControl(gain, kGainButtonLow)->IsEnabled());
}

// Defaults writes 0.90 into both halves, Disable zero; a slider keeps the other half as the camera has it.
TEST_F(SensorGroupsTest, DynamicDefectDefaultsDisableAndOneSlider) {
    // The repair runs in the image pipeline of a streaming camera.
    StartPull();
    auto* defect = ShowPaneGroup<CCameraDynamicDefectDlg>(pane_);
    ASSERT_NE(defect, nullptr);
    ClickItem(FindControl(defect, kDefectDefaults));
    ASSERT_TRUE(GuiWaitFor([&] { return Option(ZENVOYCAM_OPTION_DYNAMIC_DEFECT) == 5898330; }, 3000));
    EXPECT_EQ(Label(defect, kDefectDeadValue), "0.90");
    EXPECT_EQ(Label(defect, kDefectHotValue), "0.90");
    ASSERT_TRUE(DragSliderTo(FindControl<wxSlider>(defect, kDefectHotSlider), 95));
    const int32_t hot = FindControl<wxSlider>(defect, kDefectHotSlider)->GetValue();
    EXPECT_TRUE(
        GuiWaitFor([&] { return Option(ZENVOYCAM_OPTION_DYNAMIC_DEFECT) == (90 << 16 | hot); }, 3000));
    EXPECT_EQ(Label(defect, kDefectDeadValue), "0.90");
    EXPECT_EQ(Label(defect, kDefectHotValue), DefectThresholdText(hot));
    ClickItem(FindControl(defect, kDefectDisable));
    ASSERT_TRUE(GuiWaitFor([&] { return Option(ZENVOYCAM_OPTION_DYNAMIC_DEFECT) == 0; }, 3000));
    EXPECT_EQ(Label(defect, kDefectDeadValue), "0.00");
    EXPECT_EQ(Label(defect, kDefectHotValue), "0.00");
    EXPECT_EQ(FindControl<wxSlider>(defect, kDefectDeadSlider)->GetValue(), 0);
}

// The radius slider keeps strength and threshold in the word; Defaults writes no sharpening at radius 2.
TEST_F(SensorGroupsTest, SharpenSlidersMakeOneWordAndDefaultsPutsItBack) {
    auto* sharpen = ShowPaneGroup<CCameraUsmDlg>(pane_);
    ASSERT_NE(sharpen, nullptr);
    ASSERT_EQ(camera_->put_Option(ZENVOYCAM_OPTION_SHARPENING, SharpenWord({100, 2, 10})), 0);
    sharpen->UpdateControls();
    EXPECT_EQ(Label(sharpen, kSharpenStrengthValue), "100");
    EXPECT_EQ(Label(sharpen, kSharpenThresholdValue), "10");
    auto* radius = FindControl<wxSlider>(sharpen, kSharpenRadius);
    ASSERT_TRUE(radius->IsEnabled());
    ASSERT_TRUE(SlideExactlyTo(radius, 5));
    EXPECT_TRUE(GuiWaitFor(
        [&] {
            return Option(ZENVOYCAM_OPTION_SHARPENING) == SharpenWord({100, 5, 10});
        },
        3000));
    EXPECT_EQ(Label(sharpen, kSharpenRadiusValue), "5");
    ClickItem(FindControl(sharpen, kSharpenDefaults));
    EXPECT_TRUE(GuiWaitFor([&] { return Option(ZENVOYCAM_OPTION_SHARPENING) == 0x20000; }, 3000));
    EXPECT_EQ(Label(sharpen, kSharpenStrengthValue), "0");
    EXPECT_EQ(Label(sharpen, kSharpenRadiusValue), "2");
    EXPECT_EQ(radius->GetValue(), 2);
}

// A 12-bit camera whose formats are chosen in a list: the black-level range follows each choice there.
class SensorGroupsFormatListTest : public PaneCameraFixture {
  protected:
    void SetUp() override {
        OpenCamera(RegisterIoLinesZg410());
        ShowPane();
    }
    // Chooses the entry named `name` with the change notice a user's choice sends.
    static void Choose(wxChoice* list, const char* name) {
        const int index = list->FindString(name);
        ASSERT_NE(index, wxNOT_FOUND) << name;
        list->SetSelection(index);
        wxCommandEvent event(wxEVT_CHOICE, kPixelFormatList);
        event.SetEventObject(list);
        event.SetInt(index);
        list->ProcessWindowEvent(event);
    }
};

TEST_F(SensorGroupsFormatListTest, TheBlackLevelRangeFollowsTheFormatList) {
    auto* formats = ShowPaneGroup<CCameraPixelFormatDlg>(pane_);
    ASSERT_NE(formats, nullptr);
    auto* list = FindControl<wxChoice>(formats, kPixelFormatList);
    ASSERT_NE(list, nullptr);
    auto* level = ShowPaneGroup<CCameraBlackLevelDlg>(pane_);
    ASSERT_NE(level, nullptr);
    auto maximum = [level] { return FindControl(level, kBlackLevelMaximum)->GetLabel(); };
    Choose(list, "RAW12");
    EXPECT_TRUE(GuiWaitFor([&] { return maximum() == "496"; }, 3000)) << maximum();
    Choose(list, "RAW8");
    EXPECT_TRUE(GuiWaitFor([&] { return maximum() == "31"; }, 3000)) << maximum();
    EXPECT_EQ(FindControl<wxSlider>(level, kBlackLevelSlider)->GetMax(), 31);
}

// The ZG410 with sensor options given a 10-bit format as well, so that it chooses its formats in the list,
// which ends with its own HDR12HL; it switches its conversion gain between two steps.
const ModelInfo* RegisterHdrListZg410() {
    constexpr uint16_t kHdrListZg410 = 0x7F40;
    if (const ModelEntry* known = ModelTable::Instance().Find(kVendorFamily, kHdrListZg410))
        return &known->info;
    ModelInfo row = ModelTable::Instance().Find(kVendorFamily, 0x14C8)->info;
    row.name = u"ZG410 with an HDR format in its list (test)";
    row.code = "ZG410SO";
    row.flag |= ModelFlag::kRaw10 | ModelFlag::kCg;
    row.pid[0] = kHdrListZg410;
    row.pid[1] = 0;
    return ModelTable::Instance().Register(row, nullptr);
}

class SensorGroupsHdrListTest : public PaneCameraFixture {
  protected:
    void SetUp() override {
        OpenCamera(RegisterHdrListZg410());
        ShowPane();
    }
    static bool GainButtonsEnabled(wxWindow* gain, bool enabled) {
        return FindControl(gain, kGainButtonHigh)->IsEnabled() == enabled &&
               FindControl(gain, kGainButtonLow)->IsEnabled() == enabled;
    }
};

// Choosing HDR12HL in the list disables HCG and LCG; choosing 12 bits again enables them, without a click
// in the conversion-gain group.
TEST_F(SensorGroupsHdrListTest, Hdr12hlInTheListLocksTheConversionGain) {
    constexpr int kTwelveBitsEntry = 2, kHdrEntry = 3;
    constexpr int32_t kRaw12Code = 2, kHdr12hlCode = 17;
    auto* gain = ShowPaneGroup<CCameraCGDlg>(pane_);
    ASSERT_NE(gain, nullptr);
    EXPECT_TRUE(GainButtonsEnabled(gain, true));
    auto* formats = ShowPaneGroup<CCameraPixelFormatDlg>(pane_);
    ASSERT_NE(formats, nullptr);
    auto* list = FindControl<wxChoice>(formats, kPixelFormatList);
    ASSERT_EQ(list->GetCount(), 4u);
    EXPECT_EQ(list->GetString(kTwelveBitsEntry), "12 Bits");
    EXPECT_EQ(list->GetString(kHdrEntry), "16 Bits (HDR12HL)");
    auto code = [this] {
        int32_t value = -1;
        camera_->get_Option(ZENVOYCAM_OPTION_PIXEL_FORMAT, &value);
        return value;
    };
    frame_->Raise();
    PickChoiceWithKeys(list, kHdrEntry);
    ASSERT_TRUE(GuiWaitFor([&] { return code() == kHdr12hlCode; }, 3000)) << code();
    EXPECT_TRUE(GuiWaitFor([&] { return GainButtonsEnabled(gain, false); }, 3000));
    PickChoiceWithKeys(list, kTwelveBitsEntry);
    ASSERT_TRUE(GuiWaitFor([&] { return code() == kRaw12Code; }, 3000)) << code();
    EXPECT_TRUE(GuiWaitFor([&] { return GainButtonsEnabled(gain, true); }, 3000));
}

}  // namespace
