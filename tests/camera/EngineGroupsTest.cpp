// The groups of the engine's fbs, his and sam devices in a real pane: attaching derives the device type
// and lays out the family's groups, and the white-balance and exposure rows reach the device.
#include <wx/button.h>
#include <wx/radiobut.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <utility>
#include <vector>

#include "camera/CameraAttach.h"
#include "camera/EngineExposureGroup.h"
#include "camera/EngineFamily.h"
#include "camera/EngineWhiteBalance.h"
#include "camera/ExposureGroup.h"
#include "camera/LiveAreaState.h"
#include "platform/framehub/EngineDevices.h"
#include "platform/framehub/FramehubEngine.h"
#include "tests/camera/PaneCameraFixture.h"
#include "tests/camera/PaneGroupAccess.h"

class EngineGroupsTest : public PaneCameraFixture {
  protected:
    void SetUp() override {
        ASSERT_TRUE(lingo_init(SourcePath("resources/lingo"), "en"));
        setenv("FRAMEHUB_SIM_ENGINE_DEVICES", "1", 1);
        ResetSimulatedEngineDevices();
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
        unsetenv("FRAMEHUB_SIM_ENGINE_DEVICES");
    }
    // Opens the engine device, lets `prepare` set it up as it was before the program saw it, then
    // attaches it to a pane with the family bits the live frame computes.
    template <class Prepare>
    void Attach(const char16_t* id, int family, Prepare&& prepare) {
        const FramehubSource source{id, u"engine", 3, family, nullptr};
        handle_ = framehub_device(nullptr, nullptr, 0, &source);
        ASSERT_NE(handle_, nullptr);
        prepare(handle_);
        flags_ = ProbeEngineFamily(handle_, family).flags;
        frame_ = new wxFrame(nullptr, wxID_ANY, "pane", wxPoint(20, 20), wxSize(640, 760));
        pane_ = new CCameraPane(frame_, "", 0);
        pane_->AttachProfile(profile_, false);
        frame_->Show();
        frame_->Raise();
        pane_->SetCamera(handle_, nullptr, CameraEngine, flags_, nullptr);
        frame_->Layout();
        PaneDialogDriver::Settle();
    }
    void Attach(const char16_t* id, int family) {
        Attach(id, family, [](FramehubHandle) {});
    }
    template <class T>
    T* Item(wxWindow* group, int id) {
        return dynamic_cast<T*>(group->FindWindow(id));
    }
    // Runs the event loop until `done` holds, up to 10 s.
    template <class Done>
    static bool WaitFor(Done&& done) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            PaneDialogDriver::Settle();
            wxMilliSleep(20);
        }
        return true;
    }
    int32_t His(int32_t property) {
        int32_t value = -1;
        framehub_get_his(handle_, property, &value);
        return value;
    }

    FramehubHandle handle_ = nullptr;
    uint32_t flags_ = 0;
};

TEST_F(EngineGroupsTest, AttachingDerivesTheDeviceTypeAndTheFamilysGroups) {
    struct Case {
        const char16_t* id;
        int family;
        uint32_t flags;
        int type;
        bool samGroup, hisGroup;
    };
    const Case cases[] = {{u"engine:his12", 2, 0x32, 14, false, true},
                          {u"engine:his40", 2, 0x72, 14, false, true},
                          {u"engine:his5", 2, 0x6, 10, false, false},
                          {u"engine:fbs", 1, 0x1, 5, false, false},
                          {u"engine:sam", 3, 0x8, 12, true, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.id, c.id + std::char_traits<char16_t>::length(c.id)));
        Attach(c.id, c.family);
        EXPECT_EQ(flags_, c.flags);
        EXPECT_EQ(pane_->State().caps[CapDeviceType], c.type);
        EXPECT_EQ(profile_.ints["CameraPane\\DeviceType"], c.type);
        // Only the his devices of version 10 or later have a bandwidth range.
        EXPECT_EQ(pane_->State().caps[CapSupportBps], c.type == 14 ? 1 : 0);
        ASSERT_NE(pane_->EngineExposureGroup(), nullptr);
        EXPECT_TRUE(pane_->EngineExposureGroup()->FindWindow(kExposureSlider)->IsEnabled());
        EXPECT_EQ(pane_->SamWhiteBalanceGroup() != nullptr, c.samGroup);
        EXPECT_EQ(dynamic_cast<CCameraWBHisDlg*>(pane_->EngineWhiteBalanceGroup()) != nullptr, c.hisGroup);
        EXPECT_EQ(pane_->ExposureGroup(), nullptr);
        TearDown();
        frame_ = nullptr;
        pane_ = nullptr;
        handle_ = nullptr;
        SetUp();
    }
}

