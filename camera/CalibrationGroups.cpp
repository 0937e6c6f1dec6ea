// CalibrationGroups.cpp - the dark-field, flat-field and fixed-pattern-noise correction groups.
#include "camera/CalibrationGroups.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/filedlg.h>
#include <wx/msgdlg.h>

// The generic box needs the message dialog declarations first.
#include <wx/generic/msgdlgg.h>

#include <wx/sizer.h>
#include <wx/spinbutt.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "camera/EntryInput.h"
#include "camera/engine/HisPresetFile.h"
#include "camera/readout/ShutterGroup.h"
#include "platform/framehub/FramehubCalibration.h"
#include "platform/framehub/FramehubEngine.h"
#include "platform/lingo/Lingo.h"

namespace {

constexpr int kCalibDefaultQuantity = 5;
// Failure codes have the top bit set, so the casts make them negative. That is what lets them be
// compared with the int32_t results and fits the "< 0" tests below.
constexpr int32_t kCalibNotImpl = static_cast<int32_t>(0x80004001);
constexpr int32_t kCalibInvalidArg = static_cast<int32_t>(0x80070057);
// The engine family bits of a sam device and of a his device from version 10.
constexpr uint32_t kCalibFamilySam = 0x8, kCalibFamilyHisFlat = 0x10;
// The top byte that marks a write of the frames the next calibration averages.
constexpr uint32_t kCalibFrameCountMark = 0xFF000000u;

// The static is built on first use, so a chooser can be set at any time. While it is unset it
// tests false and the wx file dialog is used.
CalibrationFileChooser& CalibChooser() {
    static CalibrationFileChooser chooser;
    return chooser;
}

// Returns an empty string when the user cancels, which the import and export handlers take as
// nothing to do. A chooser that has been set replaces the dialog entirely, including the filter
// and the added extension.
std::string ChooseCalibrationFile(wxWindow* parent, bool save, const CalibrationKind& kind, bool engine) {
    if (CalibChooser()) return CalibChooser()(parent, save, kind);
    // The fixed-pattern kind has null engine strings. They are not reached, because CurrentRoad
    // gives that kind no engine road and `engine` is false for the driver.
    const char* extension = engine ? kind.engineExtension : kind.extension;
    const wxString filter = wxString::Format("%s|%s|*.*", engine ? kind.engineFilter : kind.filter,
                                             wxString::FromUTF8(lingo_string_utf8("ids_allfiles")));
    wxFileDialog dialog(parent, wxString(), wxString(), wxString(), filter,
                        save ? wxFD_SAVE | wxFD_OVERWRITE_PROMPT : wxFD_OPEN | wxFD_FILE_MUST_EXIST);
    if (dialog.ShowModal() != wxID_OK) return {};
    wxString path = dialog.GetPath();
    // Only the last path component is searched for a dot: "/a.b/dark" becomes "/a.b/dark.dfc",
    // while "/a/dark.v2" keeps its name.
    if (save && !path.AfterLast('/').Contains(".")) path += wxString(".") + extension;
    return path.utf8_string();
}

void CalibError(wxWindow* parent, const char* key) {
    wxGenericMessageDialog box(wxGetTopLevelParent(parent), wxString::FromUTF8(lingo_string_utf8(key)),
                               wxTheApp ? wxTheApp->GetAppDisplayName() : wxString(), wxOK | wxICON_ERROR);
    box.ShowModal();
}

}  // namespace

// The kinds are told apart by address, in CurrentRoad and OnCapture, so a group must be given
// these very objects; a copy with equal contents would find no engine road. This is the one kind
// that moves the mechanical shutter.
const CalibrationKind kDarkFieldKind = {
    1450,
    1092,
    "CameraDfc",
    ZENVOYCAM_OPTION_DFC,
    &ICam::DfcOnce,
    &ICam::DfcImport,
    &ICam::DfcExport,
    "DFC Files|*.dfc",
    "dfc",
    "Bitmap Files|*.bmp",
    "bmp",
    0x2 | 0x100,
    "Cover the lens, press \"Capture\" to capture the dark field and tick "
    "\"Enable\" to enable the correction.",
    true};
// Driver and engine use the same file type here, unlike the dark field, which the engine keeps as
// a bitmap.
const CalibrationKind kFlatFieldKind = {
    1494,
    1570,
    "CameraFfc",
    ZENVOYCAM_OPTION_FFC,
    &ICam::FfcOnce,
    &ICam::FfcImport,
    &ICam::FfcExport,
    "FFC Files|*.ffc",
    "ffc",
    "FFC Files|*.ffc",
    "ffc",
    0x2,
    "Remove the samples from the field of view, press \"Capture\" to obtain "
    "the background and tick \"Enable\" to correct.",
    false};
