// SequenceStepList.h - the step list of the sequencer page, greying the cells the plan's type leaves unused.
#pragma once

#include <wx/listctrl.h>

#include <functional>
#include <vector>

// Columns: the row number, the exposure, the gain (cameras with gain only) and the delay. The texts
// live here; the list draws them on demand. Cells that the chosen type does not use are drawn in the
// colour of disabled text: the exposure and gain of row 0 (the values at the start of a run), every
// cell but the row number while the plan is disabled, the delays while the camera runs the plan.
class CSequenceStepList : public wxListCtrl {
  public:
    // `mode` gives the chosen type (disabled, plan, hardware) when the list draws.
    CSequenceStepList(wxWindow* parent, wxWindowID id, const wxSize& size, bool gain,
                      std::function<int()> mode);

    // Keeps the cells of the rows that stay; new rows show their number only.
    void SetRows(long rows);
    void SetCell(long row, int column, const wxString& text);
    wxString Cell(long row, int column) const;
    bool CellGreyed(long row, int column) const;

  protected:
    wxString OnGetItemText(long item, long column) const override;
    wxItemAttr* OnGetItemColumnAttr(long item, long column) const override;

  private:
    int DelayColumn() const { return gain_ ? 3 : 2; }

    bool gain_;
    std::function<int()> mode_;
    std::vector<std::vector<wxString>> cells_;
    mutable wxItemAttr grey_;
};
