// DbConnectWait.h - opening a database connection, and the calls on it, on a worker thread while a wait
// dialog with Cancel keeps the program's windows answering.
#pragma once

#include <wx/window.h>

#include <memory>
#include <optional>

#include "controls/WaitDialog.h"
#include "records/database/Db.h"

// The wait dialog's text control id, for the people and tests who work it.
constexpr int kDbConnectWaitText = kWaitDialogText;

// Opens `settings` on a worker thread; null when the user cancelled (the attempt then ends on its own,
// at the login timeout at the latest, and its connection is dropped) or the open failed (`error` set).
std::unique_ptr<CDb> OpenDbWithWait(const DbConnectSettings& settings, bool withDatabase, wxWindow* parent,
                                    std::optional<OdbcError>& error);

// From now on the calls on `db` that wait on the server run on a worker thread; on the program's thread a
// wait that lasts shows a dialog with Cancel, and the windows keep answering.
void WaitForDbInDialog(CDb& db, wxWindow* parent);
