// ColorSelectDlg.cpp - the colour channel choice of Filter Color and Extract Color.
#include "imaging/ops/ColorSelectDlg.h"

#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/statbox.h>

#include "platform/lingo/LingoDialog.h"

// Asks for one colour channel with three radio buttons and keeps the answer in m_channel, which
// each button's handler overwrites when clicked. The constructor ends by marking Red, in step with
// the initial m_channel of 1.
CColorDlg::CColorDlg(wxWindow* parent) : wxDialog(parent, 529, "Select Color") {
    auto* content = new wxBoxSizer(wxVERTICAL);
    auto* box = new wxStaticBoxSizer(wxVERTICAL, this, "Color");
    const struct {
        int id;
        const char* label;
        int channel;
    } buttons[] = {{1091, "Red", 1}, {1100, "Green", 2}, {1107, "Blue", 3}};
    for (const auto& b : buttons) {
        auto* radio = new wxRadioButton(box->GetStaticBox(), b.id, b.label, wxDefaultPosition, wxDefaultSize,
                                        b.id == 1091 ? wxRB_GROUP : 0);
        // A copy for the handler, since the button table is gone once the constructor returns.
        const int channel = b.channel;
        radio->Bind(wxEVT_RADIOBUTTON, [this, channel](wxCommandEvent&) { m_channel = channel; });
        box->Add(radio, 0, wxALL, 4);
    }
    content->Add(box, 0, wxEXPAND | wxALL, 8);
    content->Add(CreateStdDialogButtonSizer(wxOK | wxCANCEL), 0, wxEXPAND | wxALL, 8);
    SetSizerAndFit(content);
    lingo_dialog(this, "IDD_COLORSELECT");
    // SetValue raises no radio event, so m_channel keeps its initial value; change both together.
    dynamic_cast<wxRadioButton*>(FindWindow(1091))->SetValue(true);
    CentreOnParent();
}
