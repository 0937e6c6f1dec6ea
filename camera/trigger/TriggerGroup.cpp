// TriggerGroup.cpp - the capture group of trigger cameras: video and trigger mode, the software trigger
// cycles.
#include "camera/trigger/TriggerGroup.h"

#include <wx/app.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/msgdlg.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/slider.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/time.h>

// The generic box needs the message dialog declarations first.
#include <wx/generic/msgdlgg.h>

#include <algorithm>
#include <string>

#include "camera/AeOptionDlg.h"
#include "camera/CameraPane.h"
#include "camera/CaptureGroup.h"
#include "camera/EntryChecks.h"
#include "camera/ExposureDialogs.h"
#include "camera/ExposureGroup.h"
#include "camera/ExposureScale.h"
#include "camera/LiveAreaState.h"
#include "camera/RunModeFlags.h"
#include "camera/trigger/TriggerEntry.h"
#include "camera/trigger/TriggerLink.h"
#include "camera/trigger/TriggerSheet.h"
#include "commands/CommandNames.h"
#include "controls/ControlMetrics.h"
#include "driver/include/ModelFlags.h"
#include "files/SettingsStore.h"
#include "platform/framehub/FramehubSizes.h"
#include "platform/lingo/Lingo.h"

namespace {

// OnTimeoutTimer serves three timers and tells them apart by id. These two have fixed ids;
// timeout_ is constructed without one, so the handler takes a tick with another id as coming from
// timeout_.
constexpr int kNextTriggerTimer = 0x7E01, kStepDelayTimer = 0x7E02;
// Count sent for a loop that the camera keeps running by itself. kBurstCountMax is 65534, one
// below this value, so a typed burst count can not be mistaken for a continuous trigger.
constexpr uint16_t kTrigContinuous = 0xFFFF;
// This is the COM result E_NOTIMPL. The probes in UpdateControls compare against this one code, so
// a call that fails in another way still counts as a supported function.
constexpr int32_t kTrigNotImpl = static_cast<int32_t>(0x80004001);
// I/O controls that read the UART's state and the exposure-active output's mode.
constexpr uint32_t kTrigIoUartEnable = 41, kTrigIoExposureActive = 47;
// I/O controls that choose the trigger source and set the burst counter.
constexpr uint32_t kTrigIoTriggerSource = 14, kTrigIoBurstCounter = 18;
// The trigger sources of a camera with I/O lines, in the driver's order; the last is the software trigger.
constexpr const char* kTrigIoSourceKeys[] = {"ids_ioctrlii", "ids_ioctrlg0", "ids_ioctrlg1",
                                             "ids_ioctrlco", "ids_ioctrlpw", "ids_sw"};
// Position of "ids_sw" in kTrigIoSourceKeys. It must change together with that table, because
// SoftwareSourceIndex compares it with the selected list entry to choose between software and
// external mode.
constexpr int kTrigSourceSoftwareIo = 5;
// Auto exposure target used for the first display, by OnDefaults, and as the stand-by value when
// the camera fails to report its target.
constexpr uint16_t kTrigDefaultTarget = 120;
// The gain edit takes up to five digits.
constexpr int kTriggerGainDigits = 5;
// The label gets a fixed id so that ShowModeControls can find it with FindWindow and hide it in
// trigger mode; no member points to it.
constexpr int kTrigTargetLabel = 1465;
// Countdown modes of the live frame: long exposure, triggered exposure, delay.
constexpr uint32_t kTrigCountdownLong = 1, kTrigCountdownTriggered = 2, kTrigCountdownDelay = 3;

// The language table returns UTF-8, so the text is converted explicitly and does not depend on the
// current locale's encoding.
wxString TrigLingo(const char* key) {
    return wxString::FromUTF8(lingo_string_utf8(key));
}

// The camera's still-image companion, released after one call.
template <typename Call>
bool TrigWithStill(ICam* camera, Call call) {
    // A successful QueryInterface hands over a reference, which the Release below gives back. The
    // callable must therefore not keep the interface. False means no camera, no still interface,
    // or a call that itself reported failure; callers can not tell these apart.
    void* out = nullptr;
    if (!camera || camera->QueryInterface(ZenvoycamIid::StillImage, &out) < 0 || !out) return false;
    auto* still = static_cast<IStillImage*>(out);
    const bool ok = call(*still);
    still->Release();
    return ok;
}

// The context is the group's Token() cast to a pointer, as registered in UpdateControls. It is a
// number and must not be dereferenced. The callback touches no control itself; it hands the token
// and the work to QueueGroupCall, which leads to OnExposureChanged.
void TrigExposureCallback(void* context) {
    QueueGroupCall(
        reinterpret_cast<uintptr_t>(context),
        [](CCameraBaseDlg& group, intptr_t) { static_cast<CCameraTriggerDlg&>(group).OnExposureChanged(); },
        0);
}

}  // namespace

// One session exists for the whole process, created at the first call. Methods hold references to
// it across calls; these stay valid even when UpdateControls resets the session, because that
// assigns new contents to the same object.
TriggerSession& AppTriggerSession() {
    static TriggerSession session;
    return session;
}

// Reduces the saved mode to what the model can do. A model with neither trigger flag gets video,
// as does a stored number outside the enum's range. External mode stored for a model without the
// external flag becomes software mode. The range test relies on video being the lowest and
// external the highest value.
int StoredTriggerMode(const SettingsStore& settings, uint64_t modelFlags) {
    if (!(modelFlags & (ModelFlag::kTriggerSoftware | ModelFlag::kTriggerExternal))) return kTriggerVideo;
    const int stored = settings.GetInt("CameraTrigger", "Trigger", kTriggerVideo);
    if (stored < kTriggerVideo || stored > kTriggerExternal) return kTriggerVideo;
    return stored == kTriggerExternal && !(modelFlags & ModelFlag::kTriggerExternal) ? kTriggerSoftware
                                                                                     : stored;
}

