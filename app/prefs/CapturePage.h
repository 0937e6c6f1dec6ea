// CapturePage.h - the preferences page of the microscope's capture options.
#pragma once

#include "app/prefs/PreferencePage.h"

class Profile;
class wxCheckBox;
class wxChoice;
class wxSpinButton;
class wxTextCtrl;

// "Capture": measurements and grids burnt into captures, the captured image's DPI, focus and
// format switches; all in section Settings, read where a capture acts.
class CCapturePage : public CPreferencePage {
  public:
    CCapturePage(wxWindow* parent, Profile& profile);

    bool OnApply() override;
    wxTextCtrl* DpiEdit() const { return dpi_; }
    wxCheckBox* MarkerCheck() const { return marker_; }

  private:
    void BuildPage() override;
    wxCheckBox* AddCheck(int id, const wxString& text, const char* value, int def);

    Profile& profile_;
    wxChoice* measurement_ = nullptr;
    wxTextCtrl* dpi_ = nullptr;
    wxSpinButton* dpiSpin_ = nullptr;
    wxCheckBox* marker_ = nullptr;
    wxCheckBox* grid_ = nullptr;
    wxCheckBox* focusNew_ = nullptr;
    wxCheckBox* mono_ = nullptr;
    wxCheckBox* rgb48_ = nullptr;
};