// Works with driver cameras only. The null help text makes the constructor leave out the help
// label.
const CalibrationKind kFixedPatternKind = {1745,
                                           1092,
                                           "CameraFpnc",
                                           ZENVOYCAM_OPTION_FPNC,
                                           &ICam::FpncOnce,
                                           &ICam::FpncImport,
                                           &ICam::FpncExport,
                                           "FPNC Files|*.fpnc",
                                           "fpnc",
                                           nullptr,
                                           nullptr,
                                           0x2,
                                           nullptr,
                                           false};

void SetCalibrationFileChooser(CalibrationFileChooser chooser) {
    CalibChooser() = std::move(chooser);
}

// Brings typed text into 1 to 99: "0" and text that is not a number give 1, "12" gives 12, "150"
// gives 99. The limit is applied to the 64-bit value, before the narrowing cast, so a huge number
// cannot wrap round to a small one.
uint32_t CalibrationQuantity(const std::string& text) {
    uint64_t value = 0;
    if (ParseUnsignedEntry(text, &value) != EntryVerdict::Number || value == 0) return 1;
    return value >= 100 ? 99 : static_cast<uint32_t>(value);
}

// Bits 16 to 23 hold the frames wanted and bits 8 to 15 the frames taken. 0x0A0302 gives "3 / 10";
// its low byte, 2, is the state that UpdateStatus reads. A total of 0 means no capture is running
// and gives an empty text.
std::string CalibrationProgressText(int32_t status) {
    const uint32_t bits = static_cast<uint32_t>(status);
    const uint32_t total = (bits >> 16) & 0xFF;
    if (total == 0) return {};
    return wxString::Format("%u / %u", (bits >> 8) & 0xFF, total).utf8_string();
}

// The group is the owner of progress_, so the timer's events arrive at the wxEVT_TIMER binding
// below. The kind's ids go straight to the controls and bindings, which is how one class serves
// all three corrections.
CCameraCalibrationDlg::CCameraCalibrationDlg(wxWindow* parent, const CameraGroupContext& context,
                                             const CalibrationKind& kind)
    : CCameraBaseDlg(parent, context), kind_(kind), progress_(this) {
    auto* grid = new wxFlexGridSizer(2, 2, 2);
    grid->AddGrowableCol(0, 1);
    grid->AddGrowableCol(1, 1);
    enable_ = new wxCheckBox(this, kind.enableId, "Enable");
    grid->Add(enable_, 0, wxALIGN_CENTER_VERTICAL);
    // Without automatic resizing the label keeps the width of its grid cell while the count in it
    // changes.
    status_ = new wxStaticText(this, kCalibStatus, wxString(), wxDefaultPosition, wxDefaultSize,
                               wxALIGN_RIGHT | wxST_NO_AUTORESIZE);
    grid->Add(status_, 0, wxEXPAND | wxALIGN_CENTER_VERTICAL);
    grid->Add(new wxButton(this, kind.captureId, "Capture"), 0, wxEXPAND);
    auto* quantityRow = new wxBoxSizer(wxHORIZONTAL);
    quantityRow->Add(new wxStaticText(this, 1177, "Quantity:"), 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 2);
    quantity_ = new wxTextCtrl(this, kCalibQuantity, wxString(), wxDefaultPosition, wxSize(40, -1));
    quantityRow->Add(quantity_, 1);
    spin_ = new wxSpinButton(this, kCalibSpin, wxDefaultPosition, wxDefaultSize, wxSP_VERTICAL);
    quantityRow->Add(spin_, 0);
    grid->Add(quantityRow, 0, wxEXPAND);
    grid->Add(new wxButton(this, kCalibImport, "Import..."), 0, wxEXPAND);
    grid->Add(new wxButton(this, kCalibExport, "Export..."), 0, wxEXPAND);
    auto* column = new wxBoxSizer(wxVERTICAL);
    column->Add(grid, 0, wxEXPAND | wxALL, 2);
    if (kind.help) {
        auto* help = new wxStaticText(this, kCalibHelp, kind.help);
        help->Wrap(FromDIP(220));
        column->Add(help, 0, wxEXPAND | wxALL, 2);
    }
    SetSizer(column);
    enable_->Bind(wxEVT_CHECKBOX, &CCameraCalibrationDlg::OnEnable, this);
    Bind(wxEVT_BUTTON, &CCameraCalibrationDlg::OnCapture, this, kind.captureId);
    Bind(wxEVT_BUTTON, &CCameraCalibrationDlg::OnImport, this, kCalibImport);
    Bind(wxEVT_BUTTON, &CCameraCalibrationDlg::OnExport, this, kCalibExport);
    spin_->Bind(wxEVT_SPIN, [this](wxSpinEvent& event) { ShowQuantity(event.GetPosition()); });
    // Each tick only reads the status again; UpdateStatus itself decides when to stop the timer.
    Bind(wxEVT_TIMER, [this](wxTimerEvent&) { UpdateStatus(); });
}

