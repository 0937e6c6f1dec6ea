// The divide dialog of the grids: a spacing in pixels or in a length unit.
#include "measure/layers/GridDivideDlg.h"

#include <wx/choice.h>
#include <wx/msgdlg.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <cerrno>
#include <cfloat>
#include <cstdlib>
#include <string>

#include "measure/layers/LengthUnits.h"
#include "measure/layers/MagnificationDialogs.h"
#include "platform/lingo/Lingo.h"
#include "platform/lingo/LingoDialog.h"
#include "platform/lingo/Utf.h"

namespace {

// Asks for a grid spacing and turns the typed text into either whole pixels or metres. The OK
// button runs Accept, which picks the parser by the chosen unit and closes the dialog only on
// success; Refuse handles bad input and leaves the dialog open. After a successful OK one of
// pixels and metres is set and the other is zero, which tells the caller which kind was given.
constexpr int kDivideMinPixels = 2;
constexpr int kDivideMaxPixels = 32767;

}  // namespace

CDivideDlg::CDivideDlg(wxWindow* parent, bool pixelsOnly) : wxDialog(parent, wxID_ANY, "Divide") {
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    row->Add(new wxStaticText(this, wxID_ANY, "Spacing"), 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 6);
    spacing = new wxTextCtrl(this, 1039, wxEmptyString);
    row->Add(spacing, 1, wxEXPAND | wxRIGHT, 6);
    unit = new wxChoice(this, 1143);
    unit->Append(wxString::FromUTF8(Utf16ToUtf8(LengthUnits()[0].name)));
    // The pixel entry must stay first and the others must follow the order of LengthUnits, because
    // Accept uses the selected index directly in that table.
    if (!pixelsOnly) FillCalibrationUnitChoice(*unit);
    unit->SetSelection(0);
    row->Add(unit, 0, wxEXPAND);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(row, 0, wxALL | wxEXPAND, 8);
    sizer->Add(CreateStdDialogButtonSizer(wxOK | wxCANCEL), 0, wxALL | wxEXPAND, 8);
    SetSizerAndFit(sizer);
    lingo_dialog(this, "IDD_DIVIDE");
    // OK waits for a text other than white space.
    if (wxWindow* ok = FindWindow(wxID_OK)) ok->Enable(false);
    spacing->Bind(wxEVT_TEXT, [this](wxCommandEvent&) {
        if (wxWindow* ok = FindWindow(wxID_OK))
            ok->Enable(!wxString(spacing->GetValue()).Trim().Trim(false).empty());
    });
    // The event is not skipped, so the dialog's default OK handling does not close it after a
    // failed check.
    Bind(
        wxEVT_BUTTON,
        [this](wxCommandEvent&) {
            if (Accept()) EndModal(wxID_OK);
        },
        wxID_OK);
}

// Returns false so that Accept can pass the refusal on in one statement.
bool CDivideDlg::Refuse(const char* key) {
    spacing->SetFocus();
    wxMessageDialog(this, wxString::FromUTF8(lingo_string_utf8(key)), GetTitle(), wxOK | wxICON_ERROR)
        .ShowModal();
    return false;
}

bool CDivideDlg::Accept() {
    const int chosen = unit->GetSelection();
    if (chosen < 0) {
        if (wxWindow* ok = FindWindow(wxID_OK)) ok->Enable(false);
        return false;
    }
    const std::string text = wxString(spacing->GetValue()).Trim().Trim(false).utf8_string();
    if (text.empty()) return Refuse("ids_inputv");
    char* end = nullptr;
    // strtol sets errno on overflow but does not reset it, so an old ERANGE would be mistaken for
    // a new one.
    errno = 0;
    if (chosen == 0) {
        const long value = std::strtol(text.c_str(), &end, 10);
        // Leftover characters are reported before the range: 12.5 is invalid input, while 1 and
        // 40000 are out of range.
        if (*end != '\0') return Refuse("ids_inputv");
        if (errno == ERANGE || value < kDivideMinPixels || value > kDivideMaxPixels)
            return Refuse("ids_outofrange");
        pixels = int(value);
        metres = 0;
        return true;
    }
    const double value = std::strtod(text.c_str(), &end);
    if (*end != '\0') return Refuse("ids_inputv");
    // The scale is units per metre, hence the division: with a scale of 1000, an entry of 5
    // becomes 0.005 metres.
    const double length = value / LengthUnits()[size_t(chosen)].scale;
    // NaN fails both comparisons.
    if (!(length > FLT_MIN && length < FLT_MAX)) return Refuse("ids_outofrange");
    metres = length;
    pixels = 0;
    return true;
}
