// ColorBitsDialogs.h - the two dialogs that choose a colour depth: colour quantisation and the
// filter sheet's depth question.
#pragma once

#include <wx/dialog.h>

#include <vector>

class wxRadioButton;

// Chooses 24, 8 or 1 bits among radio buttons; the member holds the choice.
class CColorDepthChoiceDlg : public wxDialog {
  public:
    int m_bits = 0;
    wxRadioButton* Button(int bits) const;

  protected:
    struct Choice {
        int id;
        const char* label;
        int bits;
    };
    CColorDepthChoiceDlg(wxWindow* parent, int id, const wxString& title, const std::vector<Choice>& choices,
                         const char* lingoKey);
    std::vector<std::pair<int, wxRadioButton*>> buttons_;
};

// Color Quantize's target depth; starts on the image's depth when it is 1 or 8, else on 24.
class CClrQuantDlg : public CColorDepthChoiceDlg {
  public:
    static constexpr int kId = 530;
    CClrQuantDlg(wxWindow* parent, int imageBits);
};

// The depth a filter-sheet image could be converted to; "1 Bit" is offered disabled.
class CColorBitsDlg : public CColorDepthChoiceDlg {
  public:
    static constexpr int kId = 528;
    CColorBitsDlg(wxWindow* parent, int imageBits);
};