// Keeps the arrows and the text in step. ChangeValue sends no text event, unlike SetValue. Typed
// text reaches the arrows only when OnCapture passes it through here.
void CCameraCalibrationDlg::ShowQuantity(int value) {
    spin_->SetValue(value);
    quantity_->ChangeValue(wxString::Format("%d", value));
}

void CCameraCalibrationDlg::InitControls() {
    quantity_->SetMaxLength(2);
    // The range must be in place before ShowQuantity sets a position. It matches the limit of two
    // characters and the bounds of CalibrationQuantity.
    spin_->SetRange(1, 99);
    const int stored = ProfileInt(kind_.section, "Num", kCalibDefaultQuantity);
    // The profile may hold anything, so the number is clamped: -3 shows as 1 and 250 as 99.
    ShowQuantity(stored < 1 ? 1 : stored > 99 ? 99 : stored);
    status_->SetLabel(wxString());
}

// Chooses the interface that performs this correction. It is worked out anew on each call, so no
// handler relies on a road from an earlier camera. A driver camera takes precedence; the engine is
// considered only without one. For a network camera the dark field gives EngineDark and the flat
// field None.
CCameraCalibrationDlg::Road CCameraCalibrationDlg::CurrentRoad() const {
    if (!State().captureHandle) return Road::None;
    if (DriverCamera()) return Road::Driver;
    // The engine corrects the cameras it reads itself; a video file or a stream has no correction.
    if (State().kind != CameraNetwork && State().kind != CameraEngine) return Road::None;
    if (&kind_ == &kDarkFieldKind) return Road::EngineDark;
    if (&kind_ == &kFlatFieldKind && State().kind == CameraEngine) {
        // The sam bit is tested first and wins if a device reports both.
        if (State().family & kCalibFamilySam) return Road::SamFlat;
        if (State().family & kCalibFamilyHisFlat) return Road::HisFlat;
    }
    return Road::None;
}

FramehubHandle CCameraCalibrationDlg::Handle() const {
    return static_cast<FramehubHandle>(State().captureHandle);
}

void CCameraCalibrationDlg::UpdateControls() {
    const Road road = CurrentRoad();
    // These depend on the road alone. The Enable box and Export also need an existing correction,
    // so they are set from the status.
    EnableItems({kCalibQuantity, kCalibSpin, kind_.captureId, kCalibImport}, road != Road::None);
    if (road == Road::EngineDark) {
        enable_->SetValue(framehub_is_dfc(Handle()) != 0);
        const bool has = framehub_has_dfc(Handle()) != 0;
        enable_->Enable(has);
        EnableItems({kCalibExport}, has);
        UpdateStatus();
    } else if (road != Road::None) {
        UpdateStatus();
    } else {
        enable_->Disable();
        EnableItems({kCalibExport}, false);
        status_->SetLabel(wxString());
    }
}

void CCameraCalibrationDlg::RefreshValues(bool reset) {
    UpdateControls();
    // Only the display goes back to 5; the profile keeps its number until the next capture.
    if (reset) ShowQuantity(kCalibDefaultQuantity);
}

// Reads the packed status word that the driver and the sam device share. The dark field and the
// his flat field of the engine have no such word and give false, so UpdateStatus has to deal with
// them before it calls this.
bool CCameraCalibrationDlg::ReadStatus(int32_t* status) const {
    switch (CurrentRoad()) {
        case Road::Driver:
            return DriverCamera()->get_Option(kind_.option, status) >= 0;
        case Road::SamFlat:
            return framehub_get_sam(Handle(), kSamFlatStatus, status) >= 0;
        default:
            return false;
    }
}

