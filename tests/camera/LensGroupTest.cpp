// The lens group in a real pane on the simulated his device with a lens: the F-number list and the focus
// range it shows, and the user's aperture, focus and mode choices reaching the lens; the lens record
// composed from property and parameter reads.
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/radiobut.h>
#include <wx/slider.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>

#include <cstring>
#include <map>
#include <string>

#include "camera/engine/EngineFamily.h"
#include "camera/optics/LensGroup.h"
#include "camera/optics/LensRecord.h"
#include "platform/framehub/CaptureEngineInit.h"
#include "platform/framehub/EngineDevices.h"
#include "platform/framehub/FramehubEngine.h"
#include "tests/camera/PaneCameraFixture.h"
#include "tests/camera/PaneGroupAccess.h"

namespace {

constexpr uint16_t kTestLensId = 241;
const char* TestLensName(uint16_t id) {
    return id == kTestLensId ? "Test lens 50" : nullptr;
}

}  // namespace

class LensGroupTest : public PaneCameraFixture {
  protected:
    void SetUp() override {
        ASSERT_TRUE(lingo_init(SourcePath("resources/lingo"), "en"));
        setenv("FRAMEHUB_SIM_ENGINE_DEVICES", "1", 1);
        ResetSimulatedEngineDevices();
        SetLensLibrary(TestLensName, 5);
        CaptureEngineInit record{};
        record.company = u"Calvexa";
        record.application = u"Vireon";
        record.driverLibrary = u"none.dll";
        ASSERT_EQ(framehub_init(&record), 0);
    }
    void TearDown() override {
        if (pane_) pane_->SetCamera(nullptr, nullptr, 0, 0, nullptr);
        PaneCameraFixture::TearDown();
        framehub_free(handle_);
        framehub_fini();
        SetLensLibrary(nullptr, 5);
        unsetenv("FRAMEHUB_SIM_ENGINE_DEVICES");
    }
    // Attaches the his device with the lens and waits for the group's first valid poll.
    void AttachLens() {
        const FramehubSource source{u"engine:his80", u"engine", 3, 2, nullptr};
        handle_ = framehub_device(nullptr, nullptr, 0, &source);
        ASSERT_NE(handle_, nullptr);
        flags_ = ProbeEngineFamily(handle_, 2).flags;
        frame_ = new wxFrame(nullptr, wxID_ANY, "pane", wxPoint(20, 20), wxSize(640, 760));
        pane_ = new CCameraPane(frame_, "", 0);
        pane_->AttachProfile(profile_, false);
        frame_->Show();
        frame_->Raise();
        pane_->SetCamera(handle_, nullptr, CameraEngine, flags_, nullptr);
        pane_->CollapseAllGroups(false);
        frame_->Layout();
        GuiSettle(kGuiStepSettleRounds);
        group_ = ShowPaneGroup<CCameraEflDlg>(pane_);
        ASSERT_NE(group_, nullptr);
        ASSERT_TRUE(GuiWaitFor([&] { return group_->LensShown(); }, kGuiLongWaitMilliseconds));
    }
    template <class T = wxWindow>
    T* Item(int id) {
        return FindControl<T>(group_, id);
    }
    // Clicks a control of the group, scrolled into sight first: the pane may have scrolled since.
    void Click(int id) {
        ShowPaneGroup<CCameraEflDlg>(pane_);
        ClickControl(Item(id));
    }
    wxString Label(int id) { return Item(id)->GetLabel(); }
    int32_t His(int32_t property) {
        int32_t value = -1;
        framehub_get_his(handle_, property, &value);
        return value;
    }

    FramehubHandle handle_ = nullptr;
    uint32_t flags_ = 0;
    CCameraEflDlg* group_ = nullptr;
};

TEST_F(LensGroupTest, LensOffersItsFNumberRangeAndFocusRange) {
    AttachLens();
    EXPECT_EQ(flags_, 0x232u);
    EXPECT_EQ(Item<wxTextCtrl>(kLensName)->GetValue(), "Test lens 50");
    EXPECT_EQ(Item<wxTextCtrl>(kLensFocal)->GetValue(), "50mm");
    EXPECT_EQ(Item<wxTextCtrl>(kLensType)->GetValue(), "AF");
    // Indexes 3 to 12: nine texts from "1.8" to "4.5"; "5" of index 12 is not offered.
    auto* aperture = Item<wxSlider>(kLensApertureSlider);
    EXPECT_EQ(aperture->GetMin(), 0);
    EXPECT_EQ(aperture->GetMax(), 8);
    EXPECT_EQ(Label(kLensApertureFirst), "1.8");
    EXPECT_EQ(Label(kLensApertureLast), "4.5");
    EXPECT_EQ(aperture->GetValue(), 2);
    EXPECT_EQ(Label(kLensApertureCurrent), "2.2");
    auto* focus = Item<wxSlider>(kLensFocusSlider);
    EXPECT_EQ(focus->GetMin(), 0);
    EXPECT_EQ(focus->GetMax(), 1000);
    EXPECT_EQ(focus->GetValue(), 500);
    EXPECT_EQ(Label(kLensFocusMaximum), "1000");
    EXPECT_EQ(Label(kLensFocusPosition), "500");
    EXPECT_TRUE(Item<wxRadioButton>(kLensManual)->GetValue());
    EXPECT_TRUE(Item(kLensApertureUp)->IsEnabled());
    GuiScreenshot(frame_);
    EXPECT_TRUE(SaveWindowShot(frame_, "lens-group.png"));
}

