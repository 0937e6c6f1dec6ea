// The view's Resolution and DPI commands with their dialogs, and setting the view's resolution.
#include <wx/combobox.h>
#include <wx/dialog.h>
#include <wx/msgdlg.h>
#include <wx/sizer.h>
#include <wx/spinctrl.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <cfloat>
#include <cmath>

#include "commands/CommandNames.h"
#include "measure/layers/LengthUnits.h"
#include "measure/layers/MagnificationTable.h"
#include "platform/lingo/Lingo.h"
#include "platform/lingo/Utf.h"
#include "view/ResolutionInput.h"
#include "view/ScopeView.h"
#include "view/ViewEnvironment.h"

namespace {

wxString ResText(const char* key) {
    return wxString::FromUTF8(lingo_string_utf8(key));
}

// Value and unit, or a named magnification; OK gives pixels per metre and the entry (-1 custom).
class CResDlg : public wxDialog {
  public:
    CResDlg(wxWindow* parent, double resolution)
        : wxDialog(parent, wxID_ANY, "Resolution"), resolution_(resolution) {
        value_ = new wxTextCtrl(this, 1039);
        units_ = new wxComboBox(this, 1143, wxString(), wxDefaultPosition, wxDefaultSize, 0, nullptr,
                                wxCB_READONLY);
        magnifications_ = new wxComboBox(this, 1147, wxString(), wxDefaultPosition, wxDefaultSize, 0, nullptr,
                                         wxCB_READONLY);
        const auto& units = LengthUnits();
        // Entry 0 of the unit table is not offered, so box item n stands for unit n + 1. The list
        // ends at the first unit not in use.
        for (int i = 1; i < kLengthUnitCount && units[i].inUse; ++i)
            units_->Append(wxString::FromUTF8(Utf16ToUtf8(units[i].name) + " (" +
                                              Utf16ToUtf8(units[i].abbreviation) + ")"));
        // Takes item 0, which shifts the named magnifications by one: item p is table entry p - 1.
        magnifications_->Append(ResText("ids_custom"));
        for (const MagnificationRecord& r : MagnificationTable()) {
            if (!r.name[0]) break;
            std::u16string name;
            // The limit of 32 covers a name that fills its field without a closing zero.
            for (size_t i = 0; i < 32 && r.name[i]; ++i)
                name.push_back(r.name[i]);
            magnifications_->Append(wxString::FromUTF8(Utf16ToUtf8(name)));
        }
        magnifications_->SetSelection(0);
        auto* row = new wxBoxSizer(wxHORIZONTAL);
        row->Add(value_, 1, wxALL, 4);
        row->Add(new wxStaticText(this, 1138, ResText("ids_px") + " /"), 0, wxALIGN_CENTER_VERTICAL | wxALL,
                 4);
        row->Add(units_, 1, wxALL, 4);
        auto* column = new wxBoxSizer(wxVERTICAL);
        column->Add(row, 0, wxEXPAND);
        column->Add(magnifications_, 0, wxEXPAND | wxALL, 4);
        column->Add(CreateStdDialogButtonSizer(wxOK | wxCANCEL), 0, wxEXPAND | wxALL, 4);
        SetSizerAndFit(column);
        ViewProfile* profile = GetViewEnvironment().profile;
        const int stored = profile ? int(profile->ReadInt("Settings", "ResDlgCombo").value_or(3)) : 3;
        // The remembered choice may not fit the present list: a stored 9 with five units selects
        // item 4.
        if (units_->GetCount() > 0) units_->SetSelection(std::clamp(stored, 0, int(units_->GetCount()) - 1));
        // Selecting an item from code sends no event, so the first value is filled in by hand.
        OnUnit();
        FindWindow(wxID_OK)->Disable();
        units_->Bind(wxEVT_COMBOBOX, [this](wxCommandEvent&) { OnUnit(); });
        magnifications_->Bind(wxEVT_COMBOBOX, [this](wxCommandEvent&) { OnMagnification(); });
        // Only typing gets here, since ShowValue writes without raising this event. Typed text
        // makes the entry custom and gives OK something to accept.
        value_->Bind(wxEVT_TEXT, [this](wxCommandEvent&) {
            entry_ = -1;
            FindWindow(wxID_OK)->Enable();
        });
    }
    double Resolution() const { return resolution_; }
    int Entry() const { return entry_; }
    wxTextCtrl* ValueField() const { return value_; }
    wxComboBox* UnitBox() const { return units_; }

