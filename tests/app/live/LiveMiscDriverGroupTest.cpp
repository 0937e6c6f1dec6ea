// LiveMiscDriverGroupTest.cpp - the camera pane's misc group of driver cameras in a real main window, in
// microscope and astronomy mode: each control the user works reaches the driver's option, Defaults puts
// back what it should, and a monochrome camera has nothing to debayer.
#include <gtest/gtest.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/stattext.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "LiveFrameFixture.h"
#include "camera/SpeedGroups.h"
#include "camera/picture/MiscDriverGroups.h"
#include "camera/picture/MiscFbsGroup.h"
#include "camera/picture/MiscUvcNetGroup.h"
#include "driver/include/zenvoycam.h"
#include "sim/SimTestRows.h"
#include "tests/camera/PaneDialogDriver.h"

namespace {

constexpr uint16_t kZg410Pid = 0x14C8, kZc620Pid = 0x1625;
constexpr int kOptionWaitMs = 3000;

// The ZG410, the cooled ZC620 with its tail light, the monochrome ZG410 and the ZG410 with low noise, high
// full-well capacity, a tone curve and the precise frame rate; set before the driver library loads.
class LiveMiscDriverGroupTest : public LiveFrameFixture {
  protected:
    void SetUp() override {
        setenv("ZENVOYCAM_SIM_TEST_ROWS", "1", 1);
        const wxString devices = wxString::Format("%X,%X,%X,%X", kZg410Pid, kZc620Pid,
                                                  sim::kSimLevelRangeMonoPid, sim::kSimLowNoisePid);
        setenv("ZENVOYCAM_SIM_DEVICES", devices.utf8_str(), 1);
    }
    void TearDown() override {
        LiveFrameFixture::TearDown();
        setenv("ZENVOYCAM_SIM_DEVICES", wxString::Format("%X", kZg410Pid).utf8_str(), 1);
        unsetenv("ZENVOYCAM_SIM_TEST_ROWS");
        unsetenv("ZENVOYCAM_SIM_NOISE");
    }

    void OpenWindow(bool astronomy) {
        LiveMainFrameOptions options{.size = {1200, 1000}};
        if (astronomy) {
            options.resource = 129;
            options.configure = [this] { state_.config.astronomy = true; };
        }
        OpenMainFrame(options);
    }

    // The misc group of the camera `name`, opened in a pane with room for it.
    template <class Group>
    Group* OpenMisc(const wxString& name, CVideoFrame** live) {
        *live = OpenCamera(name, 2);
        if (!*live) return nullptr;
        GiveCameraPaneRoom(wxSize(320, 700));
        return OpenPaneGroup<Group>();
    }

    void CloseLive(CVideoFrame* live) {
        live->Close(true);
        EXPECT_TRUE(GuiWaitFor([] { return ActiveVideoFrame() == nullptr; }, kOptionWaitMs));
    }

    // How many misc groups the pane holds, of any kind.
    int MiscGroupCount() const {
        int count = 0;
        for (CCameraBaseDlg* group : frame_->cameraPane()->Groups())
            if (dynamic_cast<CCameraMiscDriverDlg*>(group) || dynamic_cast<CCameraMiscUvcNetDlg*>(group) ||
                dynamic_cast<CCameraMiscFbsDlg*>(group))
                ++count;
        return count;
    }

    template <class Group>
    Group* PaneGroup() const {
        for (CCameraBaseDlg* group : frame_->cameraPane()->Groups())
            if (auto* found = dynamic_cast<Group*>(group)) return found;
        return nullptr;
    }

