// CCameraPane - the camera list and the attached camera's record of the camera docking pane.
#include "camera/CameraPane.h"

#include <wx/scrolwin.h>
#include <wx/sizer.h>

#include <algorithm>
#include <limits>
#include <memory>
#include <utility>
#include <vector>

#include "camera/BlackBalanceGroup.h"
#include "camera/CalibrationGroups.h"
#include "camera/CameraAttach.h"
#include "camera/CaptureGroup.h"
#include "camera/ColorAdjustGroup.h"
#include "camera/CoolingGroups.h"
#include "camera/ExposureGroup.h"
#include "camera/LiveAreaState.h"
#include "camera/NoseConfig.h"
#include "camera/RoiGroup.h"
#include "camera/SpeedGroups.h"
#include "camera/WhiteBalanceGains.h"
#include "camera/WhiteBalanceGroup.h"
#include "camera/engine/ColorAdjustEngine.h"
#include "camera/engine/EngineExposureGroup.h"
#include "camera/engine/EngineFamily.h"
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
#include "capture/CameraKind.h"
#include "capture/CaptureFamilyFlags.h"
#include "commands/CommandNames.h"
#include "files/SettingsStore.h"
#include "platform/lingo/Lingo.h"

CCameraPane::CCameraPane(wxWindow* parent, const std::string& layoutText, int button)
    : wxPanel(parent, kPaneId), layoutText_(layoutText), button_(button) {
    list_ = new wxListBox(this, wxID_ANY);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(list_, 0, wxEXPAND);
    list_->SetMinSize(wxSize(-1, FromDIP(120)));
    // The groups scroll below the camera list.
    groupArea_ = new wxScrolledWindow(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxVSCROLL);
    groupArea_->SetScrollRate(0, FromDIP(10));
    groupArea_->SetSizer(new wxBoxSizer(wxVERTICAL));
    sizer->Add(groupArea_, 1, wxEXPAND);
    SetSizer(sizer);
    list_->Bind(wxEVT_LISTBOX_DCLICK, &CCameraPane::OnDeviceDoubleClick, this);
    Bind(wxEVT_CONTEXT_MENU, &CCameraPane::OnPaneMenu, this);
    FillDeviceList({});
    LayoutGroups();
    focusTimer_.SetOwner(this, kFocusTimer);
    Bind(
        wxEVT_TIMER, [this](wxTimerEvent&) { RefreshFocusPosition(); }, kFocusTimer);
    focusTimer_.Start(kFocusTimerMilliseconds);
}

void CCameraPane::AttachProfile(SettingsStore& store, bool astronomy) {
    store_ = &store;
    astronomy_ = astronomy;
    state_.caps = ReadCameraPaneCaps(store, astronomy, DeviceTypeFromKeyword(layoutText_));
    state_.previousCaps = state_.caps;
    LayoutGroups();
    RestoreCollapsedStates();
}

void CCameraPane::FillDeviceList(const std::vector<std::string>& deviceNames) {
    list_->Clear();
    deviceCount_ = static_cast<int>(deviceNames.size());
    for (const auto& name : deviceNames)
        list_->Append(wxString::FromUTF8(name));
    if (deviceNames.empty()) list_->Append(wxString::FromUTF8(lingo_string_utf8("ids_nodevice")));
}

void CCameraPane::OnDeviceDoubleClick(wxCommandEvent& event) {
    const int index = event.GetSelection();
    if (index < 0 || index >= deviceCount_) return;
    // The device command goes to the main frame, which opens the camera.
    wxCommandEvent command(wxEVT_MENU, kCmdFirstDevice + index);
    command.SetEventObject(this);
    if (wxWindow* top = wxGetTopLevelParent(this)) wxPostEvent(top, command);
}