TEST_F(EngineGroupsTest, OlderHisRedSliderWritesBothGainsPackedIntoOneProperty) {
    Attach(u"engine:his5", 2, [](FramehubHandle h) {
        ASSERT_EQ(framehub_put_his(h, 16, 0), 0);
        ASSERT_EQ(framehub_put_his(h, 14, 25 * 256 + 64), 0);
    });
    auto* group = ShowPaneGroup<CCameraWBFbsNxpDlg>(pane_);
    ASSERT_NE(group, nullptr);
    EXPECT_TRUE(Item<wxRadioButton>(group, kEngineWbManual)->GetValue());
    auto* red = Item<wxSlider>(group, kEngineWbRed);
    ASSERT_TRUE(red->IsEnabled());
    EXPECT_EQ(red->GetMin(), 1);
    EXPECT_EQ(red->GetMax(), 127);
    DragSliderTo(red, 40);
    ASSERT_EQ(red->GetValue(), 40);
    EXPECT_EQ(His(14), 6440);
    // Global Auto lets the device balance; the poll shows its gains within a second or two.
    ClickItem(Item<wxRadioButton>(group, kEngineWbGlobalAuto));
    EXPECT_EQ(His(16), 1);
    EXPECT_FALSE(red->IsEnabled());
    ASSERT_EQ(framehub_start(handle_, 0, 0, 0), 0);
    EXPECT_TRUE(WaitFor([&] { return red->GetValue() == (His(14) & 0xFF) && red->GetValue() != 40; }));
    framehub_stop(handle_);
}

TEST_F(EngineGroupsTest, SamRoiDisablesDefaultsAndWhiteBalanceBalancesOnce) {
    Attach(u"engine:sam", 3);
    auto* group = ShowPaneGroup<CCameraWBSamDlg>(pane_);
    ASSERT_NE(group, nullptr);
    EXPECT_TRUE(Item<wxRadioButton>(group, kEngineWbGlobalAuto)->GetValue());
    EXPECT_FALSE(Item<wxWindow>(group, kEngineWbOnce)->IsEnabled());
    ClickItem(Item<wxRadioButton>(group, kEngineWbRoi));
    EXPECT_FALSE(Item<wxWindow>(group, kEngineWbDefaults)->IsEnabled());
    ASSERT_TRUE(Item<wxWindow>(group, kEngineWbOnce)->IsEnabled());
    ClickItem(Item<wxWindow>(group, kEngineWbOnce));
    int32_t mode = 0;
    framehub_get_sam(handle_, 13, &mode);
    EXPECT_EQ(mode, 3);
}

// The pane tells the live view to show the white-balance area while the group balances on it (ROI) and
// the sam device's auto-exposure area while its auto exposure runs.
TEST_F(EngineGroupsTest, SamGroupsShowAndHideTheirLiveAreas) {
    std::vector<std::pair<bool, int>> posted;
    SetLiveAreaStateLink([&posted](bool show, int area) { posted.emplace_back(show, area); });
    struct Unlink {
        ~Unlink() { SetLiveAreaStateLink({}); }
    } unlink;
    Attach(u"engine:sam", 3);
    // Attached in global automatic mode with auto exposure off: both areas hidden.
    EXPECT_NE(std::find(posted.begin(), posted.end(), std::make_pair(false, 1)), posted.end());
    EXPECT_NE(std::find(posted.begin(), posted.end(), std::make_pair(false, 0)), posted.end());
    auto* group = ShowPaneGroup<CCameraWBSamDlg>(pane_);
    ASSERT_NE(group, nullptr);
    posted.clear();
    ClickItem(Item<wxRadioButton>(group, kEngineWbRoi));
    EXPECT_EQ(posted, (std::vector<std::pair<bool, int>>{{true, 1}}));
    posted.clear();
    ClickItem(Item<wxRadioButton>(group, kEngineWbManual));
    EXPECT_EQ(posted, (std::vector<std::pair<bool, int>>{{false, 1}}));
    auto* exposure = ShowPaneGroup<CCameraExposureFbsHisSamDlg>(pane_);
    ASSERT_NE(exposure, nullptr);
    posted.clear();
    ClickItem(Item<wxCheckBox>(exposure, kAutoExposureBox));
    EXPECT_EQ(posted, (std::vector<std::pair<bool, int>>{{true, 0}}));
}

