// PaneGroupFactories.cpp - the factory of each group kind the camera pane's layouts name.
#include <functional>
#include <iterator>
#include <memory>
#include <utility>
#include <vector>

#include "camera/BlackBalanceGroup.h"
#include "camera/CalibrationGroups.h"
#include "camera/CameraPane.h"
#include "camera/CaptureGroup.h"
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
#include "camera/optics/NoseGroup.h"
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
#include "camera/trigger/TriggerGroup.h"

// What the factories share while one layout is built.
struct CCameraPane::LayoutBuild {
    // Passed to the constructor of each group that the factories make.
    CameraGroupContext context;
    // Set from the device type in MakeGroups; Calibration uses it to decide whether a correction
    // group follows the sample format.
    bool driverLayout;
    // The groups whose ranges follow the sample format read the camera again after the format groups'
    // change, once the event that made it is done; filled as they are added.
    using FormatFollower = std::pair<uintptr_t, void (*)(CCameraBaseDlg&, intptr_t)>;
    // Shared rather than held by value for two reasons: the callbacks made from it outlive this
    // build object, which is a local of MakeGroups, and groups added later must still reach
    // callbacks made earlier. A bit depth group placed before the black level group therefore
    // updates it all the same.
    std::shared_ptr<std::vector<FormatFollower>> formatFollowers =
        std::make_shared<std::vector<FormatFollower>>();
    // The histogram and shutter groups' tokens once they exist (0 before).
    std::shared_ptr<uintptr_t> histogramToken = std::make_shared<uintptr_t>(0);
    // Shared for the same reasons as the follower list: a calibration group may be made before the
    // shutter group, and its handler must see the token written afterwards.
    std::shared_ptr<uintptr_t> shutterToken = std::make_shared<uintptr_t>(0);

    CCameraBaseDlg* FollowFormat(CCameraBaseDlg* group) {
        // The list keeps the group's token and not its pointer, and QueueGroupCall takes that
        // token to hand the group to the function. The intptr_t argument is unused.
        formatFollowers->push_back({group->Token(), [](CCameraBaseDlg& g, intptr_t) { g.UpdateControls(); }});
        // Returning the group unchanged lets a factory wrap its new expression in this call and
        // return the result directly.
        return group;
    }
    // The precise frame-rate range follows the sample format too.
    CCameraBaseDlg* FollowFrameRate(CCameraBaseDlg* group) {
        // These groups get RefreshValues(false) instead of UpdateControls, the same call the
        // overclock group makes on them after a new level.
        formatFollowers->push_back(
            {group->Token(), [](CCameraBaseDlg& g, intptr_t) { g.RefreshValues(false); }});
        return group;
    }
    std::function<void()> FormatChangedCall() const {
        // The closure holds its own reference to the list, so the list lives as long as any format
        // group keeps the callback. Copying the vector here instead would freeze it at the groups
        // added so far.
        return [followers = formatFollowers] {
            // The followers are queued in the order in which the layout added them. Nothing is
            // called directly from here, so the format group's own event handler finishes before
            // they read the camera.
            for (const auto& [token, call] : *followers)
                QueueGroupCall(token, call, 0);
        };
    }
    CCameraBaseDlg* ConversionGain(CCameraPane& pane, int supportCg) {
        // The value 1, 2 or 3 comes from the three conversion gain rows of the table and selects
        // the group that is made.
        CCameraCGBaseDlg* gain = NewConversionGainGroup(supportCg, pane.groupArea_, context);
        // Conversion gain groups have their own reaction to a format change, so they register it
        // here instead of going through FollowFormat. The downcast holds because the token stored
        // beside the function belongs to a CCameraCGBaseDlg; the two must stay paired.
        formatFollowers->push_back({gain->Token(), [](CCameraBaseDlg& group, intptr_t) {
                                        static_cast<CCameraCGBaseDlg&>(group).OnFormatChanged();
                                    }});
        return gain;
    }
    // Driver cameras' corrections follow their sample format; the shutter group shows the mechanical
    // shutter the dark-field capture moved, once that event is done.
    CCameraBaseDlg* Calibration(CCameraPane& pane, const CalibrationKind& kind) {
        // The dark-field, flat-field and fixed-pattern rows all come here and differ only in the
        // kind they pass.
        auto* group = new CCameraCalibrationDlg(pane.groupArea_, context, kind);
        // The handler copies the shared pointer and reads the token when it runs, not when it is
        // set. The shutter group may thus come later in the layout than the calibration group; in
        // a layout without one the token is still 0.
        group->SetShutterMovedHandler([token = shutterToken] {
            QueueGroupCall(
                *token,
                [](CCameraBaseDlg& shutter, intptr_t) {
                    // The cast relies on the shutter row being the only writer of shutterToken,
                    // with the token of a CCameraShutterDlg. Storing the token of another group
                    // type there would make it invalid.
                    static_cast<CCameraShutterDlg&>(shutter).OnMechanicalShutterChanged();
                },
                0);
        });
        // On other cameras the group is returned without joining the followers, so a format change
        // does not make it read the camera again.
        return driverLayout ? FollowFormat(group) : group;
    }
};