void CCameraPane::SetCamera(void* captureHandle, void* camera, int kind, uint32_t family, const void* model) {
    CameraState& s = state_;
    s.focusPosition = -1;
    s.netInfo = NetCameraInfo{};
    s.temperatureLog.clear();
    s.model = model ? *static_cast<const ZenvoycamModelV2*>(model) : ZenvoycamModelV2{};
    s.previousCaps = s.caps;
    if (captureHandle) s.caps.ClearForProbe();
    s.runMode = 0;
    s.family = family;
    const bool probed = captureHandle && kind >= CameraDriver && kind <= CameraEngine;
    if (probed && kind == CameraDriver) {
        IcamProbe probe(static_cast<ICam*>(camera), model ? &s.model : nullptr);
        ProbeDriverCamera(probe, s.model.still, s.caps);
    } else if (probed && kind == CameraNetwork) {
        if (camera && netDeviceReader_ && !netDeviceReader_(camera, &s.netInfo)) s.netInfo = NetCameraInfo{};
        ProbeNetworkCamera(s.netInfo, s.caps);
    } else if (probed && kind == CameraEngine) {
        auto* engine = static_cast<FramehubHandle>(captureHandle);
        ProbeEngineDevice(family, !(family & kFamilyEngineDevices) && EngineUvcWhiteBalance(engine), s.caps);
        ProbeEngineRanges(engine, family, s.caps);
    }
    const bool rebuilt = probed && SaveCaps();
    s.kind = kind;
    s.captureHandle = captureHandle;
    s.camera = camera;
    if (rebuilt) OnGroupsCollapsedChanged();
    for (CCameraBaseDlg* group : Groups()) {
        group->OnCameraOpened();
        group->UpdateControls();
    }
    if (kind == CameraNetwork && (s.netInfo.flags & 0x800)) PostNetWhiteBalanceArea(false);
}

void CCameraPane::PostNetWhiteBalanceArea(bool whenExpanded) {
    for (CCameraBaseDlg* group : Groups())
        if (auto* modes = dynamic_cast<CCameraNetHisWBDlg*>(group))
            PostLiveAreaState(modes->RoiSelected() && (!whenExpanded || modes->IsShown()), 1);
}

void CCameraPane::SetRunMode(bool on, uint32_t bits) {
    if (on)
        state_.runMode |= bits;
    else
        state_.runMode &= ~bits;
    for (CCameraBaseDlg* group : Groups())
        group->OnRunModeChanged(state_.runMode, bits);
}

void CCameraPane::RebuildGroups() {
    ++rebuildCount_;
    LayoutGroups();
    CollapseAfterRebuild();
}