// Builds all controls of both modes at once; ShowModeControls later shows the set of the mode in
// force. The controls hold placeholder values and ranges until InitControls and UpdateControls
// have run.
CCameraTriggerDlg::CCameraTriggerDlg(wxWindow* parent, const CameraGroupContext& context, int quickSaveButton)
    : CCameraBaseDlg(parent, context),
      quickSaveButton_(quickSaveButton),
      timeout_(this),
      nextTrigger_(this, kNextTriggerTimer),
      stepDelay_(this, kStepDelayTimer) {
    auto* column = new wxBoxSizer(wxVERTICAL);
    auto* captureRow = new wxBoxSizer(wxHORIZONTAL);
    snap_ = new wxButton(this, kCaptureSnap, "Snap");
    record_ = new wxButton(this, kCaptureRecord, "Record");
    captureRow->Add(snap_, 1, wxALL, 2);
    captureRow->Add(record_, 1, wxALL, 2);
    column->Add(captureRow, 0, wxEXPAND);
    auto addChoice = [&](const char* label, int id) {
        auto* row = new wxBoxSizer(wxHORIZONTAL);
        row->Add(new wxStaticText(this, wxID_ANY, label), 0, wxALIGN_CENTER_VERTICAL | wxALL, 2);
        auto* combo = new wxChoice(this, id);
        row->Add(combo, 1, wxEXPAND | wxALL, 1);
        column->Add(row, 0, wxEXPAND);
        return combo;
    };
    resolution_ = addChoice("Resolution:", kTriggerResolution);
    stillSize_ = addChoice("Snap:", kTriggerStillResolution);
    // addChoice creates the label directly before its choice, so the previous sibling is that
    // label. A control created between the two would make this cast yield the wrong window.
    stillLabel_ = static_cast<wxStaticText*>(stillSize_->GetPrevSibling());
    format_ = addChoice("Format:", kTriggerFormat);
    const int storedFormat = ProfileInt("CameraTrigger", "eCapture", 0);
    // The format is an index into the names RGB24, RAW, RGB48 used by FillCaptureFormats and
    // OnFormat. A stored number outside 0 to 2 falls back to 0, which keeps the array accesses
    // there in bounds.
    captureFormat_ = storedFormat >= 0 && storedFormat <= 2 ? storedFormat : 0;
    auto* radios = new wxBoxSizer(wxHORIZONTAL);
    // wxRB_GROUP starts a new group and the next radio button joins it, which makes the two modes
    // exclude each other.
    videoRadio_ = new wxRadioButton(this, kTriggerVideoRadio, "Video Mode", wxDefaultPosition, wxDefaultSize,
                                    wxRB_GROUP);
    triggerRadio_ = new wxRadioButton(this, kTriggerModeRadio, "Trigger Mode");
    radios->Add(videoRadio_, 1, wxALL, 2);
    radios->Add(triggerRadio_, 1, wxALL, 2);
    column->Add(radios, 0, wxEXPAND);

    autoBox_ = new wxCheckBox(this, kAutoExposureBox, TrigLingo("ids_autoexposure"));
    column->Add(autoBox_, 0, wxALL, 2);
    auto* targetRow = new wxBoxSizer(wxHORIZONTAL);
    targetRow->Add(new wxStaticText(this, kTrigTargetLabel, TrigLingo("ids_expta") + ":"), 0,
                   wxALIGN_CENTER_VERTICAL | wxALL, 2);
    targetSlider_ = new wxSlider(this, kTargetSlider, kTrigDefaultTarget, 16, 220);
    targetText_ = new wxStaticText(this, kTargetValue, "120");
    targetRow->Add(targetSlider_, 1, wxEXPAND);
    targetRow->Add(targetText_, 0, wxALIGN_CENTER_VERTICAL | wxLEFT, 4);
    column->Add(targetRow, 0, wxEXPAND);
    auto* exposureRow = new wxBoxSizer(wxHORIZONTAL);
    // The range 0 to 1 only satisfies the control until ReadRanges sets the one of the opened
    // camera; the same holds for the gain slider below.
    exposureSlider_ = new wxSlider(this, kExposureSlider, 0, 0, 1);
    exposureButton_ = new CExposureButton(this, kExposureButton);
    exposureRow->Add(exposureSlider_, 1, wxEXPAND);
    exposureRow->Add(exposureButton_, 0);
    column->Add(exposureRow, 0, wxEXPAND);
    auto* gainRow = new wxBoxSizer(wxHORIZONTAL);
    gainSlider_ = new wxSlider(this, kGainSlider, 0, 0, 1);
    gainButton_ = new CExposureButton(this, kGainButton);
    gainRow->Add(gainSlider_, 1, wxEXPAND);
    gainRow->Add(gainButton_, 0);
    column->Add(gainRow, 0, wxEXPAND);
    auto* aeRow = new wxBoxSizer(wxHORIZONTAL);
    aeRow->Add(new wxButton(this, kTriggerAeOptions, TrigLingo("ids_options")), 1, wxALL, 1);
    aeRow->Add(new wxButton(this, kExposureDefaults, TrigLingo("ids_defaults")), 1, wxALL, 1);
    column->Add(aeRow, 0, wxEXPAND);

    auto* sourceRow = new wxBoxSizer(wxHORIZONTAL);
    sourceRow->Add(new wxStaticText(this, 1104, "Trigger Source:"), 0, wxALIGN_CENTER_VERTICAL | wxALL, 2);
    source_ = new wxChoice(this, kTriggerSource);
    sourceRow->Add(source_, 1, wxEXPAND);
    column->Add(sourceRow, 0, wxEXPAND);
    auto* timeRow = new wxBoxSizer(wxHORIZONTAL);
    const int timeIds[3] = {kTriggerSeconds, kTriggerMilliseconds, kTriggerMicroseconds};
    const int unitIds[3] = {1486, 1488, 1490};
    const char* units[3] = {"s", "ms", "us"};
    for (int i = 0; i < 3; ++i) {
        // The order seconds, milliseconds, microseconds must match TriggerTimeEntry::field, since
        // ReadTriggerExposure uses that number as an index into timeEdits_ to point at the faulty
        // edit.
        timeEdits_[i] =
            new wxTextCtrl(this, timeIds[i], "", wxDefaultPosition, wxSize(60, -1), wxTE_PROCESS_ENTER);
        timeEdits_[i]->SetMaxLength(6);
        timeRow->Add(timeEdits_[i], 1, wxALL, 1);
        // The unit labels have no member. Their ids are written out again in ShowModeControls, so
        // both places must agree.
        timeRow->Add(new wxStaticText(this, unitIds[i], units[i]), 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 4);
    }
    column->Add(timeRow, 0, wxEXPAND);
    // The gain has a row of its own: beside the three times it was squeezed to a few pixels at the
    // pane's default width.
    auto* gainEditRow = new wxBoxSizer(wxHORIZONTAL);
    gainEdit_ =
        new wxTextCtrl(this, kTriggerGainEdit, "", wxDefaultPosition, wxDefaultSize, wxTE_PROCESS_ENTER);
    gainEdit_->SetMaxLength(kTriggerGainDigits);
    FitEditToDigits(gainEdit_, kTriggerGainDigits);
    gainEditRow->Add(new wxStaticText(this, 2002, "Gain:"), 0, wxALIGN_CENTER_VERTICAL | wxALL, 2);
    gainEditRow->Add(gainEdit_, 0, wxALL, 1);
    column->Add(gainEditRow, 0, wxEXPAND);
    auto* cycleRow = new wxBoxSizer(wxHORIZONTAL);
    single_ = new wxButton(this, kTriggerSingle, "Single");
    loop_ = new wxButton(this, kTriggerLoop, "Loop");
    cycleRow->Add(single_, 1, wxALL, 1);
    cycleRow->Add(loop_, 1, wxALL, 1);
    column->Add(cycleRow, 0, wxEXPAND);
    auto* burstRow = new wxBoxSizer(wxHORIZONTAL);
    multiple_ = new wxButton(this, kTriggerMultiple, "Multiple");
    count_ = new wxTextCtrl(this, kTriggerCount, "", wxDefaultPosition, wxSize(64, -1), wxTE_PROCESS_ENTER);
    // Five digits are enough for the largest count, 65534. Larger five-digit numbers can still be
    // typed and are refused by ParseBurstCount.
    count_->SetMaxLength(5);
    burstRow->Add(multiple_, 1, wxALL, 1);
    burstRow->Add(count_, 1, wxALL, 1);
    options_ = new wxButton(this, kTriggerOptions, TrigLingo("ids_options"));
    burstRow->Add(options_, 1, wxALL, 1);
    column->Add(burstRow, 0, wxEXPAND);
    SetSizer(column);

    Bind(wxEVT_RADIOBUTTON, &CCameraTriggerDlg::OnVideoMode, this, kTriggerVideoRadio);
    Bind(wxEVT_RADIOBUTTON, &CCameraTriggerDlg::OnTriggerModeClick, this, kTriggerModeRadio);
    Bind(wxEVT_BUTTON, &CCameraTriggerDlg::OnSingle, this, kTriggerSingle);
    Bind(wxEVT_BUTTON, &CCameraTriggerDlg::OnLoop, this, kTriggerLoop);
    Bind(wxEVT_BUTTON, &CCameraTriggerDlg::OnMultiple, this, kTriggerMultiple);
    // Typing changes the control's value only (ChangeValue from the group itself sends nothing).
    for (wxTextCtrl* edit : timeEdits_) {
        edit->Bind(wxEVT_TEXT, [this](wxCommandEvent&) { OnTriggerTimeTyped(false); });
        edit->Bind(wxEVT_TEXT_ENTER, [this](wxCommandEvent&) { OnTriggerTimeTyped(true); });
    }
    gainEdit_->Bind(wxEVT_TEXT, [this](wxCommandEvent&) { OnTriggerGainTyped(false); });
    gainEdit_->Bind(wxEVT_TEXT_ENTER, [this](wxCommandEvent&) { OnTriggerGainTyped(true); });
    count_->Bind(wxEVT_TEXT, [this](wxCommandEvent&) { ApplyBurstCount(true); });
    count_->Bind(wxEVT_TEXT_ENTER, [this](wxCommandEvent&) { ApplyBurstCount(true); });
    Bind(wxEVT_BUTTON, &CCameraTriggerDlg::OnExposureButton, this, kExposureButton);
    Bind(wxEVT_BUTTON, &CCameraTriggerDlg::OnGainButton, this, kGainButton);
    Bind(wxEVT_CHECKBOX, &CCameraTriggerDlg::OnAutoExposure, this, kAutoExposureBox);
    // Bound without an id, so exposure, target and gain slider all arrive in OnSlider, which tells
    // them apart by the event's id.
    Bind(wxEVT_SLIDER, &CCameraTriggerDlg::OnSlider, this);
    Bind(wxEVT_SCROLL_THUMBRELEASE, [this](wxScrollEvent& event) {
        // Skip lets the slider finish its own handling of the release. OnSlider sets dragging_ so
        // that ShowExposure leaves the thumb alone; once it is cleared, ShowExposure moves the
        // thumb to the time the camera really uses.
        event.Skip();
        dragging_ = false;
        if (AppTriggerSession().mode == kTriggerVideo) ShowExposure();
    });
    Bind(wxEVT_TIMER, &CCameraTriggerDlg::OnTimeoutTimer, this);
    Bind(wxEVT_CHOICE, &CCameraTriggerDlg::OnTriggerSource, this, kTriggerSource);
    Bind(wxEVT_BUTTON, &CCameraTriggerDlg::OnSnap, this, kCaptureSnap);
    Bind(wxEVT_BUTTON, &CCameraTriggerDlg::OnRecord, this, kCaptureRecord);
    Bind(wxEVT_CHOICE, &CCameraTriggerDlg::OnResolution, this, kTriggerResolution);
    Bind(wxEVT_CHOICE, &CCameraTriggerDlg::OnStillResolution, this, kTriggerStillResolution);
    Bind(wxEVT_CHOICE, &CCameraTriggerDlg::OnFormat, this, kTriggerFormat);
    Bind(wxEVT_BUTTON, &CCameraTriggerDlg::OnOptions, this, kTriggerOptions);
    Bind(wxEVT_BUTTON, &CCameraTriggerDlg::OnAeOptions, this, kTriggerAeOptions);
    Bind(wxEVT_BUTTON, &CCameraTriggerDlg::OnDefaults, this, kExposureDefaults);
}

uint64_t CCameraTriggerDlg::ModelFlags() const {
    return State().model.flag;
}

// I/O lines count only together with a trigger flag. The answer decides which source list is
// shown, which setting stores the selection and whether the trigger I/O controls are sent, so
// these must all ask here.
bool CCameraTriggerDlg::HasIoLines() const {
    return State().model.ioctrol != 0 &&
           (ModelFlags() & (ModelFlag::kTriggerSoftware | ModelFlag::kTriggerExternal));
}

// The software trigger stands last, at 5, in the list of a camera with I/O lines and first, at 0,
// in the short list of the others. UpdateControls fills the lists in exactly this order.
int CCameraTriggerDlg::SoftwareSourceIndex() const {
    return HasIoLines() ? kTrigSourceSoftwareIo : 0;
}

// True when the user may fire triggers from the group: in software mode, or in external mode while
// the mix setting is on. Starting, repeating and stopping of cycles and the enabling of the three
// trigger buttons depend on it.
bool CCameraTriggerDlg::SoftwareTriggerAvailable() const {
    const TriggerSession& session = AppTriggerSession();
    return session.mode == kTriggerSoftware || (session.mode == kTriggerExternal && session.mix);
}

void CCameraTriggerDlg::InitControls() {
    // The captions are taken before any cycle can replace them with the stop text. EndCycle,
    // ApplyTriggerMode and UpdateControls restore the buttons from these copies.
    captions_[0] = single_->GetLabel();
    captions_[1] = loop_->GetLabel();
    captions_[2] = multiple_->GetLabel();
    if (quickSaveButton_ == 1) record_->SetLabel(TrigLingo("ids_quicksave"));
    if (quickSaveButton_ == 2) snap_->SetLabel(TrigLingo("ids_quicksave"));
    count_->ChangeValue(wxString::Format("%d", ProfileInt("CameraTrigger", "SeqNum", 1)));
    exposureSlider_->SetValue(0);
    targetSlider_->SetValue(kTrigDefaultTarget);
    targetText_->SetLabel("120");
    ShowModeControls();
}

void CCameraTriggerDlg::OnCameraOpened() {
    ICam* camera = DriverCamera();
    if (!camera) return;
    // The exposure callback is detached here and registered again in UpdateControls.
    camera->put_ExpoCallback(nullptr, nullptr);
    // Each camera starts without a running plan; its last applied plan is offered again.
    TriggerSession& session = AppTriggerSession();
    session.sequencerMode = kSequencerDisabled;
    session.sequencerSet = SequencerSet{};
    // Plans are stored under the model's name. Without a name the plan stays the empty set
    // assigned above. The sequencer mode stays disabled either way, so a loaded plan does not run
    // until it is switched on.
    if (State().model.name) LoadCurrentSequencerSet(Store(), State().model.name, &session.sequencerSet);
}