void CCameraPane::RefillCaptureFormats() {
    // A layout need not hold both of these groups, so each pointer is tested before its format
    // list is filled again.
    if (captureGroup_) captureGroup_->FillCaptureFormats();
    if (triggerGroup_) triggerGroup_->FillCaptureFormats();
}

void CCameraPane::MakeGroups(const std::vector<PaneGroupKind>& kinds) {
    // The braces fill only the context and the driver flag; the shared list and the two tokens
    // take their default initialisers, so each call starts with no followers and both tokens at 0.
    LayoutBuild build{{state_, net_, store_}, IsDriverDevice(state_.caps[CapDeviceType])};
    // The order of the kinds is the order in which the groups are made and added, and so also the
    // order of the format followers. The factories do not depend on it otherwise, because their
    // callbacks look up other groups only when they run.
    for (PaneGroupKind kind : kinds) {
        const GroupFactory& factory = FactoryOf(kind);
        // The group is made with the pane's group area as its parent and then handed to AddGroup
        // with the caption id from the same row.
        AddGroup(factory.caption, factory.make(*this, build));
    }
}

// Finds a factory by using the kind as an index, with no search. The lambdas capture nothing, so
// they can be plain function pointers in a constexpr table; all they need comes in through the
// pane and the build object.
const CCameraPane::GroupFactory& CCameraPane::FactoryOf(PaneGroupKind kind) {
    using enum PaneGroupKind;
    using B = LayoutBuild;
    // The factories in the order of the kinds; each stores the groups the pane reaches by name.
    static constexpr GroupFactory kFactories[] = {
        {kNose, "ids_nosep",
         [](CCameraPane& p, B& b) -> CCameraBaseDlg* {
             // The assignment keeps the pointer in its own type for the pane, while the return
             // hands the same group on as a CCameraBaseDlg. Rows without such an assignment make
             // groups that the pane cannot reach through a named member.
             return p.noseGroup_ = new CCameraNoseDlg(p.groupArea_, b.context);
         }},
        {kCapture, "ids_capres",
         [](CCameraPane& p, B& b) -> CCameraBaseDlg* {
             // The capture and the trigger group both receive the pane's button_ and share one
             // caption, but they are kept in separate members, which RefillCaptureFormats tests
             // one by one.
             return p.captureGroup_ = new CCameraPreviewDlg(p.groupArea_, b.context, p.button_);
         }},
        {kTrigger, "ids_capres",
         [](CCameraPane& p, B& b) -> CCameraBaseDlg* {
             return p.triggerGroup_ = new CCameraTriggerDlg(p.groupArea_, b.context, p.button_);
         }},
        {kExposure, "ids_expandgain",
         [](CCameraPane& p, B& b) -> CCameraBaseDlg* {
             // The power groups' callbacks find the exposure group through this member, so a row
             // that leaves it unset gets no refresh from them.
             return p.exposureGroup_ = new CCameraExposureDlg(p.groupArea_, b.context);
         }},
        {kExposureUvc, "ids_expandgain",
         [](CCameraPane& p, B& b) -> CCameraBaseDlg* {
             return new CCameraExposureUvcDlg(p.groupArea_, b.context);
         }},
        {kExposureEngine, "ids_expandgain",
         [](CCameraPane& p, B& b) -> CCameraBaseDlg* {
             // Kept apart from exposureGroup_; the callback of kPowerUvc informs this one through
             // OnExposureChanged instead of OnRefresh.
             return p.engineExposureGroup_ = new CCameraExposureFbsHisSamDlg(p.groupArea_, b.context);
         }},
        {kExposureNet, "ids_expandgain",
         [](CCameraPane& p, B& b) -> CCameraBaseDlg* {
             // The network exposure group shares exposureGroup_ with the driver one, so code that
             // uses the member must suit both.
             return p.exposureGroup_ = new CCameraExposureOrielnamDlg(p.groupArea_, b.context);
         }},
        {kFocusMotor, "ids_focus",
         [](CCameraPane& p, B& b) -> CCameraBaseDlg* {
             return new CCameraMotorDlg(p.groupArea_, b.context);
         }},
        {kLens, "ids_af",
         [](CCameraPane& p, B& b) -> CCameraBaseDlg* { return new CCameraEflDlg(p.groupArea_, b.context); }},
        {kZoomFocus, "ids_af",
         [](CCameraPane& p, B& b) -> CCameraBaseDlg* { return new CCameraAfdmDlg(p.groupArea_, b.context); }},
        {kAutofocus, "ids_af",
         [](CCameraPane& p, B& b) -> CCameraBaseDlg* { return new CCameraAfDlg(p.groupArea_, b.context); }},
        {kBitDepth, "ids_bitdepth",
         [](CCameraPane& p, B& b) -> CCameraBaseDlg* {
             // FormatChangedCall runs now, while the layout is still being built, yet the callback
             // also reaches followers added after this group because it shares the list.
             return new CCameraBitDepthDlg(p.groupArea_, b.context, [&p, changed = b.FormatChangedCall()] {
                 // This only queues the followers, so the capture formats on the next line are
                 // filled again first, still within the event, and the followers read the camera
                 // afterwards.
                 changed();
                 p.RefillCaptureFormats();
             });
         }},
        {kPixelFormatList, "ids_pxf",
         [](CCameraPane& p, B& b) -> CCameraBaseDlg* {
             // Unlike the bit depth group, the pixel format groups take the refill and the
             // follower call as two separate callbacks and run each by themselves.
             return new CCameraPixelFormatDlg(
                 p.groupArea_, b.context, [&p] { p.RefillCaptureFormats(); }, b.FormatChangedCall());
         }},
        {kPixelFormat3, "ids_pxf",
         [](CCameraPane& p, B& b) -> CCameraBaseDlg* {
             return new CCameraPixelFormat3Dlg(
                 p.groupArea_, b.context, [&p] { p.RefillCaptureFormats(); }, b.FormatChangedCall());
         }},
        {kWhiteBalanceGains, "ids_whitebalance",
         [](CCameraPane& p, B& b) -> CCameraBaseDlg* {
             // Stored in a member of its own, apart from the whiteBalanceGroup_ that the
             // temperature and tint group uses.
             return p.whiteBalanceGainGroup_ = new CCameraWBRgbgainDlg(p.groupArea_, b.context);
         }},
        {kWhiteBalanceTempTint, "ids_whitebalance",
         [](CCameraPane& p, B& b) -> CCameraBaseDlg* {
             return p.whiteBalanceGroup_ = new CCameraWBTemptintDlg(p.groupArea_, b.context);
         }},
        {kWhiteBalanceUvc, "ids_whitebalance",
         [](CCameraPane& p, B& b) -> CCameraBaseDlg* {
             return new CCameraWBUvcDlg(p.groupArea_, b.context);
         }},
        {kWhiteBalanceFbsNxp, "ids_whitebalance",
         [](CCameraPane& p, B& b) -> CCameraBaseDlg* {
             // The his group further down is stored in the same member, while the sam group has
             // its own, so code for engine white balance has to look at both members.
             return p.engineWbGroup_ = new CCameraWBFbsNxpDlg(p.groupArea_, b.context);
         }},
        {kWhiteBalanceSam, "ids_whitebalance",
         [](CCameraPane& p, B& b) -> CCameraBaseDlg* {
             return p.samWbGroup_ = new CCameraWBSamDlg(p.groupArea_, b.context);
         }},
        {kWhiteBalanceHis, "ids_whitebalance",
         [](CCameraPane& p, B& b) -> CCameraBaseDlg* {
             return p.engineWbGroup_ = new CCameraWBHisDlg(p.groupArea_, b.context);
         }},
        {kWhiteBalanceNetOnce, "ids_whitebalance",
         [](CCameraPane& p, B& b) -> CCameraBaseDlg* {
             // Two of the network groups, this one and kWhiteBalanceNetCheck, take the place of
             // the temperature and tint group in whiteBalanceGroup_. The other three network
             // groups are not stored.
             return p.whiteBalanceGroup_ = new CCameraNetOnceWBDlg(p.groupArea_, b.context);
         }},
        {kWhiteBalanceNetModes, "ids_whitebalance",
         [](CCameraPane& p, B& b) -> CCameraBaseDlg* {
             return new CCameraNetHisWBDlg(p.groupArea_, b.context);
         }},
        {kWhiteBalanceNetOnceGain, "ids_whitebalance",
         [](CCameraPane& p, B& b) -> CCameraBaseDlg* {
             return new CCameraNetOnceGainWBDlg(p.groupArea_, b.context);
         }},
        {kWhiteBalanceNetCheck, "ids_whitebalance",
         [](CCameraPane& p, B& b) -> CCameraBaseDlg* {
             return p.whiteBalanceGroup_ = new CCameraNetCheckWBDlg(p.groupArea_, b.context);
         }},
        {kWhiteBalanceNetCheckGain, "ids_whitebalance",
         [](CCameraPane& p, B& b) -> CCameraBaseDlg* {
             return new CCameraNetCheckGainWBDlg(p.groupArea_, b.context);
         }},
        {kBlackBalanceColour, "ids_blackbalance",
         [](CCameraPane& p, B& b) -> CCameraBaseDlg* {
             // One expression stores the group in the pane and registers it as a format follower.
             // The colour and the mono variant share the member, so a layout with both would keep
             // only the one made last.
             return b.FollowFormat(p.blackBalanceGroup_ = new CCameraAbbRgbDlg(p.groupArea_, b.context));
         }},
        {kBlackBalanceMono, "ids_blackbalance",
         [](CCameraPane& p, B& b) -> CCameraBaseDlg* {
             return b.FollowFormat(p.blackBalanceGroup_ = new CCameraAbbMonoDlg(p.groupArea_, b.context));
         }},
        {kColourAdjust, "ids_coloradjust",
         [](CCameraPane& p, B& b) -> CCameraBaseDlg* { return new CCameraHSBDlg(p.groupArea_, b.context); }},
        {kColourAdjustUvc, "ids_coloradjust",
         [](CCameraPane& p, B& b) -> CCameraBaseDlg* {
             return new CCameraHSBUvcDlg(p.groupArea_, b.context);
         }},
        {kColourAdjustFbs, "ids_coloradjust",
         [](CCameraPane& p, B& b) -> CCameraBaseDlg* {
             return new CCameraHSBFbsDlg(p.groupArea_, b.context);
         }},
        {kPower, "ids_power",
         [](CCameraPane& p, B& b) -> CCameraBaseDlg* {
             // The callback holds the pane by reference, so the pane must outlive the group. It
             // reads the group pointers when it runs, which lets the trigger and exposure groups
             // come later in the layout or be missing.
             return new CCameraLsDlg(p.groupArea_, b.context, [&p] {
                 if (p.triggerGroup_) p.triggerGroup_->OnExposureChanged();
                 // The exposure group's refresh after a switch.
                 constexpr int kRefreshAfterSwitch = 1;
                 if (p.exposureGroup_) p.exposureGroup_->OnRefresh(kRefreshAfterSwitch);
             });
         }},
        {kPowerUvc, "ids_power",
         [](CCameraPane& p, B& b) -> CCameraBaseDlg* {
             // This variant receives the reason from the power group and passes it on to
             // OnRefresh, where the driver variant above uses a fixed value.
             return new CCameraLsUvcDlg(p.groupArea_, b.context, [&p](int reason) {
                 if (p.engineExposureGroup_) p.engineExposureGroup_->OnExposureChanged();
                 // A dynamic_cast of a null pointer gives null, so this one test covers both a
                 // layout without the group and a group of another type.
                 if (auto* network = dynamic_cast<CCameraExposureDlg*>(p.exposureGroup_))
                     network->OnRefresh(reason);
             });
         }},
        {kSpeed, "ids_framerate",
         [](CCameraPane& p, B& b) -> CCameraBaseDlg* {
             return new CCameraSpeedDlg(p.groupArea_, b.context);
         }},
        {kPrecise, "ids_framerate",
         [](CCameraPane& p, B& b) -> CCameraBaseDlg* {
             // kPrecise and kFrameRate make the same class and differ only in the last argument.
             // Both follow the sample format, and the overclock callback finds either one by its
             // type.
             return b.FollowFrameRate(new CCameraFramerateDlg(p.groupArea_, b.context, true));
         }},
        {kFrameRate, "ids_framerate",
         [](CCameraPane& p, B& b) -> CCameraBaseDlg* {
             return b.FollowFrameRate(new CCameraFramerateDlg(p.groupArea_, b.context, false));
         }},
        {kOverclock, "ids_oclock",
         [](CCameraPane& p, B& b) -> CCameraBaseDlg* {
             return new CCameraOverclockDlg(p.groupArea_, b.context, [&p] {
                 // Searches the groups at the time of the call instead of keeping a pointer, so
                 // the frame-rate group may be added after this one, and a layout without one is
                 // simply passed over.
                 for (CCameraBaseDlg* group : p.Groups())
                     if (auto* rate = dynamic_cast<CCameraFramerateDlg*>(group)) rate->RefreshValues(false);
             });
         }},
        {kBandwidth, "ids_bpsmb",
         [](CCameraPane& p, B& b) -> CCameraBaseDlg* { return new CCameraBpsDlg(p.groupArea_, b.context); }},
        {kColourMode, "ids_colorgray",
         [](CCameraPane& p, B& b) -> CCameraBaseDlg* {
             // A sam device's histograms follow its switch between colour and grey; 0 (no histogram
             // group) drops the call.
             return new CCameraModeDlg(p.groupArea_, b.context, [token = b.histogramToken] {
                 // The token is read when the colour mode changes and not when the group is made,
                 // because the histogram group may be added later.
                 QueueGroupCall(
                     *token,
                     [](CCameraBaseDlg& group, intptr_t) {
                         // The cast holds because only the histogram row writes this token, and it
                         // always writes that of a CCameraHistogramDlg.
                         static_cast<CCameraHistogramDlg&>(group).OnChromeChanged();
                     },
                     0);
             });
         }},
        {kColourModeFbs, "ids_colorgray",
         [](CCameraPane& p, B& b) -> CCameraBaseDlg* {
             return new CCameraModeFbsDlg(p.groupArea_, b.context);
         }},
        {kCodec, "ids_codec",
         [](CCameraPane& p, B& b) -> CCameraBaseDlg* {
             return new CCameraCodecDlg(p.groupArea_, b.context);
         }},
        {kFlip, "ids_flip",
         [](CCameraPane& p, B& b) -> CCameraBaseDlg* { return new CCameraFlipDlg(p.groupArea_, b.context); }},
        {kRotate, "ids_rotate",
         [](CCameraPane& p, B& b) -> CCameraBaseDlg* {
             return new CCameraRotateDlg(p.groupArea_, b.context);
         }},
        {kSample, "ids_sampling",
         [](CCameraPane& p, B& b) -> CCameraBaseDlg* {
             return new CCameraSampleDlg(p.groupArea_, b.context);
         }},
        {kReadout, "ids_exporm",
         [](CCameraPane& p, B& b) -> CCameraBaseDlg* {
             return new CCameraReadoutDlg(p.groupArea_, b.context);
         }},
        {kRoi, "ids_roi",
         [](CCameraPane& p, B& b) -> CCameraBaseDlg* {
             // Kept in roiGroup_ so that the pane can reach it by name after the layout is built.
             return p.roiGroup_ = new CCameraRoiDlg(p.groupArea_, b.context);
         }},
        {kHardwareBin, "ids_hwbin",
         [](CCameraPane& p, B& b) -> CCameraBaseDlg* {
             return new CCameraHardwareBinDlg(p.groupArea_, b.context);
         }},
        {kDigitalBin, "ids_digbin",
         [](CCameraPane& p, B& b) -> CCameraBaseDlg* {
             return new CCameraDigitalBinDlg(p.groupArea_, b.context);
         }},
        {kHistogram, "ids_histogram",
         [](CCameraPane& p, B& b) -> CCameraBaseDlg* {
             // The local keeps the concrete type while the token is published. The write goes
             // through the shared pointer, so a colour mode group made earlier sees it too.
             auto* histogram = new CCameraHistogramDlg(p.groupArea_, b.context);
             *b.histogramToken = histogram->Token();
             return histogram;
         }},
        {kBlackLevel, "ids_bl",
         [](CCameraPane& p, B& b) -> CCameraBaseDlg* {
             // Wrapped in FollowFormat because its range depends on the sample format, so it reads
             // the camera again after each change of format.
             return b.FollowFormat(new CCameraBlackLevelDlg(p.groupArea_, b.context));
         }},
        {kLiveStack, "ids_livestack",
         [](CCameraPane& p, B& b) -> CCameraBaseDlg* {
             return new CCameraLiveStackDlg(p.groupArea_, b.context);
         }},
        {kConversionGain, "ids_cvtgain", [](CCameraPane& p, B& b) { return b.ConversionGain(p, 1); }},
        {kConversionGainHdr, "ids_cvtgain", [](CCameraPane& p, B& b) { return b.ConversionGain(p, 2); }},
        {kConversionGainHml, "ids_cvtgain", [](CCameraPane& p, B& b) { return b.ConversionGain(p, 3); }},
        {kHdr, "ids_hdr",
         [](CCameraPane& p, B& b) -> CCameraBaseDlg* { return new CCameraHdrDlg(p.groupArea_, b.context); }},
        {kDarkField, "ids_dfc", [](CCameraPane& p, B& b) { return b.Calibration(p, kDarkFieldKind); }},
        {kFlatField, "ids_ffc", [](CCameraPane& p, B& b) { return b.Calibration(p, kFlatFieldKind); }},
        {kFixedPattern, "ids_fpnc", [](CCameraPane& p, B& b) { return b.Calibration(p, kFixedPatternKind); }},
        {kDynamicDefect, "ids_dynamicdefect",
         [](CCameraPane& p, B& b) -> CCameraBaseDlg* {
             return new CCameraDynamicDefectDlg(p.groupArea_, b.context);
         }},
        {kCool, "ids_cool",
         [](CCameraPane& p, B& b) -> CCameraBaseDlg* { return new CCameraCoolDlg(p.groupArea_, b.context); }},
        {kHeat, "ids_heat",
         [](CCameraPane& p, B& b) -> CCameraBaseDlg* { return new CCameraHeatDlg(p.groupArea_, b.context); }},
        {kSharpen, "ids_sharpen",
         [](CCameraPane& p, B& b) -> CCameraBaseDlg* { return new CCameraUsmDlg(p.groupArea_, b.context); }},
        {kDenoise, "ids_den",
         [](CCameraPane& p, B& b) -> CCameraBaseDlg* { return new CCameraNrDlg(p.groupArea_, b.context); }},
        {kCds, "ids_cds",
         [](CCameraPane& p, B& b) -> CCameraBaseDlg* { return new CCameraCdsDlg(p.groupArea_, b.context); }},
        {kShutter, "ids_shtt",
         [](CCameraPane& p, B& b) -> CCameraBaseDlg* {
             // Publishes the token that the calibration groups' shutter handlers use; those made
             // before this group pick it up through the shared pointer.
             auto* shutter = new CCameraShutterDlg(p.groupArea_, b.context);
             *b.shutterToken = shutter->Token();
             return shutter;
         }},
        {kLane, "ids_lane",
         [](CCameraPane& p, B& b) -> CCameraBaseDlg* { return new CCameraLaneDlg(p.groupArea_, b.context); }},
        {kAntiBlooming, "ids_antiblooming",
         [](CCameraPane& p,
            B& b) -> CCameraBaseDlg* { return new CCameraAntiBloomingDlg(p.groupArea_, b.context); }},
        {kVoltageBias, "ids_vbias",
         [](CCameraPane& p,
            B& b) -> CCameraBaseDlg* { return new CCameraVoltageBiasDlg(p.groupArea_, b.context); }},
        {kLightSource, "ids_lightsource",
         [](CCameraPane& p,
            B& b) -> CCameraBaseDlg* { return new CCameraLightSourceDlg(p.groupArea_, b.context); }},
        {kPseudo, "ids_pdpseudocolor",
         [](CCameraPane& p,
            B& b) -> CCameraBaseDlg* { return new CCameraPseudoDlg(p.groupArea_, b.context); }},
        {kMiscAstro, "ids_misc",
         [](CCameraPane& p,
            B& b) -> CCameraBaseDlg* { return new CCameraMiscAstroDlg(p.groupArea_, b.context); }},
        {kMiscMicro, "ids_misc",
         [](CCameraPane& p,
            B& b) -> CCameraBaseDlg* { return new CCameraMiscMicroDlg(p.groupArea_, b.context); }},
        {kMiscUvcNet, "ids_misc",
         [](CCameraPane& p,
            B& b) -> CCameraBaseDlg* { return new CCameraMiscUvcNetDlg(p.groupArea_, b.context); }},
        {kMiscFbs, "ids_misc",
         [](CCameraPane& p,
            B& b) -> CCameraBaseDlg* { return new CCameraMiscFbsDlg(p.groupArea_, b.context); }},
        {kFilterWheel, "ids_fw",
         [](CCameraPane& p, B& b) -> CCameraBaseDlg* { return new CCameraFwDlg(p.groupArea_, b.context); }},
        {kPreset, "ids_preset",
         [](CCameraPane& p,
            B& b) -> CCameraBaseDlg* { return new CCameraPresetDlg(p.groupArea_, b.context); }},
        {kEngineFormat, "ids_propfmt",
         [](CCameraPane& p,
            B& b) -> CCameraBaseDlg* { return new CCameraFormatDlg(p.groupArea_, b.context); }},
    };
    // FactoryOf does not compare the kind at run time, so this check at compile time is what ties
    // each row to its index. A swapped, missing or surplus row stops the build instead of making
    // the wrong group.
    static_assert(
        [] {
            // Row i must carry the kind with value i: kCapture, the second row, has to be 1.
            // Exchanging it with kNose would fail at i = 0.
            for (size_t i = 0; i < std::size(kFactories); ++i)
                if (kFactories[i].kind != static_cast<PaneGroupKind>(i)) return false;
            // The count relies on kEngineFormat being the last kind. A kind added behind it needs
            // its row at the end of the table and has to replace kEngineFormat here, or the index
            // below could run past the table.
            return std::size(kFactories) == static_cast<size_t>(kEngineFormat) + 1;
        }(),
        "one factory for every kind, in the order of the kinds");
    // The table has static storage, so the returned reference stays valid. The kind must be one of
    // the enumerators, since the index is not checked.
    return kFactories[static_cast<size_t>(kind)];
}