// Called on each timer tick and after captures, imports and refreshes. Two engine roads answer
// with separate "is on" and "has a field" calls; the others deliver one status word with state and
// frame counts.
void CCameraCalibrationDlg::UpdateStatus() {
    const Road road = CurrentRoad();
    int32_t status = 0;
    if (road == Road::HisFlat) {
        enable_->SetValue(framehub_is_ffc(Handle()) != 0);
        const bool has = framehub_has_ffc(Handle()) != 0;
        enable_->Enable(has);
        EnableItems({kCalibExport}, has);
        // The engine averages the frames it was asked for; the counter follows until a field is there.
        if (has) progress_.Stop();
        return;
    }
    if (road == Road::EngineDark) {
        enable_->SetValue(framehub_is_dfc(Handle()) != 0);
        const bool has = framehub_has_dfc(Handle()) != 0;
        enable_->Enable(has);
        EnableItems({kCalibExport}, has);
        if (has) progress_.Stop();
        return;
    }
    // With no road or a failed read there is nothing to follow, so the polling ends and the
    // controls stay as they are.
    if (!ReadStatus(&status)) {
        progress_.Stop();
        return;
    }
    // The low byte is the state: 0 leaves nothing to enable or export, 1 is a correction switched
    // on, 2 one that is there but switched off. Other values leave the controls untouched.
    switch (status & 0xFF) {
        case 0:
            enable_->SetValue(false);
            enable_->Disable();
            EnableItems({kCalibExport}, false);
            break;
        case 1:
        case 2:
            enable_->SetValue((status & 0xFF) == 1);
            enable_->Enable();
            EnableItems({kCalibExport}, true);
            break;
        default:
            break;
    }
    status_->SetLabel(wxString::FromUTF8(CalibrationProgressText(status)));
    const bool capturing = ((static_cast<uint32_t>(status) >> 16) & 0xFF) != 0;
    // Also picks up a capture that was already running when the group was refreshed. The IsRunning
    // test keeps a tick from restarting the timer it came from.
    if (capturing && !progress_.IsRunning()) progress_.Start(200);
    if (!capturing) {
        progress_.Stop();
        // Opens the shutter that OnCapture closed. This happens at every status without a frame
        // total, not just at the end of a capture. On the sam road DriverCamera is null and
        // nothing moves.
        if (ICam* camera = DriverCamera()) MoveShutter(camera, 0);
    }
}

// The get_Option call with a null result is only a probe: its return code tells whether the camera
// knows a mechanical shutter. The handler is optional and is told after the write, so the shutter
// group can read the new position.
void CCameraCalibrationDlg::MoveShutter(ICam* camera, int32_t closed) {
    if (!kind_.shutter || camera->get_Option(ZENVOYCAM_OPTION_MECHANICAL_SHUTTER, nullptr) == kCalibNotImpl)
        return;
    camera->put_Option(ZENVOYCAM_OPTION_MECHANICAL_SHUTTER, closed);
    if (shutterMoved_) shutterMoved_();
}

void CCameraCalibrationDlg::OnEnable(wxCommandEvent&) {
    const int on = enable_->GetValue() ? 1 : 0;
    switch (CurrentRoad()) {
        case Road::Driver:
            // The option that reports the status also takes the switch: a plain 0 or 1 turns the
            // correction off or on, while a frame count is told apart by its 0xFF top byte.
            DriverCamera()->put_Option(kind_.option, on);
            break;
        case Road::EngineDark:
            framehub_dfc_enable(Handle(), on);
            break;
        case Road::SamFlat:
            framehub_put_sam(Handle(), kSamFlatStatus, on);
            break;
        case Road::HisFlat:
            framehub_ffc_enable(Handle(), on);
            break;
        case Road::None:
            break;
    }
}

void CCameraCalibrationDlg::OnCapture(wxCommandEvent&) {
    const Road road = CurrentRoad();
    if (&kind_ == &kFlatFieldKind && road == Road::None) return;
    // The cleaned number is shown again and stored, so the field, the profile and the capture
    // agree: typing "0" captures 1 frame and shows 1.
    const uint32_t n = CalibrationQuantity(quantity_->GetValue().utf8_string());
    ShowQuantity(static_cast<int>(n));
    WriteProfileInt(kind_.section, "Num", static_cast<int>(n));
    const auto frames = static_cast<int32_t>(n);
    switch (road) {
        case Road::Driver: {
            ICam* camera = DriverCamera();
            // The frame count has to be written before the capture starts; 10 frames go out as
            // 0xFF00000A. If the camera refuses it, neither the capture nor the shutter nor the
            // timer is started.
            if (camera->put_Option(kind_.option, static_cast<int32_t>(kCalibFrameCountMark | n)) < 0) return;
            (camera->*kind_.once)();
            MoveShutter(camera, 1);
            break;
        }
        // The engine's own calls take the number of frames as an argument, so they need no
        // separate write beforehand.
        case Road::EngineDark:
            framehub_dfc_once(Handle(), frames);
            break;
        case Road::SamFlat:
            // Same two steps as for the driver: first the marked count, then the start.
            if (framehub_put_sam(Handle(), kSamFlatStatus, static_cast<int32_t>(kCalibFrameCountMark | n)) <
                0)
                return;
            framehub_put_sam(Handle(), kSamFlatOnce, 1);
            break;
        case Road::HisFlat:
            framehub_ffc_once(Handle(), frames);
            break;
        case Road::None:
            return;
    }
    // Must come before the timer is started: a status that shows no capture yet makes UpdateStatus
    // stop the timer, and the polling would end at once.
    UpdateStatus();
    // The count is followed until the frames are taken, however the camera reports them.
    progress_.Start(200);
}

