// CaptureGroup.cpp - the capture group: Snap, Record, live and still resolution lists and the capture format.
#include "camera/CaptureGroup.h"

#include <wx/button.h>
#include <wx/choice.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include <cstdio>

#include "camera/CameraPane.h"
#include "camera/RunModeFlags.h"
#include "capture/CameraKind.h"
#include "commands/CommandNames.h"
#include "driver/include/ModelFlags.h"
#include "platform/framehub/FramehubCapture.h"
#include "platform/framehub/FramehubSizes.h"
#include "platform/lingo/Lingo.h"

namespace {

// Fills the live, still and format lists from whichever source is attached (driver camera, capture
// engine or network library) and hands the user's choices to the callbacks of one shared link.
// UpdateControls rebuilds everything: it clears stillFlags_, the fill methods set bits in it, and
// the later handlers branch on those bits to tell a still list of its own from a copy of the live
// list. updating_ is raised around refills so that the choice handlers ignore them.
// OnRunModeChanged then adjusts lists and buttons as the run state moves, and UpdateSnapButtons
// comes last because it depends on the selections and the format.
constexpr uint32_t kStillOwn = 0x1, kStillSingle = 0x2, kStillNetworkFixed = 0x4;
// Record is disabled while one of these runs. kRunRecording is left out on purpose of use: the
// same button has to stay enabled to stop a running recording.
constexpr uint32_t kRunRecordBlock = kRunStillPending | kRunTimeLapse | kRunBroadcasting;

// One link for the whole program, built on first use. A reference to it stays valid when
// SetCaptureGroupLink replaces the contents.
CaptureGroupLink& TheCaptureGroupLink() {
    static CaptureGroupLink link;
    return link;
}

wxString CaptureLingo(const char* key) {
    return wxString::FromUTF8(lingo_string_utf8(key));
}

// The text doubles as a lookup key: engine sizes are deduplicated and selected again by it. Lists
// and lookups must both build it here, or FindString finds nothing.
wxString CaptureSizeText(int32_t width, int32_t height) {
    return wxString::Format("%d %s %d", width, CaptureLingo("ids_mul"), height);
}

// Puts the first character in the lowest byte, so 'R','G','G','B' gives 0x42474752. The uint8_t
// casts keep a negative char from spreading sign bits over the other bytes.
constexpr uint32_t CaptureFourcc(char a, char b, char c, char d) {
    return uint32_t(uint8_t(a)) | uint32_t(uint8_t(b)) << 8 | uint32_t(uint8_t(c)) << 16 |
           uint32_t(uint8_t(d)) << 24;
}

// The test is needed because calling an empty std::function throws.
void TellCaptureFormat(int format) {
    if (TheCaptureGroupLink().captureFormat) TheCaptureGroupLink().captureFormat(format);
}

// True for the four Bayer orders and for YYYY. A fourcc of 0, which stands for a raw format that
// could not be read, matches none of them, so such a camera gets no RAW entry.
bool IsMosaicOrMono(uint32_t fourcc) {
    for (uint32_t known : {CaptureFourcc('R', 'G', 'G', 'B'), CaptureFourcc('G', 'R', 'B', 'G'),
                           CaptureFourcc('G', 'B', 'R', 'G'), CaptureFourcc('B', 'G', 'G', 'R'),
                           CaptureFourcc('Y', 'Y', 'Y', 'Y')})
        if (fourcc == known) return true;
    return false;
}

// The still-image companion of a driver camera, released when it goes out of scope.
class StillInterface {
  public:
    // still_ stays null when there is no camera or it lacks the interface, so test the object
    // before using the arrow operator.
    explicit StillInterface(ICam* camera) {
        void* out = nullptr;
        if (camera && camera->QueryInterface(ZenvoycamIid::StillImage, &out) >= 0)
            still_ = static_cast<IStillImage*>(out);
    }
    ~StillInterface() {
        if (still_) still_->Release();
    }
    // A copy would release the same reference a second time.
    StillInterface(const StillInterface&) = delete;
    StillInterface& operator=(const StillInterface&) = delete;
    IStillImage* operator->() const { return still_; }
    explicit operator bool() const { return still_ != nullptr; }

