// PaneLayoutsTest.cpp - tests of which groups each device type's layout shows, and in which order.
#include "camera/PaneLayouts.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "camera/BlackBalanceGroup.h"
#include "camera/CalibrationGroups.h"
#include "camera/ColorAdjustGroup.h"
#include "camera/ExposureGroup.h"
#include "camera/OverclockGroup.h"
#include "camera/RoiGroup.h"
#include "camera/SpeedGroups.h"
#include "camera/WhiteBalanceGains.h"
#include "camera/WhiteBalanceGroup.h"
#include "camera/engine/ColorAdjustEngine.h"
#include "camera/engine/EngineExposureGroup.h"
#include "camera/engine/EngineWhiteBalance.h"
#include "camera/engine/NetGainWhiteBalance.h"
#include "camera/engine/UvcExposureGroup.h"
#include "camera/engine/UvcWhiteBalance.h"
#include "camera/levels/CameraPseudoDlg.h"
#include "camera/optics/AutofocusGroup.h"
#include "camera/optics/AutofocusZoomGroup.h"
#include "camera/optics/FocusMotorGroup.h"
#include "camera/optics/LensGroup.h"
#include "camera/picture/AntiFlickerGroup.h"
#include "camera/picture/AntiFlickerUvcGroup.h"
#include "camera/picture/ColorModeGroup.h"
#include "camera/picture/FlipGroup.h"
#include "camera/picture/MiscDriverGroups.h"
#include "camera/picture/MiscFbsGroup.h"
#include "camera/picture/MiscUvcNetGroup.h"
#include "camera/picture/PixelFormat3Group.h"
#include "camera/presets/PresetGroup.h"
#include "camera/stacking/LiveStackGroup.h"

namespace {

// Builds the group list for one device type from the default capabilities, and the tests compare
// that list by pointer and position. The device type, colour mode 1 and format type 0 are set
// first and the callback runs last, so a test can override any of them, as the monochrome case
// does with colour mode 0. The callback is a plain function pointer, so only lambdas without
// captures fit.
std::vector<const PaneGroupFactory*> Layout(int type, void (*set)(CameraPaneCaps&) = nullptr,
                                            bool astronomy = false, bool rgbGain = false) {
    CameraPaneCaps caps = DefaultCameraPaneCaps();
    caps[CapDeviceType] = type;
    caps[CapColorMode] = 1;
    caps[CapFormatType] = 0;
    if (set) set(caps);
    return PaneLayoutGroups({caps, astronomy, rgbGain});
}

// Compares addresses: a group counts as present only when the layout points to that very factory
// object, so the factories must be single shared objects.
bool Has(const std::vector<const PaneGroupFactory*>& groups, const PaneGroupFactory& kind) {
    return std::find(groups.begin(), groups.end(), &kind) != groups.end();
}

// Where the kind stands in the layout (the end when it is missing).
size_t At(const std::vector<const PaneGroupFactory*>& groups, const PaneGroupFactory& kind) {
    // A missing kind gives groups.size(), one past the last valid index, so the result must not be
    // used as an index without a presence check.
    return static_cast<size_t>(std::find(groups.begin(), groups.end(), &kind) - groups.begin());
}

}  // namespace

TEST(PaneLayouts, DriverCameraOrderAndItsSwitches) {
    using namespace pane_group;
    const auto plain = Layout(kDeviceDriverCamera);
    // Comparing the first six groups as one list makes an inserted, dropped or swapped group among
    // them fail. The layout must hold at least six groups for this copy.
    const std::vector<const PaneGroupFactory*> head(plain.begin(), plain.begin() + 6);
    EXPECT_EQ(head,
              (std::vector<const PaneGroupFactory*>{&kExposure, &kWhiteBalanceTempTint, &kBlackBalanceColour,
                                                    &kColourAdjust, &kPower, &kSpeed}));
    EXPECT_EQ(plain.back(), &kPreset);
    EXPECT_FALSE(Has(plain, kOverclock));
    // The overclock group follows the frame rate; a focus motor wins over the lens controller and stands
    // second.
    const auto rich = Layout(kDeviceDriverCamera, [](CameraPaneCaps& c) {
        // The motor and the lens controller are both switched on, so the checks below show which
        // one wins, not just that either can appear.
        c[CapSupportOverclock] = c[CapSupportMotor] = c[CapSupportAF] = c[CapPrecise] = 1;
    });
    // Index 1 comes directly after the exposure group, the place that white balance takes in the
    // plain layout.
    EXPECT_EQ(rich[1], &kFocusMotor);
    EXPECT_FALSE(Has(rich, kLens));
    // If both groups were missing, this would compare size with size + 1 and still fail.
    EXPECT_EQ(At(rich, kOverclock), At(rich, kFrameRate) + 1);
    // A monochrome camera: no white balance, no colour or grey, the monochrome black balance.
    const auto mono = Layout(kDeviceDriverCamera, [](CameraPaneCaps& c) { c[CapColorMode] = 0; });
    EXPECT_FALSE(Has(mono, kWhiteBalanceTempTint));
    EXPECT_FALSE(Has(mono, kColourMode));
    EXPECT_TRUE(Has(mono, kBlackBalanceMono));
    // The last argument is rgbGain: with it the gains group takes index 1, where the plain layout
    // has the temperature and tint group.
    EXPECT_EQ(Layout(kDeviceDriverCamera, nullptr, false, true)[1], &kWhiteBalanceGains);
}