// Brings the group in line with the camera that is open now. Without a camera it disables the
// controls, resets the session and returns early. With one it probes the optional trigger
// functions, fills the lists, reads the ranges and then applies the mode.
void CCameraTriggerDlg::UpdateControls() {
    TriggerSession& session = AppTriggerSession();
    ICam* camera = DriverCamera();
    const std::initializer_list<int> cameraItems = {
        kAutoExposureBox,   kExposureSlider,   kExposureButton,      kGainSlider,          kGainButton,
        kTriggerVideoRadio, kTriggerModeRadio, kTriggerSingle,       kTriggerLoop,         kTriggerMultiple,
        kTriggerCount,      kTriggerSeconds,   kTriggerMilliseconds, kTriggerMicroseconds, kTriggerGainEdit,
        kTargetSlider,      kTriggerAeOptions, kExposureDefaults,    kTriggerOptions};
    // Clears a press of Record that is still waiting for its state change, so that the button
    // works again after a camera change.
    recordPending_ = false;
    const bool handle = State().captureHandle != nullptr;
    record_->Enable(handle);
    if (quickSaveButton_ != 1) record_->SetLabel("Record");
    const bool stills = HasStillSizes();
    // The pane is laid out again only when the still size row really appears or disappears.
    if (stillSize_->IsShown() != stills) {
        stillLabel_->Show(stills);
        stillSize_->Show(stills);
        Layout();
        if (GetParent()) GetParent()->Layout();
    }
    FillResolutions();
    EnableSnapButton();
    if (!camera) {
        EnableItems(cameraItems, false);
        source_->Disable();
        // Resets mode, cycle state, mix and plan together. A cycle may have been running when the
        // camera went away, hence the captions below are restored and the timers stopped.
        session = TriggerSession{};
        gainMin_ = gainMax_ = gainDefault_ = 0;
        exposureMin_ = exposureMax_ = exposureDefault_ = sliderMax_ = 0;
        single_->SetLabel(captions_[0]);
        loop_->SetLabel(captions_[1]);
        multiple_->SetLabel(captions_[2]);
        timeout_.Stop();
        nextTrigger_.Stop();
        return;
    }
    int32_t answer = 0;
    // Support is judged by the result code alone; the value read into answer is not used. The same
    // holds for the two I/O probes below, which run only on cameras with I/O lines.
    session.sequencerSupported =
        camera->get_Option(ZENVOYCAM_OPTION_SEQUENCER_ONOFF, &answer) != kTrigNotImpl;
    const bool ioLines = HasIoLines();
    session.mixSupported = ioLines && camera->query_Feature("triggermix", &answer) >= 0 && answer != 0;
    session.uartSupported = ioLines && camera->IoControl(0, kTrigIoUartEnable, 0, &answer) != kTrigNotImpl;
    session.exposureActiveSupported =
        ioLines && camera->IoControl(0, kTrigIoExposureActive, 0, &answer) != kTrigNotImpl;
    // While filling_ is set, OnTriggerSource ignores choice events, so rebuilding the list can not
    // overwrite the stored source.
    filling_ = true;
    source_->Clear();
    const bool external = (ModelFlags() & ModelFlag::kTriggerExternal) != 0;
    if (ioLines) {
        for (const char* key : kTrigIoSourceKeys)
            source_->Append(TrigLingo(key));
        // The stored index may be out of range: a stored 9 selects 5 and a stored -1 selects 0.
        source_->SetSelection(
            std::clamp(ProfileInt("CameraTrigger", "IoSource", 0), 0, kTrigSourceSoftwareIo));
    } else {
        source_->Append(TrigLingo("ids_sw"));
        source_->Append(TrigLingo("ids_extrigger"));
        // The two lists have separate settings, "Source" and "IoSource", because the same index
        // means different things: 1 is the external trigger here, but "ids_ioctrlg0" in the list
        // of cameras with I/O lines.
        source_->SetSelection(std::clamp(ProfileInt("CameraTrigger", "Source", 0), 0, 1));
    }
    source_->Enable(external);
    filling_ = false;
    EnableItems({kTriggerVideoRadio, kTriggerModeRadio, kAutoExposureBox}, true);
    videoRadio_->SetValue(session.mode == kTriggerVideo);
    triggerRadio_->SetValue(session.mode != kTriggerVideo);
    // Mix holds only in external mode on a camera that supports it. The stored setting decides,
    // with the session's present value as the default when nothing is stored.
    session.mix = session.mode == kTriggerExternal && session.mixSupported &&
                  ProfileInt("Settings", "TriggerMix", session.mix ? 1 : 0) != 0;
    // The token travels as the callback's context and comes back in TrigExposureCallback.
    camera->put_ExpoCallback(&TrigExposureCallback, reinterpret_cast<void*>(Token()));
    // The ranges must come before ApplyTriggerMode, because in video mode that calls ShowExposure,
    // which converts the time to a slider position with exposureMin_ and sliderMax_.
    ReadRanges();
    ApplyTriggerMode();
    if (external) ApplyBurstCount(false);
    // OnTimeoutTimer looks for an overdue frame twice a second, so a trigger is sent again up to
    // about half a second after its limit has passed.
    timeout_.Start(500);
}

void CCameraTriggerDlg::ReadRanges() {
    ICam* camera = DriverCamera();
    if (!camera) return;
    camera->get_ExpoAGainRange(&gainMin_, &gainMax_, &gainDefault_);
    camera->get_ExpTimeRange(&exposureMin_, &exposureMax_, &exposureDefault_);
    // The slider ends at 5 seconds even when the camera allows more: with a maximum of 60000000
    // us, sliderMax_ is 5000000. Exposures typed for trigger mode are checked against the full
    // exposureMax_ instead.
    sliderMax_ = std::min<uint32_t>(exposureMax_, 5000000);
    const ExposureScaleEnds ends = ExposureScaleRange(exposureMin_, sliderMax_);
    // The upper end is raised to the lower one if needed, so the slider does not get a reversed
    // range.
    exposureSlider_->SetRange(static_cast<int>(ends.lower),
                              static_cast<int>(std::max(ends.lower, ends.upper)));
    gainSlider_->SetRange(gainMin_, std::max(gainMin_, gainMax_));
    // Zero means that no trigger exposure was chosen yet. A time set earlier survives when the
    // ranges are read again, as after a change of resolution.
    if (triggerExposure_ == 0) triggerExposure_ = exposureDefault_;
    RefreshValues(false);
}

void CCameraTriggerDlg::RefreshValues(bool) {
    ICam* camera = DriverCamera();
    if (!camera) return;
    const TriggerSession& session = AppTriggerSession();
    // In trigger mode the time edits are rewritten only while no cycle runs.
    if (session.state == kTriggerIdle || session.mode == kTriggerVideo) ShowTriggerExposure(triggerExposure_);
    int32_t on = 1;
    camera->get_AutoExpoEnable(&on);
    autoBox_->SetValue(on != 0);
    // Outside video mode the shared state is told that auto exposure is off, even if the camera
    // still reports it as on.
    SyncAutoExposureState(State(), on != 0 && session.mode == kTriggerVideo);
    uint16_t target = kTrigDefaultTarget;
    if (camera->get_AutoExpoTarget(&target) < 0) target = kTrigDefaultTarget;
    targetSlider_->SetValue(target);
    targetText_->SetLabel(wxString::Format("%hu", target));
    if (session.mode == kTriggerVideo) {
        camera->get_ExpoTime(&videoExposure_);
        EnableExposureControls();
    }
    // Forgets the time last shown, so that ShowExposure writes the label again even when the real
    // time has not changed.
    shownExposure_ = 0;
    ShowExposure();
    ReadGain();
}

// Follows a change of exposure in video mode, coming from the camera's callback or directly from
// OnAutoExposure. The mode is tested here because a queued call may run after the user has
// switched to trigger mode.
void CCameraTriggerDlg::OnExposureChanged() {
    ICam* camera = DriverCamera();
    if (!camera || AppTriggerSession().mode != kTriggerVideo) return;
    uint16_t target = kTrigDefaultTarget;
    if (camera->get_AutoExpoTarget(&target) < 0) target = kTrigDefaultTarget;
    targetSlider_->SetValue(target);
    targetText_->SetLabel(wxString::Format("%hu", target));
    ShowExposure();
    ReadGain();
}

// Shows the time the camera really uses, which may differ from the one requested; videoExposure_
// stands in when it can not be read. The label is redrawn only when the number changes, and the
// thumb is not moved while the user drags it.
void CCameraTriggerDlg::ShowExposure() {
    uint32_t real = videoExposure_;
    if (ICam* camera = DriverCamera()) camera->get_RealExpoTime(&real);
    if (real != shownExposure_) {
        shownExposure_ = real;
        exposureButton_->SetLabel(FormatExposureTime(real));
        exposureButton_->Refresh();
    }
    if (!dragging_)
        exposureSlider_->SetValue(static_cast<int>(ExposureTimeToSliderPos(real, exposureMin_, sliderMax_)));
}

void CCameraTriggerDlg::ShowGainText(uint16_t gain) {
    gainButton_->SetLabel(wxString::FromUTF8(
        FormatGainText(gain, gainMin_, ProfileInt("Settings", "GainShow", GainDisplayDefault()))));
    gainButton_->Refresh();
}

void CCameraTriggerDlg::RefreshGainText() {
    uint16_t gain = 0;
    ICam* camera = DriverCamera();
    if (HasGain() && camera && camera->get_ExpoAGain(&gain) >= 0) ShowGainText(gain);
}

// The camera's gain goes to the slider and button in video mode and to the edit in trigger mode.
// ChangeValue sends no text event, so a gain read back does not set gainDirty_ and is not taken
// for typing.
void CCameraTriggerDlg::ReadGain() {
    uint16_t gain = 0;
    ICam* camera = DriverCamera();
    if (!camera || camera->get_ExpoAGain(&gain) < 0) return;
    if (AppTriggerSession().mode == kTriggerVideo) {
        gainSlider_->SetValue(gain);
        ShowGainText(gain);
    } else {
        gainEdit_->ChangeValue(wxString::Format("%hu", gain));
    }
}

// Splits the time over the three edits: 1234567 us becomes 1 s, 234 ms and 567 us. ChangeValue is
// needed here, as a text event from each edit would apply half-written times through
// OnTriggerTimeTyped.
void CCameraTriggerDlg::ShowTriggerExposure(uint32_t us) {
    timeEdits_[0]->ChangeValue(wxString::Format("%u", us / 1000000));
    timeEdits_[1]->ChangeValue(wxString::Format("%u", us % 1000000 / 1000));
    timeEdits_[2]->ChangeValue(wxString::Format("%u", us % 1000));
}

// Shows one of two separate sets of controls, depending on whether the mode is video. The gain
// controls are hidden last, because the loops before would show them again on a model without
// gain.
void CCameraTriggerDlg::ShowModeControls() {
    const bool trigger = AppTriggerSession().mode != kTriggerVideo;
    for (int id : std::initializer_list<int>{kAutoExposureBox, kTrigTargetLabel, kTargetSlider, kTargetValue,
                                             kExposureSlider, kExposureButton, kGainSlider, kGainButton,
                                             kTriggerAeOptions, kExposureDefaults})
        if (wxWindow* item = FindWindow(id)) item->Show(!trigger);
    for (int id : std::initializer_list<int>{1104, kTriggerSource, kTriggerSeconds, kTriggerMilliseconds,
                                             kTriggerMicroseconds, 1486, 1488, 1490, 2002, kTriggerGainEdit,
                                             kTriggerSingle, kTriggerLoop, kTriggerMultiple, kTriggerCount,
                                             kTriggerOptions})
        if (wxWindow* item = FindWindow(id)) item->Show(trigger);
    // Trigger cameras without gain have no gain controls in either mode.
    if (!HasGain())
        for (int id : {int(kGainSlider), int(kGainButton), 2002, int(kTriggerGainEdit)})
            if (wxWindow* item = FindWindow(id)) item->Hide();
    Layout();
    if (GetParent()) GetParent()->Layout();
}

// Sets the exposure of video mode (0) or trigger mode (1). The value is remembered first, so it is
// kept even without a camera. Cameras with the internal interface take a time per mode; for the
// others the time is written only when it belongs to the mode the camera is in.
void CCameraTriggerDlg::PutModeTime(int mode, uint32_t us) {
    (mode == 0 ? videoExposure_ : triggerExposure_) = us;
    ICam* camera = DriverCamera();
    if (!camera) return;
    // The driver keeps one time per mode and applies the one of the mode in force.
    void* out = nullptr;
    if (camera->QueryInterface(ZenvoycamIid::Internal, &out) >= 0 && out) {
        auto* internal = static_cast<IInternal*>(out);
        const int32_t hr = internal->put_ModeTime(mode, us);
        internal->Release();
        if (hr >= 0) return;
    }
    // Without kept mode times only the time of the mode in force is written; the other is written when
    // its mode is entered. The mode this group last set stands when the camera does not report it.
    int32_t option = AppTriggerSession().mode;
    camera->get_Option(ZENVOYCAM_OPTION_TRIGGER, &option);
    // Compares video with video and trigger with trigger. With option 0 in force a video time is
    // written; a trigger time is only remembered until ApplyTriggerOptions enters trigger mode.
    if ((option == 0) == (mode == 0)) camera->put_ExpoTime(us);
}

