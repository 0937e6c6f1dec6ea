// DbInsertCommand.cpp - the insert dialog and the stored record.
#include "records/dbframe/DbInsertCommand.h"

#include <wx/utils.h>

#include "records/database/DbRecordInsert.h"
#include "records/dbframe/DbEnvironment.h"
#include "records/dbframe/DbFrame.h"
#include "records/dbframe/DbInsertDlg.h"

// Asks for a new record's values in a modal dialog, stores them with the images through
// InsertDbRecord, and then has the open database window read its records again.
bool DbCanInsert() {
    return g_pDb && g_pDb->IsOpen();
}

bool InsertIntoDatabase(std::vector<DbImageFile>& images, wxWindow* parent) {
    if (!DbCanInsert()) return false;
    CDbInserDlg dialog(parent, g_pDb->Columns());
    if (dialog.ShowModal() != wxID_OK) return false;
    std::optional<DbNotice> notice;
    {
        wxBusyCursor wait;
        notice = InsertDbRecord(*g_pDb, images, dialog.Values());
    }
    if (notice) {
        ShowDbNotices({*notice}, parent);
        return false;
    }
    if (g_pDbFrame)
        g_pDbFrame->CallAfter([] {
            // This runs later from the event loop, when the window may have closed, so the pointer
            // is tested again.
            if (g_pDbFrame) g_pDbFrame->Requery(true);
        });
    return true;
}
