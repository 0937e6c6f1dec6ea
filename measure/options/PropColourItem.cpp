// PropColourItem.cpp - the colour item of the default-properties grid, with the automatic colour entry.
#include "measure/options/PropColourItem.h"

#include <wx/propgrid/propgrid.h>

#include "controls/ColorControls.h"
#include "platform/lingo/Lingo.h"

// Hears the popup's bar on behalf of the item.
class CPropColourItem::Chooser : public IColorBar {
  public:
    // Keeps a reference to the item, which owns this object and deletes it; the bar must therefore
    // drop the callback before either is gone.
    Chooser(CPropColourItem& item, wxPropertyGrid* grid) : item_(item), grid_(grid) {}
    void ColorChosen(long colour) override { item_.Choose(grid_, colour); }
    void ColorBarClosed() override {}
    void ColorDialogOpening(bool) override {}

  private:
    CPropColourItem& item_;
    wxPropertyGrid* grid_;
};

namespace {

wxString PropColourText(const char* key) {
    return wxString::FromUTF8(lingo_string_utf8(key));
}

}  // namespace

// automatic is a COLORREF value, the form in which ShowPopup compares it with the current colour.
CPropColourItem::CPropColourItem(const wxString& caption, const wxString& name, const wxColour& value,
                                 uint32_t automatic)
    : wxColourProperty(caption, name, value), automatic_(automatic) {}

CPropColourItem::~CPropColourItem() {
    if (popup_) {
        // The bar must not report to an item that is gone.
        popup_->bar()->SetCallback(nullptr);
        popup_->Dismiss();
    }
    // Deleted last, when the bar no longer points to it. Deleting null is harmless if no popup was
    // ever opened.
    delete chooser_;
}

const wxPGEditor* CPropColourItem::DoGetEditorClass() const {
    return wxPGEditor_TextCtrlAndButton;
}

// The button only opens the popup and changes no value yet, hence false; the value comes later
// through Choose.
bool CPropColourItem::OnEvent(wxPropertyGrid* grid, wxWindow* primary, wxEvent& event) {
    if (grid->IsMainButtonEvent(event)) {
        ShowPopup(grid);
        return false;
    }
    return wxColourProperty::OnEvent(grid, primary, event);
}

void CPropColourItem::ShowPopup(wxPropertyGrid* grid) {
    // A second press of the button while the popup is open closes it.
    if (popup_) {
        popup_->Dismiss();
        return;
    }
    // An unset value is shown as black.
    const wxColour shown = GetValue().IsNull() ? wxColour(*wxBLACK) : GetVal().m_colour;
    long current = ColourToColorRef(shown);
    // A value equal to the automatic colour is passed as the automatic entry: with black as
    // automatic colour, an unset item opens on that entry.
    if (current == long(automatic_)) current = kAutomaticColor;
    popup_ =
        new CMFCColorPopupMenuEx(grid, nullptr, DefaultColorPalette(), current, PropColourText("ids_default"),
                                 PropColourText("ids_colorbuttonother"), 10, long(automatic_));
    // The previous chooser is kept after its popup has closed and is replaced here.
    delete chooser_;
    chooser_ = new Chooser(*this, grid);
    popup_->bar()->SetCallback(chooser_);
    popup_->Bind(wxEVT_DESTROY, [this](wxWindowDestroyEvent& e) {
        e.Skip();
        // Destroy events of child windows propagate up to the popup, so only the popup's own event
        // may clear the pointer.
        if (e.GetEventObject() == popup_) popup_ = nullptr;
    });
    // Under the value cell, just right of the name column.
    const wxRect cell = grid->GetPropertyRect(this, this);
    // GetBottom is the last pixel row inside the cell, so 1 is added to start below it; a splitter
    // at 150 in a row starting at 0 gives x = 151.
    const wxPoint at(cell.x + grid->GetSplitterPosition() + 1, cell.GetBottom() + 1);
    popup_->ShowAt(grid->GetPanel()->ClientToScreen(at));
}

// kAutomaticColor is a marker, not a colour, and is resolved before conversion.
// ChangePropertyValue runs the validation and sends the change events, which setting the value
// directly would not do.
void CPropColourItem::Choose(wxPropertyGrid* grid, long colour) {
    const long chosen = colour == kAutomaticColor ? long(automatic_) : colour;
    wxVariant value;
    value << ColorRefToColour(chosen);
    grid->ChangePropertyValue(this, value);
}
