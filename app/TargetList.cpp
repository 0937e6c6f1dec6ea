// TargetList.cpp - the run's astronomy targets: the toolbar combo, the list's replacement and the name
// dialog.
#include "app/TargetList.h"

#include <wx/combobox.h>
#include <wx/msgdlg.h>

#include "app/AppState.h"
#include "app/Profile.h"
#include "capture/TargetFile.h"
#include "measure/settings/UserDataPath.h"
#include "platform/lingo/Lingo.h"
#include "platform/lingo/Utf.h"
#include "view/CommandIds.h"

namespace {

// Keeps the toolbar combo, the target list in AppState and the stored choice in step.
// SetTargetList replaces the list, saves it and calls FillTargetCombo, which looks the combo up by
// command id and rebuilds it. A user's choice travels the other way, from the entry's index into
// state.target and the profile. The entries must therefore keep the order of state.targets, with
// the "not chosen" entry last.
constexpr int kTargetNameCapacity = 260;

wxComboBox* TargetComboOf(wxWindow* main) {
    return main ? dynamic_cast<wxComboBox*>(main->FindWindow(WxCommandId(kTargetComboCommand))) : nullptr;
}

}  // namespace

void AddTargetCombo(wxToolBar* bar, AppState& state, Profile& profile) {
    const wxString tip = wxString::FromUTF8(lingo_string_utf8("ids_target"));
    auto* combo = new wxComboBox(bar, WxCommandId(kTargetComboCommand), wxString(), wxDefaultPosition,
                                 wxSize(bar->FromDIP(120), -1), 0, nullptr, wxCB_READONLY);
    combo->SetToolTip(tip);
    bar->AddControl(combo, tip);
    FillTargetCombo(bar, state);
    combo->Bind(wxEVT_COMBOBOX, [combo, &state, &profile](wxCommandEvent&) {
        const int i = combo->GetSelection();
        // Entry i is targets[i], as FillTargetCombo appends them in order; with three targets the
        // last entry has index 3, fails the size test and gives "NA".
        state.target = i >= 0 && size_t(i) < state.targets.size() ? state.targets[size_t(i)] : "NA";
        profile.WriteString("Settings", "Target", state.target);
    });
}

void FillTargetCombo(wxWindow* main, const AppState& state) {
    wxComboBox* combo = TargetComboOf(main);
    if (!combo) return;
    combo->Clear();
    int selection = -1;
    for (size_t i = 0; i < state.targets.size(); ++i) {
        combo->Append(wxString::FromUTF8(state.targets[i]));
        // The first of equal names wins; a current target of "NA" matches no name and falls to the
        // last entry.
        if (selection < 0 && state.target != "NA" && state.targets[i] == state.target) selection = int(i);
    }
    combo->Append(wxString::FromUTF8(lingo_string_utf8("ids_na")));
    combo->SetSelection(selection >= 0 ? selection : int(combo->GetCount()) - 1);
}

void SetTargetList(AppState& state, const std::vector<std::string>& list, wxWindow* main) {
    if (list == state.targets) return;
    state.targets = list;
    // Without a user data path the new list still holds for this run; just the file is skipped.
    if (const auto path = GetUserDataPath(".tgt")) {
        std::vector<std::u16string> names;
        for (const std::string& name : list)
            names.push_back(Utf8ToUtf16(name));
        WriteTargetFile(*path, names);
    }
    FillTargetCombo(main, state);
}

CTargetNameDlg::CTargetNameDlg(wxWindow* parent) : CNameDlg(parent, wxString(), kTargetNameCapacity, true) {
    SetTitle(wxString::FromUTF8(lingo_string_utf8("ids_target")));
}

bool CTargetNameDlg::AcceptName() {
    wxString name = Name();
    // An overlong name is cut to Capacity() - 1 characters before the check, so the check sees
    // exactly what is accepted.
    if (int(name.length()) > Capacity() - 1) name.Truncate(size_t(Capacity() - 1));
    if (!IsValidTargetName(name.utf8_string())) {
        NameEdit()->SetFocus();
        wxMessageBox(wxString::FromUTF8(lingo_string_utf8("ids_filenr")), GetTitle(),
                     wxOK | wxICON_INFORMATION, this);
        return false;
    }
    SetAcceptedName(name);
    return true;
}