  private:
    IStillImage* still_ = nullptr;
};

// An engine size as its list item carries it: (height << 16) | width.
uint32_t EngineSizeData(int32_t width, int32_t height) {
    // For example, 1920 x 1080 becomes 0x04380780. The mask keeps the width out of the height's
    // upper half.
    return static_cast<uint32_t>(height) << 16 | (static_cast<uint32_t>(width) & 0xFFFF);
}

// Appends each size of the list the combo does not list yet (by its text), with its item data.
void AppendEngineSizes(wxChoice* combo, const FramehubCapability* list, int count) {
    for (int i = 0; i < count; ++i) {
        const wxString text = CaptureSizeText(list[i].width, list[i].height);
        // Skipping repeats means an item's position can differ from its index in the engine's
        // list. That is why the item carries the size itself and selections are restored by text.
        if (combo->FindString(text, true) != wxNOT_FOUND) continue;
        combo->Append(text,
                      reinterpret_cast<void*>(uintptr_t{EngineSizeData(list[i].width, list[i].height)}));
    }
}

// Gives 0 when nothing is selected. Meant for lists filled by AppendEngineSizes; the driver and
// network lists carry no item data and are used by position.
uint32_t SelectedEngineSize(const wxChoice* combo) {
    const int selection = combo->GetSelection();
    if (selection < 0) return 0;
    return static_cast<uint32_t>(
        reinterpret_cast<uintptr_t>(combo->GetClientData(static_cast<unsigned>(selection))));
}

// Selects the item of a size's text; false when it is not listed.
bool SelectSizeText(wxChoice* combo, int width, int height) {
    const int at = combo->FindString(CaptureSizeText(width, height), true);
    if (at != wxNOT_FOUND) combo->SetSelection(at);
    return at != wxNOT_FOUND;
}

}  // namespace

const CaptureGroupLink& CurrentCaptureGroupLink() {
    return TheCaptureGroupLink();
}

// Replaces all callbacks at once, so a field left empty in the new link turns that call off.
void SetCaptureGroupLink(CaptureGroupLink link) {
    TheCaptureGroupLink() = std::move(link);
}

// Lists the formats in number order without gaps, so a format's number is also its position in the
// list. With RGGB at 12 bits, a stored 0 and preferRgb48 set, the list is 0, 1, 2 and the choice
// 2. With RGGB at 8 bits and a stored 2, the list is 0, 1 and the choice falls back to 0.
CaptureFormatChoice ChooseCaptureFormats(bool driver, uint32_t fourcc, uint32_t bits, int stored,
                                         bool preferRgb48) {
    CaptureFormatChoice choice;
    choice.listed.push_back(0);
    if (driver && IsMosaicOrMono(fourcc)) {
        choice.listed.push_back(1);
        if (bits > 8) choice.listed.push_back(2);
    }
    int format = stored;
    const bool rgb48 = choice.listed.size() == 3, raw = choice.listed.size() >= 2;
    // The preference also overrides a stored RGB24; a stored RAW or RGB48 stands.
    if (rgb48 && format != 1 && format != 2 && preferRgb48) format = 2;
    if (raw && !rgb48 && format == 2) format = 0;
    if (!raw) format = 0;
    // Catches stored values outside the list, such as 7 or -1, that the steps above let through.
    choice.chosen = format >= 0 && format <= static_cast<int>(choice.listed.size()) - 1 ? format : 0;
    return choice;
}

