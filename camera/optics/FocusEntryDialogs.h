// FocusEntryDialogs.h - the typed-value dialogs of the focus and zoom groups: a focus distance in
// millimetres, a focus step, and a zoom factor.
#pragma once

#include <wx/dialog.h>

class wxTextCtrl;

enum FocusEntryId : int {
    kFocusEntryField = 1039,
    kFocusEntrySpin = 1149,
};

// A focus distance in micrometres within [minimum, maximum], typed in millimetres; OK keeps it and its
// text ("%.2fmm").
class CAf1Dlg : public wxDialog {
  public:
    CAf1Dlg(wxWindow* parent, int minDistance, int maxDistance, int distance, const wxString& text);

    int Distance() const { return distance_; }
    const wxString& Text() const { return text_; }

  private:
    void OnOk();

    int minDistance_, maxDistance_, distance_;
    wxString text_;
    wxTextCtrl* edit_;
};

// A focus step within [minimum, maximum], typed or spun.
class CAf2Dlg : public wxDialog {
  public:
    CAf2Dlg(wxWindow* parent, int maximum, int minimum, int value);

    int Value() const { return value_; }

  private:
    void OnOk();

    int maximum_, minimum_, value_;
    wxTextCtrl* edit_;
};

// A zoom in tenths of a magnification within [minimum, maximum], typed as a factor ("2.5").
class CZoomDlg : public wxDialog {
  public:
    CZoomDlg(wxWindow* parent, int maximum, int minimum, int value);

    int Value() const { return value_; }

  private:
    void OnOk();

    int maximum_, minimum_, value_;
    wxTextCtrl* edit_;
};