TEST_F(EngineGroupsTest, FbsManualGainsAndDefaults) {
    Attach(u"engine:fbs", 1, [](FramehubHandle h) { ASSERT_EQ(framehub_put_fbs(h, 8, 0), 0); });
    auto* group = ShowPaneGroup<CCameraWBFbsNxpDlg>(pane_);
    ASSERT_NE(group, nullptr);
    auto* blue = Item<wxSlider>(group, kEngineWbBlue);
    ASSERT_TRUE(blue->IsEnabled());
    EXPECT_EQ(blue->GetMax(), 63);
    DragSliderTo(blue, 30);
    int32_t value = 0;
    framehub_get_fbs(handle_, 71, &value);
    EXPECT_EQ(value, blue->GetValue());
    ClickItem(Item<wxWindow>(group, kEngineWbDefaults));
    framehub_get_fbs(handle_, 71, &value);
    EXPECT_EQ(value, 20);
    EXPECT_EQ(blue->GetValue(), 20);
    framehub_get_fbs(handle_, 69, &value);
    EXPECT_EQ(value, 18);
}

TEST_F(EngineGroupsTest, FbsExposureSliderIsLinearInMilliseconds) {
    Attach(u"engine:fbs", 1);
    auto* group = ShowPaneGroup<CCameraExposureFbsHisSamDlg>(pane_);
    ASSERT_NE(group, nullptr);
    auto* slider = Item<wxSlider>(group, kExposureSlider);
    EXPECT_EQ(slider->GetMin(), 1);
    EXPECT_EQ(slider->GetMax(), 999);
    EXPECT_EQ(slider->GetValue(), 16);
    DragSliderTo(slider, 40);
    int32_t value = 0;
    framehub_get_fbs(handle_, 12, &value);
    EXPECT_EQ(value, slider->GetValue());
    EXPECT_EQ(Item<wxButton>(group, kExposureButton)->GetLabel(), wxString::Format("%dms", value));
}

TEST_F(EngineGroupsTest, HisAutoExposureIsFollowedAndDefaultsRestoreTheDevicesDefaults) {
    Attach(u"engine:his12", 2);
    auto* group = ShowPaneGroup<CCameraExposureFbsHisSamDlg>(pane_);
    ASSERT_NE(group, nullptr);
    ClickItem(Item<wxCheckBox>(group, kAutoExposureBox));
    EXPECT_EQ(His(19), 1);
    EXPECT_FALSE(Item<wxWindow>(group, kExposureSlider)->IsEnabled());
    ASSERT_EQ(framehub_start(handle_, 0, 0, 0), 0);
    // The target of 120 needs a longer exposure than the default 20 ms.
    EXPECT_TRUE(WaitFor([&] { return group->Exposure() > 20u && group->Exposure() == uint32_t(His(17)); }));
    EXPECT_EQ(Item<wxButton>(group, kExposureButton)->GetLabel(), wxString::Format("%dms", His(17)));
    framehub_stop(handle_);
    // Defaults also puts the device's own auto-exposure default (off) back.
    ClickItem(Item<wxButton>(group, kExposureDefaults));
    EXPECT_EQ(His(19), 0);
    EXPECT_FALSE(Item<wxCheckBox>(group, kAutoExposureBox)->GetValue());
    EXPECT_EQ(His(17), 20);
    EXPECT_EQ(Item<wxButton>(group, kExposureButton)->GetLabel(), "20ms");
    EXPECT_TRUE(Item<wxWindow>(group, kExposureSlider)->IsEnabled());
}

TEST(SamExposureText, MillisecondsWithTheLocalesSeparator) {
    struct Case {
        uint32_t us;
        char separator;
        const char* text;
    };
    for (const Case& c :
         {Case{1500, '.', "1.5ms"}, Case{1500, ',', "1,5ms"}, Case{50, '.', "0.05ms"}, Case{1050, '.', "1ms"},
          Case{7, '.', "0.007ms"}, Case{0, '.', "0ms"}, Case{250000, '.', "250ms"}})
        EXPECT_EQ(FormatSamExposureText(c.us, c.separator), c.text) << c.us;
}
