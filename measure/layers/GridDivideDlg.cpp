// The divide dialog of the grids: a spacing in pixels or in a length unit.
#include "measure/layers/GridDivideDlg.h"

#include <wx/choice.h>
#include <wx/msgdlg.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <cmath>
#include <cstdio>

#include "measure/layers/LengthUnits.h"
#include "measure/layers/MagnificationDialogs.h"
#include "platform/lingo/Lingo.h"
#include "platform/lingo/Utf.h"

namespace {

constexpr int kDivideMinPixels = 2;
constexpr int kDivideMaxPixels = 32767;

}  // namespace

CDivideDlg::CDivideDlg(wxWindow* parent, bool pixelsOnly) : wxDialog(parent, wxID_ANY, "Divide") {
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    row->Add(new wxStaticText(this, wxID_ANY, "Spacing"), 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 6);
    spacing = new wxTextCtrl(this, 1039, "100");
    row->Add(spacing, 1, wxEXPAND | wxRIGHT, 6);
    unit = new wxChoice(this, 1143);
    unit->Append(wxString::FromUTF8(Utf16ToUtf8(LengthUnits()[0].name)));
    if (!pixelsOnly) FillCalibrationUnitChoice(*unit);
    unit->SetSelection(0);
    row->Add(unit, 0, wxEXPAND);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(row, 0, wxALL | wxEXPAND, 8);
    sizer->Add(CreateStdDialogButtonSizer(wxOK | wxCANCEL), 0, wxALL | wxEXPAND, 8);
    SetSizerAndFit(sizer);
    Bind(
        wxEVT_BUTTON,
        [this](wxCommandEvent&) {
            if (Accept()) EndModal(wxID_OK);
        },
        wxID_OK);
}

bool CDivideDlg::Accept() {
    const wxString text = spacing->GetValue().Trim().Trim(false);
    const int chosen = unit->GetSelection();
    if (chosen <= 0) {
        long value = 0;
        if (text.ToLong(&value) && value >= kDivideMinPixels && value <= kDivideMaxPixels) {
            pixels = int(value);
            metres = 0;
            return true;
        }
        char message[256];
        std::snprintf(message, sizeof message, lingo_string_utf8("ids_intminmax").c_str(), kDivideMinPixels,
                      kDivideMaxPixels);
        spacing->SetFocus();
        wxMessageDialog(this, wxString::FromUTF8(message), GetTitle(), wxOK | wxICON_WARNING).ShowModal();
        return false;
    }
    double value = 0;
    const double scale = LengthUnits()[size_t(chosen)].scale;
    if (text.ToCDouble(&value) && std::isfinite(value) && value > 0 && scale > 0) {
        metres = value / scale;
        pixels = 0;
        return true;
    }
    spacing->SetFocus();
    wxMessageDialog(this, wxString::FromUTF8(lingo_string_utf8("ids_inputv")), GetTitle(),
                    wxOK | wxICON_WARNING)
        .ShowModal();
    return false;
}