TEST_F(LensGroupTest, ApertureAndFocusChoicesReachTheLens) {
    AttachLens();
    Click(kLensApertureUp);
    ASSERT_TRUE(GuiWaitFor([&] { return His(kHisLensAperture) == 6; }));
    EXPECT_EQ(Label(kLensApertureCurrent), "2.5");
    Click(kLensFocusUp);
    ASSERT_TRUE(GuiWaitFor([&] { return His(kHisLensFocus) == 505; }));
    EXPECT_EQ(Label(kLensFocusPosition), "505");
    // Dragged to the right end: the largest offered index, 11 ("4.5").
    auto* aperture = Item<wxSlider>(kLensApertureSlider);
    ShowPaneGroup<CCameraEflDlg>(pane_);
    ASSERT_TRUE(DragSliderTo(aperture, aperture->GetMax()));
    ASSERT_TRUE(GuiWaitFor([&] { return His(kHisLensAperture) == 11; }));
    EXPECT_EQ(Label(kLensApertureCurrent), "4.5");
    // "+" at the last index sends nothing more.
    Click(kLensApertureUp);
    GuiSettle();
    EXPECT_EQ(His(kHisLensAperture), 11);
}

TEST_F(LensGroupTest, ModesSendTheWorkingDistanceAndOnceTurnsIntoStop) {
    AttachLens();
    auto* nearEdit = Item<wxTextCtrl>(kLensNear);
    Click(kLensNear);
    nearEdit->SelectAll();
    wxUIActionSimulator keys;
    keys.Text("30");
    ASSERT_TRUE(GuiWaitFor([&] { return nearEdit->GetValue() == "30"; }));
    Click(kLensFixedDistance);
    ASSERT_TRUE(GuiWaitFor([&] { return Item<wxCheckBox>(kLensFixedDistance)->GetValue(); }));

    Click(kLensAuto);
    ASSERT_TRUE(GuiWaitFor([&] { return His(kHisLensMode) == kHisLensAuto; }));
    EXPECT_EQ(His(kHisLensNear), 30);
    EXPECT_EQ(His(kHisLensFixedDistance), 1);
    EXPECT_FALSE(Item(kLensFocusSlider)->IsEnabled());
    EXPECT_FALSE(Item(kLensOnce)->IsEnabled());

    Click(kLensManual);
    ASSERT_TRUE(GuiWaitFor([&] { return His(kHisLensMode) == kHisLensManual; }));
    EXPECT_TRUE(Item(kLensFocusSlider)->IsEnabled());
    Click(kLensOnce);
    ASSERT_TRUE(GuiWaitFor([&] { return His(kHisLensMode) == kHisLensOnce; }));
    EXPECT_EQ(Label(kLensOnce), "Stop");
    // Pressed during the run: back to Manual.
    Click(kLensOnce);
    ASSERT_TRUE(GuiWaitFor([&] { return His(kHisLensMode) == kHisLensManual; }));
    EXPECT_EQ(Label(kLensOnce), "Once");
    EXPECT_TRUE(Item<wxRadioButton>(kLensManual)->GetValue());

    // Calibrate starts the display afresh; the lens answers again on the next poll, whose first view
    // writes the lens name again (the simulated lens is calibrated at once, so the group may show it
    // again before this test looks).
    Item<wxTextCtrl>(kLensName)->ChangeValue(wxString());
    Click(kLensCalibrate);
    ASSERT_TRUE(GuiWaitFor(
        [&] { return group_->LensShown() && Item<wxTextCtrl>(kLensName)->GetValue() == "Test lens 50"; },
        kGuiLongWaitMilliseconds));

    // The limits are kept when the live window closes and restored by the next group.
    pane_->SetRunMode(false, 0x40);
    EXPECT_EQ(profile_.strings["CameraAf\\Near"], "30");
    EXPECT_EQ(profile_.ints["CameraAf\\WD"], 1);
}

TEST_F(LensGroupTest, StoredLimitsComeBackOnlyAsWholeNumbers) {
    profile_.strings["CameraAf\\Near"] = "25";
    profile_.strings["CameraAf\\Far"] = "12x";
    profile_.ints["CameraAf\\WD"] = 1;
    AttachLens();
    EXPECT_EQ(Item<wxTextCtrl>(kLensNear)->GetValue(), "25");
    EXPECT_EQ(Item<wxTextCtrl>(kLensFar)->GetValue(), "");
    EXPECT_TRUE(Item<wxCheckBox>(kLensFixedDistance)->GetValue());
}

