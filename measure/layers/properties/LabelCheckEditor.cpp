// LabelCheckEditor.cpp - the check-box combo that edits a label item's ticks in the property grid.
#include "measure/layers/properties/LabelCheckEditor.h"

#include <wx/propgrid/editors.h>
#include <wx/propgrid/propgrid.h>

#include "controls/CheckComboBox.h"
#include "measure/layers/properties/PropertyItems.h"

namespace {

// Lets a label item be edited through a drop-down of check boxes, with option i held as bit i of a
// long. CreateControls fills the combo from the item's choices and UpdateControl sets its boxes
// from the value. A click reaches OnEvent, which rewrites the combo's text and returns true, upon
// which the grid fetches the new ticks through GetValueFromControl.
long LabelEditorTicks(const wxPGProperty* property) {
    const wxVariant value = property->GetValue();
    return value.IsNull() ? 0 : value.GetLong();
}

class CLabelCheckComboEditor : public wxPGEditor {
  public:
    wxString GetName() const override { return "LabelCheckCombo"; }

    wxPGWindowList CreateControls(wxPropertyGrid* grid, wxPGProperty* property, const wxPoint& pos,
                                  const wxSize& size) const override {
        auto* label = dynamic_cast<CPropLabel*>(property);
        if (!label) return wxPGWindowList(nullptr);
        auto* combo = new CCheckComboBox(grid->GetPanel(), wxID_ANY, pos, size);
        const wxPGChoices& choices = label->GetChoices();
        for (unsigned i = 0; i < choices.GetCount(); ++i)
            combo->Append(choices.GetLabel(i));
        UpdateControl(property, combo);
        return wxPGWindowList(combo);
    }

    void UpdateControl(wxPGProperty* property, wxWindow* ctrl) const override {
        auto* combo = dynamic_cast<CCheckComboBox*>(ctrl);
        if (!combo) return;
        const long ticks = LabelEditorTicks(property);
        for (unsigned i = 0; i < combo->GetCount(); ++i)
            combo->SetCheck(int(i), (ticks >> i) & 1);
        // The text comes from the property, so the open editor and the closed cell word the ticks
        // alike.
        wxVariant value(ticks);
        combo->SetValue(property->ValueToString(value));
    }

    bool OnEvent(wxPropertyGrid*, wxPGProperty* property, wxWindow* ctrl, wxEvent& event) const override {
        if (event.GetEventType() != wxEVT_COMBOBOX) return false;
        auto* combo = dynamic_cast<CCheckComboBox*>(ctrl);
        if (!combo) return false;
        wxVariant value(TicksOf(combo));
        combo->SetValue(property->ValueToString(value));
        return true;
    }

    bool GetValueFromControl(wxVariant& variant, wxPGProperty* property, wxWindow* ctrl) const override {
        auto* combo = dynamic_cast<CCheckComboBox*>(ctrl);
        if (!combo) return false;
        const long ticks = TicksOf(combo);
        // False tells the grid that nothing changed, so ticking a box and clearing it again
        // commits no edit.
        if (ticks == LabelEditorTicks(property)) return false;
        variant = wxVariant(ticks);
        return true;
    }

    void SetControlStringValue(wxPGProperty*, wxWindow* ctrl, const wxString& text) const override {
        if (auto* combo = dynamic_cast<CCheckComboBox*>(ctrl)) combo->SetValue(text);
    }

  private:
    static long TicksOf(const CCheckComboBox* combo) {
        long ticks = 0;
        // Stopping at bit 30 keeps clear of the sign bit of a 32-bit long. Boxes 0 and 2 ticked
        // give 1 + 4 = 5.
        for (unsigned i = 0; i < combo->GetCount() && i < 31; ++i)
            if (combo->GetCheck(int(i))) ticks |= long(1) << i;
        return ticks;
    }
};

}  // namespace

wxPGEditor* LabelCheckComboEditor() {
    // The static registers the editor on the first call only; the grid library then owns it, so
    // callers must not delete it.
    static wxPGEditor* editor = wxPropertyGrid::RegisterEditorClass(new CLabelCheckComboEditor);
    return editor;
}