// Builds the controls with empty lists; UpdateControls fills them once the camera is known.
CCameraPreviewDlg::CCameraPreviewDlg(wxWindow* parent, const CameraGroupContext& context, int quickSaveButton)
    : CCameraBaseDlg(parent, context), quickSaveButton_(quickSaveButton) {
    auto* column = new wxBoxSizer(wxVERTICAL);
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    snap_ = new wxButton(this, kCaptureSnap, "Snap");
    record_ = new wxButton(this, kCaptureRecord, "Record");
    buttons->Add(snap_, 1, wxALL, 2);
    buttons->Add(record_, 1, wxALL, 2);
    column->Add(buttons, 0, wxEXPAND);
    // Adds one labelled row to the column and returns its list, so the order of the calls is the
    // order on screen.
    auto addRow = [&](const char* label, int id) {
        auto* row = new wxBoxSizer(wxHORIZONTAL);
        row->Add(new wxStaticText(this, wxID_ANY, label), 0, wxALIGN_CENTER_VERTICAL | wxALL, 2);
        auto* combo = new wxChoice(this, id);
        row->Add(combo, 1, wxEXPAND | wxALL, 1);
        column->Add(row, 0, wxEXPAND);
        return combo;
    };
    live_ = addRow("Live:", kCaptureLiveSize);
    still_ = addRow("Snap:", kCaptureStillSize);
    format_ = addRow("Format:", kCaptureFormat);
    SetSizer(column);
    const int stored = ProfileInt("CameraPreview", "eCapture", 0);
    // A profile value outside 0 to 2 counts as RGB24.
    captureFormat_ = stored >= 0 && stored <= 2 ? stored : 0;
    Bind(wxEVT_BUTTON, &CCameraPreviewDlg::OnSnap, this, kCaptureSnap);
    Bind(wxEVT_BUTTON, &CCameraPreviewDlg::OnRecord, this, kCaptureRecord);
    Bind(wxEVT_CHOICE, &CCameraPreviewDlg::OnLiveResolution, this, kCaptureLiveSize);
    Bind(wxEVT_CHOICE, &CCameraPreviewDlg::OnStillResolution, this, kCaptureStillSize);
    Bind(wxEVT_CHOICE, &CCameraPreviewDlg::OnFormat, this, kCaptureFormat);
}

// The role of the two buttons is fixed at construction. UpdateControls leaves Record's text alone
// when the role is 1, so the label set here survives.
void CCameraPreviewDlg::InitControls() {
    if (quickSaveButton_ == 1) record_->SetLabel(CaptureLingo("ids_quicksave"));
    if (quickSaveButton_ == 2) snap_->SetLabel(CaptureLingo("ids_quicksave"));
}

void CCameraPreviewDlg::UpdateControls() {
    // Dropping recordPending_ here frees the Record button if the camera changed before the
    // awaited recording state arrived.
    duplicateSizes_ = recordPending_ = false;
    updating_ = true;
    const bool handle = State().captureHandle != nullptr;
    snap_->Enable(handle);
    // A video file cannot be recorded from, but its picture can still be quick-saved.
    record_->Enable(handle && (quickSaveButton_ == 1 || State().kind != CameraVideoFile));
    if (quickSaveButton_ != 1) record_->SetLabel("Record");
    // Must precede the fill methods, which add bits and do not clear old ones.
    stillFlags_ = 0;
    stillChoice_ = -1;
    // Forgets the previous camera's choice, so that FillStillResolutions takes the index the
    // camera reports.
    stillChosen_ = false;
    ICam* camera = DriverCamera();
    if (camera) {
        StillInterface still(camera);
        const int32_t stills = still ? still->get_StillResolutionNumber() : 0;
        if (stills > 0) {
            stillFlags_ |= kStillOwn;
            // One still size beside several live sizes needs its own handling: the list may then
            // show the live sizes instead.
            if (stills == 1 && camera->get_ResolutionNumber() > 1) stillFlags_ |= kStillSingle;
            const ZenvoycamModelV2& model = State().model;
            // Compares each pair among at most the first 16 preview sizes. If two entries share
            // width and height, a size no longer identifies an entry, and NeedsStillCapture has to
            // compare list positions too.
            for (uint32_t i = 0; i < model.preview && i < 16; ++i)
                for (uint32_t j = i + 1; j < model.preview && j < 16; ++j)
                    if (model.res[i].width == model.res[j].width &&
                        model.res[i].height == model.res[j].height)
                        duplicateSizes_ = true;
        }
    }
    // Runs before the live sizes are read, because the loop below copies them into the still list
    // only while stillFlags_ is 0. It returns without clearing when there is no driver camera,
    // hence the separate Clear of still_ below.
    FillStillResolutions();
    live_->Clear();
    if (!camera) still_->Clear();
    if (camera) {
        const int32_t count = camera->get_ResolutionNumber();
        for (int32_t i = 0; i < count; ++i) {
            int32_t w = 0, h = 0;
            if (camera->get_Resolution(static_cast<uint32_t>(i), &w, &h) < 0) continue;
            live_->Append(CaptureSizeText(w, h));
            if (stillFlags_ == 0) still_->Append(CaptureSizeText(w, h));
        }
        uint32_t index = 0;
        // The index is checked against the list, which is empty or short when sizes could not be
        // read.
        if (camera->get_eSize(&index) >= 0 && index < live_->GetCount()) {
            live_->SetSelection(static_cast<int>(index));
            if (stillFlags_ == 0) still_->SetSelection(static_cast<int>(index));
        }
    }
    if (!camera && State().kind == CameraEngine && State().captureHandle) FillEngineResolutions();
    if (IsNetwork()) FillNetworkResolutions();
    live_->Enable(live_->GetCount() > 0);
    // A still list that merely mirrors the live one is shown disabled; its selection follows the
    // live list.
    still_->Enable((stillFlags_ & (kStillOwn | kStillNetworkFixed)) != 0);
    FillCaptureFormats();
    updating_ = false;
    // Comes after the fills because NeedsStillCapture reads both selections and the chosen format.
    UpdateSnapButtons();
}