    static ICam* Camera(CVideoFrame* live) { return static_cast<ICam*>(live->Camera()); }
    static int32_t Option(ICam* camera, uint32_t option) {
        int32_t value = -1;
        return camera->get_Option(option, &value) >= 0 ? value : -1;
    }
    static int32_t Negative(ICam* camera) {
        int32_t value = -1;
        return camera->get_Negative(&value) >= 0 ? value : -1;
    }
    static bool OptionBecomes(ICam* camera, uint32_t option, int32_t value) {
        return GuiWaitFor([&] { return Option(camera, option) == value; }, kOptionWaitMs);
    }
};

// The same in microscope (false) and astronomy mode (true).
class LiveMiscDriverModeTest : public LiveMiscDriverGroupTest, public ::testing::WithParamInterface<bool> {};

}  // namespace

TEST_F(LiveMiscDriverGroupTest, MicroscopeGroupWritesEachOptionAndDefaultsPutsThemBack) {
    ASSERT_NO_FATAL_FAILURE(OpenWindow(false));
    CVideoFrame* live = nullptr;
    auto* misc = OpenMisc<CCameraMiscMicroDlg>("low noise", &live);
    ASSERT_NE(misc, nullptr);
    EXPECT_EQ(MiscGroupCount(), 1);
    ICam* camera = Camera(live);
    ASSERT_NE(camera, nullptr);
    auto* negative = FindControl<wxCheckBox>(misc, kMiscNegative);
    auto* lowNoise = FindControl<wxCheckBox>(misc, kMiscLowNoise);
    auto* lowPower = FindControl<wxCheckBox>(misc, kMiscLowPower);
    auto* debayer = FindControl<wxChoice>(misc, kMiscDebayer);
    auto* tone = FindControl<wxChoice>(misc, kMiscToneMapping);
    ASSERT_TRUE(negative && lowNoise && lowPower && debayer && tone);
    EXPECT_EQ(misc->FindWindow(kMiscHighFullwell), nullptr);

    // The model starts with low noise on; no device class of the simulator has the low-power switch or
    // a tail light.
    EXPECT_EQ(lowNoise->GetLabel(), "Low Noise (Lower Frame Rate)");
    ASSERT_TRUE(lowNoise->IsEnabled());
    EXPECT_TRUE(lowNoise->GetValue());
    EXPECT_EQ(Option(camera, ZENVOYCAM_OPTION_LOW_NOISE), 1);
    EXPECT_FALSE(lowPower->IsEnabled());
    EXPECT_FALSE(lowPower->GetValue());
    EXPECT_FALSE(misc->FindWindow(kMiscTailLight)->IsEnabled());

    ASSERT_TRUE(debayer->IsEnabled());
    ASSERT_EQ(debayer->GetCount(), 4u);
    struct Entry {
        int index;
        const char* text;
        int32_t value;
    };
    for (const Entry e : {Entry{1, "Edge Aware", 4}, Entry{2, "VNG", 1}, Entry{3, "AHD", 3},
                          Entry{0, "Bilinear", 0}, Entry{2, "VNG", 1}}) {
        EXPECT_EQ(debayer->GetString(e.index), e.text);
        PickChoiceWithKeys(debayer, e.index);
        EXPECT_TRUE(OptionBecomes(camera, ZENVOYCAM_OPTION_DEMOSAIC, e.value)) << e.text;
    }

    // Tone mapping lists logarithmic (curve 2), polynomial (1) and off (0).
    ASSERT_TRUE(tone->IsEnabled());
    EXPECT_EQ(Option(camera, ZENVOYCAM_OPTION_CURVE), 2);
    EXPECT_EQ(tone->GetSelection(), 0);
    for (const Entry e : {Entry{1, "Polynomial", 1}, Entry{2, "Disabled", 0}, Entry{0, "Logarithmic", 2},
                          Entry{2, "Disabled", 0}}) {
        EXPECT_EQ(tone->GetString(e.index), e.text);
        PickChoiceWithKeys(tone, e.index);
        EXPECT_TRUE(OptionBecomes(camera, ZENVOYCAM_OPTION_CURVE, e.value)) << e.text;
    }

    // Low noise changes what frame rates the camera takes: the frame-rate group reads them again, and so
    // shows a rate set behind its back.
    auto* rate = PaneGroup<CCameraFramerateDlg>();
    ASSERT_NE(rate, nullptr);
    const int32_t lowest = Option(camera, ZENVOYCAM_OPTION_MIN_PRECISE_FRAMERATE);
    const int32_t highest = Option(camera, ZENVOYCAM_OPTION_MAX_PRECISE_FRAMERATE);
    ASSERT_LT(lowest, highest);
    const int32_t other = Option(camera, ZENVOYCAM_OPTION_PRECISE_FRAMERATE) == highest ? lowest : highest;
    ASSERT_GE(camera->put_Option(ZENVOYCAM_OPTION_PRECISE_FRAMERATE, other), 0);
    wxWindow* rateText = rate->FindWindow(kFrameRateValue);
    EXPECT_NE(rateText->GetLabel(), FormatFrameRateTenths(other));
    ClickControl(lowNoise);
    EXPECT_TRUE(OptionBecomes(camera, ZENVOYCAM_OPTION_LOW_NOISE, 0));
    EXPECT_TRUE(
        GuiWaitFor([&] { return rateText->GetLabel() == FormatFrameRateTenths(other); }, kOptionWaitMs))
        << rateText->GetLabel();

    ClickControl(negative);
    EXPECT_TRUE(GuiWaitFor([&] { return Negative(camera) == 1; }, kOptionWaitMs));

    ClickControl(misc->FindWindow(kMiscDefaults));
    EXPECT_TRUE(GuiWaitFor([&] { return Negative(camera) == 0; }, kOptionWaitMs));
    EXPECT_FALSE(negative->GetValue());
    EXPECT_EQ(Option(camera, ZENVOYCAM_OPTION_DEMOSAIC), 0);
    EXPECT_EQ(debayer->GetSelection(), 0);
    EXPECT_EQ(Option(camera, ZENVOYCAM_OPTION_CURVE), 2);
    EXPECT_EQ(tone->GetSelection(), 0);
    // The model's default low noise, which the driver reports.
    EXPECT_EQ(Option(camera, ZENVOYCAM_OPTION_LOW_NOISE), 1);
    EXPECT_TRUE(lowNoise->GetValue());
    EXPECT_FALSE(lowPower->GetValue());

    CloseLive(live);
}

