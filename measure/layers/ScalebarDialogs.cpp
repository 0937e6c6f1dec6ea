// The scale-bar length dialogs (pixels, or a length in a unit) and adding a new scale bar.
#include "measure/layers/ScalebarDialogs.h"

#include <wx/button.h>
#include <wx/choice.h>
#include <wx/msgdlg.h>
#include <wx/sizer.h>
#include <wx/spinbutt.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <cfloat>
#include <cstdio>
#include <cstdlib>

#include "measure/layers/Layer.h"
#include "measure/layers/LayerSet.h"
#include "measure/layers/LengthUnits.h"
#include "measure/layers/MobjSelection.h"
#include "measure/objects/shapes/Scalebar.h"
#include "platform/lingo/Lingo.h"
#include "platform/lingo/Utf.h"

namespace {

// The spin range, the check in Accept and the warning text all use these two limits, so a change
// here reaches all three.
constexpr int kScalebarMinPixels = 10;
constexpr int kScalebarMaxPixels = 10000;

wxString ScalebarText(const char* key) {
    return wxString::FromUTF8(lingo_string_utf8(key));
}

// Focus goes to the field before the modal message opens, so the user is back at the bad entry
// once it closes.
void ScalebarWarn(wxWindow* parent, wxTextCtrl* edit, const wxString& message) {
    edit->SetFocus();
    wxMessageDialog(parent, message, "Scale Bar", wxOK | wxICON_WARNING).ShowModal();
}

// The dialog's OK and Cancel row, OK running the dialog's own check.
template <typename Dialog>
void ScalebarButtons(Dialog* dialog, wxSizer* sizer) {
    sizer->Add(dialog->CreateStdDialogButtonSizer(wxOK | wxCANCEL), 0, wxALL | wxEXPAND, 8);
    // The handler does not call Skip, so the dialog's built-in OK handling does not run. A refused
    // entry therefore leaves the dialog open.
    dialog->Bind(
        wxEVT_BUTTON,
        [dialog](wxCommandEvent&) {
            if (dialog->Accept()) dialog->EndModal(wxID_OK);
        },
        wxID_OK);
    // Fitting measures what the sizer holds now, so callers must add their own rows before calling
    // this.
    dialog->SetSizerAndFit(sizer);
}

}  // namespace

// The text box shows the value as given, while the arrows start inside the limits: a value of 5
// shows "5" with the arrows at 10.
CScalebarPixelsDlg::CScalebarPixelsDlg(wxWindow* parent, int value)
    : wxDialog(parent, wxID_ANY, "Scale Bar"), pixels(value) {
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    row->Add(new wxStaticText(this, wxID_ANY, "Pixels"), 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 6);
    edit = new wxTextCtrl(this, 1039, wxString::Format("%d", value));
    spin = new wxSpinButton(this, 1149);
    spin->SetRange(kScalebarMinPixels, kScalebarMaxPixels);
    spin->SetValue(std::clamp(value, kScalebarMinPixels, kScalebarMaxPixels));
    // The arrows only write to the text box. Accept reads the text and not the arrows' position.
    spin->Bind(wxEVT_SPIN,
               [this](wxSpinEvent& e) { edit->ChangeValue(wxString::Format("%d", e.GetPosition())); });
    row->Add(edit, 1, wxEXPAND);
    row->Add(spin, 0, wxEXPAND);
    sizer->Add(row, 0, wxALL | wxEXPAND, 8);
    ScalebarButtons(this, sizer);
}

bool CScalebarPixelsDlg::Accept() {
    unsigned long value = 0;
    const wxString text = edit->GetValue().Trim().Trim(false);
    // ToULong succeeds only when the whole text is a number, so " 250 " passes after trimming,
    // while "250.5", "12px" and an empty box are refused. On refusal pixels keeps its earlier
    // value.
    if (text.ToULong(&value) && value >= unsigned(kScalebarMinPixels) &&
        value <= unsigned(kScalebarMaxPixels)) {
        pixels = int(value);
        return true;
    }
    char message[256];
    // The language text serves as the format string, so each translation must take exactly two
    // ints, the minimum first.
    std::snprintf(message, sizeof message, lingo_string_utf8("ids_intminmax").c_str(), kScalebarMinPixels,
                  kScalebarMaxPixels);
    ScalebarWarn(this, edit, wxString::FromUTF8(message));
    return false;
}

