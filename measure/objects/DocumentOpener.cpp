// DocumentOpener.cpp - handing a file written for the user to the desktop's program that shows it.
#include "measure/objects/DocumentOpener.h"

#include <wx/app.h>
#include <wx/msgdlg.h>

#include "platform/lingo/Lingo.h"

// Passes a written file to the installed opener, or shows a message with its path when there is
// none; the opener and the office source are shared function slots, returned by reference so that
// callers can set them.
DocumentOpenerFunction& DocumentOpener() {
    static DocumentOpenerFunction opener;
    return opener;
}

ExportOfficeSource& ExportOffice() {
    static ExportOfficeSource source;
    return source;
}

OfficeHost ExportOfficeHost() {
    // Without a source, a default-constructed host is returned.
    return ExportOffice() ? ExportOffice()() : OfficeHost{};
}

void ShowWrittenDocument(const std::string& path, const std::string& noProgram, wxWindow* parent) {
    if (DocumentOpener()) return DocumentOpener()(path);
    const std::string text = noProgram + "\n" + lingo_string_utf8("ids_writtento") + "\n" + path;
    wxMessageBox(wxString::FromUTF8(text), wxTheApp ? wxTheApp->GetAppDisplayName() : wxString(),
                 wxOK | wxICON_WARNING, parent);
}