// Adds to lists that UpdateControls has already cleared. The engine's arrays are released as soon
// as their sizes have been copied into the items.
void CCameraPreviewDlg::FillEngineResolutions() {
    auto* handle = static_cast<FramehubHandle>(State().captureHandle);
    FramehubCapability* list = nullptr;
    int width = 0, height = 0;
    // With still support the still list gets its own sizes; without it the video sizes go into
    // both lists further down.
    if (framehub_has_still(handle)) {
        stillFlags_ |= kStillOwn;
        const int count = framehub_get_still_capability(handle, &list);
        AppendEngineSizes(still_, list, count);
        framehub_free_capability(list);
        if (framehub_still_size(handle, &width, &height)) SelectSizeText(still_, width, height);
    }
    const int count = framehub_get_capability(handle, &list);
    AppendEngineSizes(live_, list, count);
    if (!(stillFlags_ & kStillOwn)) AppendEngineSizes(still_, list, count);
    framehub_free_capability(list);
    if (framehub_video_size(handle, &width, &height)) {
        SelectSizeText(live_, width, height);
        if (!(stillFlags_ & kStillOwn)) SelectSizeText(still_, width, height);
    }
}

// Each call of the network library is tested before use, since the table may lack it. The still
// list is expected to be empty on entry.
void CCameraPreviewDlg::FillNetworkResolutions() {
    const NetParaCalls& net = Net();
    void* camera = State().camera;
    int32_t width = 0, height = 0;
    // A size with a zero side does not count as a fixed capture size. When there is one, it
    // becomes the single still item.
    if (net.captureSize && net.captureSize(camera, &width, &height) >= 0 && width && height) {
        stillFlags_ |= kStillNetworkFixed;
        still_->Append(CaptureSizeText(width, height));
        still_->SetSelection(0);
    }
    int32_t currentWidth = 0, currentHeight = 0;
    const bool current = net.size && net.size(camera, &currentWidth, &currentHeight) >= 0;
    // Stops at the first id the library refuses. Each accepted id adds one item, so the position
    // in the live list equals the id that OnNetworkLiveResolution passes back.
    for (uint32_t n = 0; net.sizeById && net.sizeById(camera, n, &width, &height) >= 0; ++n) {
        live_->Append(CaptureSizeText(width, height));
        if (!(stillFlags_ & kStillNetworkFixed)) still_->Append(CaptureSizeText(width, height));
        if (current && width == currentWidth && height == currentHeight)
            live_->SetSelection(static_cast<int>(n));
    }
    // When the current size is unknown or not listed, the first item is displayed; nothing is sent
    // to the camera.
    if (live_->GetCount() > 0 && live_->GetSelection() < 0) live_->SetSelection(0);
    // Without a fixed size the still list mirrors the live one, selection included.
    if (!(stillFlags_ & kStillNetworkFixed) && live_->GetSelection() < static_cast<int>(still_->GetCount()))
        still_->SetSelection(live_->GetSelection());
}