// Each debayer entry the user picks runs its own kernel: on the ZC410's chart at its smallest size, still
// (no noise, exposure fixed) and cut to a small area with edges, away from the chart's moving mark, the
// settled picture of every entry differs from those of the entries picked before it.
TEST_F(LiveMiscDriverGroupTest, EachDebayerEntryGivesItsOwnPicture) {
    constexpr uint32_t kAreaX = 960, kAreaY = 400, kAreaWidth = 320, kAreaHeight = 240;
    setenv("ZENVOYCAM_SIM_NOISE", "0", 1);
    ASSERT_NO_FATAL_FAILURE(OpenWindow(false));
    // Its full-size frames are slow in a sanitized build, so the smallest size comes before any is drawn.
    CVideoFrame* live = OpenCamera("ZC410");
    ASSERT_NE(live, nullptr);
    ASSERT_TRUE(SwitchToSmallestResolution(live));
    GiveCameraPaneRoom(wxSize(320, 700));
    auto* misc = OpenPaneGroup<CCameraMiscMicroDlg>();
    ASSERT_NE(misc, nullptr);
    ICam* camera = Camera(live);
    ASSERT_GE(camera->put_AutoExpoEnable(0), 0);
    ASSERT_GE(camera->put_Roi(kAreaX, kAreaY, kAreaWidth, kAreaHeight), 0);
    auto* debayer = FindControl<wxChoice>(misc, kMiscDebayer);
    ASSERT_TRUE(debayer && debayer->IsEnabled());
    ASSERT_EQ(debayer->GetSelection(), 0);

    // The latest frame of the area once two frames in a row show the same, and differ from `seen`.
    std::vector<std::vector<uint8_t>> seen;
    const auto settledNewPicture = [&] {
        std::vector<uint8_t> last;
        uint32_t lastSequence = 0;
        bool settled = false;
        const auto check = [&] {
            live->CaptureHandle()->ReadLatestFrame([&](const LiveFrame& f) {
                if (f.sequence == lastSequence || f.width != int(kAreaWidth)) return;
                std::vector<uint8_t> picture(f.pixels.begin(),
                                             f.pixels.begin() + ptrdiff_t(f.stride) * f.height);
                settled = !last.empty() && picture == last &&
                          std::find(seen.begin(), seen.end(), picture) == seen.end();
                lastSequence = f.sequence;
                last = std::move(picture);
            });
            return settled;
        };
        if (!GuiWaitFor(check, kGuiLongWaitMilliseconds)) return false;
        seen.push_back(last);
        return true;
    };
    ASSERT_TRUE(settledNewPicture()) << "Bilinear";
    for (const int index : {1, 2, 3}) {
        PickChoiceWithKeys(debayer, index);
        EXPECT_TRUE(settledNewPicture()) << debayer->GetString(index);
    }
    CloseLive(live);
}

