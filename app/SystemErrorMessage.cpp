// SystemErrorMessage.cpp - the warning box that reports a failed system or driver call by its code.
#include "app/SystemErrorMessage.h"

#include <wx/app.h>
#include <wx/msgdlg.h>

#include "app/chrome/LookTexts.h"

void ShowSystemErrorMessage(wxWindow* parent, int32_t code) {
    const wxString text = wxString::Format("%s\n0x%08x", LookText("ids_errgeneric"), uint32_t(code));
    wxMessageBox(text, wxTheApp->GetAppDisplayName(), wxOK | wxICON_WARNING, parent);
}