void CCameraCalibrationDlg::OnImport(wxCommandEvent&) {
    const Road road = CurrentRoad();
    if (road == Road::None) return;
    // Every road but the driver's uses the engine's file type, so a dark field is a .bmp there and
    // a .dfc for a driver camera.
    const std::string path = ChooseCalibrationFile(this, false, kind_, road != Road::Driver);
    if (path.empty()) return;
    const std::u16string file = PresetNameUtf16(path);
    int32_t result = 0;
    // Both flat-field roads of the engine end in the same ffc call; None has already returned
    // above.
    if (road == Road::Driver)
        result = (DriverCamera()->*kind_.importFile)(file.c_str());
    else if (road == Road::EngineDark)
        result = framehub_dfc_import(Handle(), file.c_str());
    else
        result = framehub_ffc_import(Handle(), file.c_str());
    // An invalid-argument result gets its own message; other failures share the general one. All
    // three kinds use the same two texts.
    if (result < 0) CalibError(this, result == kCalibInvalidArg ? "ids_dfcimportmis" : "ids_dfcimportfail");
    // Done after a failure too, so the controls show what the camera really holds.
    UpdateStatus();
}

void CCameraCalibrationDlg::OnExport(wxCommandEvent&) {
    const Road road = CurrentRoad();
    if (road == Road::None) return;
    // Saving adds the overwrite prompt and, for a name without a dot, the extension.
    const std::string path = ChooseCalibrationFile(this, true, kind_, road != Road::Driver);
    if (path.empty()) return;
    const std::u16string file = PresetNameUtf16(path);
    int32_t result = 0;
    if (road == Road::Driver)
        result = (DriverCamera()->*kind_.exportFile)(file.c_str());
    else if (road == Road::EngineDark)
        result = framehub_dfc_export(Handle(), file.c_str());
    else
        result = framehub_ffc_export(Handle(), file.c_str());
    if (result < 0) CalibError(this, "ids_dfcexportfail");
    if (road == Road::SamFlat || road == Road::HisFlat) UpdateStatus();
}

namespace {

// Driver cameras' corrections follow their sample format; the shutter group shows the mechanical shutter
// the dark-field capture moved, once that event is done.
CCameraBaseDlg* CalibrationGroup(PaneGroupBuild& b, const CalibrationKind& kind) {
    auto* group = new CCameraCalibrationDlg(b.Area(), b.Context(), kind);
    // The handler keeps its own copy of the shutter token holder and not the builder `b`. It looks
    // into the holder only when the shutter moves, so the token may be filled in after this group
    // is built.
    group->SetShutterMovedHandler([token = b.ShutterToken()] {
        QueueGroupCall(
            *token,
            [](CCameraBaseDlg& shutter, intptr_t) {
                static_cast<CCameraShutterDlg&>(shutter).OnMechanicalShutterChanged();
            },
            0);
    });
    return b.DriverLayout() ? b.FollowFormat(group) : group;
}

}  // namespace

const PaneGroupFactory pane_group::kDarkField{
    "ids_dfc", [](PaneGroupBuild& b) -> CCameraBaseDlg* { return CalibrationGroup(b, kDarkFieldKind); }};

const PaneGroupFactory pane_group::kFlatField{
    "ids_ffc", [](PaneGroupBuild& b) -> CCameraBaseDlg* { return CalibrationGroup(b, kFlatFieldKind); }};

// Without a driver camera CurrentRoad finds no road for this kind, and its controls stay disabled.
const PaneGroupFactory pane_group::kFixedPattern{
    "ids_fpnc", [](PaneGroupBuild& b) -> CCameraBaseDlg* { return CalibrationGroup(b, kFixedPatternKind); }};
