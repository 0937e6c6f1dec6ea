// The waiting countdown dialog.
#include "app/chrome/WaitDialog.h"

#include <wx/app.h>
#include <wx/sizer.h>

#include <chrono>

#include "platform/lingo/LingoDialog.h"

namespace {

// Runs a modal countdown that a one-second timer updates and finally ends. The start tick is taken
// in the constructor, and each timer event compares it with a fresh tick, so late timer events do
// not add up to an error.
constexpr int kWaitCountdownTimerId = 1;

}  // namespace

uint32_t WaitDialogTickCount() {
    using namespace std::chrono;
    // The cut to 32 bits makes the count wrap after about 49.7 days.
    return uint32_t(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

// The start tick is read through ticks_, so ticks_ must stay declared before start_.
CWaitDlg::CWaitDlg(wxWindow* parent, uint32_t timeoutMs, TickSource ticks)
    : wxDialog(parent, wxID_ANY, "Wait"),
      timeout_(timeoutMs),
      ticks_(std::move(ticks)),
      start_(ticks_()),
      timer_(this, kWaitCountdownTimerId) {
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(new wxStaticText(this, wxID_ANY, "Please wait:"), 0, wxALL, 10);
    count_ = new wxStaticText(this, kCountTextId, wxString::Format("%u", timeout_ / 1000));
    sizer->Add(count_, 0, wxLEFT | wxRIGHT | wxBOTTOM | wxEXPAND, 10);
    SetSizerAndFit(sizer);
    lingo_dialog(this, "IDD_WAIT");
    Bind(wxEVT_TIMER, &CWaitDlg::OnCountdownTimer, this, kWaitCountdownTimerId);
    timer_.Start(1000);
}

void CWaitDlg::OnCountdownTimer(wxTimerEvent&) {
    // Unsigned difference: a wrapped tick count still gives the time waited.
    const uint32_t elapsed = ticks_() - start_;
    // With a wait of 3000, a tick at exactly 3000 still shows "3/3", and a later one ends the
    // dialog.
    if (elapsed > timeout_) {
        timer_.Stop();
        EndDialog(wxID_CANCEL);
        return;
    }
    count_->SetLabel(wxString::Format("%u/%u", elapsed / 1000, timeout_ / 1000));
}

void ShowWaitDialog(int milliseconds) {
    CWaitDlg dialog(wxTheApp ? wxTheApp->GetTopWindow() : nullptr, uint32_t(milliseconds),
                    &WaitDialogTickCount);
    dialog.ShowModal();
}