TEST_F(LiveMiscDriverGroupTest, AstronomyGroupHasHighFullwellInPlaceOfToneMappingAndItsDefaultsKeepTheModes) {
    ASSERT_NO_FATAL_FAILURE(OpenWindow(true));
    CVideoFrame* live = nullptr;
    auto* misc = OpenMisc<CCameraMiscAstroDlg>("low noise", &live);
    ASSERT_NE(misc, nullptr);
    EXPECT_EQ(MiscGroupCount(), 1);
    ICam* camera = Camera(live);
    EXPECT_EQ(misc->FindWindow(kMiscToneMapping), nullptr);
    auto* negative = FindControl<wxCheckBox>(misc, kMiscNegative);
    auto* lowNoise = FindControl<wxCheckBox>(misc, kMiscLowNoise);
    auto* fullwell = FindControl<wxCheckBox>(misc, kMiscHighFullwell);
    auto* debayer = FindControl<wxChoice>(misc, kMiscDebayer);
    ASSERT_TRUE(negative && lowNoise && fullwell && debayer);
    ASSERT_TRUE(fullwell->IsEnabled());
    EXPECT_FALSE(fullwell->GetValue());
    ASSERT_TRUE(lowNoise->IsEnabled());

    ClickControl(fullwell);
    EXPECT_TRUE(OptionBecomes(camera, ZENVOYCAM_OPTION_HIGH_FULLWELL, 1));
    ClickControl(lowNoise);
    EXPECT_TRUE(OptionBecomes(camera, ZENVOYCAM_OPTION_LOW_NOISE, 0));
    PickChoiceWithKeys(debayer, 1);
    EXPECT_TRUE(OptionBecomes(camera, ZENVOYCAM_OPTION_DEMOSAIC, 4));
    ClickControl(negative);
    EXPECT_TRUE(GuiWaitFor([&] { return Negative(camera) == 1; }, kOptionWaitMs));

    ClickControl(misc->FindWindow(kMiscDefaults));
    EXPECT_TRUE(GuiWaitFor([&] { return Negative(camera) == 0; }, kOptionWaitMs));
    EXPECT_FALSE(negative->GetValue());
    EXPECT_EQ(Option(camera, ZENVOYCAM_OPTION_DEMOSAIC), 0);
    EXPECT_EQ(debayer->GetSelection(), 0);
    // Low noise and high full-well stay as the user set them.
    EXPECT_EQ(Option(camera, ZENVOYCAM_OPTION_HIGH_FULLWELL), 1);
    EXPECT_TRUE(fullwell->GetValue());
    EXPECT_EQ(Option(camera, ZENVOYCAM_OPTION_LOW_NOISE), 0);
    EXPECT_FALSE(lowNoise->GetValue());
    CloseLive(live);
}

