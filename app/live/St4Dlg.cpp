// St4Dlg.cpp - guide pulses through the live camera's ST4 port, polled for their end every 100 ms.
#include "app/live/St4Dlg.h"

#include <wx/app.h>
#include <wx/artprov.h>
#include <wx/bmpbuttn.h>
#include <wx/generic/msgdlgg.h>
#include <wx/sizer.h>
#include <wx/spinbutt.h>
#include <wx/textctrl.h>
#include <wx/valtext.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <utility>

#include "driver/include/zenvoycam.h"
#include "files/SettingsStore.h"
#include "platform/lingo/Lingo.h"
#include "platform/lingo/LingoDialog.h"

namespace {

// Sends guide pulses to the camera's ST4 port from a modeless dialog. A click on an arrow checks
// the typed duration, greys the arrows, stores the duration and starts the pulse; a timer then
// polls the port and enables the arrows once the pulse is over. A guide state of 0 means that a
// pulse is running. The port is looked up from the capture handle at each use. Every way of ending
// the dialog goes through Finish, which stops the pulse and drops the handle, and does its work
// once.
constexpr uint32_t kSt4StopDirection = 4;
constexpr int kSt4TimerPeriodMs = 100;

// The typed duration, when it is a plain unsigned number.
bool ParseSt4Duration(const wxString& text, uint32_t* out) {
    const std::string s = text.ToStdString();
    // Signs, blanks and an empty text fail the digit test. Nine digits give at most 999999999,
    // which fits uint32_t; ten could overflow it.
    if (s.empty() || s.find_first_not_of("0123456789") != std::string::npos || s.size() > 9) return false;
    *out = static_cast<uint32_t>(std::strtoul(s.c_str(), nullptr, 10));
    return true;
}

}  // namespace

uint32_t CSt4Dlg::StoredDuration(const SettingsStore& settings) {
    const int stored = settings.GetInt("Settings", "St4DlgDuration", 2000);
    // Clamping in 64 bits keeps the sign: a stored -5 becomes 100. As uint32_t it would be a huge
    // number and end up as 60000.
    return static_cast<uint32_t>(std::clamp<int64_t>(stored, kMinDuration, kMaxDuration));
}

CSt4Dlg::CSt4Dlg(wxWindow* parent, FramehubHandle capture, SettingsStore& settings,
                 std::function<void()> onGone)
    : wxDialog(parent, wxID_ANY, "ST4"),
      capture_(capture),
      settings_(settings),
      onGone_(std::move(onGone)),
      duration_(StoredDuration(settings)),
      timer_(this) {
    const wxSize icon = wxArtProvider::GetSizeHint(wxART_BUTTON);
    auto arrow = [&](int id, const wxArtID& art) {
        return new wxBitmapButton(this, id, wxArtProvider::GetBitmap(art, wxART_BUTTON, icon));
    };
    edit_ = new wxTextCtrl(this, kDurationEdit, wxString::Format("%u", duration_), wxDefaultPosition,
                           wxSize(70, -1), 0, wxTextValidator(wxFILTER_DIGITS));
    auto* spin = new wxSpinButton(this, kDurationSpin);
    spin->SetRange(kMinDuration, kMaxDuration);
    spin->SetValue(static_cast<int>(duration_));
    auto* centre = new wxBoxSizer(wxHORIZONTAL);
    centre->Add(edit_, 0, wxALIGN_CENTER_VERTICAL);
    centre->Add(spin, 0, wxALIGN_CENTER_VERTICAL);

    auto* cross = new wxFlexGridSizer(3, 3, 4, 4);
    cross->AddSpacer(1);
    cross->Add(arrow(kUp, wxART_GO_UP), 0, wxALIGN_CENTER);
    cross->Add(arrow(kStop, wxART_CROSS_MARK), 0, wxALIGN_RIGHT | wxALIGN_TOP);
    cross->Add(arrow(kLeft, wxART_GO_BACK), 0, wxALIGN_CENTER);
    cross->Add(centre, 0, wxALIGN_CENTER);
    cross->Add(arrow(kRight, wxART_GO_FORWARD), 0, wxALIGN_CENTER);
    cross->AddSpacer(1);
    cross->Add(arrow(kDown, wxART_GO_DOWN), 0, wxALIGN_CENTER);
    cross->AddSpacer(1);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(cross, 1, wxALL | wxEXPAND, 10);
    SetSizerAndFit(sizer);
    lingo_dialog(this, "IDD_ST4");

    // The direction numbers given to the port are 0 up, 1 down, 2 right and 3 left; 4 stops.
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { OnGuide(0); }, kUp);
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { OnGuide(1); }, kDown);
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { OnGuide(2); }, kRight);
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { OnGuide(3); }, kLeft);
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { OnStop(); }, kStop);
    // ChangeValue sets the text without sending a text event.
    spin->Bind(wxEVT_SPIN,
               [this](wxSpinEvent& e) { edit_->ChangeValue(wxString::Format("%d", e.GetPosition())); });
    Bind(wxEVT_TIMER, &CSt4Dlg::OnTick, this);
    // Esc and the close button end the dialog.
    Bind(wxEVT_CLOSE_WINDOW, [this](wxCloseEvent&) {
        // Finish comes before Destroy because Destroy may delete the window later, and the pulse
        // should stop and the owner be told at once.
        Finish();
        Destroy();
    });
    // Esc goes through Close and so through the handler above. Other keys are skipped on, or the
    // duration box would get no typing.
    Bind(wxEVT_CHAR_HOOK, [this](wxKeyEvent& e) {
        if (e.GetKeyCode() == WXK_ESCAPE)
            Close();
        else
            e.Skip();
    });

    // A pulse may already be running when the dialog opens. The arrows then start greyed, and the
    // timer enables them later.
    if (IST4* port = GuidePort(); port && port->ST4PlusGuideState() == 0) EnableArrows(false);
    KeepDuration();
    timer_.Start(kSt4TimerPeriodMs);
}