TEST(LensRecordTest, FNumberRangesOutsideTheTableOrReversedMakeTheRecordInvalid) {
    struct Case {
        int32_t range, current;
        bool valid;
        int steps, relative;
    };
    const Case cases[] = {{12 * 256 + 3, 5, true, 9, 2},  {12 * 256 + 3, 20, true, 9, 0},
                          {30 * 256 + 3, 5, false, 0, 0}, {12 * 256 + 12, 12, false, 0, 0},
                          {3 * 256 + 12, 5, false, 0, 0}, {29 * 256 + 0, 29, true, 29, 29}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.range);
        std::map<uint32_t, int32_t> properties = {
            {kHisLensId, kTestLensId},    {kHisLensManualFocus, 1}, {kHisLensFocal, 35},
            {kHisLensFocusMaximum, 800},  {kHisLensFocus, 100},     {kHisLensApertureRange, c.range},
            {kHisLensAperture, c.current}};
        const LensRead read = [&](uint32_t code, int32_t* value) {
            const auto it = properties.find(code);
            if (it == properties.end()) return false;
            *value = it->second;
            return true;
        };
        LensRecord lens;
        ASSERT_EQ(ComposeEngineLensRecord(read, TestLensName, &lens), c.valid);
        if (!c.valid) continue;
        EXPECT_EQ(lens.Steps(), c.steps);
        EXPECT_EQ(lens.current, c.relative);
        EXPECT_TRUE(lens.manualFocus);
        EXPECT_EQ(lens.name, "Test lens 50");
        // A failed read fails the whole record.
        properties.erase(kHisLensFocal);
        EXPECT_FALSE(ComposeEngineLensRecord(read, TestLensName, &lens));
    }
    // A network camera packs the largest, the smallest and the current index from the lowest byte.
    const std::map<uint32_t, int32_t> params = {{46, kTestLensId}, {47, 0},  {43, 50},
                                                {45, 1000},        {25, 10}, {44, (4 << 16) | (3 << 8) | 12}};
    const LensRead read = [&](uint32_t code, int32_t* value) {
        const auto it = params.find(code);
        if (it == params.end()) return false;
        *value = it->second;
        return true;
    };
    LensRecord lens;
    ASSERT_TRUE(ComposeNetworkLensRecord(read, nullptr, &lens));
    EXPECT_EQ(lens.smallest, 3);
    EXPECT_EQ(lens.largest, 12);
    EXPECT_EQ(lens.current, 1);
    EXPECT_STREQ(lens.FNumberText(0), "1.8");
    EXPECT_TRUE(lens.name.empty());
}

// A driver's lens record is read by its byte places; a lens without an aperture table, or a count past the
// F-number table, gives no record.
TEST(LensRecordTest, DriverRecordsWithoutAnApertureTableAreRefused) {
    static const char* const kLabels[] = {"2.5", "2.8", "3.2"};
    static const char kName[] = "Mount lens";
    struct Case {
        int32_t count;
        const char* const* labels;
        bool valid;
    };
    const Case cases[] = {{3, kLabels, true},
                          {0, kLabels, false},
                          {-1, kLabels, false},
                          {31, kLabels, false},
                          {3, nullptr, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.count);
        uint8_t bytes[kDriverLensRecordBytes] = {};
        const uint16_t id = 77, focal = 35;
        const int16_t maximum = 1500, position = 620;
        const char* name = kName;
        std::memcpy(bytes + 0, &id, sizeof id);
        bytes[3] = 0x80;
        std::memcpy(bytes + 6, &focal, sizeof focal);
        std::memcpy(bytes + 10, &maximum, sizeof maximum);
        std::memcpy(bytes + 12, &position, sizeof position);
        bytes[23] = 2;
        std::memcpy(bytes + 28, &c.count, sizeof c.count);
        std::memcpy(bytes + 32, &c.labels, sizeof c.labels);
        std::memcpy(bytes + 40, &name, sizeof name);
        LensRecord lens;
        ASSERT_EQ(ReadDriverLensRecord(bytes, &lens), c.valid);
        if (!c.valid) continue;
        EXPECT_EQ(lens.id, 77);
        EXPECT_TRUE(lens.manualFocus);
        EXPECT_EQ(lens.focal, 35u);
        EXPECT_EQ(lens.focusMaximum, 1500);
        EXPECT_EQ(lens.focusPosition, 620);
        EXPECT_EQ(lens.focusMinimum, 0);
        ASSERT_EQ(lens.Steps(), 3);
        EXPECT_STREQ(lens.FNumberText(2), "3.2");
        EXPECT_EQ(lens.current, 2);
        EXPECT_EQ(lens.name, "Mount lens");
    }
}