void CCameraPane::LayoutGroups() {
    const int type = state_.caps[CapDeviceType];
    const bool colour = state_.caps[CapColorMode] != 0;
    // Driver cameras and network cameras with the check white balance have the Options button.
    const bool exposureOptions =
        type == kDeviceDriverCamera || type == kDeviceNetworkCheck || type == kDeviceNetworkCheckGain;
    const bool exposure = type == kDeviceDriverCamera || IsNetworkCamera(type);
    const bool driverLayout = IsDriverDevice(type);
    const bool rgbGain = astronomy_ || (store_ && store_->GetInt("Settings", "RGBGain", 0) != 0);
    // 1 temperature and tint, 2 network one push, 3 network switch, 4 gains; network gains: 5 one push,
    // 6 switch, 7 the three modes
    int whiteBalance = 0;
    if (driverLayout && colour)
        whiteBalance = rgbGain ? 4 : 1;
    else if (type == kDeviceNetwork)
        whiteBalance = 2;
    else if (type == kDeviceNetworkCheck)
        whiteBalance = 3;
    else if (type == kDeviceNetworkGain)
        whiteBalance = 5;
    else if (type == kDeviceNetworkCheckGain)
        whiteBalance = 6;
    else if (type == kDeviceNetwork4k)
        whiteBalance = 7;
    const bool trigger = IsTriggerCamera(type);
    // Driver cameras: the speed level, or the precise frame rate with or without the bandwidth.
    const int speedKind = !driverLayout                      ? 0
                          : !state_.caps[CapPrecise]         ? 1
                          : state_.caps[CapSupportBandwidth] ? 2
                                                             : 3;
    const bool cooling = driverLayout && state_.caps[CapIsCool] != 0;
    const bool heating = driverLayout && state_.caps[CapIsHeat] != 0;
    // Driver and network cameras adjust hue, saturation, brightness, contrast and gamma.
    const bool colourAdjust = driverLayout || IsNetworkCamera(type);
    // Network cameras whose bandwidth can be limited.
    const bool bandwidth =
        IsNetworkCamera(type) && type != kDeviceNetworkCheckGain && state_.caps[CapSupportBps];
    // Every camera but the trigger cameras has the capture group on top.
    const bool captureGroup = !IsTriggerCamera(type);
    const int engineType = IsEngineDevice(type) ? type : 0;
    const bool uvcLayout = IsUvcDevice(type);
    const bool nose = !astronomy_ && IsNoseConfigComplete(CurrentNoseConfig());
    // Driver cameras with a filter wheel listed beside them.
    const bool wheel = driverLayout && state_.caps[CapFw];
    // Network cameras and capture-engine devices with a motorised zoom lens; network cameras without one
    // that have a focus motor and a distance scale.
    const bool autofocusZoom = (IsNetworkCamera(type) || engineType) && state_.caps[CapSupportAFDM];
    const bool autofocus = IsNetworkCamera(type) && state_.caps[CapSupportAF];
    // Capture-engine devices with autofocus and neither a lens nor a zoom lens.
    const bool engineAutofocus = engineType && state_.caps[CapSupportAF];
    // Capture-engine devices and network cameras with an interchangeable electronic lens.
    const bool lens = (IsNetworkCamera(type) || engineType) && state_.caps[CapSupportEfl];
    // Driver cameras whose lens controller answers the autofocus mode.
    const bool driverLens = driverLayout && state_.caps[CapSupportAF] && !state_.caps[CapSupportMotor];
    // Driver cameras with a focus motor and no lens controller.
    const bool focusMotor = driverLayout && state_.caps[CapSupportMotor];
    // Driver cameras that choose their sample format in one list.
    const bool pixelFormatList = driverLayout && state_.caps[CapFormatType] == kFormatTypeList;
    // Driver cameras that choose between 8 bits and their wider samples with two buttons, or among RAW8,
    // their wider raw format and their own HDR format with three.
    const bool bitDepth = driverLayout && state_.caps[CapFormatType] == kFormatTypeBitDepth;
    const bool pixelFormat3 = driverLayout && state_.caps[CapFormatType] == kFormatTypeThreeButtons;
    // Colour driver cameras and the engine's his and sam devices switch between colour and grey.
    // Colour or grey on every layout but the monochrome driver cameras and the network camera of type 4;
    // the fbs devices add negative.
    const bool colourModeFbs = engineType == kDeviceEngineFbs;
    const bool colourMode = (driverLayout && colour) || uvcLayout || (engineType && !colourModeFbs) ||
                            (IsNetworkCamera(type) && type != kDeviceNetworkUvc);
    // Driver cameras with the two-gain HDR combination, and with denoising in the camera.
    const bool hdr = driverLayout && state_.caps[CapSupportHDR];
    const bool denoise = driverLayout && state_.caps[CapSupportNR];
    // Plain video-class devices open the engine's own property and format dialogs.
    const bool formatDialogs = type == kDeviceUvc || type == kDeviceUvcWithoutWhiteBalance;
    const bool blackLevel = driverLayout && state_.caps[CapIsBlackLevel];
    // 1 HCG/LCG, 2 HCG/LCG/HDR, 3 HCG/MCG/LCG.
    const int conversionGain = driverLayout ? state_.caps[CapSupportCG] : 0;
    // Driver cameras that bin or skip, and that choose their readout mode.
    const bool sampling = driverLayout && state_.caps[CapIsSampling];
    const bool readout = driverLayout && state_.caps[CapReadout];
    // The engine's sam and his devices and the network cameras of the one-push and gain layouts choose a
    // stream format; these and the driver cameras may drive a lamp.
    const bool streamLayout = engineType == kDeviceEngineSam || engineType == kDeviceEngineHis ||
                              type == kDeviceNetwork || type == kDeviceNetworkGain ||
                              type == kDeviceNetwork4k;
    const bool codec = streamLayout && state_.caps[CapSupportCodec];
    const bool lightSource =
        (driverLayout || streamLayout || IsNetworkCamera(type)) && state_.caps[CapSupportLightSource];
    // The sensor readout options of driver cameras, each by the pane's probe.
    const bool cds = driverLayout && state_.caps[CapSupportCDS];
    const bool shutter = driverLayout && state_.caps[CapSupportShutter];
    const bool lane = driverLayout && state_.caps[CapSupportLane];
    const bool antiBlooming = driverLayout && state_.caps[CapSupportAntiBlooming];
    const bool voltageBias = driverLayout && state_.caps[CapSupportVoltageBias];
    // The voltage bias shares its bit with the codec, which no driver layout has.
    const std::uint64_t readoutLayout =
        (sampling ? std::uint64_t{1} << 44 : 0) | (readout ? std::uint64_t{1} << 45 : 0) |
        (codec || voltageBias ? std::uint64_t{1} << 46 : 0) | (lightSource ? std::uint64_t{1} << 47 : 0) |
        (cds ? std::uint64_t{1} << 48 : 0) | (shutter ? std::uint64_t{1} << 49 : 0) |
        (lane ? std::uint64_t{1} << 50 : 0) | (antiBlooming ? std::uint64_t{1} << 51 : 0);
    const std::uint64_t layout =
        readoutLayout | (nose ? 1 << 15 : 0) | (wheel ? 1 << 16 : 0) | (astronomy_ ? 1 << 17 : 0) |
        (exposure ? 1 : 0) | (exposureOptions ? 2 : 0) | (whiteBalance << 25) |
        (driverLayout ? (colour ? 16 : 32) : 0) | (trigger ? 64 : 0) | (speedKind << 7) |
        (cooling ? 1 << 10 : 0) | (heating ? 1 << 11 : 0) | (captureGroup ? 1 << 12 : 0) |
        (colourAdjust ? 1 << 13 : 0) | (bandwidth ? 1 << 14 : 0) | (engineType << 20) |
        (uvcLayout ? 1 << 24 : 0) | (autofocus ? 1 << 28 : 0) | (autofocusZoom ? 1 << 29 : 0) |
        (focusMotor ? 1 << 30 : 0) | (pixelFormatList ? 1 << 18 : 0) | (lens ? 1 << 19 : 0) |
        (driverLayout ? std::uint64_t{1} << 32 : 0) |
        (driverLayout && state_.caps[CapSupportHardwareBin] ? std::uint64_t{1} << 33 : 0) |
        (bitDepth ? std::uint64_t{1} << 36 : 0) | (blackLevel ? std::uint64_t{1} << 37 : 0) |
        (static_cast<std::uint64_t>(conversionGain & 3) << 38) | (driverLens ? std::uint64_t{1} << 52 : 0) |
        (engineAutofocus ? std::uint64_t{1} << 53 : 0) | (pixelFormat3 ? std::uint64_t{1} << 34 : 0) |
        (hdr ? std::uint64_t{1} << 35 : 0) | (denoise ? std::uint64_t{1} << 40 : 0) |
        (formatDialogs ? std::uint64_t{1} << 41 : 0);
    if (layout == groupLayout_) return;
    groupLayout_ = layout;
    for (wxWindow* window : groupWindows_)
        window->Destroy();
    groupWindows_.clear();
    switchedOff_.clear();
    groupSlots_.clear();
    exposureGroup_ = nullptr;
    triggerGroup_ = nullptr;
    captureGroup_ = nullptr;
    whiteBalanceGroup_ = nullptr;
    whiteBalanceGainGroup_ = nullptr;
    blackBalanceGroup_ = nullptr;
    roiGroup_ = nullptr;
    engineExposureGroup_ = nullptr;
    engineWbGroup_ = nullptr;
    samWbGroup_ = nullptr;
    noseGroup_ = nullptr;
    const CameraGroupContext context{state_, net_, store_};
    auto addGroup = [&](const char* caption, CCameraBaseDlg* group) { AddGroup(caption, group); };
    if (nose) {
        noseGroup_ = new CCameraNoseDlg(groupArea_, context);
        addGroup("ids_nosep", noseGroup_);
    }
    if (captureGroup) {
        captureGroup_ = new CCameraPreviewDlg(groupArea_, context, button_);
        addGroup("ids_capres", captureGroup_);
    }
    if (trigger) {
        triggerGroup_ = new CCameraTriggerDlg(groupArea_, context, button_);
        addGroup("ids_capres", triggerGroup_);
    }
    if (exposure) {
        if (exposureOptions)
            exposureGroup_ = new CCameraExposureDlg(groupArea_, context);
        else
            exposureGroup_ = new CCameraExposureOrielnamDlg(groupArea_, context);
        addGroup("ids_expandgain", exposureGroup_);
    }
    if (engineType) {
        engineExposureGroup_ = new CCameraExposureFbsHisSamDlg(groupArea_, context);
        addGroup("ids_expandgain", engineExposureGroup_);
        if (engineType == kDeviceEngineSam) {
            samWbGroup_ = new CCameraWBSamDlg(groupArea_, context);
            addGroup("ids_whitebalance", samWbGroup_);
        } else {
            engineWbGroup_ =
                engineType == kDeviceEngineHis
                    ? static_cast<CCameraWBFbsHisBaseDlg*>(new CCameraWBHisDlg(groupArea_, context))
                    : new CCameraWBFbsNxpDlg(groupArea_, context);
            addGroup("ids_whitebalance", engineWbGroup_);
        }
    }
    if (uvcLayout) {
        addGroup("ids_expandgain", new CCameraExposureUvcDlg(groupArea_, context));
        addGroup("ids_whitebalance", new CCameraWBUvcDlg(groupArea_, context));
    }
    if (whiteBalance == 1) whiteBalanceGroup_ = new CCameraWBTemptintDlg(groupArea_, context);
    if (whiteBalance == 2) whiteBalanceGroup_ = new CCameraNetOnceWBDlg(groupArea_, context);
    if (whiteBalance == 3) whiteBalanceGroup_ = new CCameraNetCheckWBDlg(groupArea_, context);
    if (whiteBalanceGroup_) addGroup("ids_whitebalance", whiteBalanceGroup_);
    if (whiteBalance == 5) addGroup("ids_whitebalance", new CCameraNetOnceGainWBDlg(groupArea_, context));
    if (whiteBalance == 6) addGroup("ids_whitebalance", new CCameraNetCheckGainWBDlg(groupArea_, context));
    if (whiteBalance == 7) addGroup("ids_whitebalance", new CCameraNetHisWBDlg(groupArea_, context));
    if (whiteBalance == 4) {
        whiteBalanceGainGroup_ = new CCameraWBRgbgainDlg(groupArea_, context);
        addGroup("ids_whitebalance", whiteBalanceGainGroup_);
    }
    // The groups whose ranges follow the sample format read the camera again after the format groups'
    // change, once the event that made it is done; filled as they are added.
    using FormatFollower = std::pair<uintptr_t, void (*)(CCameraBaseDlg&, intptr_t)>;
    auto formatFollowers = std::make_shared<std::vector<FormatFollower>>();
    auto formatChanged = [formatFollowers] {
        for (const auto& [token, call] : *formatFollowers)
            QueueGroupCall(token, call, 0);
    };
    auto followFormat = [&](CCameraBaseDlg* group) {
        formatFollowers->push_back({group->Token(), [](CCameraBaseDlg& g, intptr_t) { g.UpdateControls(); }});
    };
    // The black balance follows the white balance.
    if (driverLayout) {
        if (colour)
            blackBalanceGroup_ = new CCameraAbbRgbDlg(groupArea_, context);
        else
            blackBalanceGroup_ = new CCameraAbbMonoDlg(groupArea_, context);
        followFormat(blackBalanceGroup_);
        addGroup("ids_blackbalance", blackBalanceGroup_);
    }
    if (colourAdjust) addGroup("ids_coloradjust", new CCameraHSBDlg(groupArea_, context));
    auto refillCaptureFormats = [this] {
        if (captureGroup_) captureGroup_->FillCaptureFormats();
        if (triggerGroup_) triggerGroup_->FillCaptureFormats();
    };
    if (pixelFormatList)
        addGroup("ids_pxf",
                 new CCameraPixelFormatDlg(groupArea_, context, refillCaptureFormats, formatChanged));
    if (pixelFormat3)
        addGroup("ids_pxf",
                 new CCameraPixelFormat3Dlg(groupArea_, context, refillCaptureFormats, formatChanged));
    if (bitDepth)
        addGroup("ids_bitdepth",
                 new CCameraBitDepthDlg(groupArea_, context, [formatChanged, refillCaptureFormats] {
                     formatChanged();
                     refillCaptureFormats();
                 }));
    // UVC cameras, UVC-style network cameras and the engine's his and sam devices; fbs has its own.
    if (uvcLayout || (engineType && engineType != kDeviceEngineFbs))
        addGroup("ids_coloradjust", new CCameraHSBUvcDlg(groupArea_, context));
    if (engineType == kDeviceEngineFbs)
        addGroup("ids_coloradjust", new CCameraHSBFbsDlg(groupArea_, context));
    if (speedKind == 1) addGroup("ids_framerate", new CCameraSpeedDlg(groupArea_, context));
    if (speedKind > 1) {
        // The precise frame-rate range follows the sample format too.
        auto* rate = new CCameraFramerateDlg(groupArea_, context, speedKind == 2);
        formatFollowers->push_back(
            {rate->Token(), [](CCameraBaseDlg& g, intptr_t) { g.RefreshValues(false); }});
        addGroup("ids_framerate", rate);
    }
    if (bandwidth) addGroup("ids_bpsmb", new CCameraBpsDlg(groupArea_, context));
    if (lens || driverLens) addGroup("ids_af", new CCameraEflDlg(groupArea_, context));
    if (autofocusZoom) addGroup("ids_af", new CCameraAfdmDlg(groupArea_, context));
    if (autofocus || engineAutofocus) addGroup("ids_af", new CCameraAfDlg(groupArea_, context));
    if (focusMotor) addGroup("ids_focus", new CCameraMotorDlg(groupArea_, context));
    // A sam device's histograms follow its switch between colour and grey. Set once the histogram group
    // exists; 0 (no group) drops the call.
    auto histogramToken = std::make_shared<uintptr_t>(0);
    if (colourMode)
        addGroup("ids_colorgray", new CCameraModeDlg(groupArea_, context, [histogramToken] {
                     QueueGroupCall(
                         *histogramToken,
                         [](CCameraBaseDlg& group, intptr_t) {
                             static_cast<CCameraHistogramDlg&>(group).OnChromeChanged();
                         },
                         0);
                 }));
    if (colourModeFbs) addGroup("ids_colorgray", new CCameraModeFbsDlg(groupArea_, context));
    if (codec) addGroup("ids_codec", new CCameraCodecDlg(groupArea_, context));
    // Every layout mirrors the picture.
    addGroup("ids_flip", new CCameraFlipDlg(groupArea_, context));
    if (formatDialogs) addGroup("ids_propfmt", new CCameraFormatDlg(groupArea_, context));
    if (driverLayout || engineType == kDeviceEngineSam) {
        auto* histogram = new CCameraHistogramDlg(groupArea_, context);
        *histogramToken = histogram->Token();
        addGroup("ids_histogram", histogram);
    }
    // Of the engine's devices only the sam family's layout has the ROI group.
    if (driverLayout || engineType == kDeviceEngineSam) {
        roiGroup_ = new CCameraRoiDlg(groupArea_, context);
        addGroup("ids_roi", roiGroup_);
    }
    if (driverLayout) {
        for (const auto& [caption, kind] :
             {std::pair{"ids_dfc", &kDarkFieldKind}, std::pair{"ids_ffc", &kFlatFieldKind},
              std::pair{"ids_fpnc", &kFixedPatternKind}}) {
            auto* calibration = new CCameraCalibrationDlg(groupArea_, context, *kind);
            followFormat(calibration);
            addGroup(caption, calibration);
        }
    } else {
        // The capture engine corrects the dark field of every other road, and the flat field of its
        // his and sam devices.
        addGroup("ids_dfc", new CCameraCalibrationDlg(groupArea_, context, kDarkFieldKind));
        if (engineType == kDeviceEngineSam || engineType == kDeviceEngineHis)
            addGroup("ids_ffc", new CCameraCalibrationDlg(groupArea_, context, kFlatFieldKind));
    }
    if (blackLevel) {
        auto* level = new CCameraBlackLevelDlg(groupArea_, context);
        followFormat(level);
        addGroup("ids_bl", level);
    }
    if (CCameraCGBaseDlg* gain = NewConversionGainGroup(conversionGain, groupArea_, context)) {
        formatFollowers->push_back({gain->Token(), [](CCameraBaseDlg& group, intptr_t) {
                                        static_cast<CCameraCGBaseDlg&>(group).OnFormatChanged();
                                    }});
        addGroup("ids_cvtgain", gain);
    }
    // One misc group a layout: driver cameras and the network cameras with the check white balance keep
    // their options in the driver's form, one group for each product mode.
    const bool miscDriver = driverLayout || type == kDeviceNetworkCheck || type == kDeviceNetworkCheckGain;
    if (miscDriver && astronomy_) addGroup("ids_misc", new CCameraMiscAstroDlg(groupArea_, context));
    if (miscDriver && !astronomy_) addGroup("ids_misc", new CCameraMiscMicroDlg(groupArea_, context));
    if (!miscDriver && (uvcLayout || IsNetworkCamera(type) || (engineType && engineType != kDeviceEngineFbs)))
        addGroup("ids_misc", new CCameraMiscUvcNetDlg(groupArea_, context));
    if (engineType == kDeviceEngineFbs) addGroup("ids_misc", new CCameraMiscFbsDlg(groupArea_, context));
    if (astronomy_ && driverLayout) addGroup("ids_livestack", new CCameraLiveStackDlg(groupArea_, context));
    if (driverLayout)
        addGroup("ids_power", new CCameraLsDlg(groupArea_, context, [this] {
                     if (triggerGroup_) triggerGroup_->OnExposureChanged();
                     // The exposure group's refresh after a switch.
                     constexpr int kRefreshAfterSwitch = 1;
                     if (exposureGroup_) exposureGroup_->OnRefresh(kRefreshAfterSwitch);
                 }));
    // Network cameras and engine devices but the network cameras with gains and a switch.
    if (!driverLayout && type != kDeviceNetworkCheckGain)
        addGroup("ids_power", new CCameraLsUvcDlg(groupArea_, context, [this](int reason) {
                     if (engineExposureGroup_) engineExposureGroup_->OnExposureChanged();
                     if (auto* network = dynamic_cast<CCameraExposureDlg*>(exposureGroup_))
                         network->OnRefresh(reason);
                 }));
    if (driverLayout) addGroup("ids_rotate", new CCameraRotateDlg(groupArea_, context));
    if (driverLayout) addGroup("ids_digbin", new CCameraDigitalBinDlg(groupArea_, context));
    if (layout & std::uint64_t{1} << 33)
        addGroup("ids_hwbin", new CCameraHardwareBinDlg(groupArea_, context));
    if (sampling) addGroup("ids_sampling", new CCameraSampleDlg(groupArea_, context));
    if (readout) addGroup("ids_exporm", new CCameraReadoutDlg(groupArea_, context));
    if (cooling) addGroup("ids_cool", new CCameraCoolDlg(groupArea_, context));
    if (heating) addGroup("ids_heat", new CCameraHeatDlg(groupArea_, context));
    if (driverLayout) addGroup("ids_sharpen", new CCameraUsmDlg(groupArea_, context));
    if (denoise) addGroup("ids_den", new CCameraNrDlg(groupArea_, context));
    if (driverLayout) addGroup("ids_dynamicdefect", new CCameraDynamicDefectDlg(groupArea_, context));
    if (hdr) addGroup("ids_hdr", new CCameraHdrDlg(groupArea_, context));
    if (cds) addGroup("ids_cds", new CCameraCdsDlg(groupArea_, context));
    if (shutter) addGroup("ids_shtt", new CCameraShutterDlg(groupArea_, context));
    if (lane) addGroup("ids_lane", new CCameraLaneDlg(groupArea_, context));
    if (antiBlooming) addGroup("ids_antiblooming", new CCameraAntiBloomingDlg(groupArea_, context));
    if (voltageBias) addGroup("ids_vbias", new CCameraVoltageBiasDlg(groupArea_, context));
    if (lightSource) addGroup("ids_lightsource", new CCameraLightSourceDlg(groupArea_, context));
    if (driverLayout) addGroup("ids_preset", new CCameraPresetDlg(groupArea_, context));
    if (wheel) addGroup("ids_fw", new CCameraFwDlg(groupArea_, context));
    // Driver cameras colour their live image in microscope mode only.
    if (driverLayout && !astronomy_) addGroup("ids_pdpseudocolor", new CCameraPseudoDlg(groupArea_, context));
    groupArea_->FitInside();
    Layout();
}

