// RoiGroup.cpp - the ROI group of the camera pane: selection size, Apply, Maximum and the ROI presets.
#include "camera/RoiGroup.h"

#include <wx/button.h>
#include <wx/menu.h>
#include <wx/sizer.h>

#include <algorithm>
#include <cmath>

#include "camera/CameraPane.h"
#include "camera/RoiDialogs.h"
#include "camera/RunModeFlags.h"
#include "camera/trigger/TriggerGroup.h"
#include "capture/CaptureFamilyFlags.h"
#include "commands/CommandNames.h"
#include "driver/include/zenvoycam.h"
#include "platform/lingo/Lingo.h"

namespace {

// Run-mode bits the group follows, and those during which the ROI stays as it is.
constexpr uint32_t kRoiRunModeBits = kRunCapturingSeries | kRunTriggerModeChanged | kRunEngineStateHandled;
// A pending still is not in this set, so it leaves Apply and Maximum enabled, while a time-lapse,
// which is in it, greys them.
constexpr uint32_t kRoiBusyBits = kRunCapturingSeries;
// The engine family bits (his, sam) of the devices that take an ROI.
constexpr uint32_t kRoiEngineFamilies = kFamilyHis | kFamilySam;
// The number of menu ids reserved for presets. Presets past it stay in the list and are saved with
// it, but get no Load entry.
constexpr int kRoiMenuMaxPresets = kCmdLastRoiPreset - kCmdFirstRoiPreset + 1;

// One link shared by all group objects. The function-local static is built at first use, so it
// does not depend on the order in which source files initialise their globals.
RoiGroupLink& TheRoiGroupLink() {
    static RoiGroupLink link;
    return link;
}

// Adding 0.5 and truncating rounds to the nearest pixel; clearing the lowest bit then takes an odd
// result down by one. A length of 101 at binning 1 gives 101, then 100; 203 at binning 2 gives 102
// and stays. A negative length gives 0, and a binning below 1 counts as 1.
uint32_t RoiEvenSide(double length, int digitalBin) {
    auto side = static_cast<uint32_t>(std::max(0.0, length / std::max(1, digitalBin) + 0.5));
    return side & ~1u;
}

}  // namespace

// Replaces the whole link at once. Members may be left empty, since the group tests each function
// before it calls it.
void SetRoiGroupLink(RoiGroupLink link) {
    TheRoiGroupLink() = std::move(link);
}

void RoiSelectionSize(const LiveRect& selection, int digitalBin, uint32_t* width, uint32_t* height) {
    *width = RoiEvenSide(selection.right - selection.left, digitalBin);
    *height = RoiEvenSide(selection.bottom - selection.top, digitalBin);
}

// The typed numbers are displayed pixels, so they are multiplied by the digital binning to get
// video pixels. A rectangle that sticks out is moved back, not cut: at binning 2, x 1000 and width
// 200 give 2000..2400, and with an extent of 2304 that becomes 1904..2304.
LiveRect RoiSelectionFromEntry(const LiveVideoGeometry& g, uint32_t x, uint32_t y, uint32_t width,
                               uint32_t height) {
    const double d = std::max(1, g.digitalBin);
    // The sum is taken in double because x + width could wrap around in uint32_t.
    LiveRect r{x * d, y * d, (double(x) + width) * d, (double(y) + height) * d};
    double extentX = g.roiActive ? g.roiWidth : g.videoWidth;
    double extentY = g.roiActive ? g.roiHeight : g.videoHeight;
    // A quarter turn exchanges the sides of the displayed picture, so the limits must be exchanged
    // before they are compared.
    if (g.rotation == 90 || g.rotation == 270) std::swap(extentX, extentY);
    if (r.right > extentX) {
        r.right = extentX;
        // A rectangle wider than the extent ends up covering all of it, as the left edge stops at
        // 0.
        r.left = std::max(0.0, extentX - width * d);
    }
    if (r.bottom > extentY) {
        r.bottom = extentY;
        r.top = std::max(0.0, extentY - height * d);
    }
    return r;
}

