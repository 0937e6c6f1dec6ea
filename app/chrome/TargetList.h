// TargetList.h - the astronomy target list of the run and the name dialog of its page.
#pragma once

#include <string>
#include <vector>

#include "view/NameDlg.h"

class wxWindow;
struct AppState;

// Makes `list` the run's target list: an unchanged list does nothing; a changed one is written to the
// per-user file and the target combo of `main`'s toolbar is filled again.
void SetTargetList(AppState& state, const std::vector<std::string>& list, wxWindow* main);

// Asks for a target name: OK while the trimmed name is not empty; a name that cannot be a file-name
// part is refused with "ids_filenr" and the dialog stays open.
class CTargetNameDlg : public CNameDlg {
  public:
    explicit CTargetNameDlg(wxWindow* parent);

  protected:
    bool AcceptName() override;
};