  private:
    // Needs a selected unit; the callers test for that first. The + 1 makes up for the table entry
    // left out of the box.
    double UnitScale() const { return LengthUnits()[units_->GetSelection() + 1].scale; }
    void ShowValue() {
        char text[64];
        // The scale is the number of units in a metre: 50000 pixels per metre at scale 1000 shows
        // 50.00. Only the text is rounded, resolution_ keeps its full precision.
        std::snprintf(text, sizeof text, "%.2f", resolution_ / UnitScale());
        // ChangeValue, unlike SetValue, sends no text event. With SetValue, merely changing the
        // unit would switch OK on and reset the entry to custom.
        value_->ChangeValue(text);
    }
    void OnUnit() {
        if (units_->GetSelection() < 0) {
            FindWindow(wxID_OK)->Disable();
            return;
        }
        ShowValue();
        // With a custom value, changing the unit shows the held resolution again in place of what
        // was typed, so OK waits for new text. A named magnification leaves OK as it is.
        if (magnifications_->GetSelection() == 0) FindWindow(wxID_OK)->Disable();
    }
    void OnMagnification() {
        const int p = magnifications_->GetSelection();
        if (p >= 1) {
            // The table supplies the value at full precision. The field only displays it and is
            // locked below, so it cannot drift from the chosen entry.
            resolution_ = MagnificationTable()[p - 1].resolution;
            entry_ = p - 1;
            if (units_->GetSelection() >= 0) ShowValue();
            FindWindow(wxID_OK)->Enable();
            value_->Disable();
        } else {
            value_->Enable();
            // Back on custom, OK stays off until something is typed, and that text event is also
            // what resets entry_ to -1.
            FindWindow(wxID_OK)->Disable();
        }
    }
    // OK: the dialog closes only when the input is accepted.
    bool TransferDataFromWindow() override {
        if (units_->GetSelection() < 0) {
            FindWindow(wxID_OK)->Disable();
            return false;
        }
        // Saved before the number is checked, so the unit is remembered even if the input is then
        // refused.
        if (ViewProfile* profile = GetViewEnvironment().profile)
            profile->WriteInt("Settings", "ResDlgCombo", units_->GetSelection());
        // Only custom input is parsed. For a named magnification resolution_ and entry_ were
        // already set when it was chosen, and the rounded text is ignored.
        if (magnifications_->GetSelection() <= 0) {
            const ResolutionInput input = ParseResolutionInput(value_->GetValue().utf8_string(), UnitScale());
            // The error is the key of the message to show. resolution_ is still untouched here,
            // and returning false keeps the dialog open with the focus on the field.
            if (input.error) {
                value_->SetFocus();
                wxMessageBox(ResText(input.error), GetTitle(), wxOK | wxICON_ERROR, this);
                return false;
            }
            resolution_ = input.pixelsPerMetre;
            entry_ = -1;
        }
        return true;
    }

    double resolution_;
    int entry_ = -1;
    wxTextCtrl* value_;
    wxComboBox* units_;
    wxComboBox* magnifications_;
};

}  // namespace

void CScopeView::SetResolution(double pixelsPerMetre) {
    // The tolerance is so small that at usual sizes, such as 50000, only identical values count as
    // equal. Stopping here avoids marking the document changed for nothing.
    if (!m_image || std::fabs(pixelsPerMetre - m_document.Info().Resolution()) < DBL_EPSILON) return;
    m_document.Info().SetResolution(pixelsPerMetre);
    // In astronomy mode the layers keep the resolution they have, while the document and the ruler
    // still take the new one.
    if (!GetViewEnvironment().astronomy) m_layers.SetResolution(pixelsPerMetre);
    if (m_frame) m_frame->SetRulerResolution(pixelsPerMetre);
    if (m_kind == StillImage || m_kind == StitchResult || m_kind == FocusStackResult) {
        // The flag is read before marking, because the title needs an update only when the image
        // goes from unmodified to modified.
        const bool was = m_document.IsImageModified();
        m_document.MarkImageModified();
        if (!was) UpdateFrameTitle();
    }
    Refresh(false);
}

void CScopeView::OnResolution() {
    if (!CanProcessImage() || !m_image) return;
    CResDlg dialog(this, m_document.Info().Resolution());
    if (dialog.ShowModal() != wxID_OK) return;
    if (std::fabs(dialog.Resolution() - m_document.Info().Resolution()) < DBL_EPSILON) return;
    SetResolution(dialog.Resolution());
}

void CScopeView::OnDpi() {
    if (!CanProcessImage() || !m_image) return;
    // A reference into the view's own image, so the assignments below change the header in place
    // without a new image.
    BitmapInfoHeader& h = *DibHeader(m_image.get());
    wxTextEntryDialog dialog(this, "DPI", "DPI", wxString::Format("%d", int(h.biXPelsPerMeter)));
    // The dialog stays until the text is a whole number or the user cancels.
    dialog.SetTextValidator(wxFILTER_NONE);
    std::optional<int> value;
    while (!value) {
        // Cancelling leaves the header untouched. After a refused text the same dialog opens
        // again.
        if (dialog.ShowModal() != wxID_OK) return;
        value = ParseDpiInput(dialog.GetValue().utf8_string());
        if (!value) wxMessageBox(ResText("ids_integerinvalid"), "DPI", wxOK | wxICON_INFORMATION, this);
    }
    if (*value == h.biXPelsPerMeter) return;
    h.biXPelsPerMeter = *value;
    h.biYPelsPerMeter = *value;
    if (m_kind == StillImage || m_kind == StitchResult || m_kind == FocusStackResult) {
        const bool was = m_document.IsImageModified();
        m_document.MarkImageModified();
        if (!was) UpdateFrameTitle();
    }
    Refresh(false);
}

void CScopeView::BindResolutionCommands() {
    Bind(
        wxEVT_MENU, [this](wxCommandEvent&) { OnResolution(); }, kCmdResolution);
    Bind(
        wxEVT_MENU, [this](wxCommandEvent&) { OnDpi(); }, kCmdDPI);
    // Tests the same conditions as the handlers, evaluated at each update, so the menu follows the
    // view's current state.
    for (int command : {kCmdResolution, kCmdDPI})
        m_updateUi.Add([this](wxUpdateUIEvent& e) { e.Enable(CanProcessImage() && m_image); }, command);
}
