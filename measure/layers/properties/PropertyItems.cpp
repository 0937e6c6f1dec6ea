// PropertyItems.cpp - the property-grid items of measurement appearance.
#include "measure/layers/properties/PropertyItems.h"

#include <wx/propgrid/propgrid.h>
#include <wx/settings.h>

#include "measure/objects/Mobj.h"
#include "platform/lingo/Lingo.h"

namespace {

// Supplies the grid items that the stock wxWidgets properties do not cover. The two line items are
// numbered lists whose entries are painted as samples, in the cell as well as in the dropped list.
// The label item is filled by AddOption calls and closed by one Finish; from then on its ticks
// exist twice, as bits of the value and as flags in the options, and TakeTicksFromValue brings the
// flags into line after an edit. The button item only hands its callback to the grid's event
// queue.
wxPGChoices NumberedChoices(int count) {
    wxPGChoices choices;
    for (int i = 0; i < count; ++i)
        choices.Add(wxString::Format("%d", i), i);
    return choices;
}

ColorRef RefOfItemColour(const wxColour& colour) {
    return ColorRef(colour.Red()) | ColorRef(colour.Green()) << 8 | ColorRef(colour.Blue()) << 16;
}

// Samples are drawn in the grid's text colour on its cell colour.
void SampleColours(const wxPGProperty& property, ColorRef& line, ColorRef& back) {
    wxPropertyGrid* grid = property.GetGrid();
    line = RefOfItemColour(grid ? grid->GetCellTextColour()
                                : wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOWTEXT));
    back = RefOfItemColour(grid ? grid->GetCellBackgroundColour()
                                : wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOW));
}

// A negative m_choiceItem means the cell itself is being painted, not a list entry, so the current
// selection is used; that may be negative too when nothing is selected.
int PaintedIndex(const wxEnumProperty& property, const wxPGPaintData& paintData) {
    return paintData.m_choiceItem >= 0 ? paintData.m_choiceItem : property.GetChoiceSelection();
}

}  // namespace

CPropLineStyle::CPropLineStyle(const wxString& label, const wxString& name, int style)
    : wxEnumProperty(label, name) {
    wxPGChoices choices = NumberedChoices(5);
    SetChoices(choices);
    SetValue(long(style));
}

wxSize CPropLineStyle::OnMeasureImage(int) const {
    // The width is fixed for the sample, while -1 leaves the height to the grid.
    return wxSize(48, -1);
}

void CPropLineStyle::OnCustomPaint(wxDC& dc, const wxRect& rect, wxPGPaintData& paintData) {
    ColorRef line = 0, back = 0;
    SampleColours(*this, line, back);
    DrawLineStyleSample(dc, rect, line, back, PaintedIndex(*this, paintData));
}

CPropLineArrow::CPropLineArrow(int variant, const wxString& label, const wxString& name, int style)
    : wxEnumProperty(label, name), variant_(variant) {
    wxPGChoices choices = NumberedChoices(variant == 0 ? 6 : variant == 1 ? 2 : 3);
    SetChoices(choices);
    SetValue(long(style));
}

wxSize CPropLineArrow::OnMeasureImage(int) const {
    return wxSize(48, -1);
}

void CPropLineArrow::OnCustomPaint(wxDC& dc, const wxRect& rect, wxPGPaintData& paintData) {
    ColorRef line = 0, back = 0;
    SampleColours(*this, line, back);
    const int index = PaintedIndex(*this, paintData);
    if (index >= 0) DrawArrowSample(dc, rect, line, back, SampleStyle(index));
}

CPropLabel::CPropLabel(const wxString& label, const wxString& name) : wxFlagsProperty(label, name) {}

// The limit of 31 options keeps each tick within bits 0 to 30 of the value. A refused option
// leaves no trace, so indices stay dense and match the positions in captions_.
bool CPropLabel::AddOption(const std::string& caption, bool ticked, const std::string& key, int quantity) {
    // Each option needs a caption of its own: it names the option's check box.
    if (options_.size() >= 31 || caption.empty()) return false;
    for (const std::string& existing : captions_)
        if (existing == caption) return false;
    captions_.push_back(caption);
    LabelOption option;
    option.index = int(options_.size());
    option.key = key;
    option.quantity = quantity;
    option.ticked = ticked;
    options_.push_back(option);
    return true;
}

void CPropLabel::Finish() {
    wxPGChoices choices;
    long ticks = 0;
    for (const LabelOption& option : options_) {
        // The choice value is the option's bit: option 3 gets 8. ValueToString, the editor and
        // LabelTicks all count on this layout.
        choices.Add(wxString::FromUTF8(captions_[size_t(option.index)]), long(1) << option.index);
        if (option.ticked) ticks |= long(1) << option.index;
    }
    SetChoices(choices);
    SetValue(wxVariant(ticks));
    SetAttribute(wxPG_BOOL_USE_CHECKBOX, true);
}

// Changes the flag and the value's bit together, so that neither copy of the ticks lags behind. It
// reads the value as a long, so Finish must have run; an unknown key does nothing.
void CPropLabel::SetTickByKey(const std::string& key, bool ticked) {
    for (LabelOption& option : options_)
        if (option.key == key) {
            option.ticked = ticked;
            long value = GetValue().GetLong();
            value = ticked ? value | (long(1) << option.index) : value & ~(long(1) << option.index);
            SetValue(wxVariant(value));
            return;
        }
}

int CPropLabel::GetTickByKey(const std::string& key) const {
    for (const LabelOption& option : options_)
        if (option.key == key) return option.ticked ? 1 : 0;
    return -1;
}

bool CPropLabel::HasKey(const std::string& key) const {
    return GetTickByKey(key) >= 0;
}

void CPropLabel::TakeTicksFromValue() {
    const long value = GetValue().IsNull() ? 0 : GetValue().GetLong();
    for (LabelOption& option : options_)
        option.ticked = (value >> option.index) & 1;
}

// The text is built from the value passed in, not from the option flags, so the editor can show
// ticks that are not committed yet.
wxString CPropLabel::ValueToString(wxVariant& value, int) const {
    const long ticks = value.IsNull() ? 0 : value.GetLong();
    wxString text;
    for (const LabelOption& option : options_) {
        if (!((ticks >> option.index) & 1)) continue;
        if (!text.empty()) text += "; ";
        text += wxString::FromUTF8(captions_[size_t(option.index)]);
    }
    return text.empty() ? wxString::FromUTF8(lingo_string_utf8("ids_none")) : text;
}

CPropEditDlg::CPropEditDlg(const wxString& label, const wxString& name, const wxString& text,
                           std::function<void()> onButton)
    : wxLongStringProperty(label, name, text), onButton_(std::move(onButton)) {
    ChangeFlag(wxPG_PROP_READONLY, true);
    // A read-only property would otherwise have its button disabled; this flag keeps it usable
    // while the text stays locked.
    ChangeFlag(wxPG_PROP_ACTIVE_BTN, true);
}

bool CPropEditDlg::DisplayEditorDialog(wxPropertyGrid* grid, wxVariant&) {
    // Running the callback later lets it rebuild the grid, and so delete this very property,
    // without pulling it away under the running event. False reports that the value was not
    // changed here.
    if (grid && onButton_) grid->CallAfter(onButton_);
    return false;
}
