// CountGlobalDlg.h - the "Settings" dialog of the counting settings: scene, outline style, holes,
// clean borders and how labels are drawn.
#pragma once

#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/dialog.h>

#include <cstdint>
#include <functional>
#include <string>

#include "count/CountGlobal.h"

// Writes one accepted value to the profile section "CountGlobal".
using CountGlobalWriter = std::function<void(const std::string& name, int64_t value)>;

class CCountGlobalDlg : public wxDialog {
  public:
    static constexpr int kSceneId = 1143;
    static constexpr int kOutlineId = 1061;
    static constexpr int kHolesId = 1447;
    static constexpr int kBorderId = 1484;
    static constexpr int kMethodId = 1070;
    static constexpr int kTypeId = 1072;

    // Modal; OK writes the accepted values into `settings` and through `write`.
    CCountGlobalDlg(wxWindow* parent, CountGlobal& settings, CountGlobalWriter write);

  private:
    // Border cleaning and labels have no meaning in the area-fraction scene.
    void OnScenarioChange();
    void OnOK(wxCommandEvent&);

    CountGlobal& settings_;
    CountGlobalWriter write_;
    wxChoice* scene_;
    wxChoice* outline_;
    wxCheckBox* holes_;
    wxCheckBox* border_;
    wxChoice* method_;
    wxChoice* type_;
};
