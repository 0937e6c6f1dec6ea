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

// The camera list sits on top at its own height and the scroller takes the rest. The groups laid
// out here come from the default capabilities, as no profile is attached yet; AttachProfile lays
// them out again from the stored ones.
CCameraPane::CCameraPane(wxWindow* parent, const std::string& layoutText, int button)
    : wxPanel(parent, kPaneId), layoutText_(layoutText), button_(button) {
    list_ = new wxListBox(this, wxID_ANY);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(list_, 0, wxEXPAND);
    // The width stays free (-1); the height goes through FromDIP, so where it scales by 1.5 the
    // list is at least 180 pixels high.
    list_->SetMinSize(wxSize(-1, FromDIP(120)));
    // The groups scroll below the camera list.
    groupScroller_ = new wxScrolledWindow(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxVSCROLL);
    // A horizontal rate of 0 turns sideways scrolling off, so the groups have to fit the width of
    // the pane.
    groupScroller_->SetScrollRate(0, FromDIP(10));
    groupArea_ = new wxPanel(groupScroller_);
    groupArea_->SetSizer(new wxBoxSizer(wxVERTICAL));
    auto* scrollerSizer = new wxBoxSizer(wxVERTICAL);
    scrollerSizer->Add(groupArea_, 0, wxEXPAND);
    // The scrolled window takes its virtual height from this sizer, so the scroll range follows
    // the height of groupArea_ as groups open and fold.
    groupScroller_->SetSizer(scrollerSizer);
    // The panel covers the scrolled area, so a wheel turned between the groups reaches it.
    groupArea_->Bind(wxEVT_MOUSEWHEEL, [this](wxMouseEvent& event) { ScrollGroupsByWheel(event); });
    sizer->Add(groupScroller_, 1, wxEXPAND);
    SetSizer(sizer);
    list_->Bind(wxEVT_LISTBOX_DCLICK, &CCameraPane::OnDeviceDoubleClick, this);
    Bind(wxEVT_CONTEXT_MENU, &CCameraPane::OnPaneMenu, this);
    // An empty table still gives the list one row, the "ids_nodevice" text.
    FillDeviceList({});
    LayoutGroups();
    focusTimer_.SetOwner(this, kFocusTimer);
    Bind(
        wxEVT_TIMER, [this](wxTimerEvent&) { RefreshFocusPosition(); }, kFocusTimer);
    focusTimer_.Start(kFocusTimerMilliseconds);
}

// The store is kept by address and must outlive the pane's use of it. The capabilities are read
// before LayoutGroups because their device type picks the groups, and the collapsed states come
// last because they apply to the groups laid out.
void CCameraPane::AttachProfile(SettingsStore& store, bool astronomy) {
    store_ = &store;
    astronomy_ = astronomy;
    state_.caps = ReadCameraPaneCaps(store, astronomy, DeviceTypeFromKeyword(layoutText_));
    // Both copies start equal, so SaveCaps finds no change until a probe alters caps or a rebuild
    // is requested.
    state_.previousCaps = state_.caps;
    LayoutGroups();
    RestoreCollapsedStates();
}

void CCameraPane::FocusDeviceList() {
    list_->SetFocus();
}

void CCameraPane::FillDeviceList(const std::vector<std::string>& deviceNames) {
    list_->Clear();
    // Only real devices are counted, not the placeholder row added below, which is how a double
    // click tells the two apart.
    deviceCount_ = static_cast<int>(deviceNames.size());
    for (const auto& name : deviceNames)
        list_->Append(wxString::FromUTF8(name));
    if (deviceNames.empty()) list_->Append(wxString::FromUTF8(lingo_string_utf8("ids_nodevice")));
}

void CCameraPane::OnDeviceDoubleClick(wxCommandEvent& event) {
    const int index = event.GetSelection();
    // With no device the placeholder is row 0 and deviceCount_ is 0, so 0 >= 0 ends here and no
    // command is sent.
    if (index < 0 || index >= deviceCount_) return;
    // The device command goes to the main frame, which opens the camera.
    wxCommandEvent command(wxEVT_MENU, kCmdFirstDevice + index);
    // The row is the offset of the command: the third row sends kCmdFirstDevice + 2, so the list
    // must keep the order of the device table. The event is posted, not sent, so the camera is
    // opened only after this handler has returned.
    command.SetEventObject(this);
    if (wxWindow* top = wxGetTopLevelParent(this)) wxPostEvent(top, command);
}