// Passes the session's mode together with the cycle state to the engine. The mode is read here, so
// it must be set in the session before this call.
void CCameraTriggerDlg::TellEngine(int state) const {
    const CaptureGroupLink& link = CurrentCaptureGroupLink();
    if (DriverCamera() && link.trigger) link.trigger(AppTriggerSession().mode, state);
}

// Writes the session's choice to the camera: trigger option, then hardware sequencer, then the
// exposure of the mode. It changes no controls; that is the part of ApplyTriggerMode.
void CCameraTriggerDlg::ApplyTriggerOptions() {
    const TriggerSession& session = AppTriggerSession();
    ICam* camera = DriverCamera();
    if (!camera) return;
    int value = session.mode;
    // A camera that supports the mix gets 3 for external with software trigger and 2 for external
    // alone. Otherwise the mode's own number is written.
    if (session.mode == kTriggerExternal && session.mixSupported) value = session.mix ? 3 : 2;
    camera->put_Option(ZENVOYCAM_OPTION_TRIGGER, value);
    // Written also when the hardware sequencer is not selected, with false as the last argument,
    // so that a change away from it reaches the camera.
    if (session.sequencerSupported && session.mode != kTriggerVideo)
        WriteHardwareSequencer(camera, session.sequencerSet, session.sequencerMode == kSequencerHardware);
    // This must follow the trigger option. On cameras without times per mode, PutModeTime reads
    // that option back and drops the write if the old mode still stands.
    PutModeTime(session.mode == kTriggerVideo ? 0 : 1,
                session.mode == kTriggerVideo ? videoExposure_ : triggerExposure_);
}

void CCameraTriggerDlg::EnableExposureControls() {
    int32_t policy = 1;
    if (ICam* camera = DriverCamera()) camera->get_Option(ZENVOYCAM_OPTION_AUTOEXP_POLICY, &policy);
    // The auto exposure policy decides what stays manual while auto exposure is on, so exposure
    // and gain are enabled separately. The target slider is useful only while auto exposure runs.
    const AePolicyFreedom free = AePolicyLeavesManual(autoBox_->GetValue(), policy);
    const bool video = AppTriggerSession().mode == kTriggerVideo && DriverCamera();
    EnableItems({kExposureSlider, kExposureButton}, video && free.exposure);
    EnableItems({kGainSlider, kGainButton}, video && free.gain);
    targetSlider_->Enable(video && autoBox_->GetValue());
}

// During a cycle only the button that started it stays enabled, since it then serves as the stop
// button. In the looping state that is loop_; while a triggered recording runs none of the three
// is enabled, as that is stopped with Record.
void CCameraTriggerDlg::EnableTriggerButtons() {
    const TriggerSession& session = AppTriggerSession();
    const uint64_t flags = ModelFlags();
    if (session.mode == kTriggerVideo ||
        ((flags & ModelFlag::kTriggerExternal) && !SoftwareTriggerAvailable())) {
        EnableItems({kTriggerSingle, kTriggerLoop, kTriggerMultiple}, false);
        return;
    }
    if (!(flags & (ModelFlag::kTriggerSoftware | ModelFlag::kTriggerExternal))) return;
    single_->Enable(session.state == kTriggerIdle || session.state == kTriggerOne);
    loop_->Enable(session.state == kTriggerIdle || session.state == kTriggerLooping);
    multiple_->Enable(session.state == kTriggerIdle || session.state == kTriggerBurst);
}

// With the external trigger alone the inputs stay editable, because OnTriggerTimeTyped and its
// siblings apply them at once. With a software trigger they are locked during a cycle, which works
// with the values read at its start.
void CCameraTriggerDlg::EnableTriggerInputs() {
    const TriggerSession& session = AppTriggerSession();
    const uint64_t flags = ModelFlags();
    const bool idle = session.state == kTriggerIdle;
    if ((flags & ModelFlag::kTriggerExternal) && !SoftwareTriggerAvailable()) {
        EnableItems({kTriggerSeconds, kTriggerMilliseconds, kTriggerMicroseconds, kTriggerGainEdit}, true);
        const bool single = (flags & ModelFlag::kTriggerSingle) != 0;
        // Single-trigger models deliver one frame per trigger, so in external mode the count is
        // fixed at 1 and can not be edited.
        if (single) count_->ChangeValue("1");
        count_->Enable(!single);
        source_->Enable(true);
    } else {
        EnableItems(
            {kTriggerSeconds, kTriggerMilliseconds, kTriggerMicroseconds, kTriggerGainEdit, kTriggerCount},
            idle);
        if (!(flags & ModelFlag::kTriggerExternal)) {
            source_->SetSelection(0);
            source_->Disable();
        }
    }
    EnableOptionsButton();
    EnableTriggerButtons();
    EnableSnapResolution();
    EnableSnapButton();
}

void CCameraTriggerDlg::EnableOptionsButton() {
    const TriggerSession& session = AppTriggerSession();
    options_->Enable(DriverCamera() && session.mode != kTriggerVideo &&
                     (session.state == kTriggerIdle || !SoftwareTriggerAvailable()) &&
                     CurrentTriggerLiveLink().showSheet != nullptr);
}

// Adapts the controls to the session's mode. It does not write the trigger option, so callers that
// change the mode run ApplyTriggerOptions before it.
void CCameraTriggerDlg::ApplyTriggerMode() {
    const TriggerSession& session = AppTriggerSession();
    const bool camera = DriverCamera() != nullptr;
    if (session.developerMode) WriteProfileInt("CameraTrigger", "Trigger", session.mode);
    if (session.mode != kTriggerVideo) {
        EnableItems({kAutoExposureBox, kTargetSlider, kExposureSlider, kExposureButton, kGainSlider,
                     kGainButton, kTriggerAeOptions, kExposureDefaults},
                    false);
        EnableTriggerInputs();
    } else {
        // The camera may have changed the video time by itself under auto exposure, so the kept
        // copy is refreshed before it is shown.
        if (ICam* cam = DriverCamera()) cam->get_ExpoTime(&videoExposure_);
        ShowExposure();
        EnableItems(
            {kTriggerSeconds, kTriggerMilliseconds, kTriggerMicroseconds, kTriggerGainEdit, kTriggerCount},
            false);
        source_->Disable();
        options_->Disable();
        EnableTriggerButtons();
        autoBox_->Enable(camera);
        EnableItems({kTriggerAeOptions, kExposureDefaults}, camera);
        EnableExposureControls();
        single_->SetLabel(captions_[0]);
        loop_->SetLabel(captions_[1]);
    }
    ShowMultipleCaption();
    ShowModeControls();
}

// Returns the typed time in microseconds, or 0 when there is no usable one; callers treat 0 as a
// reason to stop. Zero and incomplete entries return 0 without any message.
uint32_t CCameraTriggerDlg::ReadTriggerExposure() {
    const TriggerTimeEntry entry =
        ParseTriggerExposure(timeEdits_[0]->GetValue().utf8_string(), timeEdits_[1]->GetValue().utf8_string(),
                             timeEdits_[2]->GetValue().utf8_string(), exposureMin_, exposureMax_);
    switch (entry.check) {
        case TriggerTimeCheck::kValid:
            return entry.value;
        case TriggerTimeCheck::kInvalid:
            TellPaneInfoKey(this, timeEdits_[entry.field], "ids_exptimeinvalid");
            return 0;
        case TriggerTimeCheck::kOutOfRange: {
            const wxString text =
                wxString::Format(TrigLingo("ids_exptimeoutofrange"), FormatExposureTime(exposureMin_),
                                 FormatExposureTime(exposureMax_));
            wxGenericMessageDialog box(wxGetTopLevelParent(this), text, wxTheApp->GetAppDisplayName(),
                                       wxOK | wxCANCEL | wxCANCEL_DEFAULT | wxICON_INFORMATION);
            // OK puts the nearer limit into the edits but still returns 0. The refused action does
            // not go on by itself; the user starts it again with the corrected time.
            if (box.ShowModal() == wxID_OK) ShowTriggerExposure(entry.nearer);
            return 0;
        }
        default:
            return 0;
    }
}

// Device type 15 has no gain. Code that shows, reads or writes the trigger gain asks here first,
// and ReadTriggerGain returns 0 for such a camera.
bool CCameraTriggerDlg::HasGain() const {
    return State().caps[CapDeviceType] != 15;
}

// Returns the typed gain, or -1 after telling the user what is wrong. Zero is not a failure: it is
// also the answer for cameras without gain, so callers must test for a negative value.
int CCameraTriggerDlg::ReadTriggerGain() {
    if (!HasGain()) return 0;
    uint16_t gain = 0;
    const std::string text = gainEdit_->GetValue().utf8_string();
    // Digits only, at most five of them, keep std::stoul from throwing on bad or oversized text.
    if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos || text.size() > 5) {
        TellPaneInfo(
            this, gainEdit_,
            wxString::Format("%s: %s", TrigLingo("ids_gain"), TrigLingo("ids_inputv")).utf8_string());
        return -1;
    }
    const unsigned long value = std::stoul(text);
    // The range is tested on the wide number before the cast to 16 bits. Otherwise 65537 would
    // wrap to 1 and could pass.
    if (value < gainMin_ || value > gainMax_) {
        TellPaneInfo(this, gainEdit_,
                     wxString::Format("%s: %s\r\n[%hu, %hu]", TrigLingo("ids_gain"),
                                      TrigLingo("ids_outofrange"), gainMin_, gainMax_)
                         .utf8_string());
        return -1;
    }
    gain = static_cast<uint16_t>(value);
    return gain;
}

// Brings the camera to the typed values just before a trigger and then shows the time it really
// uses. Time and gain must have passed ReadTriggerExposure and ReadTriggerGain. The typed gain is
// on the camera now, so gainDirty_ is cleared.
void CCameraTriggerDlg::ApplyTimeAndGain(uint32_t time, int gain) {
    ICam* camera = DriverCamera();
    if (!camera) return;
    if (HasGain()) camera->put_ExpoAGain(static_cast<uint16_t>(gain));
    gainDirty_ = false;
    PutModeTime(1, time);
    ShowRealExposure();
}

void CCameraTriggerDlg::SetExposure(uint32_t exposure, uint16_t gain, bool automatic) {
    if (autoBox_->GetValue() != automatic) {
        autoBox_->SetValue(automatic);
        // SetValue sends no event, so the handler is called directly with a made-up click. It
        // switches the camera and the dependent controls as if the user had clicked the box.
        wxCommandEvent click(wxEVT_CHECKBOX, kAutoExposureBox);
        click.SetInt(automatic ? 1 : 0);
        OnAutoExposure(click);
    }
    // Under automatic exposure the given time and gain are left out, since the camera chooses its
    // own.
    if (!automatic) ApplyExposureAndGain(exposure, gain);
}

