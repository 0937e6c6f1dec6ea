// ColorBitsDialogs.cpp - the colour-depth choice dialogs.
#include "imaging/ops/ColorBitsDialogs.h"

#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/statbox.h>

#include "platform/lingo/LingoDialog.h"

// Builds a depth question from a list of choices, one radio button each, and keeps the answer in
// m_bits. The base constructor creates the buttons and records them with their depths; the derived
// constructor then sets the starting m_bits and marks the matching button. From there on a click
// overwrites m_bits.
CColorDepthChoiceDlg::CColorDepthChoiceDlg(wxWindow* parent, int id, const wxString& title,
                                           const std::vector<Choice>& choices, const char* lingoKey)
    : wxDialog(parent, id, title) {
    auto* content = new wxBoxSizer(wxVERTICAL);
    auto* group = new wxStaticBoxSizer(wxVERTICAL, this, "New Color Bits");
    for (size_t i = 0; i < choices.size(); ++i) {
        auto* button = new wxRadioButton(this, choices[i].id, choices[i].label, wxDefaultPosition,
                                         wxDefaultSize, i == 0 ? wxRB_GROUP : 0);
        group->Add(button, 0, wxALL, 4);
        buttons_.push_back({choices[i].bits, button});
        // Copied because the handler outlives the list of choices, which the derived constructors
        // pass as a temporary.
        const int bits = choices[i].bits;
        button->Bind(wxEVT_RADIOBUTTON, [this, bits](wxCommandEvent&) { m_bits = bits; });
    }
    content->Add(group, 0, wxEXPAND | wxALL, 8);
    content->Add(CreateStdDialogButtonSizer(wxOK | wxCANCEL), 0, wxEXPAND | wxALL, 8);
    SetSizerAndFit(content);
    lingo_dialog(this, lingoKey);
    CentreOnParent();
}

wxRadioButton* CColorDepthChoiceDlg::Button(int bits) const {
    for (const auto& [choice, button] : buttons_)
        if (choice == bits) return button;
    // A depth that was not offered gives null, so callers may only use the result unchecked for
    // depths in their own list.
    return nullptr;
}

CClrQuantDlg::CClrQuantDlg(wxWindow* parent, int imageBits)
    : CColorDepthChoiceDlg(parent, kId, "Color Bits",
                           {{1196, "24 bits", 24}, {1210, "8 bits", 8}, {1231, "1 bit", 1}}, "IDD_CLRQUANT") {
    // A 4-bit image starts on 24. SetValue raises no radio event, so m_bits has to be set here as
    // well.
    m_bits = imageBits == 1 || imageBits == 8 ? imageBits : 24;
    Button(m_bits)->SetValue(true);
}

CColorBitsDlg::CColorBitsDlg(wxWindow* parent, int imageBits)
    : CColorDepthChoiceDlg(parent, kId, "Change Color Bits",
                           {{1539, "24 Bits", 24}, {1540, "8 Bits", 8}, {1544, "1 Bit", 1}},
                           "IDD_COLORBITS") {
    m_bits = imageBits;
    Button(1)->Enable(false);
    // An image depth without a button, such as 4, matches none and stays in m_bits until a click.
    for (const auto& [bits, button] : buttons_)
        button->SetValue(bits == imageBits);
}