CCameraRoiDlg::CCameraRoiDlg(wxWindow* parent, const CameraGroupContext& context)
    : CCameraBaseDlg(parent, context) {
    sizeButton_ = new wxButton(this, kRoiSizeButton, "0", wxDefaultPosition, wxDefaultSize, wxBORDER_NONE);
    auto* column = new wxBoxSizer(wxVERTICAL);
    column->Add(sizeButton_, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 2);
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    row->Add(new wxButton(this, kRoiApply, "Apply"), 1, wxEXPAND | wxALL, 2);
    row->Add(new wxButton(this, kRoiMaximum, "Maximum"), 1, wxEXPAND | wxALL, 2);
    row->Add(new wxButton(this, kRoiPreset, "Preset"), 1, wxEXPAND | wxALL, 2);
    column->Add(row, 0, wxEXPAND);
    SetSizer(column);
    Bind(wxEVT_BUTTON, &CCameraRoiDlg::OnSizeButton, this, kRoiSizeButton);
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { SetLiveRoi(true); }, kRoiApply);
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { SetLiveRoi(false); }, kRoiMaximum);
    Bind(wxEVT_BUTTON, &CCameraRoiDlg::OnPresetButton, this, kRoiPreset);
    // Bound without an id, so it gets all the commands of the popup menu; RunPresetCommand ignores
    // ids it does not know.
    Bind(wxEVT_MENU, [this](wxCommandEvent& event) { RunPresetCommand(event.GetId()); });
}

bool CCameraRoiDlg::TriggerRunning() const {
    return AppTriggerSession().state != kTriggerIdle;
}

// Engine cameras qualify by family alone. Driver cameras also need an available ROI area and an
// idle trigger, and only they get presets, because a preset scope is read from an ICam. The size
// label is emptied here and filled again by ShowSelectionSize.
void CCameraRoiDlg::UpdateControls() {
    const int kind = State().kind;
    const bool engineRoi = kind == CameraEngine && (State().family & kRoiEngineFamilies) != 0;
    const bool driverRoi =
        kind == CameraDriver && TheLiveVideoGeometry().roiAreaAvailable && !TriggerRunning();
    EnableItems({kRoiSizeButton, kRoiApply, kRoiMaximum}, driverRoi || engineRoi);
    EnableItems({kRoiPreset}, driverRoi && DriverCamera());
    sizeButton_->SetLabel(wxString());
    ReadPresets();
}

void CCameraRoiDlg::OnRunModeChanged(uint32_t runMode, uint32_t bits) {
    const int kind = State().kind;
    // `bits` tells what changed and `runMode` what is running now. Notification bits appear only
    // in `bits`, so they have to be tested there.
    if ((kind != CameraDriver && kind != CameraEngine) || (bits & kRoiRunModeBits) == 0) return;
    const bool engineRoi = kind == CameraEngine && (State().family & kRoiEngineFamilies) != 0;
    // Being busy or triggering holds back driver cameras only; an engine camera of a fitting
    // family stays enabled.
    const bool free = engineRoi || (TheLiveVideoGeometry().roiAreaAvailable && !TriggerRunning() &&
                                    (runMode & kRoiBusyBits) == 0);
    EnableItems({kRoiApply, kRoiMaximum}, free);
    EnableItems({kRoiPreset}, free && kind == CameraDriver && DriverCamera());
    if (bits & kRunEngineStateHandled) ReadPresets();
}

void CCameraRoiDlg::RefreshValues(bool) {
    ShowSelectionSize();
    ReadPresets();
}

// The list is cleared first, so without a store, a camera or a readable scope it ends up empty
// instead of keeping the presets of an earlier resolution or binning.
void CCameraRoiDlg::ReadPresets() {
    presets_.clear();
    RoiPresetScope scope;
    if (Store() && CurrentRoiPresetScope(DriverCamera(), &scope)) presets_ = ReadRoiPresets(*Store(), scope);
}