// In both modes: the ZC620's tail light follows its list and Defaults turns it on again; a camera without
// low noise, full-well or a tone curve has those greyed; the monochrome camera lists only "N/A".
TEST_P(LiveMiscDriverModeTest, TailLightFollowsItsListAndAMonochromeCameraHasNothingToDebayer) {
    const bool astronomy = GetParam();
    ASSERT_NO_FATAL_FAILURE(OpenWindow(astronomy));
    auto openMisc = [&](const wxString& name, CVideoFrame** live) -> CCameraMiscDriverDlg* {
        if (astronomy) return OpenMisc<CCameraMiscAstroDlg>(name, live);
        return OpenMisc<CCameraMiscMicroDlg>(name, live);
    };
    CVideoFrame* live = nullptr;
    CCameraMiscDriverDlg* misc = openMisc("ZC620", &live);
    ASSERT_NE(misc, nullptr);
    EXPECT_EQ(MiscGroupCount(), 1);
    ICam* camera = Camera(live);
    EXPECT_FALSE(misc->FindWindow(kMiscLowNoise)->IsEnabled());
    EXPECT_FALSE(FindControl<wxCheckBox>(misc, kMiscLowNoise)->GetValue());
    if (astronomy) {
        EXPECT_FALSE(misc->FindWindow(kMiscHighFullwell)->IsEnabled());
    }
    if (!astronomy) {
        // No tone curve: greyed at "Disabled".
        auto* tone = FindControl<wxChoice>(misc, kMiscToneMapping);
        EXPECT_FALSE(tone->IsEnabled());
        EXPECT_EQ(tone->GetSelection(), 2);
    }
    EXPECT_EQ(FindControl<wxChoice>(misc, kMiscDebayer)->GetCount(), 4u);
    auto* tail = FindControl<wxChoice>(misc, kMiscTailLight);
    ASSERT_TRUE(tail->IsEnabled());
    ASSERT_EQ(tail->GetCount(), 2u);
    EXPECT_EQ(tail->GetString(0), "Off");
    EXPECT_EQ(tail->GetString(1), "On");
    EXPECT_EQ(tail->GetSelection(), Option(camera, ZENVOYCAM_OPTION_TAILLIGHT));
    PickChoiceWithKeys(tail, 0);
    EXPECT_TRUE(OptionBecomes(camera, ZENVOYCAM_OPTION_TAILLIGHT, 0));
    ClickControl(misc->FindWindow(kMiscDefaults));
    EXPECT_TRUE(OptionBecomes(camera, ZENVOYCAM_OPTION_TAILLIGHT, 1));
    EXPECT_EQ(tail->GetSelection(), 1);
    CloseLive(live);

    misc = openMisc("mono level range", &live);
    ASSERT_NE(misc, nullptr);
    auto* debayer = FindControl<wxChoice>(misc, kMiscDebayer);
    ASSERT_EQ(debayer->GetCount(), 1u);
    EXPECT_EQ(debayer->GetString(0), "N/A");
    EXPECT_EQ(debayer->GetSelection(), 0);
    EXPECT_FALSE(debayer->IsEnabled());
    EXPECT_FALSE(misc->FindWindow(kMiscTailLight)->IsEnabled());
    // Defaults reaches the negative all the same.
    ClickControl(misc->FindWindow(kMiscNegative));
    EXPECT_TRUE(GuiWaitFor([&] { return Negative(Camera(live)) == 1; }, kOptionWaitMs));
    ClickControl(misc->FindWindow(kMiscDefaults));
    EXPECT_TRUE(GuiWaitFor([&] { return Negative(Camera(live)) == 0; }, kOptionWaitMs));
    CloseLive(live);
}

INSTANTIATE_TEST_SUITE_P(Modes, LiveMiscDriverModeTest, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return info.param ? "Astronomy" : "Microscope";
                         });
