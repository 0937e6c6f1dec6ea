// LiveStackGroup.cpp - the live-stacking group: its settings in the profile, hooking the stacker into the
// capture engine's frame path and showing the counts and the stacker's status.
#include "camera/stacking/LiveStackGroup.h"

#include <wx/app.h>
#include <wx/checkbox.h>
#include <wx/msgdlg.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/spinbutt.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <algorithm>
#include <cstdlib>
#include <utility>

#include "camera/CameraPane.h"
#include "camera/RunModeFlags.h"
#include "platform/lingo/Lingo.h"
#include "platform/pixwork/Pixwork.h"

namespace {

constexpr const char* kStackSection = "LiveStack";
// The maximum of 99 and the two digits allowed in the number field belong together; a larger
// maximum needs a longer field.
constexpr int kStackNumberMin = 1, kStackNumberMax = 99, kStackNumberDefault = 10;
constexpr int kStackNumberDigits = 2;
// The profile's values for the first button of each pair. Any other stored value selects the
// second one, Average or DeepSky.
constexpr int kStackModeAdditive = 0, kStackTypePlanet = 0;
// The stacker's codes for the profile's values.
constexpr int kStackerAdditive = 1, kStackerAverage = 2, kStackerPlanet = 1, kStackerDeepSky = 2;
constexpr int kCountsMilliseconds = 1000;

// The status text of each result kind of the stacker; kinds not listed change nothing.
const char* StatusKeyOfKind(int32_t kind, bool hasResult) {
    // Kind 0 without a result frame gives no text, so the status already shown stays. The keys are
    // string literals, so the pointers stay valid for the whole run and OnLiveStackResult can keep
    // them in an atomic and compare them as pointers.
    switch (kind) {
        case 0:
            return hasResult ? "ids_livestacknormal" : nullptr;
        case 1:
            return "ids_livestackvalfail";
        case 2:
            return "ids_livestacknostars";
        case 3:
            return "ids_livestacknomatches";
        default:
            return nullptr;
    }
}

wxString StackText(const char* key) {
    return wxString::FromUTF8(lingo_string_utf8(key));
}

}  // namespace