void CCameraTriggerDlg::ApplyExposureAndGain(uint32_t exposure, uint16_t gain) {
    ICam* camera = DriverCamera();
    if (!camera || AppTriggerSession().mode != kTriggerVideo) return;
    // Time and gain are judged separately: one outside its range is silently left out while the
    // other is still applied. The time is held to the slider's range, not to the camera's full
    // one.
    if (exposure >= exposureMin_ && exposure <= sliderMax_) {
        PutModeTime(0, exposure);
        ShowExposure();
    }
    if (HasGain() && gain >= gainMin_ && gain <= gainMax_) {
        gainSlider_->SetValue(gain);
        ShowGainText(gain);
        camera->put_ExpoAGain(gain);
    }
}

// Notes the moment of the trigger before sending it. OnTimeoutTimer measures from this tick, so
// triggers that should restart the waiting time must go through here. Stop requests with count 0
// go to the camera directly.
void CCameraTriggerDlg::SendTrigger(uint16_t count) {
    AppTriggerSession().lastTriggerTick = wxGetLocalTimeMillis().GetValue();
    if (ICam* camera = DriverCamera()) camera->Trigger(count);
}

// Tells whether the next frame of a running cycle needs its own trigger. A burst needs it on
// single-trigger models and when a plan changes the settings between frames. Loops and recordings
// need it for a plan or when the camera does not report loop support; a failed query counts as no
// support.
bool CCameraTriggerDlg::NeedsNextTrigger() const {
    const TriggerSession& session = AppTriggerSession();
    const bool plan = session.sequencerMode == kSequencerPlan;
    if (session.state == kTriggerBurst) return (ModelFlags() & ModelFlag::kTriggerSingle) != 0 || plan;
    int32_t loopSupport = 0;
    if (ICam* camera = DriverCamera()) camera->query_Feature("islooptriggersupport", &loopSupport);
    return loopSupport == 0 || plan;
}

void CCameraTriggerDlg::EndCycle() {
    // The state goes back to idle first, because ShowMultipleCaption and EnableTriggerInputs below
    // read it. This method does not stop the camera; callers that break off a cycle send
    // Trigger(0) before. A next-trigger tick still pending does no harm, as SendNextTrigger tests
    // the state.
    AppTriggerSession().state = kTriggerIdle;
    stepDelay_.Stop();
    TellEngine(kTriggerIdle);
    single_->SetLabel(captions_[0]);
    loop_->SetLabel(captions_[1]);
    ShowMultipleCaption();
    EnableTriggerInputs();
    StartCountdown(0, 0);
    ShowTriggerStatus();
}

void CCameraTriggerDlg::ShowMultipleCaption() {
    const TriggerSession& session = AppTriggerSession();
    // During a burst the button carries the stop text, which must stay until EndCycle has set the
    // state to idle.
    if (session.state == kTriggerBurst) return;
    multiple_->SetLabel(session.mode != kTriggerVideo && session.sequencerMode != kSequencerDisabled
                            ? TrigLingo("ids_squ")
                            : captions_[2]);
}

void CCameraTriggerDlg::OnTriggerMixChanged() {
    if (!DriverCamera()) return;
    ApplyTriggerOptions();
    EnableTriggerInputs();
}

void CCameraTriggerDlg::SetSequenceLength(size_t steps) {
    // With a sequencer in use the burst count follows the number of steps, so one burst runs the
    // plan once. The user may still type another count.
    if (AppTriggerSession().sequencerMode != kSequencerDisabled && steps > 0)
        count_->ChangeValue(wxString::Format("%zu", steps));
    ShowMultipleCaption();
    // The camera's own sequencer takes the plan with the trigger options.
    ApplyTriggerOptions();
}

void CCameraTriggerDlg::ShowTriggerStatus() const {
    const TriggerSession& session = AppTriggerSession();
    const TriggerLiveLink& link = CurrentTriggerLiveLink();
    if (!link.status || !DriverCamera()) return;
    link.status(counter_, requestedCount_, session.sequencerMode == kSequencerHardware ? 2 : 1);
}

// The total is in tenths of a second. Callers divide microseconds by 100000 or milliseconds by
// 100, so 2500000 us and 2500 ms both give 25. A total and mode of 0 are passed where no countdown
// applies.
void CCameraTriggerDlg::StartCountdown(uint32_t total, uint32_t mode) const {
    const TriggerLiveLink& link = CurrentTriggerLiveLink();
    if (link.countdown && DriverCamera()) link.countdown(total, mode);
}

void CCameraTriggerDlg::NextSequenceStep() {
    const TriggerSession& session = AppTriggerSession();
    const std::vector<SequencerStep>& steps = session.sequencerSet.steps;
    if (SoftwareTriggerAvailable() && session.sequencerMode == kSequencerPlan && !steps.empty()) {
        // A count larger than the plan starts it over: with 3 steps and 4 frames received, the
        // next step is 4 % 3 = 1, the second one.
        const size_t i = counter_ % steps.size();
        if (steps[i].delay) {
            // A step with a delay is not run here; stepDelay_ runs it later through
            // OnTimeoutTimer. The cap keeps a large unsigned delay from turning negative in the
            // timer's int.
            stepDelay_.StartOnce(static_cast<int>(std::min<uint32_t>(steps[i].delay, INT32_MAX)));
            StartCountdown(steps[i].delay / 100, kTrigCountdownDelay);
        } else {
            RunSequenceStep(i);
        }
        return;
    }
    if (CurrentTriggerLiveLink().resumeCountdown) CurrentTriggerLiveLink().resumeCountdown();
    SendTrigger(1);
}

// Runs one step of the plan. Exposure and gain must be set before the trigger, so that the frame
// is taken with them. A zero in either field leaves the present setting, and the countdown uses
// the effective exposure for that reason.
void CCameraTriggerDlg::RunSequenceStep(size_t i) {
    ICam* camera = DriverCamera();
    const std::vector<SequencerStep>& steps = AppTriggerSession().sequencerSet.steps;
    if (!camera || i >= steps.size()) return;
    StartCountdown(SequencerEffectiveExposure(steps, i) / 100000, kTrigCountdownTriggered);
    if (steps[i].exposure) PutModeTime(1, steps[i].exposure);
    if (HasGain() && steps[i].gain)
        camera->put_ExpoAGain(static_cast<uint16_t>(std::min<uint32_t>(steps[i].gain, UINT16_MAX)));
    SendTrigger(1);
}

void CCameraTriggerDlg::OnVideoMode(wxCommandEvent&) {
    TriggerSession& session = AppTriggerSession();
    if (!DriverCamera() || session.mode == kTriggerVideo) return;
    // The session is changed first, since TellEngine, ApplyTriggerOptions and ApplyTriggerMode all
    // take the mode from it.
    session.mode = kTriggerVideo;
    session.state = kTriggerIdle;
    session.mix = false;
    // A gain typed in trigger mode but not yet sent, or one changed by a sequence, is settled now.
    // ReadGain below then shows the resulting gain on the video slider.
    ApplyGainEdit();
    TellEngine(kTriggerIdle);
    ApplyTriggerOptions();
    ApplyTriggerMode();
    ReadGain();
    StartCountdown(videoExposure_ / 100000, kTrigCountdownLong);
}

void CCameraTriggerDlg::OnTriggerModeClick(wxCommandEvent&) {
    TriggerSession& session = AppTriggerSession();
    if (!DriverCamera() || session.mode != kTriggerVideo) return;
    session.state = kTriggerIdle;
    // Saved while the camera is still in video mode, so that the time is also written on cameras
    // that keep no time per mode.
    PutModeTime(0, videoExposure_);
    const bool external = (ModelFlags() & ModelFlag::kTriggerExternal) != 0;
    // Models without the external flag enter software mode. For the others the selected source
    // decides, compared with the software entry's place in the list.
    session.mode =
        external && source_->GetSelection() != SoftwareSourceIndex() ? kTriggerExternal : kTriggerSoftware;
    session.mix = false;
    ReadGain();
    if (session.mode == kTriggerExternal) {
        // The source settles the mode and the software trigger allowed beside the external one.
        SettleTriggerSource();
    } else if (const uint32_t t = ReadTriggerExposure()) {
        // On cameras without times per mode this only remembers the time, because the trigger
        // option is still the video one. ApplyTriggerOptions below then writes it.
        PutModeTime(1, t);
    }
    TellEngine(kTriggerIdle);
    ApplyTriggerOptions();
    ShowRealExposure();
    ApplyTriggerMode();
    StartCountdown(0, 0);
}

void CCameraTriggerDlg::OnTriggerSource(wxCommandEvent&) {
    if (filling_ || !DriverCamera() || !(ModelFlags() & ModelFlag::kTriggerExternal)) return;
    // The source is stored even in video mode, where nothing else happens; OnTriggerModeClick
    // reads the selection when trigger mode is entered.
    WriteProfileInt("CameraTrigger", HasIoLines() ? "IoSource" : "Source",
                    std::max(0, source_->GetSelection()));
    if (AppTriggerSession().mode == kTriggerVideo) return;
    SettleTriggerSource();
    ApplyTriggerMode();
}

// Derives mode and mix from the selected source, ends the cycle state and writes the result to the
// camera. A missing selection counts as index 0.
void CCameraTriggerDlg::SettleTriggerSource() {
    TriggerSession& session = AppTriggerSession();
    ICam* camera = DriverCamera();
    if (!camera) return;
    const int index = std::max(0, source_->GetSelection());
    if (ModelFlags() & ModelFlag::kTriggerExternal)
        session.mode = index == SoftwareSourceIndex() ? kTriggerSoftware : kTriggerExternal;
    session.state = kTriggerIdle;
    // "Always enable software trigger" lets the software trigger run beside the external one.
    session.mix = session.mode == kTriggerExternal && session.mixSupported &&
                  ProfileInt("Settings", "TriggerMix", session.mix ? 1 : 0) != 0;
    if (session.mode == kTriggerExternal) {
        single_->SetLabel(captions_[0]);
        loop_->SetLabel(captions_[1]);
        if (ModelFlags() & ModelFlag::kTriggerSingle) count_->ChangeValue("1");
    }
    ShowMultipleCaption();
    TellEngine(kTriggerIdle);
    ApplyTriggerOptions();
    if (HasIoLines()) camera->IoControl(0, kTrigIoTriggerSource, index, nullptr);
    if (session.mode == kTriggerExternal) {
        // In external mode there is no start button to wait for: this writes time, gain and count
        // to the camera and sends no trigger, since start is false.
        StartMultiple(false);
    } else {
        EnableTriggerInputs();
        ShowTriggerStatus();
    }
}

void CCameraTriggerDlg::OnTriggerTimeTyped(bool enter) {
    const TriggerSession& session = AppTriggerSession();
    // In software mode the edits are read when a cycle starts, so typing needs no action. With the
    // external trigger a frame may come at any moment, hence the time is written while it is
    // typed.
    if (!DriverCamera() || session.mode != kTriggerExternal || session.sequencerMode == kSequencerHardware)
        return;
    const uint32_t t = ReadTriggerExposure();
    // While the range has not been read, exposureMax_ is 0 and this test refuses each time.
    if (t == 0 || t < exposureMin_ || t > exposureMax_) return;
    PutModeTime(1, t);
    if (enter) ShowRealExposure();
}

