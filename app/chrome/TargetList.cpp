// TargetList.cpp - the run's astronomy targets: the toolbar combo, the list's replacement and the name
// dialog.
#include "app/chrome/TargetList.h"

#include <wx/msgdlg.h>

#include "app/AppState.h"
#include "app/MainFrame.h"
#include "app/chrome/ToolbarControls.h"
#include "capture/TargetFile.h"
#include "measure/settings/UserDataPath.h"
#include "platform/lingo/Lingo.h"
#include "platform/lingo/Utf.h"

namespace {

constexpr int kTargetNameCapacity = 260;

}  // namespace

void SetTargetList(AppState& state, const std::vector<std::string>& list, wxWindow* main) {
    if (list == state.targets) return;
    // The state takes the list before anything else happens, because FillTargetCombo reads
    // state.targets and not `list`. When no user data path is available the file is skipped, yet
    // the run and the combo still get the new names.
    state.targets = list;
    if (const auto path = GetUserDataPath(".tgt")) {
        std::vector<std::u16string> names;
        for (const std::string& name : list)
            names.push_back(Utf8ToUtf16(name));
        WriteTargetFile(*path, names);
    }
    // The toolbar's target combo lists the new names.
    if (auto* frame = dynamic_cast<CMainFrame*>(main); frame && frame->GetToolBar())
        frame->toolbarControls().FillTargetCombo();
}

CTargetNameDlg::CTargetNameDlg(wxWindow* parent) : CNameDlg(parent, wxString(), kTargetNameCapacity, true) {
    SetTitle(wxString::FromUTF8(lingo_string_utf8("ids_target")));
}

bool CTargetNameDlg::AcceptName() {
    wxString name = Name();
    // The name is cut to one character less than the capacity before it is checked, so the text
    // that is validated is exactly the text that is accepted.
    if (int(name.length()) > Capacity() - 1) name.Truncate(size_t(Capacity() - 1));
    if (!IsValidTargetName(name.utf8_string())) {
        NameEdit()->SetFocus();
        wxMessageBox(wxString::FromUTF8(lingo_string_utf8("ids_filenr")), GetTitle(),
                     wxOK | wxICON_INFORMATION, this);
        return false;
    }
    // Reached only by a valid name; a refused one returns earlier and leaves the accepted name
    // untouched.
    SetAcceptedName(name);
    return true;
}
