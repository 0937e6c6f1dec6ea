// CCameraPane - the camera list and the attached camera's record of the camera docking pane.
#include "camera/CameraPane.h"

#include <wx/sizer.h>

#include "camera/CameraAttach.h"
#include "files/SettingsStore.h"
#include "platform/lingo/Lingo.h"

CCameraPane::CCameraPane(wxWindow* parent, const std::string& layoutText, int button)
    : wxPanel(parent, kPaneId), layoutText_(layoutText), button_(button) {
    list_ = new wxListBox(this, wxID_ANY);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(list_, 1, wxEXPAND);
    SetSizer(sizer);
    list_->Bind(wxEVT_LISTBOX_DCLICK, &CCameraPane::OnDeviceDoubleClick, this);
    FillDeviceList({});
}

void CCameraPane::AttachProfile(SettingsStore& store, bool astronomy) {
    store_ = &store;
    state_.caps = ReadCameraPaneCaps(store, astronomy, DeviceTypeFromKeyword(layoutText_));
    state_.previousCaps = state_.caps;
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
    wxCommandEvent command(wxEVT_MENU, kFirstDeviceCommand + index);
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
        ProbeEngineDevice(family, false, s.caps);
    }
    if (probed) SaveCaps();
    s.kind = kind;
    s.captureHandle = captureHandle;
    s.camera = camera;
}

void CCameraPane::SetRunMode(bool on, uint32_t bits) {
    if (on)
        state_.runMode |= bits;
    else
        state_.runMode &= ~bits;
}

bool CCameraPane::SaveCaps() {
    if (!state_.rebuildRequested && CameraPaneCapsEqual(state_.caps, state_.previousCaps)) return false;
    if (store_) WriteCameraPaneCaps(*store_, state_.caps);
    state_.rebuildRequested = false;
    RebuildGroups();
    return true;
}
