// FocusButtons.cpp - the hover button's two looks and the step button's auto-repeat.
#include "camera/optics/FocusButtons.h"

#include <wx/utils.h>

namespace {

// The desktop's keyboard repeat interval is not readable here, so the usual 250 ms is taken.
constexpr int kKeyboardRepeatMilliseconds = 250;

}  // namespace

CAfButton::CAfButton(wxWindow* parent, int id, long align)
    : wxButton(parent, id, wxString(), wxDefaultPosition, wxDefaultSize, align | wxBORDER_NONE) {
    Bind(wxEVT_ENTER_WINDOW, [this](wxMouseEvent& event) {
        SetHot(true);
        event.Skip();
    });
    Bind(wxEVT_LEAVE_WINDOW, [this](wxMouseEvent& event) {
        SetHot(false);
        event.Skip();
    });
}

void CAfButton::SetHot(bool hot) {
    if (hot_ == hot) return;
    hot_ = hot;
    SetWindowStyleFlag((GetWindowStyleFlag() & ~wxBORDER_MASK) | (hot ? wxBORDER_DEFAULT : wxBORDER_NONE));
    Refresh();
}

CRepeatButton::CRepeatButton(wxWindow* parent, int id, const wxString& label)
    : wxButton(parent, id, label, wxDefaultPosition, wxDefaultSize, wxBU_EXACTFIT) {
    repeat_.Bind(wxEVT_TIMER, [this](wxTimerEvent&) { OnRepeat(); });
    Bind(wxEVT_LEFT_DOWN, [this](wxMouseEvent& event) {
        if (delay_ > 0) repeat_.StartOnce(delay_);
        event.Skip();
    });
    Bind(wxEVT_LEFT_UP, [this](wxMouseEvent& event) {
        repeat_.Stop();
        event.Skip();
    });
    Bind(wxEVT_MOUSE_CAPTURE_LOST, [this](wxMouseCaptureLostEvent&) { repeat_.Stop(); });
}

void CRepeatButton::OnRepeat() {
    // Still held: one more click, and the next at the keyboard rate.
    if (!IsEnabled() || !wxGetMouseState().LeftIsDown()) return;
    wxCommandEvent click(wxEVT_BUTTON, GetId());
    click.SetEventObject(this);
    ProcessWindowEvent(click);
    repeat_.StartOnce(kKeyboardRepeatMilliseconds);
}
