// PresetGroup.cpp - the Presets group: named sets of a camera's parameters, kept by the driver or in a file.
#include "camera/presets/PresetGroup.h"

#include <wx/button.h>
#include <wx/choice.h>
#include <wx/sizer.h>

#include "camera/CameraPane.h"
#include "camera/RunModeFlags.h"
#include "camera/engine/HisPresetCapture.h"
#include "camera/presets/PresetDialogs.h"
#include "capture/CameraKind.h"
#include "capture/CaptureFamilyFlags.h"
#include "driver/include/zenvoycam.h"
#include "measure/settings/UserDataPath.h"
#include "platform/lingo/Lingo.h"
#include "platform/registry/Utf16Text.h"

namespace {

// Run-mode bits during which the factory settings are not loaded: recording, still pending, time-lapse,
// broadcasting; on run-mode changes also live stacking, stitching and extended depth of field.
constexpr uint32_t kPresetBusySelect = kRunAnyState & ~kRunLongWork;
constexpr uint32_t kPresetBusyRunMode = kRunAnyState;
// The changes that make OnRunModeChanged look at the Load button again; a change of other bits is
// ignored there.
constexpr uint32_t kPresetRunModeBits = kRunAnyState | kRunTriggerModeChanged | kRunEngineStateHandled;

// Releases a companion interface at the end of a scope.
struct PresetRef {
    IPreset* preset;
    // Runs on every way out of the scope, early returns included, and accepts null. A copy would
    // release the same reference twice, so keep it a plain local.
    ~PresetRef() {
        if (preset) preset->Release();
    }
};

}  // namespace

// Builds the controls and wires their events, but fills nothing. The entries and the enabled state
// come from ResetControls, which UpdateControls calls.
CCameraPresetDlg::CCameraPresetDlg(wxWindow* parent, const CameraGroupContext& context)
    : CCameraBaseDlg(parent, context) {
    combo_ = new wxChoice(this, kPresetCombo);
    auto* column = new wxBoxSizer(wxVERTICAL);
    column->Add(combo_, 0, wxEXPAND | wxALL, 2);
    auto* grid = new wxGridSizer(2, 2, 2, 2);
    grid->Add(new wxButton(this, kPresetLoad, "Load"), 1, wxEXPAND);
    grid->Add(new wxButton(this, kPresetSave, "Save..."), 1, wxEXPAND);
    grid->Add(new wxButton(this, kPresetOverwrite, "Overwrite"), 1, wxEXPAND);
    grid->Add(new wxButton(this, kPresetManagement, "Management..."), 1, wxEXPAND);
    column->Add(grid, 0, wxEXPAND | wxALL, 2);
    SetSizer(column);
    combo_->Bind(wxEVT_CHOICE, [this](wxCommandEvent&) { OnSelChangePreset(); });
    Bind(wxEVT_BUTTON, &CCameraPresetDlg::OnSave, this, kPresetSave);
    Bind(wxEVT_BUTTON, &CCameraPresetDlg::OnLoad, this, kPresetLoad);
    Bind(wxEVT_BUTTON, &CCameraPresetDlg::OnOverwrite, this, kPresetOverwrite);
    Bind(wxEVT_BUTTON, &CCameraPresetDlg::OnManagement, this, kPresetManagement);
}

// Each successful call hands out a new reference, so the callers put the result straight into a
// PresetRef. Null means no driver camera or a camera without the interface, and they then do
// nothing.
IPreset* CCameraPresetDlg::Presets() const {
    ICam* camera = DriverCamera();
    void* out = nullptr;
    if (!camera || camera->QueryInterface(ZenvoycamIid::Preset, &out) != 0) return nullptr;
    return static_cast<IPreset*>(out);
}

// A non-null handle selects the file-based path in the methods below; null leaves them to try the
// driver.
FramehubHandle CCameraPresetDlg::HisDevice() const {
    return State().kind == CameraEngine && (State().family & kFamilyHis10)
               ? static_cast<FramehubHandle>(State().captureHandle)
               : nullptr;
}

// The device is tested before its info is asked for. An empty result makes both reading and
// writing skip the file.
std::string CCameraPresetDlg::HisPresetPath() const {
    FramehubInfo info;
    const auto folder = GetUserDataFolder();
    if (!HisDevice() || !folder || !framehub_info(HisDevice(), &info) || info.deviceName.empty()) return {};
    return HpstPathForDevice(*folder, registry::Utf16ToUtf8(info.deviceName));
}