void CCameraTriggerDlg::OnTriggerGainTyped(bool enter) {
    const TriggerSession& session = AppTriggerSession();
    ICam* camera = DriverCamera();
    if (!HasGain()) return;
    // Set before the mode is tested, so that a gain typed in software mode is remembered too.
    // ApplyGainEdit uses the mark when the user returns to video mode.
    if (!enter) gainDirty_ = true;
    if (!camera || session.mode != kTriggerExternal || session.sequencerMode == kSequencerHardware) return;
    int gain = -1;
    if (enter) {
        gain = ReadTriggerGain();
    } else {
        // While typing, only a whole value in the range is written; the user is told nothing yet.
        const std::string text = gainEdit_->GetValue().utf8_string();
        if (!text.empty() && text.size() <= 5 && text.find_first_not_of("0123456789") == std::string::npos) {
            const unsigned long value = std::stoul(text);
            if (value >= gainMin_ && value <= gainMax_) gain = static_cast<int>(value);
        }
    }
    // Covers the -1 of unfinished or refused text as well as a gain of 0; neither is sent.
    if (gain <= 0) return;
    camera->put_ExpoAGain(static_cast<uint16_t>(gain));
    gainDirty_ = false;
}

// Sends the edited gain without any message, since the user is leaving trigger mode. Without
// typing it still acts when a sequencer mode is on, because the steps may have left another gain
// on the camera.
void CCameraTriggerDlg::ApplyGainEdit() {
    ICam* camera = DriverCamera();
    if (!camera || !HasGain() || (!gainDirty_ && AppTriggerSession().sequencerMode == kSequencerDisabled))
        return;
    const std::string text = gainEdit_->GetValue().utf8_string();
    if (text.empty() || text.size() > 5 || text.find_first_not_of("0123456789") != std::string::npos) return;
    const unsigned long value = std::stoul(text);
    if (value >= gainMin_ && value <= gainMax_) camera->put_ExpoAGain(static_cast<uint16_t>(value));
    gainDirty_ = false;
}

// Takes over the count for external mode only; in software mode StartMultiple reads it when the
// burst starts. An empty edit is passed over silently, as the user is probably about to type.
// Refresh calls pass false and so show no message.
void CCameraTriggerDlg::ApplyBurstCount(bool showErrors) {
    ICam* camera = DriverCamera();
    if (!camera || AppTriggerSession().mode != kTriggerExternal) return;
    uint16_t count = 0;
    switch (ParseBurstCount(count_->GetValue().Strip(wxString::both).utf8_string(), &count)) {
        case BurstCountCheck::kValid:
            requestedCount_ = count;
            WriteProfileInt("CameraTrigger", "SeqNum", count);
            if (HasIoLines()) camera->IoControl(0, kTrigIoBurstCounter, count, nullptr);
            break;
        case BurstCountCheck::kOutOfRange:
            if (showErrors)
                TellPaneInfo(
                    this, count_,
                    wxString::Format(TrigLingo("ids_intminmax"), 1, int{kBurstCountMax}).utf8_string());
            break;
        case BurstCountCheck::kInvalid:
            if (showErrors) TellPaneInfoKey(this, count_, "ids_integerinvalid");
            break;
        default:
            break;
    }
}

// Replaces the typed time by the one the camera really uses, for instance after rounding to its
// own steps. ChangeValue sends no event, so this does not set the exposure again.
void CCameraTriggerDlg::ShowRealExposure() {
    uint32_t real = triggerExposure_;
    if (ICam* camera = DriverCamera()) camera->get_RealExpoTime(&real);
    ShowTriggerExposure(real);
}

void CCameraTriggerDlg::OnSingle(wxCommandEvent&) {
    TriggerSession& session = AppTriggerSession();
    if (!DriverCamera()) return;
    // The same button starts and stops. A second press sends a trigger count of 0, which stops the
    // camera, and ends the cycle without waiting for the frame.
    if (session.state == kTriggerOne) {
        DriverCamera()->Trigger(0);
        EndCycle();
        return;
    }
    // Time and gain are read before the state changes, so a refused entry leaves the group idle
    // and the button unchanged. OnLoop follows the same order.
    const uint32_t t = ReadTriggerExposure();
    if (!t) return;
    const int g = ReadTriggerGain();
    if (g < 0) return;
    session.state = kTriggerOne;
    single_->SetLabel(TrigLingo("ids_stop"));
    EnableTriggerInputs();
    TellEngine(session.state);
    ApplyTimeAndGain(t, g);
    // Under the hardware sequencer the typed time does not describe the frames, so no countdown is
    // started.
    StartCountdown(session.sequencerMode == kSequencerHardware ? 0 : t / 100000,
                   session.sequencerMode == kSequencerHardware ? 0 : kTrigCountdownTriggered);
    // The trigger goes out last, after the state is set and the exposure written. OnTriggerFrame
    // judges the frame by the state and ends the cycle there.
    SendTrigger(1);
}

void CCameraTriggerDlg::OnLoop(wxCommandEvent&) {
    TriggerSession& session = AppTriggerSession();
    ICam* camera = DriverCamera();
    if (!camera) return;
    if (session.state == kTriggerLooping) {
        camera->Trigger(0);
        EndCycle();
        return;
    }
    const uint32_t t = ReadTriggerExposure();
    if (!t) return;
    const int g = ReadTriggerGain();
    if (g < 0) return;
    session.state = kTriggerLooping;
    loop_->SetLabel(TrigLingo("ids_stop"));
    EnableTriggerInputs();
    TellEngine(session.state);
    ApplyTimeAndGain(t, g);
    StartCountdown(session.sequencerMode == kSequencerHardware ? 0 : t / 100000,
                   session.sequencerMode == kSequencerHardware ? 0 : kTrigCountdownTriggered);
    // Single-trigger models and cameras without loop support are triggered frame by frame.
    const bool perFrame = NeedsNextTrigger() || (ModelFlags() & ModelFlag::kTriggerSingle);
    // Either one trigger, with each further one following from OnTriggerFrame, or the continuous
    // count, after which the camera goes on until it gets Trigger(0).
    SendTrigger(perFrame ? 1 : kTrigContinuous);
}

void CCameraTriggerDlg::OnMultiple(wxCommandEvent&) {
    StartMultiple(true);
}

// Starts a burst, stops a running one, or with start false only prepares the external trigger. All
// entries are checked before the state changes, so a refused one leaves the cycle state as it was.
void CCameraTriggerDlg::StartMultiple(bool start) {
    TriggerSession& session = AppTriggerSession();
    ICam* camera = DriverCamera();
    if (!camera || session.mode == kTriggerVideo) return;
    const bool software = SoftwareTriggerAvailable();
    if (session.state == kTriggerBurst && software) {
        stepDelay_.Stop();
        camera->Trigger(0);
        EndCycle();
        return;
    }
    // A software burst may start only from idle, so a loop or single shot is not interrupted.
    // External mode passes in each state, as it has to be prepared again when its source changes.
    if (!((session.state == kTriggerIdle && software) || session.mode == kTriggerExternal)) return;
    const uint32_t t = ReadTriggerExposure();
    if (!t) return;
    const int g = ReadTriggerGain();
    if (g < 0) return;
    // The first step of the plan takes the typed time and gain, which makes the edits and step 1
    // of the sequence agree.
    if (session.sequencerMode != kSequencerDisabled && !session.sequencerSet.steps.empty()) {
        session.sequencerSet.steps[0].exposure = t;
        session.sequencerSet.steps[0].gain = static_cast<uint32_t>(g);
    }
    uint16_t count = 0;
    switch (ParseBurstCount(count_->GetValue().utf8_string(), &count)) {
        case BurstCountCheck::kValid:
            break;
        case BurstCountCheck::kOutOfRange:
            TellPaneInfo(this, count_,
                         wxString::Format(TrigLingo("ids_intminmax"), 1, int{kBurstCountMax}).utf8_string());
            return;
        default:
            TellPaneInfoKey(this, count_, "ids_integerinvalid");
            return;
    }
    // Single-trigger models can not answer one external trigger with several frames, so a count
    // above 1 stops here.
    if (session.mode == kTriggerExternal && count > 1 && (ModelFlags() & ModelFlag::kTriggerSingle)) return;
    requestedCount_ = count;
    if (session.mode == kTriggerExternal && HasIoLines())
        camera->IoControl(0, kTrigIoBurstCounter, count, nullptr);
    WriteProfileInt("CameraTrigger", "SeqNum", count);
    // Only a software start enters the burst state. Prepared external triggering stays idle, and
    // OnTriggerFrame counts its frames in that state.
    if (start && software) {
        session.state = kTriggerBurst;
        multiple_->SetLabel(TrigLingo("ids_stop"));
    }
    EnableTriggerInputs();
    // Counting starts again before the first trigger, as the plan's step and the end of the burst
    // both derive from counter_.
    counter_ = 0;
    ShowTriggerStatus();
    TellEngine(session.state);
    // A plan does not need ApplyTimeAndGain: each step writes its own values in RunSequenceStep,
    // and step 1 already holds the typed ones.
    if (software && session.sequencerMode == kSequencerPlan) {
        if (start) NextSequenceStep();
        return;
    }
    ApplyTimeAndGain(t, g);
    if (session.sequencerMode == kSequencerHardware || !start || !software) {
        StartCountdown(0, 0);
        return;
    }
    // These models get their burst frame by frame. For a count of 5 one trigger goes out here, and
    // OnTriggerFrame arranges four more before it ends the cycle at the fifth frame.
    if (ModelFlags() & ModelFlag::kTriggerSingle) {
        StartCountdown(t / 100000, kTrigCountdownTriggered);
        SendTrigger(1);
        return;
    }
    StartCountdown(t / 100000, kTrigCountdownLong);
    SendTrigger(count);
}

// Drives the cycles. A frame that arrived advances or ends the running cycle. With frameArrived
// false the trigger may be repeated, provided the session allows retries and the software trigger
// is available.
void CCameraTriggerDlg::OnTriggerFrame(bool frameArrived) {
    TriggerSession& session = AppTriggerSession();
    ICam* camera = DriverCamera();
    if (!camera) return;
    if (!frameArrived) {
        if (!session.retryEnabled || !SoftwareTriggerAvailable() ||
            !(ModelFlags() &
              (ModelFlag::kTriggerSoftware | ModelFlag::kTriggerExternal | ModelFlag::kTriggerSingle)))
            return;
        // Repeats only where a trigger stands for a single outstanding frame. A loop that the
        // camera runs by itself is left alone, and a burst is repeated only while frames are still
        // due.
        const bool repeat = session.state == kTriggerOne ||
                            ((session.state == kTriggerLooping || session.state == kTriggerRecording) &&
                             NeedsNextTrigger()) ||
                            (session.state == kTriggerBurst && counter_ < requestedCount_);
        if (repeat) {
            if (CurrentTriggerLiveLink().resumeCountdown) CurrentTriggerLiveLink().resumeCountdown();
            camera->Trigger(1);
        }
        return;
    }
    switch (session.state) {
        case kTriggerIdle:
            // Frames of an external burst come in without a cycle state. They are counted up to
            // the requested number and no further, and the status is shown once, when the number
            // is reached.
            if (session.mode == kTriggerExternal && requestedCount_ && counter_ < requestedCount_) {
                ++counter_;
                if (counter_ == requestedCount_) ShowTriggerStatus();
            }
            break;
        case kTriggerOne:
            EndCycle();
            break;
        case kTriggerLooping:
        case kTriggerRecording:
            if (CurrentTriggerLiveLink().resumeCountdown) CurrentTriggerLiveLink().resumeCountdown();
            // The next trigger is sent from a one-shot timer instead of from within this frame
            // notification. The timer also leaves room for a stop request, which SendNextTrigger
            // respects by testing the state again.
            if (NeedsNextTrigger() || (ModelFlags() & ModelFlag::kTriggerSingle)) nextTrigger_.StartOnce(1);
            break;
        case kTriggerBurst:
            ++counter_;
            if (counter_ >= requestedCount_) {
                EndCycle();
                // Has an effect only in external mode with mix: the count in the edit becomes the
                // requested count again and, with I/O lines, is set in the camera for the external
                // trigger.
                ApplyBurstCount(false);
            } else {
                ShowTriggerStatus();
                if (NeedsNextTrigger()) nextTrigger_.StartOnce(1);
            }
            break;
        default:
            break;
    }
}