void CCameraRoiDlg::ShowSelectionSize() {
    LiveRect selection{};
    const RoiGroupLink& link = TheRoiGroupLink();
    // Without a selection the label keeps its present text.
    if (!link.selection || !link.selection(&selection)) return;
    uint32_t width = 0, height = 0;
    RoiSelectionSize(selection, TheLiveVideoGeometry().digitalBin, &width, &height);
    sizeButton_->SetLabel(
        wxString::Format("%u %s %u", width, wxString::FromUTF8(lingo_string_utf8("ids_mul")), height));
    // The new text may need a wider button, so the sizer has to run again.
    Layout();
}

void CCameraRoiDlg::OnSizeButton(wxCommandEvent&) {
    const RoiGroupLink& link = TheRoiGroupLink();
    if (!link.active || !link.active()) return;
    const LiveVideoGeometry& g = TheLiveVideoGeometry();
    RoiEntryValues initial;
    LiveRect selection{};
    if (link.selection && link.selection(&selection)) {
        const double d = std::max(1, g.digitalBin);
        // Offsets are rounded to even numbers in the same way as RoiEvenSide does for the sides.
        // Without a selection the dialog starts with zeros.
        initial.xOffset = static_cast<uint32_t>(std::max(0.0, selection.left / d + 0.5)) & ~1u;
        initial.yOffset = static_cast<uint32_t>(std::max(0.0, selection.top / d + 0.5)) & ~1u;
        RoiSelectionSize(selection, g.digitalBin, &initial.width, &initial.height);
    }
    // The video size is held at 0 or above before the cast, as a negative value would become a
    // huge unsigned limit.
    CRoiDlg dialog(wxGetTopLevelParent(this), initial, static_cast<uint32_t>(std::max(0, GetVideoWidth(g))),
                   static_cast<uint32_t>(std::max(0, GetVideoHeight(g))));
    if (dialog.ShowModal() != wxID_OK) return;
    const RoiEntryValues& v = dialog.Values();
    if (link.setSelection)
        link.setSelection(RoiSelectionFromEntry(g, v.xOffset, v.yOffset, v.width, v.height));
    // The label is read back through the link, so it shows the selection the view now has and not
    // the typed numbers.
    ShowSelectionSize();
}

// Asked again when a command runs, so a trigger started after the buttons were enabled still
// blocks a driver camera.
bool CCameraRoiDlg::RoiCommandsAllowed() const {
    const RoiGroupLink& link = TheRoiGroupLink();
    if (!link.active || !link.active()) return false;
    return (State().kind == CameraDriver && !TriggerRunning()) || State().kind == CameraEngine;
}

void CCameraRoiDlg::OnPresetButton(wxCommandEvent&) {
    ICam* camera = DriverCamera();
    wxMenu menu;
    menu.Append(kCmdRoiPresetDefaults, wxString::FromUTF8(lingo_string_utf8("ids_defaults")));
    menu.Append(kCmdRoiPresetSave, "&Save...");
    auto* load = new wxMenu;
    if (presets_.empty()) {
        load->Append(kCmdFirstRoiPreset, wxString::FromUTF8(lingo_string_utf8("ids_none")));
        // The "none" entry borrows the first preset id, so it must be disabled. RunPresetCommand
        // would reject it too, as index 0 is outside an empty list.
        load->Enable(kCmdFirstRoiPreset, false);
    }
    const std::string times = lingo_string_utf8("ids_mul");
    for (size_t i = 0; i < presets_.size() && i < kRoiMenuMaxPresets; ++i)
        load->Append(kCmdFirstRoiPreset + static_cast<int>(i),
                     wxString::FromUTF8(RoiPresetMenuText(presets_[i], times)));
    menu.AppendSubMenu(load, "&Load");
    menu.Append(kCmdRoiPresetManagement, "&Management...");
    // A full-frame ROI has nothing smaller to save.
    RoiPresetScope scope;
    uint32_t x = 0, y = 0, w = 0, h = 0;
    // The order matters: CurrentRoiPresetScope returns false for a null camera, which keeps
    // get_Roi from being called on it. A failed read counts as full frame and disables Save.
    const bool full = !CurrentRoiPresetScope(camera, &scope) || camera->get_Roi(&x, &y, &w, &h) < 0 ||
                      (static_cast<int32_t>(w) >= scope.width && static_cast<int32_t>(h) >= scope.height);
    menu.Enable(kCmdRoiPresetSave, !full);
    wxWindow* button = FindWindow(kRoiPreset);
    PopupMenu(&menu, button->GetPosition() + wxPoint(0, button->GetSize().y));
}

