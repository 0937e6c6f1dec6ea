// SequenceStepList.cpp - the step list of the sequencer page, greying the cells the plan's type leaves
// unused.
#include "camera/SequenceStepList.h"

#include <wx/settings.h>

#include "camera/TriggerSequencer.h"

// Shows the sequencer's steps as a virtual list: the control asks for text and colour cell by
// cell, and the texts are kept in `cells_`. SetRows must make a row before SetCell can fill it.
// `mode_` is asked at each drawing, so greying follows the plan's type after a repaint.
CSequenceStepList::CSequenceStepList(wxWindow* parent, wxWindowID id, const wxSize& size, bool gain,
                                     std::function<int()> mode)
    : wxListCtrl(parent, id, wxDefaultPosition, size,
                 wxLC_REPORT | wxLC_VIRTUAL | wxLC_HRULES | wxLC_VRULES | wxLC_SINGLE_SEL),
      gain_(gain),
      mode_(std::move(mode)) {
    // Clicks on the column headers change nothing.
    Bind(wxEVT_LIST_COL_CLICK, [](wxListEvent&) {});
}

void CSequenceStepList::SetRows(long rows) {
    const size_t n = size_t(std::max(0L, rows));
    // Rows that remain keep their texts, new ones start empty, and a negative count means none.
    const size_t kept = std::min(n, cells_.size());
    cells_.resize(n);
    for (size_t i = kept; i < n; ++i)
        cells_[i].assign(size_t(DelayColumn() + 1), wxString());
    for (size_t i = 0; i < n; ++i)
        cells_[i][0] = wxString::Format("%zu", i + 1);
    SetItemCount(long(n));
    Refresh();
}

void CSequenceStepList::SetCell(long row, int column, const wxString& text) {
    if (row < 0 || size_t(row) >= cells_.size() || column < 0 || column > DelayColumn()) return;
    cells_[size_t(row)][size_t(column)] = text;
    RefreshItem(row);
}

wxString CSequenceStepList::Cell(long row, int column) const {
    if (row < 0 || size_t(row) >= cells_.size() || column < 0 || column > DelayColumn()) return {};
    return cells_[size_t(row)][size_t(column)];
}

// The number column is never greyed. A disabled plan greys the rest, a hardware plan the delay
// column, and any other column is greyed in the first row only.
bool CSequenceStepList::CellGreyed(long row, int column) const {
    if (column == 0) return false;
    const int mode = mode_ ? mode_() : kSequencerDisabled;
    if (mode == kSequencerDisabled) return true;
    if (column == DelayColumn()) return mode == kSequencerHardware;
    return row == 0;
}

wxString CSequenceStepList::OnGetItemText(long item, long column) const {
    return Cell(item, int(column));
}

wxItemAttr* CSequenceStepList::OnGetItemColumnAttr(long item, long column) const {
    if (!CellGreyed(item, int(column))) return nullptr;
    // The control uses the returned pointer after the call, so the attribute is a member.
    grey_.SetTextColour(wxSystemSettings::GetColour(wxSYS_COLOUR_GRAYTEXT));
    return &grey_;
}
