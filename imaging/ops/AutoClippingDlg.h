// AutoClippingDlg.h - the Auto Range dialog: the clip fractions of Auto Level and Auto Contrast,
// kept under Adjust of the image-operation settings key.
#pragma once

#include <wx/dialog.h>

#include <optional>

class wxButton;
class wxTextCtrl;

// The four clip values in hundredths of a percent (50 = 0.5 %), as stored.
struct AutoClipSettings {
    uint32_t lowLevel = 50, highLevel = 50, lowContrast = 50, highContrast = 50;
};
AutoClipSettings ReadAutoClipSettings();
// A clip text as stored: hundredths of a percent of a fraction 0 to 0.0999; none when the text is
// not a number or lies outside that range.
std::optional<uint32_t> ParseClipFraction(const wxString& text);

class CAutoClippingDlg : public wxDialog {
  public:
    explicit CAutoClippingDlg(wxWindow* parent);
    wxTextCtrl* Edit(int id) const;
    bool IsOkEnabled() const;
    void OnOK(wxCommandEvent& event);

  private:
    void AddClipRow(wxSizer* sizer, const wxString& label, int editId, int spinId, uint32_t value);
    wxButton* m_ok = nullptr;
};