void CCameraRoiDlg::SetLiveRoi(bool apply) {
    const RoiGroupLink& link = TheRoiGroupLink();
    if (RoiCommandsAllowed() && link.setLiveRoi) link.setLiveRoi(apply);
}

// Without a driver camera that tells its scope, no preset command does anything. Saving and
// management change `presets_` and store the whole list; defaults and loading only pass a
// rectangle to the link.
void CCameraRoiDlg::RunPresetCommand(int command) {
    ICam* camera = DriverCamera();
    const RoiGroupLink& link = TheRoiGroupLink();
    wxWindow* top = wxGetTopLevelParent(this);
    RoiPresetScope scope;
    if (!CurrentRoiPresetScope(camera, &scope)) return;
    if (command == kCmdRoiPresetSave) {
        std::vector<std::u16string> names;
        for (const RoiPreset& p : presets_)
            names.push_back(p.name);
        CRoiPresetNameDlg dialog(top, std::move(names), u"");
        if (dialog.ShowModal() != wxID_OK) return;
        uint32_t x = 0, y = 0, w = 0, h = 0;
        // The modal dialog runs its own event loop, so resolution, binning or ROI may have changed
        // while it was open. Both are read again so that the rectangle is stored under the scope
        // it belongs to.
        if (!CurrentRoiPresetScope(camera, &scope) || camera->get_Roi(&x, &y, &w, &h) < 0) return;
        if (static_cast<int32_t>(w) >= scope.width && static_cast<int32_t>(h) >= scope.height) return;
        RoiPreset preset;
        preset.left = static_cast<int32_t>(x);
        preset.top = static_cast<int32_t>(y);
        // get_Roi gives offset and size, while a preset keeps edges: x 100 and width 640 give
        // right 740.
        preset.right = static_cast<int32_t>(x + w);
        preset.bottom = static_cast<int32_t>(y + h);
        preset.name = dialog.PresetName();
        presets_.push_back(std::move(preset));
        if (Store()) WriteRoiPresets(*Store(), scope, presets_);
    } else if (command == kCmdRoiPresetManagement) {
        CRoimanDlg dialog(top, scope, presets_);
        if (dialog.ShowModal() != wxID_OK) return;
        // The dialog worked on a copy, so Cancel leaves both the list and the store as they were.
        presets_ = dialog.Presets();
        if (Store()) WriteRoiPresets(*Store(), scope, presets_);
    } else if (command == kCmdRoiPresetDefaults) {
        if (!RoiCommandsAllowed()) return;
        const auto def =
            std::find_if(presets_.begin(), presets_.end(), [](const RoiPreset& p) { return p.def; });
        // The first preset marked as default is used; with none marked, the command restores the
        // full frame.
        if (def == presets_.end()) {
            if (link.setLiveRoi) link.setLiveRoi(false);
        } else if (link.applyLiveRoi) {
            link.applyLiveRoi({def->left, def->top, def->right, def->bottom});
        }
    } else if (command >= kCmdFirstRoiPreset && command <= kCmdLastRoiPreset) {
        // The id counts from the first preset command, so the third Load entry has index 2. The
        // range test is needed because the list may be shorter than the id range.
        const size_t index = static_cast<size_t>(command - kCmdFirstRoiPreset);
        if (!RoiCommandsAllowed() || index >= presets_.size() || !link.applyLiveRoi) return;
        const RoiPreset& p = presets_[index];
        link.applyLiveRoi({p.left, p.top, p.right, p.bottom});
    }
}

const PaneGroupFactory pane_group::kRoi{"ids_roi", [](PaneGroupBuild& b) -> CCameraBaseDlg* {
                                            // The assignment yields the new pointer, so the group
                                            // is both recorded in the named groups and returned to
                                            // the builder.
                                            return b.Named().roi = new CCameraRoiDlg(b.Area(), b.Context());
                                        }};