CCameraLiveStackDlg::CCameraLiveStackDlg(wxWindow* parent, const CameraGroupContext& context)
    : CCameraBaseDlg(parent, context), timer_(this) {
    auto* column = new wxBoxSizer(wxVERTICAL);
    auto* top = new wxBoxSizer(wxHORIZONTAL);
    enable_ = new wxCheckBox(this, kStackEnable, "Enable");
    align_ = new wxCheckBox(this, kStackAlign, "Align Frames");
    top->Add(enable_, 1, wxALIGN_CENTER_VERTICAL);
    top->Add(align_, 1, wxALIGN_CENTER_VERTICAL);
    column->Add(top, 0, wxEXPAND | wxALL, 2);

    auto* numberRow = new wxBoxSizer(wxHORIZONTAL);
    numberRow->AddStretchSpacer();
    numberRow->Add(new wxStaticText(this, wxID_ANY, "Number:"), 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 4);
    number_ = new wxTextCtrl(this, kStackNumber, "", wxDefaultPosition, wxSize(FromDIP(40), -1));
    spin_ = new wxSpinButton(this, kStackNumberSpin, wxDefaultPosition, wxDefaultSize, wxSP_VERTICAL);
    numberRow->Add(number_, 0, wxALIGN_CENTER_VERTICAL);
    numberRow->Add(spin_, 0, wxALIGN_CENTER_VERTICAL);
    column->Add(numberRow, 0, wxEXPAND | wxALL, 2);

    // Each pair of radio buttons lives inside its own static box, and wxRB_GROUP on the first
    // button opens the group that the second one joins. That keeps the choice of Mode independent
    // of the choice of Type.
    auto* modeBox = new wxStaticBoxSizer(wxHORIZONTAL, this, "Mode");
    additive_ = new wxRadioButton(modeBox->GetStaticBox(), kStackAdditive, "Additive", wxDefaultPosition,
                                  wxDefaultSize, wxRB_GROUP);
    average_ = new wxRadioButton(modeBox->GetStaticBox(), kStackAverage, "Average");
    modeBox->Add(additive_, 1);
    modeBox->Add(average_, 1);
    column->Add(modeBox, 0, wxEXPAND | wxALL, 2);
    auto* typeBox = new wxStaticBoxSizer(wxHORIZONTAL, this, "Type");
    planet_ = new wxRadioButton(typeBox->GetStaticBox(), kStackPlanet, "Planet", wxDefaultPosition,
                                wxDefaultSize, wxRB_GROUP);
    deepSky_ = new wxRadioButton(typeBox->GetStaticBox(), kStackDeepSky, "DeepSky");
    typeBox->Add(planet_, 1);
    typeBox->Add(deepSky_, 1);
    column->Add(typeBox, 0, wxEXPAND | wxALL, 2);

    auto* counts = new wxFlexGridSizer(2, 4, 4);
    counts->AddGrowableCol(1);
    inputText_ = new wxStaticText(this, kStackInput, "");
    outputText_ = new wxStaticText(this, kStackOutput, "");
    statusText_ = new wxStaticText(this, kStackStatus, "");
    for (auto [label, value] : {std::pair{"Input:", inputText_}, std::pair{"Output:", outputText_},
                                std::pair{"Status:", statusText_}}) {
        counts->Add(new wxStaticText(this, wxID_ANY, label));
        counts->Add(value, 1, wxEXPAND);
    }
    column->Add(counts, 0, wxEXPAND | wxALL, 2);
    SetSizer(column);

    enable_->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent&) { OnEnable(); });
    // Alignment is the one setting that can change while a stack runs: it is stored for the next
    // start and also passed to the running stack.
    align_->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent&) {
        WriteProfileInt(kStackSection, "Align", align_->GetValue() ? 1 : 0);
        if (stack_) pixwork_livestack_setalign(stack_, align_->GetValue() ? 1 : 0);
    });
    // Both buttons of a pair share one handler, which reads the second button: Average selected
    // stores 1, Additive stores 0. It does not matter which of the two raised the event.
    for (wxRadioButton* mode : {additive_, average_})
        mode->Bind(wxEVT_RADIOBUTTON,
                   [this](wxCommandEvent&) { WriteProfileInt(kStackSection, "Mode", average_->GetValue()); });
    for (wxRadioButton* type : {planet_, deepSky_})
        type->Bind(wxEVT_RADIOBUTTON,
                   [this](wxCommandEvent&) { WriteProfileInt(kStackSection, "Type", deepSky_->GetValue()); });
    // The number is locked while a stack runs, so it is taken when the next stack starts.
    spin_->Bind(wxEVT_SPIN, [this](wxSpinEvent& event) {
        number_->ChangeValue(wxString::Format("%d", event.GetPosition()));
    });
    // The frame and result callbacks only raise the counters; this timer copies them to the texts
    // once a second, so a high frame rate does not cause a label update per frame. Ticks without a
    // stack do nothing, which leaves the texts blank as UpdateLiveStackControls set them.
    Bind(wxEVT_TIMER, [this](wxTimerEvent&) {
        if (!stack_) return;
        inputText_->SetLabel(wxString::Format("%u", inputFrames_.load()));
        outputText_->SetLabel(wxString::Format("%u", outputFrames_.load()));
    });
}

CCameraLiveStackDlg::~CCameraLiveStackDlg() {
    timer_.Stop();
    // The pane is going away or laying itself out anew: only the stack is ended.
    if (stack_) Stop(false);
}