TEST(PaneLayouts, PixelFormatGroupStandsByTheProductMode) {
    using namespace pane_group;
    auto three = [](CameraPaneCaps& c) { c[CapFormatType] = 2; };
    const auto microscope = Layout(kDeviceDriverCamera, three);
    // In the same device type, the product mode moves the pixel format group: here it directly
    // follows colour adjust, while in astronomy mode it directly precedes the white balance gains.
    EXPECT_EQ(At(microscope, kPixelFormat3), At(microscope, kColourAdjust) + 1);
    EXPECT_TRUE(Has(microscope, kPseudo));
    const auto astronomy = Layout(kDeviceDriverCamera, three, true, true);
    EXPECT_EQ(At(astronomy, kPixelFormat3) + 1, At(astronomy, kWhiteBalanceGains));
    EXPECT_TRUE(Has(astronomy, kLiveStack));
    EXPECT_TRUE(Has(astronomy, kMiscAstro));
    EXPECT_FALSE(Has(astronomy, kPseudo));
}

TEST(PaneLayouts, EachDeviceTypeTakesItsLayout) {
    using namespace pane_group;
    // The trigger cameras' exposure lives in their trigger group.
    for (int type : {kDeviceTrigger, kDeviceTriggerStill, kDeviceTriggerWithoutGain}) {
        auto driver = Layout(kDeviceDriverCamera);
        // The first entry is the exposure group, as the order test above checks. With it erased,
        // the whole remaining order must match, so a change to the driver layout has to reach the
        // trigger layouts too.
        driver.erase(driver.begin());
        EXPECT_EQ(Layout(type), driver) << type;
    }
    EXPECT_EQ(Layout(kDeviceUvcWithoutWhiteBalance), Layout(kDeviceUvc));
    EXPECT_TRUE(Has(Layout(kDeviceUvc), kWhiteBalanceUvc));
    // The UVC-style network camera has no colour or grey group.
    EXPECT_EQ(Layout(kDeviceNetworkUvc),
              (std::vector<const PaneGroupFactory*>{&kExposureUvc, &kWhiteBalanceUvc, &kColourAdjustUvc,
                                                    &kPowerUvc, &kFlip, &kDarkField, &kMiscUvcNet}));
    EXPECT_TRUE(Has(Layout(kDeviceNetworkCheckGain), kWhiteBalanceNetCheckGain));
    EXPECT_TRUE(Has(Layout(kDeviceNetworkCheckGain), kPowerUvc));
    EXPECT_TRUE(Has(Layout(kDeviceNetworkCheck), kWhiteBalanceNetCheck));
    EXPECT_TRUE(Has(Layout(kDeviceNetwork4k), kWhiteBalanceNetModes));
    // A type number with no layout gives an empty list, not some default layout.
    EXPECT_TRUE(Layout(16).empty());
}

TEST(PaneLayouts, EngineDevicesByFamily) {
    using namespace pane_group;
    auto bps = [](CameraPaneCaps& c) { c[CapSupportBps] = 1; };
    EXPECT_FALSE(Has(Layout(kDeviceEngineHis), kBandwidth));
    EXPECT_TRUE(Has(Layout(kDeviceEngineHis, bps), kBandwidth));
    // The bandwidth capability counts only by family: it adds the group for his devices, yet sam
    // devices go without it even when it is set.
    EXPECT_FALSE(Has(Layout(kDeviceEngineSam, bps), kBandwidth));
    // His devices keep presets; only sam devices have the ROI and histogram groups.
    EXPECT_EQ(Layout(kDeviceEngineHis).back(), &kPreset);
    EXPECT_FALSE(Has(Layout(kDeviceEngineSam), kPreset));
    EXPECT_TRUE(Has(Layout(kDeviceEngineSam), kRoi));
    EXPECT_FALSE(Has(Layout(kDeviceEngineNxp), kRoi));
    // The focus group comes second: the lens before the zoom lens before the autofocus motor.
    const auto focus =
        Layout(kDeviceEngineHis, [](CameraPaneCaps& c) { c[CapSupportAFDM] = c[CapSupportAF] = 1; });
    // Both focus capabilities are set, and only the zoom focus group appears, so one focus group
    // excludes the other.
    EXPECT_EQ(focus[1], &kZoomFocus);
    EXPECT_FALSE(Has(focus, kAutofocus));
    EXPECT_EQ(Layout(kDeviceEngineFbs), (std::vector<const PaneGroupFactory*>{
                                            &kExposureEngine, &kWhiteBalanceFbsNxp, &kColourAdjustFbs,
                                            &kPowerUvc, &kColourModeFbs, &kFlip, &kDarkField, &kMiscFbs}));
}
