// WaitDialog.h - the countdown dialog the capture engine asks for while it waits.
#pragma once
// The waiting countdown the capture engine asks for: whole seconds waited of the whole wait.

#include <wx/dialog.h>
#include <wx/stattext.h>
#include <wx/timer.h>

#include <cstdint>
#include <functional>

class CWaitDlg : public wxDialog {
  public:
    static constexpr int kCountTextId = 1141;
    // A millisecond tick count that may wrap.
    using TickSource = std::function<uint32_t()>;

    CWaitDlg(wxWindow* parent, uint32_t timeoutMs, TickSource ticks);

    wxString CountText() const { return count_->GetLabel(); }
    // The once-a-second timer, which ends the dialog with Cancel once the wait is over.
    wxTimer& CountdownTimer() { return timer_; }

  private:
    void OnCountdownTimer(wxTimerEvent& event);

    uint32_t timeout_;
    TickSource ticks_;
    uint32_t start_;
    wxStaticText* count_;
    wxTimer timer_;
};

// The system's millisecond tick count.
uint32_t WaitDialogTickCount();

// The wait callback of the capture engine: a modal countdown over the main window that returns when
// the time is over or the user closes it.
void ShowWaitDialog(int milliseconds);