void CCameraPane::OnPresetLoaded(bool factory, int oldFormat, int newFormat) {
    // With the single auto-exposure options dialog a user preset leaves damping and over-exposure off.
    ICam* camera = state_.kind == CameraDriver ? static_cast<ICam*>(state_.camera) : nullptr;
    if (!factory && camera && store_ && store_->GetInt("Settings", "AeSheet", 1) == 0)
        for (uint32_t option : {ZENVOYCAM_OPTION_AUTOEXP_EXPOTIME_DAMP, ZENVOYCAM_OPTION_AUTOEXP_GAIN_DAMP,
                                ZENVOYCAM_OPTION_OVEREXP_POLICY})
            camera->put_Option(option, 0);
    // A new pixel format changes what the groups offer, so they are set up again, not only re-read.
    for (CCameraBaseDlg* group : Groups()) {
        if (oldFormat != newFormat) group->UpdateControls();
        group->RefreshValues(factory);
    }
}

bool CCameraPane::SetExposure(uint32_t exposure, uint32_t gain, bool automatic) {
    // A driver camera's gain is 16 bits wide; a larger one is out of every range.
    const auto driverGain =
        static_cast<uint16_t>(std::min<uint32_t>(gain, std::numeric_limits<uint16_t>::max()));
    if (triggerGroup_) {
        triggerGroup_->SetExposure(exposure, driverGain, automatic);
        return true;
    }
    // The network cameras with gains and a switch keep their exposure to themselves.
    if (exposureGroup_ && state_.caps[CapDeviceType] != kDeviceNetworkCheckGain) {
        exposureGroup_->ApplyExposure(exposure, driverGain, automatic);
        return true;
    }
    if (engineExposureGroup_) {
        engineExposureGroup_->ApplyExposure(exposure, gain, automatic);
        return true;
    }
    return false;
}

