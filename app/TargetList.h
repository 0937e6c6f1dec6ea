// TargetList.h - the astronomy target list of the run, its toolbar combo and the name dialog of its page.
#pragma once

#include <wx/toolbar.h>

#include <string>
#include <vector>

#include "view/NameDlg.h"

struct AppState;
class Profile;

constexpr int kTargetComboCommand = 31456;

// Adds the target combo to the main toolbar, filled from the run's list; choosing an entry makes it the
// current target and stores it as Settings\Target at once.
void AddTargetCombo(wxToolBar* bar, AppState& state, Profile& profile);
// Fills the combo of `main`'s toolbar: the targets, then the "not chosen" entry; selects the current
// target, else that last entry.
void FillTargetCombo(wxWindow* main, const AppState& state);
// Makes `list` the run's target list: an unchanged list does nothing; a changed one is written to the
// per-user file and the combo of `main` is filled again.
void SetTargetList(AppState& state, const std::vector<std::string>& list, wxWindow* main);

// Asks for a target name: OK while the trimmed name is not empty; a name that cannot be a file-name
// part is refused with "ids_filenr" and the dialog stays open.
class CTargetNameDlg : public CNameDlg {
  public:
    explicit CTargetNameDlg(wxWindow* parent);

  protected:
    bool AcceptName() override;
};