// Follows a size change without refilling the lists. A size that is not listed leaves the old
// selection in place.
void CCameraPreviewDlg::SelectEngineSizes() {
    auto* handle = static_cast<FramehubHandle>(State().captureHandle);
    int width = 0, height = 0;
    if ((stillFlags_ & kStillOwn) && framehub_still_size(handle, &width, &height))
        SelectSizeText(still_, width, height);
    if (framehub_video_size(handle, &width, &height)) {
        SelectSizeText(live_, width, height);
        if (!(stillFlags_ & kStillOwn)) SelectSizeText(still_, width, height);
    }
    live_->Refresh();
    still_->Refresh();
}

// Rebuilds the still list of a driver camera and remembers the selection in stillChoice_. As
// stillChosen_ ends up true, the next call prefers that choice over the camera's index; a caller
// that wants the camera's index must clear stillChosen_ first, as UpdateControls and RefreshValues
// do.
void CCameraPreviewDlg::FillStillResolutions() {
    ICam* camera = DriverCamera();
    if (!camera) return;
    still_->Clear();
    StillInterface still(camera);
    if (!still || still->get_StillResolutionNumber() <= 0) return;
    const int32_t stills = still->get_StillResolutionNumber();
    stillFlags_ |= kStillOwn;
    if (stills == 1 && camera->get_ResolutionNumber() > 1) stillFlags_ |= kStillSingle;
    // Call it after the items are appended, because it checks the remembered choice against the
    // new count: choice 3 in a list of two gives the fallback.
    auto chosenOr = [&](int fallback) {
        const bool keep =
            stillChosen_ && stillChoice_ >= 0 && stillChoice_ < static_cast<int>(still_->GetCount());
        return keep ? stillChoice_ : fallback;
    };
    int32_t w = 0, h = 0, sw = 0, sh = 0;
    // Counts as different only when both sizes could be read.
    const bool differ =
        camera->get_Size(&w, &h) >= 0 && still->get_StillSize(&sw, &sh) >= 0 && (w != sw || h != sh);
    // The single still size differs from the live size, so the live sizes are offered instead.
    // NeedsStillCapture takes any item after the first as a plain grab, while item 0 can lead to a
    // still capture.
    if ((stillFlags_ & kStillSingle) && differ) {
        for (int32_t i = 0; i < camera->get_ResolutionNumber(); ++i)
            if (camera->get_Resolution(static_cast<uint32_t>(i), &w, &h) >= 0)
                still_->Append(CaptureSizeText(w, h));
        if (still_->GetCount() > 0) still_->SetSelection(chosenOr(0));
    } else {
        for (int32_t i = 0; i < stills; ++i)
            if (still->get_StillResolution(static_cast<uint32_t>(i), &w, &h) >= 0)
                still_->Append(CaptureSizeText(w, h));
        uint32_t index = 0;
        // -1 means that the camera gave no index; without a remembered choice the list then stays
        // unselected.
        const int fallback = still->get_eStillSize(&index) >= 0 ? static_cast<int>(index) : -1;
        const int pick = chosenOr(fallback);
        if (pick >= 0 && pick < static_cast<int>(still_->GetCount())) still_->SetSelection(pick);
    }
    stillChoice_ = still_->GetSelection();
    stillChosen_ = true;
}

