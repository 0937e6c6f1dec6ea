// PaneLayouts.cpp - the table of the camera pane's layouts by device type.
#include "camera/PaneLayouts.h"

#include <array>
#include <initializer_list>
#include <span>

#include "camera/BlackBalanceGroup.h"
#include "camera/CalibrationGroups.h"
#include "camera/ColorAdjustGroup.h"
#include "camera/CoolingGroups.h"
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
#include "camera/levels/CameraHistogramDlg.h"
#include "camera/levels/CameraPseudoDlg.h"
#include "camera/optics/AutofocusGroup.h"
#include "camera/optics/AutofocusZoomGroup.h"
#include "camera/optics/FilterWheelGroup.h"
#include "camera/optics/FocusMotorGroup.h"
#include "camera/optics/LensGroup.h"
#include "camera/picture/AntiFlickerGroup.h"
#include "camera/picture/AntiFlickerUvcGroup.h"
#include "camera/picture/BinningGroups.h"
#include "camera/picture/ColorModeGroup.h"
#include "camera/picture/FlipGroup.h"
#include "camera/picture/FormatDialogsGroup.h"
#include "camera/picture/MiscDriverGroups.h"
#include "camera/picture/MiscFbsGroup.h"
#include "camera/picture/MiscUvcNetGroup.h"
#include "camera/picture/PixelFormat3Group.h"
#include "camera/picture/PixelFormatGroups.h"
#include "camera/picture/RotateGroup.h"
#include "camera/presets/PresetGroup.h"
#include "camera/readout/AntiBloomingGroup.h"
#include "camera/readout/CdsGroup.h"
#include "camera/readout/CodecGroup.h"
#include "camera/readout/LaneGroup.h"
#include "camera/readout/LightSourceGroup.h"
#include "camera/readout/ReadoutGroup.h"
#include "camera/readout/SampleGroup.h"
#include "camera/readout/ShutterGroup.h"
#include "camera/readout/VoltageBiasGroup.h"
#include "camera/sensor/BitDepthGroup.h"
#include "camera/sensor/BlackLevelGroup.h"
#include "camera/sensor/ConversionGainGroups.h"
#include "camera/sensor/DenoiseGroup.h"
#include "camera/sensor/DynamicDefectGroup.h"
#include "camera/sensor/HdrGroup.h"
#include "camera/sensor/SharpenGroup.h"
#include "camera/stacking/LiveStackGroup.h"

// Everything in a namespace of its own, so that the kinds' short names stay here.
namespace pane_layout_table {

enum class Mode : uint8_t { kAny, kAstronomy, kMicroscope };
enum class Gains : uint8_t { kAny, kOn, kOff };

constexpr uint32_t TypeMask(std::initializer_list<int> types) {
    uint32_t mask = 0;
    for (int type : types)
        mask |= 1u << type;
    return mask;
}

// A switch a row needs: set, clear, or equal to a value.
struct CapTest {
    enum Need : uint8_t { kSet, kClear, kEquals };
    CameraCap cap = kCameraCapCount;
    Need need = kSet;
    int value = 0;
};

// One group of a layout and when it is shown; built by chaining the conditions onto Row().
struct LayoutRow {
    const PaneGroupFactory* group;
    std::array<CapTest, 3> tests{};
    int testCount = 0;
    Mode mode = Mode::kAny;
    Gains gains = Gains::kAny;
    uint32_t types = ~0u;

    constexpr LayoutRow With(CapTest test) const {
        LayoutRow row = *this;
        row.tests[row.testCount++] = test;
        return row;
    }
    constexpr LayoutRow If(CameraCap cap) const { return With({cap, CapTest::kSet}); }
    constexpr LayoutRow Unless(CameraCap cap) const { return With({cap, CapTest::kClear}); }
    constexpr LayoutRow IfEquals(CameraCap cap, int value) const {
        return With({cap, CapTest::kEquals, value});
    }
    constexpr LayoutRow InMode(Mode only) const {
        LayoutRow row = *this;
        row.mode = only;
        return row;
    }
    constexpr LayoutRow Astronomy() const { return InMode(Mode::kAstronomy); }
    constexpr LayoutRow Microscope() const { return InMode(Mode::kMicroscope); }
    constexpr LayoutRow ByGains(bool on) const {
        LayoutRow row = *this;
        row.gains = on ? Gains::kOn : Gains::kOff;
        return row;
    }
    constexpr LayoutRow ForTypes(std::initializer_list<int> only) const {
        LayoutRow row = *this;
        row.types = TypeMask(only);
        return row;
    }