void CCameraPresetDlg::SaveHpstFile() const {
    // A file that cannot be written leaves the presets in the list until the device is attached again.
    if (const std::string path = HisPresetPath(); !path.empty()) WriteHpstFile(path, hisPresets_);
}

// Everything but Save is switched off first, and FillPresetList then enables what the camera
// supports. It returns early for other cameras, which leaves those items disabled.
void CCameraPresetDlg::ResetControls(int selection) {
    EnableItems({kPresetSave}, DriverCamera() != nullptr || HisDevice() != nullptr);
    EnableItems({kPresetLoad, kPresetManagement, kPresetOverwrite, kPresetCombo}, false);
    FillPresetList(selection);
}

// Entry 0 is the factory entry and comes first, so preset n of the driver or the file sits at
// entry n + 1. The handlers subtract 1 to get back to the preset.
void CCameraPresetDlg::FillPresetList(int selection) {
    combo_->Clear();
    if (DriverCamera()) {
        combo_->Enable();
        combo_->Append(wxString::FromUTF8(lingo_string_utf8("ids_fset")));
        const PresetRef presets{Presets()};
        if (presets.preset) {
            EnableItems({kPresetManagement}, true);
            const int count = presets.preset->get_PresetCount();
            for (int i = 0; i < count; ++i) {
                // A fresh zeroed record for each preset, so nothing of the previous name can show
                // through.
                CameraPresetRecord record;
                presets.preset->get_PresetName(static_cast<uint32_t>(i), record.bytes.data());
                combo_->Append(wxString::FromUTF8(PresetNameUtf8(record.Name())));
            }
        }
    } else if (HisDevice()) {
        // A missing or unreadable file leaves the list as it was.
        if (const std::string path = HisPresetPath(); !path.empty()) ReadHpstFile(path, hisPresets_);
        combo_->Enable();
        combo_->Append(wxString::FromUTF8(lingo_string_utf8("ids_fset")));
        EnableItems({kPresetManagement}, true);
        for (const HisPreset& preset : hisPresets_)
            combo_->Append(wxString::FromUTF8(PresetNameUtf8(preset.name)));
    } else {
        // Other cameras keep no presets: the list stays empty and disabled.
        hisPresets_.clear();
        return;
    }
    // The count includes the factory entry: with two presets the valid selections are 0 to 2, and
    // 3 or -1 falls back to 0.
    const int count = static_cast<int>(combo_->GetCount());
    combo_->SetSelection(selection < 0 || selection >= count ? 0 : selection);
    // Setting the selection from code raises no choice event, so the buttons are updated by hand.
    OnSelChangePreset();
}

bool CCameraPresetDlg::FactoryLoadAllowed(uint32_t busyBits) const {
    return (State().runMode & busyBits) == 0;
}

// Overwrite needs a stored preset, hence an entry above 0. With a driver camera a stored preset
// can be loaded at any time, while the factory entry also needs an idle camera. No selection is -1
// and disables both buttons.
void CCameraPresetDlg::OnSelChangePreset() {
    const int selection = combo_->GetSelection();
    EnableItems({kPresetOverwrite}, selection > 0);
    if (HisDevice()) EnableItems({kPresetLoad}, selection >= 0);
    if (DriverCamera())
        EnableItems({kPresetLoad},
                    selection > 0 || (selection == 0 && FactoryLoadAllowed(kPresetBusySelect)));
}

// Only the factory entry depends on the run mode, so other selections keep their button state. The
// mode is read from State(), which must already hold the new value when this is called.
void CCameraPresetDlg::OnRunModeChanged(uint32_t, uint32_t bits) {
    if (!DriverCamera() || (bits & kPresetRunModeBits) == 0) return;
    if (combo_->GetSelection() == 0) EnableItems({kPresetLoad}, FactoryLoadAllowed(kPresetBusyRunMode));
}

void CCameraPresetDlg::OnSave(wxCommandEvent&) {
    if (HisDevice()) {
        CCameraPresetNameDlg dialog(wxGetTopLevelParent(this), nullptr, hisPresets_);
        if (dialog.ShowModal() != wxID_OK) return;
        // Captured after the dialog closes, so the preset holds the values in force at OK and not
        // those from when Save was pressed.
        HisPreset preset = CaptureHisPreset(HisDevice());
        preset.name = dialog.PresetName();
        hisPresets_.push_back(std::move(preset));
        // Must come before ResetControls, which reads the file back into hisPresets_ and would
        // otherwise load the list without the new preset.
        SaveHpstFile();
        ResetControls(combo_->GetSelection());
        return;
    }
    // Declared before the dialog, so it is destroyed after it and the interface outlives the
    // dialog that uses it.
    const PresetRef presets{Presets()};
    if (!presets.preset) return;
    CCameraPresetNameDlg dialog(wxGetTopLevelParent(this), presets.preset, hisPresets_);
    if (dialog.ShowModal() != wxID_OK) return;
    // A negative result is an error code for ShowPresetError and leaves the list alone. Otherwise
    // the list is read again with the same entry selected, not the new one.
    const int result = presets.preset->AddPreset(dialog.PresetName().c_str());
    if (result < 0)
        ShowPresetError(wxGetTopLevelParent(this), result);
    else
        ResetControls(combo_->GetSelection());
}