// Without a capture handle the list is emptied and disabled, while captureFormat_ keeps its value
// and the engine is told nothing. Otherwise the choice may replace captureFormat_ but is not
// written to the profile.
void CCameraPreviewDlg::FillCaptureFormats() {
    format_->Clear();
    if (!State().captureHandle) {
        format_->Disable();
        return;
    }
    format_->Enable();
    uint32_t fourcc = 0, bits = 0;
    ICam* camera = DriverCamera();
    // A failed read may leave half an answer, so both values are zeroed and RGB24 alone is
    // offered.
    if (camera && camera->get_RawFormat(&fourcc, &bits) < 0) fourcc = bits = 0;
    const CaptureFormatChoice choice = ChooseCaptureFormats(camera != nullptr, fourcc, bits, captureFormat_,
                                                            ProfileInt("Settings", "CaptureRGB48", 1) != 0);
    const char* names[3] = {"RGB24", "RAW", "RGB48"};
    for (int format : choice.listed)
        format_->Append(names[format]);
    captureFormat_ = choice.chosen;
    // Works because ChooseCaptureFormats puts each format at the position of its number.
    format_->SetSelection(captureFormat_);
    TellCaptureFormat(captureFormat_);
}

// The checks run from the special cases to the general one, which compares the camera's live and
// still sizes. A size that cannot be read gives false, a grab of the live frame.
bool CCameraPreviewDlg::NeedsStillCapture() const {
    ICam* camera = DriverCamera();
    // RAW pictures through the camera's own image processor, when the engine passes them on.
    if (camera && captureFormat_ == 1 && (State().model.flag & ModelFlag::kIsp)) {
        int32_t isp = 0;
        camera->query_Feature("supportenisp", &isp);
        if (isp && framehub_en_isp(static_cast<FramehubHandle>(State().captureHandle))) return true;
    }
    if (stillFlags_ & kStillSingle) {
        // Items after the first exist only in the list of live sizes, which are grabbed from the
        // video.
        if (still_->GetSelection() > 0) return false;
    } else if (duplicateSizes_) {
        // Two entries of equal size would look the same to the comparison below, so different
        // positions settle it here. Equal positions go on to that comparison.
        if (live_->GetSelection() != still_->GetSelection()) return true;
    }
    ICam* cam = DriverCamera();
    if (!cam) return false;
    int32_t w = 0, h = 0, sw = 0, sh = 0;
    StillInterface still(cam);
    if (!still || cam->get_Size(&w, &h) < 0 || still->get_StillSize(&sw, &sh) < 0) return false;
    // Live 1920 x 1080 with still 3840 x 2160 gives true. A still size of zero does not count.
    return sw > 0 && sh > 0 && (sw != w || sh != h);
}

void CCameraPreviewDlg::UpdateSnapButtons() {
    const uint32_t run = State().runMode;
    bool enable = State().kind != CameraNone && State().captureHandle;
    if (run & kRunStillPending) enable = false;
    // A series in progress rules out a still capture but not a plain grab, so Snap stays enabled
    // when the sizes match.
    if (enable && NeedsStillCapture() && (run & kRunCapturingSeries)) enable = false;
    snap_->Enable(enable);
    if (quickSaveButton_ == 1) record_->Enable(enable);
}

void CCameraPreviewDlg::OnSnap(wxCommandEvent&) {
    const CaptureGroupLink& link = TheCaptureGroupLink();
    if (!link.command) return;
    link.command(quickSaveButton_ == 2 ? kCmdQuickSave : kCmdCaptureImage);
}

void CCameraPreviewDlg::OnRecord(wxCommandEvent&) {
    const CaptureGroupLink& link = TheCaptureGroupLink();
    if (!link.command) return;
    // Quick Save has no pending state, so repeated presses each send a command.
    if (quickSaveButton_ == 1) {
        link.command(kCmdQuickSave);
        return;
    }
    StartRecordingFromCamera();
}

void CCameraPreviewDlg::StartRecordingFromCamera() {
    const CaptureGroupLink& link = TheCaptureGroupLink();
    // One press starts one recording: a second press before the state changes sends nothing.
    if (!link.command || quickSaveButton_ == 1 || recordPending_) return;
    // The command toggles, so a second one would stop the recording just started. The mark falls
    // when OnRunModeChanged sees the recording state change, or in UpdateControls.
    recordPending_ = true;
    link.command(kCmdStartStopRecord);
}

