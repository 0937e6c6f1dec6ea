// PaneLayouts.h - which groups the camera pane shows for each device type, and in which order.
#pragma once

// One table names every layout: a row per device type lists its groups in the order the pane shows
// them, each with the capability switches and the product mode it needs. The pane makes each group
// with the factory registered for its kind (PaneGroupFactories.cpp).

#include <cstdint>
#include <vector>

#include "camera/CameraState.h"

// A group class as the layouts name it; each has one factory.
enum class PaneGroupKind : uint8_t {
    kNose,
    kCapture,
    kTrigger,
    kExposure,
    kExposureUvc,
    kExposureEngine,
    kExposureNet,
    kFocusMotor,
    kLens,
    kZoomFocus,
    kAutofocus,
    kBitDepth,
    kPixelFormatList,
    kPixelFormat3,
    kWhiteBalanceGains,
    kWhiteBalanceTempTint,
    kWhiteBalanceUvc,
    kWhiteBalanceFbsNxp,
    kWhiteBalanceSam,
    kWhiteBalanceHis,
    kWhiteBalanceNetOnce,
    kWhiteBalanceNetModes,
    kWhiteBalanceNetOnceGain,
    kWhiteBalanceNetCheck,
    kWhiteBalanceNetCheckGain,
    kBlackBalanceColour,
    kBlackBalanceMono,
    kColourAdjust,
    kColourAdjustUvc,
    kColourAdjustFbs,
    kPower,
    kPowerUvc,
    kSpeed,
    kPrecise,
    kFrameRate,
    kOverclock,
    kBandwidth,
    kColourMode,
    kColourModeFbs,
    kCodec,
    kFlip,
    kRotate,
    kSample,
    kReadout,
    kRoi,
    kHardwareBin,
    kDigitalBin,
    kHistogram,
    kBlackLevel,
    kLiveStack,
    kConversionGain,
    kConversionGainHdr,
    kConversionGainHml,
    kHdr,
    kDarkField,
    kFlatField,
    kFixedPattern,
    kDynamicDefect,
    kCool,
    kHeat,
    kSharpen,
    kDenoise,
    kCds,
    kShutter,
    kLane,
    kAntiBlooming,
    kVoltageBias,
    kLightSource,
    kPseudo,
    kMiscAstro,
    kMiscMicro,
    kMiscUvcNet,
    kMiscFbs,
    kFilterWheel,
    kPreset,
    kEngineFormat,
};

struct PaneLayoutInputs {
    const CameraPaneCaps& caps;
    bool astronomy;
    // White balance by gains ("Settings\RGBGain", always in astronomy mode).
    bool rgbGain;
};

// The groups of the device type's layout that the switches and the product mode show, in order; the
// nosepiece, capture and trigger groups above them are the pane's.
std::vector<PaneGroupKind> PaneLayoutGroups(const PaneLayoutInputs& in);