// Loads the profile into the controls. The number is clamped, so a stored 250 appears as 99 and a
// stored 0 as 1, and the text and the spin button start out equal. ChangeValue and SetValue raise
// no change events here, so loading writes nothing back to the profile.
void CCameraLiveStackDlg::InitControls() {
    number_->SetMaxLength(kStackNumberDigits);
    spin_->SetRange(kStackNumberMin, kStackNumberMax);
    const int number = std::clamp(ProfileInt(kStackSection, "Number", kStackNumberDefault), kStackNumberMin,
                                  kStackNumberMax);
    number_->ChangeValue(wxString::Format("%d", number));
    spin_->SetValue(number);
    const bool additive = ProfileInt(kStackSection, "Mode", kStackModeAdditive) == kStackModeAdditive;
    additive_->SetValue(additive);
    average_->SetValue(!additive);
    const bool planet = ProfileInt(kStackSection, "Type", kStackTypePlanet) == kStackTypePlanet;
    planet_->SetValue(planet);
    deepSky_->SetValue(!planet);
    align_->SetValue(ProfileInt(kStackSection, "Align", 1) != 0);
    UpdateLiveStackControls();
    timer_.Start(kCountsMilliseconds);
}

void CCameraLiveStackDlg::UpdateControls() {
    const bool camera = State().camera != nullptr;
    // A closed or changed camera ends the stack; its old capture handle is still open at this point.
    if (stack_ && (!camera || State().captureHandle != hooked_)) {
        // The stack is ended before the box is cleared. SetValue raises no checkbox event, so
        // OnEnable does not run and cannot start a new stack here.
        Stop(true);
        enable_->SetValue(false);
    }
    enable_->Enable(camera);
    UpdateLiveStackControls();
}

// The running stack, not the state of the checkbox, decides between starting and stopping. The
// counters are cleared before Start because frames can be counted as soon as the stack is hooked
// in.
void CCameraLiveStackDlg::OnEnable() {
    inputFrames_ = 0;
    outputFrames_ = 0;
    if (stack_)
        Stop(true);
    else
        Start();
    UpdateLiveStackControls();
}

// The order matters: the stack is created, configured and started before the frame path is hooked,
// since OnLiveStackFrame may be called from that moment on. Mode and type are handed over only at
// creation, which is why their buttons are locked while a stack runs.
void CCameraLiveStackDlg::Start() {
    auto* handle = static_cast<FramehubHandle>(State().captureHandle);
    if (!handle) return;
    stack_ = pixwork_livestack_new(average_->GetValue() ? kStackerAverage : kStackerAdditive,
                                   deepSky_->GetValue() ? kStackerDeepSky : kStackerPlanet,
                                   &OnLiveStackResult, this);
    if (!stack_) return;
    // Set only once a stack exists, so a failed creation leaves the pane's run mode alone.
    SetPaneRunMode(true);
    pixwork_livestack_setalign(stack_, align_->GetValue() ? 1 : 0);
    ApplyStackNumber();
    pixwork_livestack_start(stack_);
    // The engine fills a local slot, which is then copied under outputLock_. A result that arrives
    // in between finds the empty member slot and is counted but not passed on; it never sees a
    // half-written one.
    FramehubFrameOutputSlot slot{};
    if (framehub_frame_inout(handle, &OnLiveStackFrame, this, &slot) < 0) return;
    {
        std::lock_guard guard(outputLock_);
        outputSlot_ = slot;
    }
    hooked_ = handle;
}

// The caller makes sure that stack_ is set. The stack is deleted last, after frames can no longer
// come in and results can no longer go out.
void CCameraLiveStackDlg::Stop(bool tellPane) {
    // Unhooking waits for a frame being handed in; clearing the slot waits for a result being handed out.
    if (hooked_) framehub_frame_inout(hooked_, nullptr, nullptr, nullptr);
    hooked_ = nullptr;
    {
        std::lock_guard guard(outputLock_);
        outputSlot_ = FramehubFrameOutputSlot{};
    }
    pixwork_livestack_stop(stack_);
    pixwork_livestack_delete(stack_);
    stack_ = nullptr;
    inputFrames_ = 0;
    outputFrames_ = 0;
    if (tellPane) SetPaneRunMode(false);
}