// The value sent depends on the source: a capture engine gets the packed size of the item, network
// and driver cameras get the list index.
void CCameraPreviewDlg::OnLiveResolution(wxCommandEvent&) {
    if (updating_) return;
    ICam* camera = DriverCamera();
    const int selection = live_->GetSelection();
    if (!camera && State().kind == CameraEngine && selection >= 0 && TheCaptureGroupLink().resolution) {
        TheCaptureGroupLink().resolution(SelectedEngineSize(live_), false);
        return;
    }
    if (IsNetwork() && selection >= 0) {
        OnNetworkLiveResolution(selection);
        return;
    }
    if (!camera || selection < 0) return;
    uint32_t current = 0;
    // Choosing the size already in use sends nothing and so does not restart the video; nor is
    // anything sent when the current index cannot be read.
    if (camera->get_eSize(&current) < 0 || current == static_cast<uint32_t>(selection)) return;
    if (TheCaptureGroupLink().resolution)
        TheCaptureGroupLink().resolution(static_cast<uint32_t>(selection), false);
    // Keeps a mirrored still list in step with the live choice.
    if (!(stillFlags_ & kStillOwn) && still_->GetSelection() != selection &&
        selection < static_cast<int>(still_->GetCount()))
        still_->SetSelection(selection);
}

void CCameraPreviewDlg::OnNetworkLiveResolution(int selection) {
    const NetParaCalls& net = Net();
    int32_t width = 0, height = 0, currentWidth = 0, currentHeight = 0;
    const bool chosen =
        net.sizeById && net.sizeById(State().camera, static_cast<uint32_t>(selection), &width, &height) >= 0;
    const bool current = net.size && net.size(State().camera, &currentWidth, &currentHeight) >= 0;
    // Skips the request only when both sizes are known and equal. If either is unknown, the choice
    // is sent anyway.
    if (chosen && current && width == currentWidth && height == currentHeight) return;
    if (TheCaptureGroupLink().resolution)
        TheCaptureGroupLink().resolution(static_cast<uint32_t>(selection), false);
    if (!(stillFlags_ & kStillNetworkFixed) && selection < static_cast<int>(still_->GetCount()))
        still_->SetSelection(selection);
}

void CCameraPreviewDlg::OnStillResolution(wxCommandEvent&) {
    if (updating_) return;
    ICam* camera = DriverCamera();
    const int selection = still_->GetSelection();
    if (!camera && State().kind == CameraEngine && selection >= 0 &&
        framehub_has_still(static_cast<FramehubHandle>(State().captureHandle)) &&
        TheCaptureGroupLink().resolution)
        TheCaptureGroupLink().resolution(SelectedEngineSize(still_), true);
    if (camera && selection >= 0) {
        // There is no other still size to switch to, so the choice is just remembered for the next
        // FillStillResolutions and for NeedsStillCapture.
        if (stillFlags_ & kStillSingle) {
            stillChoice_ = selection;
            stillChosen_ = true;
        } else {
            StillInterface still(camera);
            uint32_t index = 0;
            if (still && still->get_eStillSize(&index) >= 0 && index != static_cast<uint32_t>(selection) &&
                TheCaptureGroupLink().resolution)
                TheCaptureGroupLink().resolution(static_cast<uint32_t>(selection), true);
        }
    }
    // Needed on every path, since a new still selection can change whether Snap needs a still
    // capture.
    UpdateSnapButtons();
}

void CCameraPreviewDlg::OnFormat(wxCommandEvent&) {
    if (updating_) return;
    const int selection = format_->GetSelection();
    const char* names[3] = {"RGB24", "RAW", "RGB48"};
    int format = -1;
    // Finds the format by its text. No selection or an unknown text leaves -1, which resets the
    // member to RGB24 without telling the engine or writing the profile.
    for (int i = 0; i < 3 && selection >= 0; ++i)
        if (format_->GetString(static_cast<unsigned>(selection)) == names[i]) format = i;
    if (format < 0) {
        captureFormat_ = 0;
        return;
    }
    captureFormat_ = format;
    if (DriverCamera()) TellCaptureFormat(format);
    WriteProfileInt("CameraPreview", "eCapture", format);
    UpdateSnapButtons();
}