uint32_t CCameraTriggerDlg::TimeoutLimitMs() const {
    // The model's share of the exposure, base and margin; these presets stand when it names none.
    int numbers[3] = {102, 4000, 8000};
    // The array is in the order that TriggerTimeoutMs expects: percentage, base, margin. The
    // result is not tested, because the presets stay in place when nothing is written. The
    // exposure used is triggerExposure_, which follows each step of a plan through PutModeTime.
    if (ICam* camera = DriverCamera()) camera->ReadPtr("triggertimeout", numbers, 0);
    return TriggerTimeoutMs(triggerExposure_, numbers[0], numbers[1], numbers[2]);
}

// The state is tested again because the cycle may have ended between the frame and this timer
// tick. Single shots need no follow-up and are therefore not named here.
void CCameraTriggerDlg::SendNextTrigger() {
    const TriggerSession& session = AppTriggerSession();
    if (session.state == kTriggerLooping || session.state == kTriggerRecording)
        SendTrigger(1);
    else if (session.state == kTriggerBurst && counter_ < requestedCount_)
        NextSequenceStep();
}

void CCameraTriggerDlg::OnTimeoutTimer(wxTimerEvent& event) {
    if (event.GetId() == kNextTriggerTimer) {
        SendNextTrigger();
        return;
    }
    const TriggerSession& session = AppTriggerSession();
    if (event.GetId() == kStepDelayTimer) {
        // The delay is over, so its countdown is cleared before the step starts the one for its
        // exposure.
        StartCountdown(0, 0);
        const size_t steps = session.sequencerSet.steps.size();
        // All conditions of the step are tested again, since the burst may have been stopped or
        // the plan changed or emptied during the delay. A plan without steps must not reach the
        // modulo below.
        if (session.state == kTriggerBurst && SoftwareTriggerAvailable() && counter_ < requestedCount_ &&
            session.sequencerMode == kSequencerPlan && steps)
            RunSequenceStep(counter_ % steps);
        return;
    }
    ICam* camera = DriverCamera();
    const uint64_t flags = ModelFlags();
    // From here on the tick belongs to timeout_. Only single-trigger models under software control
    // are watched for a frame that does not come.
    if (!camera || !(flags & ModelFlag::kTriggerSingle) || !SoftwareTriggerAvailable()) return;
    // Loops, recordings and plans are not watched here; only a single shot or a plain burst with
    // frames still due.
    if (!(session.state == kTriggerOne || (session.state == kTriggerBurst && counter_ < requestedCount_ &&
                                           session.sequencerMode == kSequencerDisabled)))
        return;
    const uint32_t limit = TimeoutLimitMs();
    const int64_t now = wxGetLocalTimeMillis().GetValue();
    // The limit is widened to 64 bits so that the comparison is signed. Otherwise a clock set
    // back, which makes the difference negative, could look like a very long wait.
    if (now - session.lastTriggerTick <= int64_t{limit}) return;
    if (CurrentTriggerLiveLink().resumeCountdown) CurrentTriggerLiveLink().resumeCountdown();
    // SendTrigger renews the tick, so a further repetition waits for the full limit again.
    SendTrigger(1);
}

// Here set holds the flags now in force and changed those that differ from before. The group uses
// them to lock controls during a capture, to follow the end of a recording and to restore the
// trigger settings after the video has restarted.
void CCameraTriggerDlg::OnRunModeChanged(uint32_t set, uint32_t changed) {
    TriggerSession& session = AppTriggerSession();
    if (changed & kRunAnyState) {
        const bool handle = State().captureHandle != nullptr;
        if (handle) {
            EnableSnapResolution();
            resolution_->Enable(!(set & kRunStillPending) && !(set & kRunCapturingSeries) &&
                                resolution_->GetCount() > 0);
            format_->Enable(!(set & kRunStillPending));
        }
        if ((changed & kRunRecording) && quickSaveButton_ != 1) {
            // The recording state has really changed, so the pending press is answered and Record
            // accepts the next one.
            recordPending_ = false;
            record_->SetLabel((set & kRunRecording) ? TrigLingo("ids_stop") : wxString("Record"));
        }
        // The mode can not be switched while a capture or recording of some kind is running.
        EnableItems({kTriggerVideoRadio, kTriggerModeRadio}, handle && !(set & kRunAnyState));
    }
    SuspendAutoExposureForLiveWork(set, changed);
    EnableSnapButton();
    if (!DriverCamera()) return;
    // A trigger recording that ended by itself (its time or frame limit) ends the triggering too.
    if ((changed & kRunRecording) && !(set & kRunRecording) && session.state == kTriggerRecording) {
        // OnTriggerRecord leaves the recording state before it stops a recording itself, so that
        // path does not come through here a second time.
        DriverCamera()->Trigger(0);
        EndCycle();
    }
    if (changed & kRunEngineStateHandled) {
        // The video may have restarted at another resolution.
        uint32_t index = 0;
        if (DriverCamera()->get_eSize(&index) >= 0 && index < resolution_->GetCount()) {
            filling_ = true;
            resolution_->SetSelection(static_cast<int>(index));
            filling_ = false;
        }
        // Limits and current values are read again, since they may depend on the resolution. After
        // this the trigger option, sequencer, exposure and burst count are written once more.
        ReadRanges();
        session.state = kTriggerIdle;
        if (session.mode != kTriggerVideo) {
            TellEngine(kTriggerIdle);
            ApplyTriggerOptions();
            ApplyTriggerMode();
            if (ModelFlags() & ModelFlag::kTriggerExternal) ApplyBurstCount(false);
        }
        if (session.developerMode && HasIoLines() && session.mode == kTriggerExternal)
            DriverCamera()->IoControl(0, kTrigIoTriggerSource, std::max(0, source_->GetSelection()), nullptr);
    } else if (changed & kRunFrameClosing) {
        // Only the session and the video time are reset while the frame closes; no control is
        // changed. The mode must be video before the time is written, as PutModeTime falls back on
        // the session's mode when the camera reports none.
        session.mode = kTriggerVideo;
        session.state = kTriggerIdle;
        session.mix = false;
        PutModeTime(0, videoExposure_);
    }
}

// Fills the resolution, still size and format lists together under filling_, so that none of their
// handlers acts on the changes. Without a camera the lists stay empty and disabled.
void CCameraTriggerDlg::FillResolutions() {
    filling_ = true;
    resolution_->Clear();
    if (ICam* camera = DriverCamera()) {
        const int32_t count = camera->get_ResolutionNumber();
        for (int32_t i = 0; i < count; ++i) {
            int32_t w = 0, h = 0;
            if (camera->get_Resolution(static_cast<uint32_t>(i), &w, &h) >= 0)
                resolution_->Append(wxString::Format("%d %s %d", w, TrigLingo("ids_mul"), h));
        }
        uint32_t index = 0;
        // A selection is made only for an index that exists in the list; a failed read leaves none
        // selected.
        if (camera->get_eSize(&index) >= 0 && index < resolution_->GetCount())
            resolution_->SetSelection(static_cast<int>(index));
    }
    resolution_->Enable(resolution_->GetCount() > 0);
    stillSize_->Clear();
    if (HasStillSizes()) {
        // The still sizes reuse the texts of the video resolutions, so both lists have the same
        // order and an index means the same in each.
        for (unsigned i = 0; i < resolution_->GetCount(); ++i)
            stillSize_->Append(resolution_->GetString(i));
        uint32_t still = 0;
        if (TrigWithStill(DriverCamera(), [&](IStillImage& s) { return s.get_eStillSize(&still) >= 0; }) &&
            still < stillSize_->GetCount())
            stillSize_->SetSelection(static_cast<int>(still));
    }
    EnableSnapResolution();
    FillCaptureFormats();
    filling_ = false;
}

// Device type 13 has a still size apart from the video size. The answer controls the visibility of
// the row, its list and the size comparison in IsIspEnabled.
bool CCameraTriggerDlg::HasStillSizes() const {
    return DriverCamera() && State().caps[CapDeviceType] == 13;
}

void CCameraTriggerDlg::EnableSnapResolution() {
    if (!HasStillSizes()) {
        stillSize_->Disable();
        return;
    }
    // The still size is locked during trigger cycles and during captures or recordings.
    stillSize_->Enable(stillSize_->GetCount() > 0 && AppTriggerSession().state == kTriggerIdle &&
                       !(State().runMode & kRunAnyState));
}

// True in two cases: RAW is the chosen format and the capture engine reports its ISP as enabled,
// or in video mode the still size differs from the video size. EnableSnapButton uses it to block a
// snap during a series.
bool CCameraTriggerDlg::IsIspEnabled() const {
    ICam* camera = DriverCamera();
    if (!camera) return false;
    if (captureFormat_ == 1 && (ModelFlags() & ModelFlag::kIsp)) {
        int32_t isp = 0;
        camera->query_Feature("supportenisp", &isp);
        if (isp && framehub_en_isp(static_cast<FramehubHandle>(State().captureHandle))) return true;
    }
    if (!HasStillSizes() || AppTriggerSession().mode != kTriggerVideo) return false;
    int32_t w = 0, h = 0, sw = 0, sh = 0;
    if (camera->get_Size(&w, &h) < 0) return false;
    if (!TrigWithStill(camera, [&](IStillImage& s) { return s.get_StillSize(&sw, &sh) >= 0; })) return false;
    // Equal sizes, or a still size that reads as zero, do not count as a separate still image.
    return sw > 0 && sh > 0 && (sw != w || sh != h);
}

void CCameraTriggerDlg::EnableSnapButton() {
    const uint32_t run = State().runMode;
    bool enable = State().captureHandle != nullptr && !(run & kRunStillPending);
    if (enable && IsIspEnabled() && (run & kRunCapturingSeries)) enable = false;
    snap_->Enable(enable);
    // With setting 1 the record button is the quick save button, so it follows the rule of the
    // snap button instead of that of recording.
    if (quickSaveButton_ == 1) record_->Enable(enable);
}

void CCameraTriggerDlg::OnStillResolution(wxCommandEvent&) {
    ICam* camera = DriverCamera();
    const int selection = stillSize_->GetSelection();
    if (filling_ || !camera || selection < 0) return;
    uint32_t current = 0;
    const bool known = TrigWithStill(camera, [&](IStillImage& s) { return s.get_eStillSize(&current) >= 0; });
    // Only a size that differs from the known current one is passed on. The flag true marks a
    // still size; OnResolution passes false for the video.
    if (known && current != static_cast<uint32_t>(selection) && CurrentCaptureGroupLink().resolution)
        CurrentCaptureGroupLink().resolution(static_cast<uint32_t>(selection), true);
    EnableSnapButton();
}