// The stored duration is the one read at the start or the last one sent. It is kept at once rather than
// when the dialog ends: the settings may be gone by then when the main window closes.
void CSt4Dlg::KeepDuration() {
    settings_.WriteInt("Settings", "St4DlgDuration", static_cast<int>(duration_));
}

CSt4Dlg::~CSt4Dlg() {
    // Covers a dialog destroyed without a close event, for example along with its parent. After a
    // normal close this call does nothing.
    Finish();
}

void CSt4Dlg::Finish() {
    if (finished_) return;
    finished_ = true;
    timer_.Stop();
    // The stop must be sent before capture_ is cleared, since GuidePort finds the port through it
    // and returns null afterwards.
    if (IST4* port = GuidePort()) port->ST4PlusGuide(kSt4StopDirection, 0);
    capture_ = nullptr;
    // The member is emptied before the callback runs, so the callback cannot run a second time.
    if (onGone_) std::exchange(onGone_, nullptr)();
}

// Null when the dialog has finished, the capture has no camera or the camera offers no ST4
// interface. Callers must test for it.
IST4* CSt4Dlg::GuidePort() const {
    if (!capture_) return nullptr;
    auto* camera = static_cast<ICam*>(framehub_get_interface(capture_, nullptr));
    void* out = nullptr;
    if (!camera || camera->QueryInterface(ZenvoycamIid::ST4, &out) != 0) return nullptr;
    return static_cast<IST4*>(out);
}

void CSt4Dlg::EnableArrows(bool enable) {
    // The stop button is left out on purpose, as it has to work while a pulse runs.
    for (int id : {kUp, kDown, kRight, kLeft})
        if (wxWindow* button = FindWindow(id)) button->Enable(enable);
}

void CSt4Dlg::OnGuide(uint32_t direction) {
    uint32_t typed = 0;
    // Both limits are allowed: 100 and 60000 pass, 99 and 60001 bring the message.
    if (!ParseSt4Duration(edit_->GetValue(), &typed) || typed < kMinDuration || typed > kMaxDuration) {
        edit_->SetFocus();
        // Set around the modal box so that ShowingMessage() answers true while its event loop
        // runs.
        showingMessage_ = true;
        const wxString text = wxString::Format(wxString::FromUTF8(lingo_string_utf8("ids_intminmax")),
                                               int(kMinDuration), int(kMaxDuration));
        wxGenericMessageDialog box(this, text, wxTheApp->GetAppDisplayName(), wxOK | wxICON_WARNING);
        box.ShowModal();
        showingMessage_ = false;
        return;
    }
    IST4* port = GuidePort();
    // A pulse still running ignores the click.
    if (!port || port->ST4PlusGuideState() == 0) return;
    EnableArrows(false);
    // Only a duration that is about to be sent is kept; a refused or ignored click leaves the
    // stored one.
    duration_ = typed;
    KeepDuration();
    port->ST4PlusGuide(direction, duration_);
}

void CSt4Dlg::OnStop() {
    // The arrows are not enabled here. The next tick does that once the port reports that no pulse
    // is running.
    if (IST4* port = GuidePort()) port->ST4PlusGuide(kSt4StopDirection, 0);
}

void CSt4Dlg::OnTick(wxTimerEvent&) {
    // Without a port the arrows stay as they are. After a pulse of 2000 ms they come back at the
    // first tick that finds it ended, usually within 100 ms.
    if (IST4* port = GuidePort(); port && port->ST4PlusGuideState() != 0) EnableArrows(true);
}