// Resets the per-camera record, probes the capabilities, rebuilds the groups if those changed, and
// only then records the handle and tells the groups. With a null handle nothing is probed: caps
// and layout stay, and the groups already made are updated for having no camera.
void CCameraPane::SetCamera(void* captureHandle, void* camera, int kind, uint32_t family, const void* model) {
    CameraState& s = state_;
    s.focusPosition = -1;
    s.netInfo = NetCameraInfo{};
    s.temperatureLog.clear();
    // The model is copied, so the caller's record need not outlive this call; without one, the
    // values of the previous camera are replaced by defaults.
    s.model = model ? *static_cast<const ZenvoycamModelV2*>(model) : ZenvoycamModelV2{};
    // Taken before ClearForProbe, so that SaveCaps compares the new probe with the capabilities of
    // the camera before and not with the cleared set.
    s.previousCaps = s.caps;
    if (captureHandle) s.caps.ClearForProbe();
    s.runMode = 0;
    s.family = family;
    // A handle of a kind outside this range is still recorded below, but it is neither probed nor
    // saved.
    const bool probed = captureHandle && kind >= CameraDriver && kind <= CameraEngine;
    if (probed && kind == CameraDriver) {
        IcamProbe probe(static_cast<ICam*>(camera), model ? &s.model : nullptr);
        // The probe writes into caps alone; the profile and the groups follow in SaveCaps.
        ProbeDriverCamera(probe, s.model.still, s.caps);
    } else if (probed && kind == CameraNetwork) {
        // A failed read may have filled part of the record, so it is emptied again. The probe then
        // works from an empty record, as it does when no reader is set.
        if (camera && netDeviceReader_ && !netDeviceReader_(camera, &s.netInfo)) s.netInfo = NetCameraInfo{};
        ProbeNetworkCamera(s.netInfo, s.caps);
    } else if (probed && kind == CameraEngine) {
        auto* engine = static_cast<FramehubHandle>(captureHandle);
        // The engine is asked about UVC white balance only for families without a
        // kFamilyEngineDevices bit; for the others the && stops first and passes false.
        ProbeEngineDevice(family, !(family & kFamilyEngineDevices) && EngineUvcWhiteBalance(engine), s.caps);
        ProbeEngineRanges(engine, family, s.caps);
    }
    // Exchanging one camera for another with equal capabilities gives false here, and the group
    // windows are kept, unless a rebuild was requested.
    const bool rebuilt = probed && SaveCaps();
    // Made before the camera is recorded, as a layout rebuilt for it is.
    if (captureHandle) BuildAllGroups();
    s.kind = kind;
    s.captureHandle = captureHandle;
    s.camera = camera;
    // Left until the handle, kind and camera are recorded, so groups told of the change find the
    // new camera in the state.
    if (rebuilt) OnGroupsCollapsedChanged();
    // Without a camera, a group made later sets itself up as these calls would.
    for (CCameraBaseDlg* group : BuiltGroups()) {
        group->OnCameraOpened();
        group->UpdateControls();
    }
    // Passing false posts the area even while its group is collapsed, as long as "ROI" is selected
    // there.
    if (kind == CameraNetwork && (s.netInfo.flags & 0x800)) PostNetWhiteBalanceArea(false);
}

// A false result is posted too, which takes the area away. When the layout has no such group
// nothing is posted.
void CCameraPane::PostNetWhiteBalanceArea(bool whenExpanded) {
    for (CCameraBaseDlg* group : Groups())
        if (auto* modes = dynamic_cast<CCameraNetHisWBDlg*>(group))
            PostLiveAreaState(modes->RoiSelected() && (!whenExpanded || modes->IsShown()), 1);
}

// Each group gets the resulting mode and the bits this call was about. With mode 5, clearing 4
// leaves 1, and the groups receive (1, 4).
void CCameraPane::SetRunMode(bool on, uint32_t bits) {
    if (on)
        state_.runMode |= bits;
    else
        state_.runMode &= ~bits;
    for (CCameraBaseDlg* group : Groups())
        group->OnRunModeChanged(state_.runMode, bits);
}

// The count rises on every call, even when LayoutGroups finds the same groups and keeps their
// windows.
void CCameraPane::RebuildGroups() {
    ++rebuildCount_;
    LayoutGroups();
    CollapseAfterRebuild();
}