void CCameraPane::RefreshTemperatureUnit() {
    for (CCameraBaseDlg* group : Groups())
        if (auto* cooling = dynamic_cast<CCameraCoolDlg*>(group)) cooling->ShowUnit();
}

bool CCameraPane::IsIspEnabled() const {
    if (!state_.captureHandle) return false;
    if (triggerGroup_) return triggerGroup_->IsIspEnabled();
    return captureGroup_ && captureGroup_->NeedsStillCapture();
}

std::vector<CCameraBaseDlg*> CCameraPane::Groups() const {
    std::vector<CCameraBaseDlg*> groups;
    for (wxWindow* window : groupWindows_)
        if (auto* group = dynamic_cast<CCameraBaseDlg*>(window);
            group && std::find(switchedOff_.begin(), switchedOff_.end(), window) == switchedOff_.end())
            groups.push_back(group);
    return groups;
}

void CCameraPane::OnNetParaChanged(int para, int32_t value) {
    // A network camera's notice of a parameter its record marks unsupported changes nothing.
    if (state_.kind == CameraNetwork)
        if (const NetCameraParam* record = NetCameraParamFor(state_.netInfo, para);
            record && record->unsupported)
            return;
    if (exposureGroup_ && (para == 1 || para == 2 || para == 3 || para == 11 || para == 17))
        exposureGroup_->OnNetParaChanged(para, value);
    if (whiteBalanceGroup_ && (para == 4 || para == 5)) whiteBalanceGroup_->OnNetParaChanged(para, value);
    if (para >= 6 && para <= 10)
        for (CCameraBaseDlg* group : Groups()) {
            if (auto* colour = dynamic_cast<CCameraHSBDlg*>(group)) colour->OnNetParaChanged(para, value);
            if (auto* uvcColour = dynamic_cast<CCameraHSBUvcDlg*>(group))
                uvcColour->OnNetParaChanged(para, value);
        }
    if (para >= 19 && para <= 21 && (state_.netInfo.flags & 0x40))
        for (CCameraBaseDlg* group : Groups())
            if (auto* gains = dynamic_cast<CCameraNetGainWBDlg*>(group)) gains->OnNetParaChanged(para, value);
    for (CCameraBaseDlg* group : Groups()) {
        if (auto* uvcExposure = dynamic_cast<CCameraExposureUvcDlg*>(group))
            uvcExposure->OnNetParaChanged(para, value);
        if (auto* uvcWhiteBalance = dynamic_cast<CCameraWBUvcDlg*>(group))
            uvcWhiteBalance->OnNetParaChanged(para, value);
    }
    if (para == 25)
        for (CCameraBaseDlg* group : Groups())
            if (auto* focus = dynamic_cast<CCameraAfDlg*>(group)) focus->OnNetParaChanged(para, value);
    if (para == 25 || para == 41)
        for (CCameraBaseDlg* group : Groups())
            if (auto* zoom = dynamic_cast<CCameraAfdmDlg*>(group)) zoom->OnNetParaChanged(para, value);
    if (para == 15)
        for (CCameraBaseDlg* group : Groups())
            if (auto* bandwidth = dynamic_cast<CCameraBpsDlg*>(group))
                bandwidth->OnNetParaChanged(para, value);
    for (CCameraBaseDlg* group : Groups()) {
        if (auto* flip = dynamic_cast<CCameraFlipDlg*>(group)) flip->OnNetParaChanged(para, value);
        if (auto* mode = dynamic_cast<CCameraModeDlg*>(group)) mode->OnNetParaChanged(para, value);
    }
    if (para == 14 && !astronomy_)
        for (CCameraBaseDlg* group : Groups())
            if (auto* flicker = dynamic_cast<CCameraLsUvcDlg*>(group)) flicker->OnNetParaChanged(para, value);
    for (CCameraBaseDlg* group : Groups()) {
        if (auto* sampling = dynamic_cast<CCameraSampleDlg*>(group); sampling && para == 13)
            sampling->ShowSampling(value);
        if (auto* codec = dynamic_cast<CCameraCodecDlg*>(group)) codec->OnNetParaChanged(para, value);
        if (auto* light = dynamic_cast<CCameraLightSourceDlg*>(group)) light->OnParaChanged(para, value);
    }
    // Sharpness and denoise; the astronomy layout leaves them to the camera.
    if ((para == 18 || para == 22) && !astronomy_)
        for (CCameraBaseDlg* group : Groups())
            if (auto* misc = dynamic_cast<CCameraMiscUvcNetDlg*>(group)) misc->OnNetParaChanged(para, value);
}

bool CCameraPane::SaveCaps() {
    if (!state_.rebuildRequested && CameraPaneCapsEqual(state_.caps, state_.previousCaps)) return false;
    if (store_) WriteCameraPaneCaps(*store_, state_.caps);
    state_.rebuildRequested = false;
    RebuildGroups();
    return true;
}