// Applies the selected entry and then tells the camera pane. A file-based device takes entry 0 as
// its defaults and entry 3 as hisPresets_[2].
void CCameraPresetDlg::OnLoad(wxCommandEvent&) {
    const int selection = combo_->GetSelection();
    ICam* camera = DriverCamera();
    if (selection < 0) return;
    if (FramehubHandle device = HisDevice()) {
        if (selection == 0)
            ApplyHisDefaults(device);
        else if (selection <= static_cast<int>(hisPresets_.size()))
            ApplyHisPreset(device, hisPresets_[selection - 1]);
        // Climbs the parent windows to the enclosing pane. This path reads no pixel format, so it
        // passes 0 for both.
        for (wxWindow* w = GetParent(); w; w = w->GetParent())
            if (auto* pane = dynamic_cast<CCameraPane*>(w)) return pane->OnPresetLoaded(selection == 0, 0, 0);
        return;
    }
    if (!camera) return;
    const PresetRef presets{Presets()};
    if (!presets.preset) return;
    // The pixel format is read on both sides of LoadPreset, because the pane is given the old and
    // the new one. Both start at 0 in case a read writes nothing.
    int32_t oldFormat = 0, newFormat = 0;
    camera->get_Option(ZENVOYCAM_OPTION_PIXEL_FORMAT, &oldFormat);
    // The factory entry reaches the driver as -1, the first stored preset as 0. On an error the
    // pane is not told, as no preset was loaded.
    const int result = presets.preset->LoadPreset(selection - 1);
    if (result < 0) {
        ShowPresetError(wxGetTopLevelParent(this), result);
        return;
    }
    camera->get_Option(ZENVOYCAM_OPTION_PIXEL_FORMAT, &newFormat);
    for (wxWindow* w = GetParent(); w; w = w->GetParent())
        if (auto* pane = dynamic_cast<CCameraPane*>(w))
            return pane->OnPresetLoaded(selection == 0, oldFormat, newFormat);
}

void CCameraPresetDlg::OnOverwrite(wxCommandEvent&) {
    const int selection = combo_->GetSelection();
    // Covers the factory entry and the missing selection, so selection - 1 below is never
    // negative.
    if (selection <= 0) return;
    if (HisDevice()) {
        if (selection > static_cast<int>(hisPresets_.size())) return;
        HisPreset& kept = hisPresets_[selection - 1];
        // Takes over the values alone, so the preset keeps its name and place, and the list needs
        // no refill.
        kept.values = CaptureHisPreset(HisDevice()).values;
        SaveHpstFile();
        return;
    }
    const PresetRef presets{Presets()};
    if (!presets.preset) return;
    const int result = presets.preset->UpdatePreset(static_cast<uint32_t>(selection - 1));
    if (result < 0) ShowPresetError(wxGetTopLevelParent(this), result);
}

// Both paths go back to entry 0 after OK, since a preset may have been moved, renamed or removed
// and its old position means nothing.
void CCameraPresetDlg::OnManagement(wxCommandEvent&) {
    if (HisDevice()) {
        CPresetManDlg dialog(wxGetTopLevelParent(this), nullptr, hisPresets_);
        if (dialog.ShowModal() != wxID_OK) return;
        hisPresets_ = dialog.HisPresets();
        // Saved before the refill, which reads the file again and would bring back the old list
        // over the edited one.
        SaveHpstFile();
        FillPresetList(0);
        return;
    }
    const PresetRef presets{Presets()};
    if (!presets.preset) return;
    CPresetManDlg dialog(wxGetTopLevelParent(this), presets.preset, hisPresets_);
    if (dialog.ShowModal() == wxID_OK) FillPresetList(0);
}

const PaneGroupFactory pane_group::kPreset{"ids_preset", MakePlainGroup<CCameraPresetDlg>};