// Works out the ordered list of factories for the current capabilities and replaces the groups
// only if that list differs from the one laid out.
void CCameraPane::LayoutGroups() {
    const int type = state_.caps[CapDeviceType];
    // Astronomy mode has this on regardless of the profile; otherwise it needs a profile with a
    // nonzero "RGBGain", so it is off before AttachProfile.
    const bool rgbGain = astronomy_ || (store_ && store_->GetInt("Settings", "RGBGain", 0) != 0);
    // The nosepiece group while its configuration is complete (microscope mode), then the capture group,
    // which the trigger cameras have as the trigger group, then the device type's layout.
    std::vector<const PaneGroupFactory*> factories;
    if (!astronomy_ && IsNoseConfigComplete(CurrentNoseConfig())) factories.push_back(&pane_group::kNose);
    // One of the two is added in every case, so the list is never empty. The groupLayout_ emptied
    // by RequestRebuild therefore always differs from it, and the next layout is made afresh.
    factories.push_back(IsTriggerCamera(type) ? &pane_group::kTrigger : &pane_group::kCapture);
    const std::vector<const PaneGroupFactory*> layout = PaneLayoutGroups({state_.caps, astronomy_, rgbGain});
    factories.insert(factories.end(), layout.begin(), layout.end());
    // Equal lists keep the windows, along with whatever the user has open in them.
    if (factories == groupLayout_) return;
    groupLayout_ = factories;
    for (wxWindow* window : groupWindows_)
        window->Destroy();
    groupWindows_.clear();
    switchedOff_.clear();
    groupSlots_.clear();
    // These pointers lead to groups destroyed above; left in place, they would be used by
    // NamedGroup, which builds only when a pointer is null.
    named_ = {};
    groupBuild_.reset();
    MakeGroups(factories);
    RelayoutGroups();
}

// The device type is judged once, here, and that answer also serves the groups made later from the
// same build object.
void CCameraPane::MakeGroups(const std::vector<const PaneGroupFactory*>& factories) {
    groupBuild_ =
        std::make_unique<PaneGroupBuild>(*this, groupArea_, CameraGroupContext{state_, net_, store_},
                                         IsDriverDevice(state_.caps[CapDeviceType]));
    for (const PaneGroupFactory* factory : factories)
        AddGroup(*factory);
}

void CCameraPane::RefillCaptureFormats() {
    // The named pointers are filled in as the groups are made, so without this a group not yet
    // made would be passed over.
    BuildAllGroups();
    if (named_.capture) named_.capture->FillCaptureFormats();
    if (named_.trigger) named_.trigger->FillCaptureFormats();
}

void CCameraPane::OnPresetLoaded(bool factory, int oldFormat, int newFormat) {
    // With the single auto-exposure options dialog a user preset leaves damping and over-exposure off.
    ICam* camera = state_.kind == CameraDriver ? static_cast<ICam*>(state_.camera) : nullptr;
    // All of these must hold: a user preset, a driver camera, and "AeSheet" stored as 0. A missing
    // value reads as 1 and leaves the options alone. They are written before the loop below, so
    // the groups read the changed values.
    if (!factory && camera && store_ && store_->GetInt("Settings", "AeSheet", 1) == 0)
        for (uint32_t option : {ZENVOYCAM_OPTION_AUTOEXP_EXPOTIME_DAMP, ZENVOYCAM_OPTION_AUTOEXP_GAIN_DAMP,
                                ZENVOYCAM_OPTION_OVEREXP_POLICY})
            camera->put_Option(option, 0);
    // A new pixel format changes what the groups offer, so they are set up again, not only re-read.
    for (CCameraBaseDlg* group : Groups()) {
        // Controls come first because RefreshValues fills in what they offer. With an unchanged
        // format only the values are read again.
        if (oldFormat != newFormat) group->UpdateControls();
        group->RefreshValues(factory);
    }
}

