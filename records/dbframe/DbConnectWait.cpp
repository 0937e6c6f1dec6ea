// DbConnectWait.cpp - the worker-thread connection attempt and its wait dialog.
#include "records/dbframe/DbConnectWait.h"

#include <wx/button.h>
#include <wx/dialog.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/timer.h>

#include <atomic>
#include <thread>

#include "records/dbframe/DbEnvironment.h"

namespace {

// How often the dialog looks whether the attempt ended.
constexpr int kPollMilliseconds = 50;

// Shared by the dialog and the worker; whoever lets go last ends the connection.
struct PendingOpen {
    std::unique_ptr<CDb> db = std::make_unique<CDb>();
    std::optional<OdbcError> error;
    std::atomic<bool> done{false};
};

}  // namespace

std::unique_ptr<CDb> OpenDbWithWait(const DbConnectSettings& settings, bool withDatabase, wxWindow* parent,
                                    std::optional<OdbcError>& error) {
    auto pending = std::make_shared<PendingOpen>();
    std::thread([pending, settings, withDatabase] {
        pending->error = pending->db->Open(settings, withDatabase);
        pending->done = true;
    }).detach();

    wxDialog wait(parent, wxID_ANY, DbText("ids_db"));
    auto* column = new wxBoxSizer(wxVERTICAL);
    column->Add(new wxStaticText(&wait, kDbConnectWaitText,
                                 wxString::FromUTF8("Connecting to " + settings.host + "...")),
                0, wxALL, 12);
    column->Add(new wxButton(&wait, wxID_CANCEL), 0, wxALIGN_RIGHT | wxALL, 8);
    wait.SetSizerAndFit(column);
    wxTimer poll;
    poll.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
        if (pending->done && wait.IsModal()) wait.EndModal(wxID_OK);
    });
    poll.Start(kPollMilliseconds);
    const bool finished = pending->done || wait.ShowModal() == wxID_OK;
    poll.Stop();
    if (!finished) return nullptr;
    error = pending->error;
    if (error) return nullptr;
    return std::move(pending->db);
}