void CCameraTriggerDlg::FillCaptureFormats() {
    format_->Clear();
    if (!State().captureHandle) {
        format_->Disable();
        return;
    }
    format_->Enable();
    uint32_t fourcc = 0, bits = 0;
    ICam* camera = DriverCamera();
    // When the raw format can not be read, both values are set to 0, so that ChooseCaptureFormats
    // does not judge by half-filled ones.
    if (camera && camera->get_RawFormat(&fourcc, &bits) < 0) fourcc = bits = 0;
    const CaptureFormatChoice choice = ChooseCaptureFormats(camera != nullptr, fourcc, bits, captureFormat_,
                                                            ProfileInt("Settings", "CaptureRGB48", 1) != 0);
    const char* names[3] = {"RGB24", "RAW", "RGB48"};
    for (int format : choice.listed)
        format_->Append(names[format]);
    // The choice may differ from the wanted format if the camera does not offer that. It is passed
    // to the engine but not stored, so the user's own choice stays in the settings; OnFormat is
    // what writes it.
    captureFormat_ = choice.chosen;
    format_->SetStringSelection(names[captureFormat_]);
    if (CurrentCaptureGroupLink().captureFormat) CurrentCaptureGroupLink().captureFormat(captureFormat_);
}

void CCameraTriggerDlg::OnFormat(wxCommandEvent&) {
    if (filling_) return;
    const char* names[3] = {"RGB24", "RAW", "RGB48"};
    int format = -1;
    // The list may hold only some of the formats, so its position is not the format number. The
    // text is compared instead: RAW gives 1 even when it is the first entry.
    for (int i = 0; i < 3; ++i)
        if (format_->GetStringSelection() == names[i]) format = i;
    if (format < 0) {
        captureFormat_ = 0;
        return;
    }
    captureFormat_ = format;
    if (!DriverCamera()) return;
    if (CurrentCaptureGroupLink().captureFormat) CurrentCaptureGroupLink().captureFormat(format);
    WriteProfileInt("CameraTrigger", "eCapture", format);
    EnableSnapButton();
}

void CCameraTriggerDlg::OnResolution(wxCommandEvent&) {
    ICam* camera = DriverCamera();
    const int selection = resolution_->GetSelection();
    if (filling_ || !camera || selection < 0) return;
    uint32_t current = 0;
    if (camera->get_eSize(&current) < 0 || current == static_cast<uint32_t>(selection)) return;
    // Both exposures are written before the resolution changes, so that the camera has the current
    // ones when the video restarts.
    ApplyModeExposures();
    if (CurrentCaptureGroupLink().resolution)
        CurrentCaptureGroupLink().resolution(static_cast<uint32_t>(selection), false);
}

void CCameraTriggerDlg::ApplyModeExposures() {
    PutModeTime(0, videoExposure_);
    // An unusable trigger time is left out and the one set before stays in force.
    if (const uint32_t t = ReadTriggerExposure()) PutModeTime(1, t);
}

void CCameraTriggerDlg::OnSnap(wxCommandEvent&) {
    const CaptureGroupLink& link = CurrentCaptureGroupLink();
    if (link.command) link.command(quickSaveButton_ == 2 ? kCmdQuickSave : kCmdCaptureImage);
}

// The button has three meanings: quick save with setting 1, a triggered recording in trigger mode,
// and otherwise the start or stop of a plain recording.
void CCameraTriggerDlg::OnRecord(wxCommandEvent&) {
    const CaptureGroupLink& link = CurrentCaptureGroupLink();
    if (!link.command) return;
    if (quickSaveButton_ == 1) {
        link.command(kCmdQuickSave);
        return;
    }
    if (AppTriggerSession().mode != kTriggerVideo) {
        OnTriggerRecord();
        return;
    }
    // One press starts one recording: a second press before the state changes sends nothing.
    if (recordPending_) return;
    // Taken back when the recording state changes in OnRunModeChanged, or in UpdateControls.
    recordPending_ = true;
    ApplyModeExposures();
    link.command(kCmdStartStopRecord);
}

// Ties a recording to a trigger loop: the first press starts the recording and then the triggers,
// the second ends both. It needs the recording query of the link, since it has to know whether the
// command really took effect.
void CCameraTriggerDlg::OnTriggerRecord() {
    TriggerSession& session = AppTriggerSession();
    ICam* camera = DriverCamera();
    const CaptureGroupLink& link = CurrentCaptureGroupLink();
    if (!camera || !link.command || !link.recording) return;
    if (session.state == kTriggerRecording) {
        camera->Trigger(0);
        // Ending the cycle before the command takes the session out of the recording state. The
        // state change that follows then finds nothing left to end in OnRunModeChanged.
        EndCycle();
        // Only a running recording is stopped: the live frame's command would start a new one.
        if (link.recording()) link.command(kCmdStartStopRecord);
        return;
    }
    if (session.state != kTriggerIdle || !SoftwareTriggerAvailable()) return;
    const uint32_t t = ReadTriggerExposure();
    if (!t) return;
    const int g = ReadTriggerGain();
    if (g < 0) return;
    // The live frame starts the recording as its Start/Stop Record command does.
    if (!link.recording()) link.command(kCmdStartStopRecord);
    // The recording may not have started, for instance because the user cancelled it. In that case
    // no trigger is sent and the group stays idle.
    if (!link.recording()) return;
    session.state = kTriggerRecording;
    EnableTriggerInputs();
    TellEngine(session.state);
    ApplyTimeAndGain(t, g);
    const bool perFrame = NeedsNextTrigger() || (ModelFlags() & ModelFlag::kTriggerSingle);
    SendTrigger(perFrame ? 1 : kTrigContinuous);
}

void CCameraTriggerDlg::OnAutoExposure(wxCommandEvent&) {
    ICam* camera = DriverCamera();
    if (!camera || AppTriggerSession().mode != kTriggerVideo) return;
    // The box itself is read, not the event, so the call from SetExposure must set the box first.
    camera->put_AutoExpoEnable(autoBox_->GetValue() ? 1 : 0);
    SyncAutoExposureState(State(), autoBox_->GetValue());
    EnableExposureControls();
    OnExposureChanged();
}

void CCameraTriggerDlg::OnSlider(wxCommandEvent& event) {
    ICam* camera = DriverCamera();
    if (!camera || AppTriggerSession().mode != kTriggerVideo) return;
    if (event.GetId() == kExposureSlider) {
        // Keeps ShowExposure from moving the thumb back to the real time while the user drags it;
        // the release handler clears it.
        dragging_ = true;
        PutModeTime(0, SliderPosToExposureTime(static_cast<uint32_t>(exposureSlider_->GetValue()),
                                               exposureMin_, sliderMax_));
        ShowExposure();
    } else if (event.GetId() == kTargetSlider) {
        // The slider ends at 220, so the mask does not change the value.
        const auto target = static_cast<uint16_t>(targetSlider_->GetValue() & 0xFF);
        targetText_->SetLabel(wxString::Format("%hu", target));
        camera->put_AutoExpoTarget(target);
    } else if (event.GetId() == kGainSlider) {
        const auto gain = static_cast<uint16_t>(gainSlider_->GetValue());
        ShowGainText(gain);
        camera->put_ExpoAGain(gain);
    }
}

void CCameraTriggerDlg::OnExposureButton(wxCommandEvent&) {
    ICam* camera = DriverCamera();
    if (!camera || AppTriggerSession().mode != kTriggerVideo) return;
    uint32_t current = videoExposure_;
    // The kept video time stands in as the dialog's first value if the camera does not answer.
    camera->get_ExpoTime(&current);
    uint32_t chosen = 0;
    if (sliderMax_ < 10000000) {
        CExposureTimeDlg dialog(this, exposureMin_, sliderMax_, current);
        if (dialog.ShowModal() != wxID_OK) return;
        chosen = dialog.result;
    } else {
        CExposureTimeSecDlg dialog(this, exposureMin_, sliderMax_, current);
        if (dialog.ShowModal() != wxID_OK) return;
        chosen = dialog.result;
    }
    PutModeTime(0, chosen);
    ShowExposure();
}

void CCameraTriggerDlg::OnGainButton(wxCommandEvent&) {
    ICam* camera = DriverCamera();
    if (!camera || AppTriggerSession().mode != kTriggerVideo) return;
    CGainDlg dialog(this, gainMin_, gainMax_, static_cast<uint16_t>(gainSlider_->GetValue()));
    // Cancelling or choosing the gain already shown sends nothing to the camera.
    if (dialog.ShowModal() != wxID_OK || dialog.result == gainSlider_->GetValue()) return;
    gainSlider_->SetValue(dialog.result);
    ShowGainText(dialog.result);
    camera->put_ExpoAGain(dialog.result);
}

void CCameraTriggerDlg::OnOptions(wxCommandEvent&) {
    const TriggerSession& session = AppTriggerSession();
    const TriggerLiveLink& link = CurrentTriggerLiveLink();
    if (!DriverCamera() || session.mode == kTriggerVideo || !link.showSheet) return;
    // During a software cycle the sheet stays closed, since it could change the plan or the mode
    // settings the cycle is using. This repeats the rule by which EnableOptionsButton enables the
    // button.
    if (session.state != kTriggerIdle && SoftwareTriggerAvailable()) return;
    link.showSheet();
}

void CCameraTriggerDlg::OnAeOptions(wxCommandEvent&) {
    ICam* camera = DriverCamera();
    if (!camera || AppTriggerSession().mode != kTriggerVideo) return;
    int32_t before = 1;
    if (camera->get_Option(ZENVOYCAM_OPTION_AUTOEXP_POLICY, &before) < 0) before = 1;
    RunAeOptions(this, camera, true, Store());
    int32_t after = 1;
    if (camera->get_Option(ZENVOYCAM_OPTION_AUTOEXP_POLICY, &after) < 0) after = 1;
    // A new policy can change whether exposure and gain stay manual, so the controls are enabled
    // anew only when it differs.
    if (after != before) EnableExposureControls();
}

void CCameraTriggerDlg::OnDefaults(wxCommandEvent&) {
    ICam* camera = DriverCamera();
    if (!camera || AppTriggerSession().mode != kTriggerVideo) return;
    camera->put_AutoExpoTarget(kTrigDefaultTarget);
    camera->put_ExpoTime(exposureDefault_);
    camera->put_ExpoAGain(gainDefault_);
    // The defaults are written to the camera directly, so the kept time must be brought in line.
    // Otherwise the next PutModeTime with videoExposure_ would restore the old exposure.
    videoExposure_ = exposureDefault_;
    targetSlider_->SetValue(kTrigDefaultTarget);
    targetText_->SetLabel(wxString::Format("%hu", kTrigDefaultTarget));
    ShowExposure();
    uint32_t real = exposureDefault_;
    camera->get_RealExpoTime(&real);
    // The countdown uses the time the camera really took over, with the default as a substitute
    // when it can not be read.
    StartCountdown(real / 100000, kTrigCountdownLong);
    gainSlider_->SetValue(gainDefault_);
    ShowGainText(gainDefault_);
}

const PaneGroupFactory pane_group::kTrigger{"ids_capres", [](PaneGroupBuild& b) -> CCameraBaseDlg* {
                                                // The assignment does two things: it records the
                                                // group under its own type in the build's named
                                                // groups and returns the same pointer as the base
                                                // type the factory promises.
                                                return b.Named().trigger = new CCameraTriggerDlg(
                                                           b.Area(), b.Context(), b.CaptureButtons());
                                            }};
