// SequenceStepList.cpp - the step list of the sequencer page, greying the cells the plan's type leaves
// unused.
#include "camera/trigger/SequenceStepList.h"

#include <wx/settings.h>

#include "camera/trigger/TriggerSequencer.h"

// A read-only grid that shows the plan's steps and greys the cells the current type doesn't use.
// The type is not stored but asked from `mode` at each colouring, so the owner must call
// UpdateCellColours after a type change. Columns must be added before SetRows, which writes the
// row number into column 0. The empty label-click handler doesn't skip the event, which keeps the
// grid from acting on it.
CSequenceStepList::CSequenceStepList(wxWindow* parent, wxWindowID id, const wxSize& size, bool gain,
                                     std::function<int()> mode)
    : wxGrid(parent, id, wxDefaultPosition, size), gain_(gain), mode_(std::move(mode)) {
    CreateGrid(0, 0);
    SetRowLabelSize(0);
    EnableEditing(false);
    EnableDragRowSize(false);
    EnableDragColMove(false);
    SetSelectionMode(wxGridSelectRows);
    Bind(wxEVT_GRID_LABEL_LEFT_CLICK, [](wxGridEvent&) {});
}

void CSequenceStepList::AddColumn(const wxString& caption, bool alignRight, int width) {
    AppendCols(1);
    const int column = GetNumberCols() - 1;
    SetColLabelValue(column, caption);
    SetColSize(column, width);
    wxGridCellAttr* attr = new wxGridCellAttr;
    attr->SetAlignment(alignRight ? wxALIGN_RIGHT : wxALIGN_LEFT, wxALIGN_CENTRE);
    // The grid takes over the attribute, so it is not released here.
    SetColAttr(column, attr);
}

void CSequenceStepList::SetRows(long rows) {
    const int n = int(std::max(0L, rows));
    // Rows go from the end: shrinking from 5 to 3 deletes two rows at index 3. A negative count
    // acts as 0.
    if (GetNumberRows() > n) DeleteRows(n, GetNumberRows() - n);
    if (GetNumberRows() < n) AppendRows(n - GetNumberRows());
    for (int i = 0; i < n; ++i)
        SetCellValue(i, 0, wxString::Format("%d", i + 1));
    UpdateCellColours();
}

void CSequenceStepList::SetCell(long row, int column, const wxString& text) {
    if (row < 0 || row >= GetNumberRows() || column < 0 || column >= GetNumberCols()) return;
    SetCellValue(int(row), column, text);
}

wxString CSequenceStepList::Cell(long row, int column) const {
    if (row < 0 || row >= GetNumberRows() || column < 0 || column >= GetNumberCols()) return {};
    return GetCellValue(int(row), column);
}

// Without a `mode` function the plan counts as disabled. The delay column is tested before row 0,
// so the delay of row 0 stays in normal colour unless the camera runs the plan.
bool CSequenceStepList::CellGreyed(long row, int column) const {
    if (column == 0) return false;
    const int mode = mode_ ? mode_() : kSequencerDisabled;
    if (mode == kSequencerDisabled) return true;
    if (column == DelayColumn()) return mode == kSequencerHardware;
    return row == 0;
}

void CSequenceStepList::UpdateCellColours() {
    const wxColour grey = wxSystemSettings::GetColour(wxSYS_COLOUR_GRAYTEXT);
    const wxColour normal = GetDefaultCellTextColour();
    for (int row = 0; row < GetNumberRows(); ++row)
        for (int column = 0; column < GetNumberCols(); ++column)
            SetCellTextColour(row, column, CellGreyed(row, column) ? grey : normal);
    ForceRefresh();
}
