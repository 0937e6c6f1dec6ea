// WaitDialog - the wait for work on another thread, with a dialog that lets the user give up on it.
#include "controls/WaitDialog.h"

#include <wx/button.h>
#include <wx/dialog.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/timer.h>

#include <chrono>
#include <thread>

namespace {

// How often the end of the work is looked for.
constexpr int kPollMilliseconds = 20;

}  // namespace

bool WaitWithCancel(wxWindow* parent, const wxString& title, const wxString& text,
                    const std::function<bool()>& finished, int graceMs) {
    // Short work ends without a dialog flashing up.
    const auto graceEnd = std::chrono::steady_clock::now() + std::chrono::milliseconds(graceMs);
    while (std::chrono::steady_clock::now() < graceEnd) {
        if (finished()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    if (finished()) return true;
    wxDialog wait(parent, wxID_ANY, title, wxDefaultPosition, wxDefaultSize, wxDEFAULT_DIALOG_STYLE,
                  kWaitDialogName);
    auto* column = new wxBoxSizer(wxVERTICAL);
    column->Add(new wxStaticText(&wait, kWaitDialogText, text), 0, wxALL, 12);
    column->Add(new wxButton(&wait, wxID_CANCEL), 0, wxALIGN_RIGHT | wxALL, 8);
    wait.SetSizerAndFit(column);
    wxTimer poll;
    poll.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
        if (finished() && wait.IsModal()) wait.EndModal(wxID_OK);
    });
    poll.Start(kPollMilliseconds);
    const bool done = finished() || wait.ShowModal() == wxID_OK;
    poll.Stop();
    return done;
}
