// DbFrame.h - CDbFrame, the window in which the user browses the image database: its records a page at a
// time in a list with one column per shown column of the database, sorted by a click on a header and
// rearranged by dragging one.
#pragma once

#include <wx/combobox.h>
#include <wx/datectrl.h>
#include <wx/listctrl.h>
#include <wx/mdi.h>
#include <wx/menu.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/timectrl.h>
#include <wx/toolbar.h>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "records/database/DbImageFiles.h"
#include "records/database/DbRecordQuery.h"

class CDbCellEditor;
class CDbHeaderDrag;

class CDbFrame : public wxMDIChildFrame {
  public:
    explicit CDbFrame(wxMDIParentFrame* parent);
    ~CDbFrame() override;

    // The list columns from the connection's column model (shown columns in their order).
    void RebuildColumns();
    void LayoutColumns();
    // Counts and opens the records again with the find input and the time range; keepPage stays on
    // the current page. False when the find input was refused (the user has been told) and nothing ran.
    bool Requery(bool keepPage);
    // Shows page `page` (0-based) when it exists.
    void GoToPage(int64_t page);
    // The time range of the pickers as ISO date-time texts; an end at 23:59:59 becomes the next midnight.
    void GetTimeRange(std::string& from, std::string& to) const;
    // Refills the find-column choice with the shown searchable columns.
    void FillFindColumns();
    // The page size: the rows that fit in the list.
    int RowsPerPage() const;
    int64_t Page() const { return m_nPage; }

    // The toolbar's commands, as its buttons and boxes run them.
    void OnFind();
    bool HasFindText() const { return !m_strFindText.empty(); }
    // Prepares the find box's text again (the search mode changed) and finds with it.
    void FindAgain() {
        m_strFindText.clear();
        OnFind();
    }
    void OnTimeRange();
    void OnGoToPage();
    void OnDeleteRecords();
    // Select... of the header's menu: the shown columns ticked in the column choice.
    void OnSelectColumns();
    // The selected rows' texts, tab-separated, one line per row.
    wxString SelectedRowsText() const;

    // Opens the images of the record in row `row` in image windows.
    void OpenRecordImages(long row);
    // The report of the images of the right-clicked row's record, with the template `name` (none: the
    // current template).
    void ReportRecordImages(const std::optional<std::string>& name);
    // Opens the file of a file cell with the desktop's program, after asking, from a copy under its base
    // name in a fresh private folder.
    void OpenCellFile(long row, int subItem);
    // A right click on a cell: its row menu (the file menu for a file column) for that cell.
    void OnListRightClick(long row, int subItem);
    // The menus of a right click on a row and on the header, as they are shown; the row menu's Report
    // submenu lists the report templates, enabled by `report`.
    static std::unique_ptr<wxMenu> BuildRowMenu(bool fileColumn, bool report = false);
    static std::unique_ptr<wxMenu> BuildColumnMenu();
    CDbCellEditor& CellEditor() const { return *m_editor; }

    wxToolBar* ToolBar() const { return m_wndToolBar; }
    wxComboBox* FindTextBox() const { return m_findText; }
    wxChoice* FindColumnBox() const { return m_findColumn; }
    wxTextCtrl* PageNumberBox() const { return m_pageNumber; }
    wxDatePickerCtrl* TimeFromDate() const { return m_fromDate; }
    wxDatePickerCtrl* TimeToDate() const { return m_toDate; }
    wxTimePickerCtrl* TimeFromTime() const { return m_fromTime; }
    wxTimePickerCtrl* TimeToTime() const { return m_toTime; }
    // The texts of the total and page panes.
    wxString TotalText() const;
    wxString PageText() const;
    // The index in the column model of list column `subItem`, -1 when none.
    int ColumnIndexOfSubItem(int subItem) const;

    wxListCtrl* List() const { return m_wndList; }
    const DbRecordQuery& Query() const { return m_recordset; }
    const DbSortOrder& SortOrder() const { return m_order; }

  private:
    void MakeToolBar();
    void BindCommands();
    // Select All, Select None, Copy and Delete of the record list.
    void BindRecordCommands();
    // The find history to the profile, the time filter for the next frame.
    void SaveFrameState();
    void UpdatePanes();
    void MovePage(int64_t page);
    void FillPage();
    int UsableWidth() const;
    void OnColumnClick(wxListEvent& event);
    void OnColumnResized(wxListEvent& event);
    void OnHeaderRightClick(wxListEvent& event);
    void OnHideColumn();
    // A header item dragged from list column `from` to the place `to`: the shown columns take their new
    // order, which the configuration table keeps.
    void OnColumnsMoved(int from, int to);
    void SaveColumnOrder();
    void SaveColumnValue(const char* field, int value, size_t index);
    // The row menu's and the header menu's commands with their enabling rules.
    void BindCellCommands();
    void BindColumnCommands();
    // The key of a cell in m_cellKeys: the column id (CIMAGE for the images) and the record id.
    std::string CellKey(long row, int subItem) const;
    bool ClickCellHasFile() const;
    bool ClickCellIsFileColumn() const;
    // Exactly one row selected and the right-clicked row's record has images.
    bool ClickRowHasImages() const;
    // The stored images of the record in row `row`, read from the database; errors are shown.
    std::vector<DbImageFile> ReadRecordImages(long row);
    void OnSaveCellFileAs();
    void OnDeleteCellFile();
    void OnReplaceCellFile();
    void OnAddColumn();
    void OnModifyColumn();
    void OnDeleteColumn();
    // Reads the column model again and replaces this window with a new one, after the running command.
    void ReconnectLater();
    // The list's header and the find columns after a caption change of column `index`.
    void ApplyCaption(size_t index);

    wxListCtrl* m_wndList = nullptr;
    wxToolBar* m_wndToolBar = nullptr;
    wxToolBar* m_timeBar = nullptr;
    wxTextCtrl* m_pageNumber = nullptr;
    wxChoice* m_findColumn = nullptr;
    wxComboBox* m_findText = nullptr;
    wxDatePickerCtrl* m_fromDate = nullptr;
    wxTimePickerCtrl* m_fromTime = nullptr;
    wxDatePickerCtrl* m_toDate = nullptr;
    wxTimePickerCtrl* m_toTime = nullptr;
    wxStaticText* m_totalPane = nullptr;
    wxStaticText* m_pagePane = nullptr;
    DbRecordQuery m_recordset;
    bool m_bLikeEscape = false;
    std::string m_strFindColumn;
    std::string m_strFindText;
    std::string m_strTimeFrom;
    std::string m_strTimeTo;
    int64_t m_nPage = 0;
    DbSortOrder m_order;
    long m_nClickRow = -1;
    int m_nClickColumn = -1;
    std::map<std::string, std::string> m_cellKeys;
    std::unique_ptr<CDbCellEditor> m_editor;
    std::unique_ptr<CDbHeaderDrag> m_headerDrag;
};
