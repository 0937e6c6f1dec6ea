// SheetList.h - the measurement sheet: a virtual list of the current layer's rows and cells.
#pragma once

#include <vector>

#include <wx/listctrl.h>

#include "measure/layers/sheet/SheetColumns.h"

class LayerSet;
class CLayer;

// The measurement sheet of the current layer of the shown layer set: a virtual report list whose
// columns come from the column table and whose texts are asked of the sheet's row and cell rules
// one visible cell at a time. It follows the measurement events while it exists and selects the
// object of a clicked row.
class CMeasureList : public wxListCtrl {
  public:
    CMeasureList(wxWindow* parent, wxWindowID id);
    ~CMeasureList() override;

    bool BuildColumns();
    void ResetRows();
    void SyncRowCount();
    void RedrawAllRows();
    void ShowSelectedRow();
    void SaveColumnWidths();
    void OnMeasureEvent(LayerSet* set, int code, const void* payload);
    // The header menu's commands: hide the list column at that index; apply preset n of the
    // preset list ("ids_inputv" when the preset is refused).
    void HideColumn(int column);
    void ApplyPreset(size_t n);

    // The selected rows, or all rows when none is selected, as shown: cells separated by tabs, rows
    // ended by CR-LF.
    wxString RowsAsText() const;

    // The key of each list column, in column order.
    const std::vector<ColumnKey>& ColumnKeys() const { return keys_; }

  protected:
    wxString OnGetItemText(long item, long column) const override;

  private:
    CLayer* ShownLayer() const;
    void OnRowSelected(wxListEvent& event);
    void OnKeyDown(wxListEvent& event);
    void OnHeaderRClick(wxListEvent& event);
    void RedrawRow(long row);

    std::vector<ColumnKey> keys_;
    int headerColumn_ = -1;  // the header column last right-clicked
};