    bool Shows(const PaneLayoutInputs& in, int type) const {
        if (!(types & (1u << type))) return false;
        if ((mode == Mode::kAstronomy && !in.astronomy) || (mode == Mode::kMicroscope && in.astronomy))
            return false;
        if ((gains == Gains::kOn && !in.rgbGain) || (gains == Gains::kOff && in.rgbGain)) return false;
        for (int i = 0; i < testCount; ++i) {
            const int value = in.caps[tests[i].cap];
            const bool pass = tests[i].need == CapTest::kSet     ? value != 0
                              : tests[i].need == CapTest::kClear ? value == 0
                                                                 : value == tests[i].value;
            if (!pass) return false;
        }
        return true;
    }
};

constexpr LayoutRow Row(const PaneGroupFactory& group) {
    return LayoutRow{&group};
}

struct PaneLayout {
    uint32_t types;
    std::span<const LayoutRow> rows;
};

using namespace pane_group;

// Driver cameras; the trigger cameras take the same groups without the first, their exposure being
// part of the trigger group.
constexpr LayoutRow kLayoutA[] = {
    Row(kExposure),
    Row(kFocusMotor).If(CapSupportMotor),
    Row(kLens).Unless(CapSupportMotor).If(CapSupportAF),
    Row(kBitDepth).IfEquals(CapFormatType, 1).Astronomy(),
    Row(kPixelFormatByList).IfEquals(CapFormatType, 3).Astronomy(),
    Row(kPixelFormat3).IfEquals(CapFormatType, 2).Astronomy(),
    Row(kWhiteBalanceGains).If(CapColorMode).ByGains(true),
    Row(kWhiteBalanceTempTint).If(CapColorMode).ByGains(false),
    Row(kBlackBalanceColour).If(CapColorMode),
    Row(kBlackBalanceMono).Unless(CapColorMode),
    Row(kColourAdjust),
    Row(kBitDepth).IfEquals(CapFormatType, 1).Microscope(),
    Row(kPixelFormatByList).IfEquals(CapFormatType, 3).Microscope(),
    Row(kPixelFormat3).IfEquals(CapFormatType, 2).Microscope(),
    Row(kPower),
    Row(kSpeed).Unless(CapPrecise),
    Row(kPrecise).If(CapPrecise).If(CapSupportBandwidth),
    Row(kFrameRate).If(CapPrecise).Unless(CapSupportBandwidth),
    Row(kOverclock).If(CapSupportOverclock),
    Row(kColourMode).If(CapColorMode),
    Row(kFlip),
    Row(kRotate),
    Row(kSample).If(CapIsSampling),
    Row(kReadout).If(CapReadout),
    Row(kRoi),
    Row(kHardwareBin).If(CapSupportHardwareBin),
    Row(kDigitalBin),
    Row(kHistogram),
    Row(kBlackLevel).If(CapIsBlackLevel),
    Row(kLiveStack).Astronomy(),
    Row(kConversionGain).IfEquals(CapSupportCG, 1),
    Row(kConversionGainHdr).IfEquals(CapSupportCG, 2),
    Row(kConversionGainHml).IfEquals(CapSupportCG, 3),
    Row(kHdr).If(CapSupportHDR),
    Row(kDarkField),
    Row(kFlatField),
    Row(kFixedPattern),
    Row(kDynamicDefect),
    Row(kCool).If(CapIsCool),
    Row(kHeat).If(CapIsHeat),
    Row(kSharpen),
    Row(kDenoise).If(CapSupportNR),
    Row(kCds).If(CapSupportCDS),
    Row(kShutter).If(CapSupportShutter),
    Row(kLane).If(CapSupportLane),
    Row(kAntiBlooming).If(CapSupportAntiBlooming),
    Row(kVoltageBias).If(CapSupportVoltageBias),
    Row(kLightSource).If(CapSupportLightSource),
    Row(kPseudo).Microscope(),
    Row(kMiscAstro).Astronomy(),
    Row(kMiscMicro).Microscope(),
    Row(kFilterWheel).If(CapFw),
    Row(kPreset),
};

// UVC devices, with and without white balance.
constexpr LayoutRow kLayoutC[] = {
    Row(kExposureUvc), Row(kWhiteBalanceUvc), Row(kColourAdjustUvc), Row(kPowerUvc),     Row(kColourMode),
    Row(kFlip),        Row(kDarkField),       Row(kMiscUvcNet),      Row(kEngineFormat),
};

// The network camera with UVC-style settings.
constexpr LayoutRow kLayoutD[] = {
    Row(kExposureUvc), Row(kWhiteBalanceUvc), Row(kColourAdjustUvc), Row(kPowerUvc),
    Row(kFlip),        Row(kDarkField),       Row(kMiscUvcNet),
};

// The capture engine's fbs devices.
constexpr LayoutRow kLayoutE[] = {
    Row(kExposureEngine),  Row(kWhiteBalanceFbsNxp),
    Row(kColourAdjustFbs), Row(kPowerUvc),
    Row(kColourModeFbs),   Row(kFlip),
    Row(kDarkField),       Row(kMiscFbs),
};

// The focus group of the engine devices and the network cameras: the lens, else the zoom lens, else
// the autofocus motor.
constexpr LayoutRow kLensRow = Row(kLens).If(CapSupportEfl);
constexpr LayoutRow kZoomFocusRow = Row(kZoomFocus).Unless(CapSupportEfl).If(CapSupportAFDM);
constexpr LayoutRow kAutofocusRow =
    Row(kAutofocus).Unless(CapSupportEfl).Unless(CapSupportAFDM).If(CapSupportAF);

// The capture engine's his devices (10 before version 10, 14 from it) and sam devices (12).
constexpr LayoutRow kLayoutF[] = {
    Row(kExposureEngine),
    kLensRow,
    kZoomFocusRow,
    kAutofocusRow,
    Row(kWhiteBalanceFbsNxp).ForTypes({kDeviceEngineNxp}),
    Row(kWhiteBalanceSam).ForTypes({kDeviceEngineSam}),
    Row(kWhiteBalanceHis).ForTypes({kDeviceEngineHis}),
    Row(kColourAdjustUvc),
    Row(kPowerUvc),
    Row(kColourMode),
    Row(kCodec).ForTypes({kDeviceEngineSam, kDeviceEngineHis}).If(CapSupportCodec),
    Row(kFlip),
    Row(kRoi).ForTypes({kDeviceEngineSam}),
    Row(kHistogram).ForTypes({kDeviceEngineSam}),
    Row(kDarkField),
    Row(kFlatField).ForTypes({kDeviceEngineSam, kDeviceEngineHis}),
    Row(kBandwidth).ForTypes({kDeviceEngineHis}).If(CapSupportBps),
    Row(kLightSource).ForTypes({kDeviceEngineSam, kDeviceEngineHis}).If(CapSupportLightSource),
    Row(kMiscUvcNet),
    Row(kPreset).ForTypes({kDeviceEngineHis}),
};

// Network cameras with white balance by one push, by gains with one push, or by gains in three modes.
constexpr LayoutRow kLayoutG[] = {
    Row(kExposureNet),
    kLensRow,
    kZoomFocusRow,
    kAutofocusRow,
    Row(kWhiteBalanceNetOnce).ForTypes({kDeviceNetwork}),
    Row(kWhiteBalanceNetModes).ForTypes({kDeviceNetwork4k}),
    Row(kWhiteBalanceNetOnceGain).ForTypes({kDeviceNetworkGain}),
    Row(kColourAdjust),
    Row(kPowerUvc),
    Row(kCodec).If(CapSupportCodec),
    Row(kBandwidth).If(CapSupportBps),
    Row(kColourMode),
    Row(kFlip),
    Row(kDarkField),
    Row(kLightSource).If(CapSupportLightSource),
    Row(kMiscUvcNet),
};

// Network cameras with the white-balance switch, by temperature or by gains.
constexpr LayoutRow kLayoutH[] = {
    Row(kExposure),
    kLensRow,
    kZoomFocusRow,
    kAutofocusRow,
    Row(kWhiteBalanceNetCheck).ForTypes({kDeviceNetworkCheck}),
    Row(kWhiteBalanceNetCheckGain).ForTypes({kDeviceNetworkCheckGain}),
    Row(kColourAdjust),
    Row(kPowerUvc),
    Row(kBandwidth).If(CapSupportBps),
    Row(kColourMode),
    Row(kFlip),
    Row(kDarkField),
    Row(kLightSource).If(CapSupportLightSource),
    Row(kMiscAstro).Astronomy(),
    Row(kMiscMicro).Microscope(),
};

constexpr PaneLayout kPaneLayouts[] = {
    {TypeMask({kDeviceDriverCamera}), kLayoutA},
    {TypeMask({kDeviceTrigger, kDeviceTriggerStill, kDeviceTriggerWithoutGain}),
     std::span(kLayoutA).subspan(1)},
    {TypeMask({kDeviceUvc, kDeviceUvcWithoutWhiteBalance}), kLayoutC},
    {TypeMask({kDeviceNetworkUvc}), kLayoutD},
    {TypeMask({kDeviceEngineFbs}), kLayoutE},
    {TypeMask({kDeviceEngineNxp, kDeviceEngineSam, kDeviceEngineHis}), kLayoutF},
    {TypeMask({kDeviceNetwork, kDeviceNetworkGain, kDeviceNetwork4k}), kLayoutG},
    {TypeMask({kDeviceNetworkCheck, kDeviceNetworkCheckGain}), kLayoutH},
};

}  // namespace pane_layout_table

std::vector<const PaneGroupFactory*> PaneLayoutGroups(const PaneLayoutInputs& in) {
    std::vector<const PaneGroupFactory*> groups;
    const int type = in.caps[CapDeviceType];
    if (type < 0 || type >= kDeviceTypeCount) return groups;
    for (const auto& layout : pane_layout_table::kPaneLayouts)
        if (layout.types & (1u << type))
            for (const auto& row : layout.rows)
                if (row.Shows(in, type)) groups.push_back(row.group);
    return groups;
}