// The first matching group takes the values and the rest are not asked: trigger, then exposure,
// then the engine's. A false return means nothing was set.
bool CCameraPane::SetExposure(uint32_t exposure, uint32_t gain, bool automatic) {
    // Needed before the tests of named_ below; a group not made yet would look like one the layout
    // lacks.
    BuildAllGroups();
    // A driver camera's gain is 16 bits wide; a larger one is out of every range.
    const auto driverGain =
        static_cast<uint16_t>(std::min<uint32_t>(gain, std::numeric_limits<uint16_t>::max()));
    // A gain of 70000 arrives here as 65535; a plain cast would wrap it to 4464, which could pass
    // for a valid gain.
    if (named_.trigger) {
        named_.trigger->SetExposure(exposure, driverGain, automatic);
        return true;
    }
    // The network cameras with gains and a switch keep their exposure to themselves.
    if (named_.exposure && state_.caps[CapDeviceType] != kDeviceNetworkCheckGain) {
        named_.exposure->ApplyExposure(exposure, driverGain, automatic);
        return true;
    }
    if (named_.engineExposure) {
        // The engine's group gets the gain as passed in, at its full 32 bits.
        named_.engineExposure->ApplyExposure(exposure, gain, automatic);
        return true;
    }
    return false;
}

void CCameraPane::RefreshTemperatureUnit() {
    for (CCameraBaseDlg* group : Groups())
        if (auto* cooling = dynamic_cast<CCameraCoolDlg*>(group)) cooling->ShowUnit();
}

void CCameraPane::RefreshGainDisplay() {
    BuildAllGroups();
    if (named_.trigger) named_.trigger->RefreshGainText();
    for (CCameraBaseDlg* group : Groups())
        if (auto* exposure = dynamic_cast<CCameraExposureDlg*>(group)) exposure->RefreshGainText();
}

// Being const, this makes no groups and reads the named pointers as they are; SetCamera has made
// the groups by the time a handle is recorded. A trigger group decides alone, and the capture
// group is asked only without one.
bool CCameraPane::IsIspEnabled() const {
    if (!state_.captureHandle) return false;
    if (named_.trigger) return named_.trigger->IsIspEnabled();
    return named_.capture && named_.capture->NeedsStillCapture();
}

std::vector<CCameraBaseDlg*> CCameraPane::Groups() {
    BuildAllGroups();
    return BuiltGroups();
}

// The tests are independent, not alternatives, so one notice can reach several groups: 25 goes to
// both the focus and the zoom group, 41 to the zoom group but not the focus group.
void CCameraPane::OnNetParaChanged(int para, int32_t value) {
    BuildAllGroups();
    // A network camera's notice of a parameter its record marks unsupported changes nothing.
    if (state_.kind == CameraNetwork)
        if (const NetCameraParam* record = NetCameraParamFor(state_.netInfo, para);
            record && record->unsupported)
            return;
    // A parameter without a record, unlike one marked unsupported, gets this far and is handed on.
    if (named_.exposure && (para == 1 || para == 2 || para == 3 || para == 11 || para == 17))
        named_.exposure->OnNetParaChanged(para, value);
    if (named_.whiteBalance && (para == 4 || para == 5)) named_.whiteBalance->OnNetParaChanged(para, value);
    if (para >= 6 && para <= 10)
        for (CCameraBaseDlg* group : Groups()) {
            if (auto* colour = dynamic_cast<CCameraHSBDlg*>(group)) colour->OnNetParaChanged(para, value);
            if (auto* uvcColour = dynamic_cast<CCameraHSBUvcDlg*>(group))
                uvcColour->OnNetParaChanged(para, value);
        }
    // These three also need the flag bit in the device record; without it the gain groups are not
    // told.
    if (para >= 19 && para <= 21 && (state_.netInfo.flags & 0x40))
        for (CCameraBaseDlg* group : Groups())
            if (auto* gains = dynamic_cast<CCameraNetGainWBDlg*>(group)) gains->OnNetParaChanged(para, value);
    // These two kinds of group receive every parameter number, so choosing among them is left to
    // the groups. The flip, mode, codec and light-source groups below are served the same way.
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
        // Of this loop's groups only sampling is filtered here: it is given the bare value,
        // without a number to choose by.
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

// Compares, stores and rebuilds in one step. Without a profile the groups are still rebuilt, but
// nothing is stored. previousCaps stays as it was until the next SetCamera or AttachProfile, so a
// second call after a change stores and counts a rebuild again.
bool CCameraPane::SaveCaps() {
    if (!state_.rebuildRequested && CameraPaneCapsEqual(state_.caps, state_.previousCaps)) return false;
    if (store_) WriteCameraPaneCaps(*store_, state_.caps);
    // One request serves one rebuild; left set, it would make every later attachment store and
    // rebuild.
    state_.rebuildRequested = false;
    RebuildGroups();
    return true;
}
