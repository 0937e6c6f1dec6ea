// CheckComboBox.cpp - drawing and toggling the check-box entries of the drop-down list.
#include "controls/CheckComboBox.h"

#include <wx/control.h>
#include <wx/dc.h>
#include <wx/renderer.h>
#include <wx/settings.h>

#include "controls/ControlMetrics.h"

bool CheckComboList::Create(wxWindow* parent) {
    if (!wxVListBox::Create(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxBORDER_SIMPLE))
        return false;
    // The handlers bound here do not skip their events, so the list box's own mouse handling,
    // which would select a row, does not run.
    Bind(wxEVT_LEFT_DOWN, &CheckComboList::OnLeftDown, this);
    // Releasing the button does nothing, so the list stays open while entries are toggled.
    Bind(wxEVT_LEFT_UP, [](wxMouseEvent&) {});
    // The second of two quick clicks arrives as a double click; without this binding it would not
    // toggle its entry.
    Bind(wxEVT_LEFT_DCLICK, &CheckComboList::OnLeftDown, this);
    return true;
}

// The cast holds because CCheckComboBox creates this list and sets it as its own popup.
CCheckComboBox* CheckComboList::Owner() const {
    return static_cast<CCheckComboBox*>(GetComboCtrl());
}

wxString CheckComboList::GetStringValue() const {
    return GetComboCtrl() ? GetComboCtrl()->GetValue() : wxString();
}

// The height follows the rows, with at least one for an empty list: 3 rows of 18 pixels give 58.
// `maxHeight` caps it, and a positive `prefHeight` can only make it smaller.
wxSize CheckComboList::GetAdjustedSize(int minWidth, int prefHeight, int maxHeight) {
    const int rows = std::max(1, int(Owner()->GetCount()));
    const int height = std::min(maxHeight, rows * Owner()->ItemHeight() + 4);
    return wxSize(minWidth, prefHeight > 0 ? std::min(prefHeight, height) : height);
}

// The row count is taken from the owner at each opening, so the rows match its entries.
void CheckComboList::OnPopup() {
    SetItemCount(Owner()->GetCount());
    RefreshAll();
}

// A click below the last entry hits no row and gives -1, which OnLeftDown ignores.
int CheckComboList::RowAt(const wxPoint& point) const {
    const int row = VirtualHitTest(point.y);
    return row >= 0 && size_t(row) < Owner()->GetCount() ? row : -1;
}

void CheckComboList::OnLeftDown(wxMouseEvent& event) {
    const int row = RowAt(event.GetPosition());
    if (row < 0) return;
    // This only marks the row for repainting; the drawing comes later and shows the state that the
    // toggle below has set.
    RefreshRow(size_t(row));
    Owner()->ToggleFromList(row);
}

wxCoord CheckComboList::OnMeasureItem(size_t) const {
    return Owner()->ItemHeight();
}

void CheckComboList::OnDrawBackground(wxDC& dc, const wxRect& rect, size_t) const {
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetBrush(wxBrush(wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOW)));
    dc.DrawRectangle(rect);
}

void CheckComboList::OnDrawItem(wxDC& dc, const wxRect& rect, size_t n) const {
    CCheckComboBox* owner = Owner();
    // GetString does not check its index, so a row beyond the entries is left out here.
    if (n >= owner->GetCount()) return;
    wxWindow* self = const_cast<CheckComboList*>(this);
    const wxSize glyph = wxRendererNative::Get().GetCheckBoxSize(self);
    const int gap = FromDIP(4);
    // The box is set in by the gap, which shrinks down to 0 when the row is too narrow to hold
    // both.
    wxRect box(rect.x + std::min(gap, std::max(0, rect.width - glyph.x)), rect.y, glyph.x, rect.height);
    // Centres the box: a 16 pixel glyph in a 20 pixel row moves down by 2. In a lower row the box
    // keeps the row's height.
    if (rect.height > glyph.y) {
        box.y += (rect.height - glyph.y) / 2;
        box.height = glyph.y;
    }
    wxRendererNative::Get().DrawCheckBox(self, dc, box, owner->GetCheck(int(n)) ? int{wxCONTROL_CHECKED} : 0);
    // The text takes what is left of the row. With a row from x 0, 100 wide, a 16 pixel glyph and
    // a gap of 4, the box ends at 19 and the text runs from 24 for 76 pixels.
    const wxRect text(box.GetRight() + 1 + gap, rect.y, rect.GetRight() - box.GetRight() - gap, rect.height);
    dc.SetTextForeground(wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOWTEXT));
    dc.SetFont(owner->GetFont());
    dc.DrawLabel(wxControl::Ellipsize(owner->GetString(unsigned(n)), dc, wxELLIPSIZE_END, text.width), text,
                 wxALIGN_LEFT | wxALIGN_CENTER_VERTICAL);
}

CCheckComboBox::CCheckComboBox(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size)
    : wxComboCtrl(parent, id, wxEmptyString, pos, size, wxCB_READONLY) {
    list_ = new CheckComboList;
    SetPopupControl(list_);
}

// `texts_` and `data_` grow together and share one index. The new entry starts unchecked, and its
// index is returned.
int CCheckComboBox::Append(const wxString& text) {
    texts_.push_back(text);
    data_.push_back(0);
    if (list_->GetControl()) list_->SetItemCount(texts_.size());
    return int(texts_.size()) - 1;
}

// The closed control's text is rebuilt from all checked entries in list order, not in the order of
// checking: with "Red" and "Blue" checked it reads "Red; Blue". A bad index changes nothing and
// gives false. wxEVT_COMBOBOX is sent by ToggleFromList alone, not from here.
bool CCheckComboBox::SetCheck(int index, bool checked) {
    if (index < 0 || size_t(index) >= data_.size()) return false;
    data_[size_t(index)] = checked ? 1 : 0;
    wxString shown;
    for (size_t k = 0; k < texts_.size(); ++k)
        if (data_[k]) shown += (shown.empty() ? "" : "; ") + texts_[k];
    SetValue(shown);
    Refresh(false);
    if (list_->GetControl()) list_->RefreshAll();
    return true;
}

bool CCheckComboBox::GetCheck(int index) const {
    return index >= 0 && size_t(index) < data_.size() && data_[size_t(index)] != 0;
}

int CCheckComboBox::ItemHeight() const {
    return GetFontItemHeight(this);
}

// The state changes before the event goes out, so a handler that calls GetCheck sees the new
// value. A bad index sends no event.
void CCheckComboBox::ToggleFromList(int index) {
    if (!SetCheck(index, !GetCheck(index))) return;
    wxCommandEvent event(wxEVT_COMBOBOX, GetId());
    event.SetEventObject(this);
    event.SetInt(index);
    ProcessWindowEvent(event);
}