CScalebarLengthDlg::CScalebarLengthDlg(wxWindow* parent, double value)
    : wxDialog(parent, wxID_ANY, "Scale Bar"), metres(value) {
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    edit = new wxTextCtrl(this, 1039, wxString());
    unit = new wxChoice(this, 1143);
    const auto& units = LengthUnits();
    // Entry k is unit k + 1; the list ends at the first unit not in use.
    for (int k = 1; k < kLengthUnitCount && units[size_t(k)].inUse; ++k)
        unit->Append(wxString::FromUTF8(Utf16ToUtf8(units[size_t(k)].name) + " (" +
                                        Utf16ToUtf8(units[size_t(k)].abbreviation) + ")"));
    // The current unit is preferred. Without one, the first listed unit in which the length
    // reaches 1 is taken: with scales 1, 100 and 1000, 0.002 metres gives 0.002, 0.2 and 2, so the
    // third wins. If none reaches 1, unit 1 stays. With no current unit and no length, nothing is
    // selected.
    int chosen = -1;
    const int current = CurrentLengthUnit();
    if (current > 0 && units[size_t(current)].scale > 0) {
        chosen = current;
    } else if (metres > DBL_EPSILON) {
        chosen = 1;
        for (int k = 1; k < kLengthUnitCount && units[size_t(k)].inUse; ++k)
            if (metres * units[size_t(k)].scale >= 1) {
                chosen = k;
                break;
            }
    }
    // The current unit may lie beyond the end of the list, which stops at the first unit not in
    // use, so the index is checked before selecting.
    if (chosen >= 1 && chosen - 1 < int(unit->GetCount())) {
        unit->SetSelection(chosen - 1);
        if (metres > DBL_EPSILON) {
            std::string text;
            FormatUnitLength(text, metres, chosen);
            edit->ChangeValue(wxString::FromUTF8(text));
        }
    }
    row->Add(edit, 1, wxEXPAND | wxRIGHT, 6);
    row->Add(unit, 0, wxEXPAND);
    sizer->Add(row, 0, wxALL | wxEXPAND, 8);
    ScalebarButtons(this, sizer);
    // The OK button is looked up by id, so the button row must exist by now. ChangeValue sends no
    // text event, hence the direct call at the end to set the button's first state.
    auto refresh = [this](wxEvent&) {
        if (wxWindow* ok = FindWindow(wxID_OK)) ok->Enable(CanAccept());
    };
    edit->Bind(wxEVT_TEXT, refresh);
    unit->Bind(wxEVT_CHOICE, refresh);
    if (wxWindow* ok = FindWindow(wxID_OK)) ok->Enable(CanAccept());
}

// Only presence is tested here: "abc" enables OK and is then refused by Accept.
bool CScalebarLengthDlg::CanAccept() const {
    return unit->GetSelection() != wxNOT_FOUND && !edit->GetValue().IsEmpty();
}

bool CScalebarLengthDlg::Accept() {
    const wxString text = edit->GetValue().Trim().Trim(false);
    double value = 0;
    // wxNOT_FOUND is -1, so with no selection k becomes 0 and the entry is refused below.
    const int k = unit->GetSelection() + 1;
    const double scale = k >= 1 && k < kLengthUnitCount ? LengthUnits()[size_t(k)].scale : 0;
    // Scale is units per metre: 5 at a scale of 1000 gives 0.005 metres. ToCDouble expects a
    // decimal point whatever the user's locale, so "1,5" is refused.
    if (k >= 1 && scale > 0 && text.ToCDouble(&value) && value / scale > DBL_EPSILON) {
        metres = value / scale;
        return true;
    }
    ScalebarWarn(this, edit, ScalebarText("ids_inputv"));
    return false;
}

bool AddScalebar(LayerSet& set, IPoint anchor, wxWindow* parent) {
    const double resolution = set.calibration.resolution;
    // A physical length needs both an image resolution and a current unit with a scale; if either
    // is lacking, the user is asked for pixels.
    const bool calibrated = resolution > DBL_EPSILON && CurrentLengthUnitEntry().scale > 0;
    double metres = 0;
    int pixels = -1;
    if (calibrated) {
        CScalebarLengthDlg dialog(parent, 0);
        if (dialog.ShowModal() != wxID_OK || dialog.metres <= DBL_EPSILON) return false;
        metres = dialog.metres;
    } else {
        CScalebarPixelsDlg dialog(parent, 100);
        if (dialog.ShowModal() != wxID_OK || dialog.pixels <= 0) return false;
        pixels = dialog.pixels;
    }
    // This waits until a length is accepted, so cancelling leaves the set without a new layer. If
    // layers exist but none is current, the first becomes current.
    if (!set.CurrentLayer()) {
        if (set.Layers().empty()) set.AddLayer(nullptr);
        set.SetCurrentLayer(0);
    }
    CLayer* layer = set.CurrentLayer();
    if (!layer) return false;
    auto bar = std::make_unique<Scalebar>(anchor);
    // Just one of the two lengths is meaningful: a calibrated bar has pixelLength -1, an
    // uncalibrated one has lengthMetres 0.
    bar->lengthMetres = calibrated ? metres : 0;
    bar->pixelLength = pixels;
    // The plain pointer is taken before the move, because bar must not be used for the selection
    // afterwards.
    Scalebar* raw = bar.get();
    layer->AddObject(std::move(bar));
    if (MobjSelection* selection = set.Selection(); selection && !selection->Contains(raw))
        selection->Select(raw, true, false, false);
    set.RunChangeCallback();
    return true;
}