// `changed` holds the bits that flipped and `set` their new state. The still list is brought up to
// date first, because the enabling below relies on stillFlags_.
void CCameraPreviewDlg::OnRunModeChanged(uint32_t set, uint32_t changed) {
    // With a single still size, the contents of the list depend on whether the live size equals
    // it, so an engine state change calls for a refill.
    if ((changed & kRunEngineStateHandled) && (stillFlags_ & kStillSingle)) {
        updating_ = true;
        FillStillResolutions();
        updating_ = false;
    } else if ((changed & kRunEngineStateHandled) && !DriverCamera() && State().kind == CameraEngine &&
               State().captureHandle) {
        updating_ = true;
        SelectEngineSizes();
        updating_ = false;
    }
    if (!(changed & kRunAnyState)) return;
    if (State().captureHandle) {
        if (set & kRunStillPending) {
            // A pending still capture locks all three lists, so neither size nor format can change
            // under it.
            EnableItems({kCaptureLiveSize, kCaptureStillSize, kCaptureFormat}, false);
        } else if (set & kRunCapturingSeries) {
            // During a series the live size is locked, while a driver camera with its own still
            // sizes may still change those.
            live_->Disable();
            still_->Enable(DriverCamera() && (stillFlags_ & kStillOwn));
            format_->Enable();
        } else {
            live_->Enable(live_->GetCount() > 0);
            still_->Enable((stillFlags_ & (kStillOwn | kStillNetworkFixed)) != 0);
            format_->Enable();
        }
    }
    if (changed & kRunRecording) {
        if (quickSaveButton_ == 1) {
            // A quick-saving Record button does not show the recording state, so its label and
            // pending mark stay untouched.
            UpdateSnapButtons();
            return;
        }
        recordPending_ = false;
        record_->SetLabel((set & kRunRecording) ? CaptureLingo("ids_stop") : wxString("Record"));
    }
    if (quickSaveButton_ != 1) {
        const int kind = State().kind;
        record_->Enable(
            (kind == CameraDriver || kind == CameraNetwork || kind == CameraEngine || kind == CameraUrl) &&
            State().captureHandle && !(set & kRunRecordBlock));
    }
    UpdateSnapButtons();
}

// Acts on a reset of a driver camera only: it takes the selections from the camera and returns the
// format to RGB24.
void CCameraPreviewDlg::RefreshValues(bool reset) {
    ICam* camera = DriverCamera();
    if (!reset || !camera) return;
    updating_ = true;
    uint32_t index = 0;
    if (camera->get_eSize(&index) >= 0 && index < live_->GetCount())
        live_->SetSelection(static_cast<int>(index));
    StillInterface still(camera);
    const int32_t stills = still ? still->get_StillResolutionNumber() : 0;
    // Without still sizes of its own, the still list takes the live index.
    uint32_t stillIndex = index;
    if (stills > 0) {
        if (still->get_eStillSize(&stillIndex) < 0) stillIndex = index;
        // With fewer still than live sizes the list may hold the live sizes instead, so it is
        // rebuilt with the remembered choice dropped.
        if (stills < camera->get_ResolutionNumber()) {
            stillFlags_ = 0;
            stillChoice_ = -1;
            stillChosen_ = false;
            FillStillResolutions();
        }
    }
    if (stillIndex < still_->GetCount()) still_->SetSelection(static_cast<int>(stillIndex));
    // RGB24 is always listed first, so position 0 is valid whenever the list has items. The engine
    // and the profile are told as well, to keep all three in agreement.
    if (format_->GetCount() > 0) format_->SetSelection(0);
    captureFormat_ = 0;
    TellCaptureFormat(0);
    WriteProfileInt("CameraPreview", "eCapture", 0);
    updating_ = false;
}

// The new group is also stored in Named().capture, so that the pane can reach it by its own type.
const PaneGroupFactory pane_group::kCapture{"ids_capres", [](PaneGroupBuild& b) -> CCameraBaseDlg* {
                                                return b.Named().capture = new CCameraPreviewDlg(
                                                           b.Area(), b.Context(), b.CaptureButtons());
                                            }};