// ToULong accepts the text only if all of it is a number, so an empty field or "1x" fails just as
// 0 does. In that case neither the profile nor the stacker is given a number, and the user is told
// the allowed range.
void CCameraLiveStackDlg::ApplyStackNumber() {
    if (!stack_) return;
    const wxString text = number_->GetValue();
    unsigned long number = 0;
    if (text.ToULong(&number) && number >= kStackNumberMin && number <= kStackNumberMax) {
        WriteProfileInt(kStackSection, "Number", static_cast<int>(number));
        pixwork_livestack_setnum(stack_, static_cast<int>(number));
        return;
    }
    number_->SetFocus();
    wxMessageBox(wxString::Format(StackText("ids_intminmax"), kStackNumberMin, kStackNumberMax),
                 wxTheApp ? wxTheApp->GetAppDisplayName() : wxString(), wxOK | wxICON_WARNING, this);
}

// Everything but the alignment is locked while a stack runs. Without a stack the counts and the
// status are blanked, and statusKey_ is reset so that the next stack's first status is shown even
// if it equals the last one of the previous stack.
void CCameraLiveStackDlg::UpdateLiveStackControls() {
    const bool camera = State().camera != nullptr;
    const bool editable = camera && !stack_;
    for (wxWindow* control :
         std::initializer_list<wxWindow*>{additive_, average_, planet_, deepSky_, number_, spin_})
        control->Enable(editable);
    align_->Enable(camera);
    if (stack_) return;
    inputText_->SetLabel("");
    outputText_->SetLabel("");
    statusText_->SetLabel("");
    statusKey_ = nullptr;
}

// Runs from the call queued by OnLiveStackResult. The stack may have ended before the call is
// delivered, so stack_ is checked again; the key is read here, so the newest status is shown even
// if it changed after queuing.
void CCameraLiveStackDlg::ShowStatus() {
    const char* key = statusKey_.load();
    if (stack_ && key) statusText_->SetLabel(StackText(key));
}

// Walks up the window chain, because the group need not be a direct child of the pane. Without a
// CCameraPane above it nothing happens.
void CCameraLiveStackDlg::SetPaneRunMode(bool on) {
    for (wxWindow* window = GetParent(); window; window = window->GetParent())
        if (auto* pane = dynamic_cast<CCameraPane*>(window)) {
            pane->SetRunMode(on, kRunLiveStack);
            return;
        }
}

// The context is the group that Start registered together with this function. Stop unhooks before
// it deletes the stack, so stack_ stays valid while a frame is being added.
void CCameraLiveStackDlg::OnLiveStackFrame(void* context, const uint8_t* bits, int32_t width,
                                           int32_t height) {
    auto* group = static_cast<CCameraLiveStackDlg*>(context);
    if (!group->stack_) return;
    ++group->inputFrames_;
    pixwork_livestack_add(group->stack_, bits, width, height);
}

void CCameraLiveStackDlg::OnLiveStackResult(void* context, const uint8_t* bits, int32_t width, int32_t height,
                                            int32_t kind, const uint8_t* result) {
    auto* group = static_cast<CCameraLiveStackDlg*>(context);
    // A stacked image goes on through the engine's output slot, under the lock that Stop takes to
    // clear it. Stop therefore waits for an output call in progress, and later results find the
    // slot empty.
    if (kind == 0 && result) {
        ++group->outputFrames_;
        std::lock_guard guard(group->outputLock_);
        if (group->outputSlot_.output && group->outputSlot_.context)
            group->outputSlot_.output(group->outputSlot_.context, bits, width, height, result);
    }
    const char* key = StatusKeyOfKind(kind, result != nullptr);
    // A text is queued only when it changes: three results of kind 2 in a row queue one update. A
    // kind without a text leaves statusKey_ untouched, as the null test comes before the exchange.
    if (!key || group->statusKey_.exchange(key) == key) return;
    // The label is not touched from this callback; the queued call reaches the group through its
    // token and updates the label there.
    QueueGroupCall(
        group->Token(),
        [](CCameraBaseDlg& self, intptr_t) { static_cast<CCameraLiveStackDlg&>(self).ShowStatus(); }, 0);
}

const PaneGroupFactory pane_group::kLiveStack{"ids_livestack", MakePlainGroup<CCameraLiveStackDlg>};
