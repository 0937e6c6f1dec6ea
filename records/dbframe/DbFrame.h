// DbFrame.h - CDbFrame, the window in which the user browses the image database: its records a page at a
// time in a list with one column per shown column of the database, sorted by a click on a header.
#pragma once

#include <wx/listctrl.h>
#include <wx/mdi.h>

#include <map>
#include <string>

#include "records/database/DbRecordQuery.h"

class CDbFrame : public wxMDIChildFrame {
  public:
    explicit CDbFrame(wxMDIParentFrame* parent);
    ~CDbFrame() override;

    // The list columns from the connection's column model (shown columns in their order).
    void RebuildColumns();
    void LayoutColumns();
    // Counts and opens the records again; keepPage stays on the current page.
    void Requery(bool keepPage);
    // The index in the column model of list column `subItem`, -1 when none.
    int ColumnIndexOfSubItem(int subItem) const;

    wxListCtrl* List() const { return m_wndList; }
    const DbRecordQuery& Query() const { return m_recordset; }
    const DbSortOrder& SortOrder() const { return m_order; }

  private:
    void FillPage();
    int RowsPerPage() const;
    int UsableWidth() const;
    void OnColumnClick(wxListEvent& event);
    void OnColumnResized(wxListEvent& event);
    void OnHeaderRightClick(wxListEvent& event);
    void OnHideColumn();
    void SaveColumnValue(const char* field, int value, size_t index);

    wxListCtrl* m_wndList = nullptr;
    DbRecordQuery m_recordset;
    int64_t m_nPage = 0;
    DbSortOrder m_order;
    int m_nClickColumn = -1;
    std::map<std::string, std::string> m_cellKeys;
};
