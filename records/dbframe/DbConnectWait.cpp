// DbConnectWait.cpp - the worker-thread connection attempt and its wait dialog.
#include "records/dbframe/DbConnectWait.h"

#include <wx/thread.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "records/dbframe/DbEnvironment.h"

namespace {

// A call that ends within this long shows no dialog.
constexpr int kDbWaitGraceMs = 500;
// How often another thread looks whether its call ended.
constexpr auto kDbWaitPoll = std::chrono::milliseconds(10);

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

    const bool finished =
        WaitWithCancel(parent, DbText("ids_db"), wxString::FromUTF8("Connecting to " + settings.host + "..."),
                       [&pending] { return pending->done.load(); });
    if (!finished) return nullptr;
    error = pending->error;
    if (error) return nullptr;
    WaitForDbInDialog(*pending->db, parent);
    return std::move(pending->db);
}

void WaitForDbInDialog(CDb& db, wxWindow* parent) {
    db.Connection().SetWaiter([parent](const std::function<bool()>& ended) {
        if (!wxIsMainThread()) {
            while (!ended())
                std::this_thread::sleep_for(kDbWaitPoll);
            return true;
        }
        return WaitWithCancel(parent, DbText("ids_db"), DbText("ids_dbwait"), ended, kDbWaitGraceMs);
    });
}
