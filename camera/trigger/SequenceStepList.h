// SequenceStepList.h - the step list of the sequencer page, greying the cells the plan's type leaves unused.
#pragma once

#include <wx/grid.h>

#include <functional>

// Columns: the row number, the exposure, the gain (cameras with gain only) and the delay; nothing is
// typed into the cells, a double click opens the cell's dialog. Cells that the chosen type does not
// use show the colour of disabled text: the exposure and gain of row 0 (the values at the start of a
// run), every cell but the row number while the plan is disabled, the delays while the camera runs
// the plan. Clicks on the column headers do nothing.
class CSequenceStepList : public wxGrid {
  public:
    // `mode` gives the chosen type (disabled, plan, hardware).
    CSequenceStepList(wxWindow* parent, wxWindowID id, const wxSize& size, bool gain,
                      std::function<int()> mode);

    void AddColumn(const wxString& caption, bool alignRight, int width);
    long RowCount() const { return GetNumberRows(); }
    // Keeps the cells of the rows that stay; new rows show their number only.
    void SetRows(long rows);
    void SetCell(long row, int column, const wxString& text);
    wxString Cell(long row, int column) const;
    bool CellGreyed(long row, int column) const;
    // Colours every cell for the type now chosen.
    void UpdateCellColours();

  private:
    int DelayColumn() const { return gain_ ? 3 : 2; }

    bool gain_;
    std::function<int()> mode_;
};
