// DbCellEditor.h - editing one cell of the record list in place: a click on a user column's cell opens an
// editor over it, Enter or leaving it writes a changed value, Escape drops it.
#pragma once

#include <wx/choice.h>
#include <wx/combobox.h>
#include <wx/datectrl.h>
#include <wx/listctrl.h>
#include <wx/textctrl.h>
#include <wx/timectrl.h>

#include <memory>
#include <string>

#include "records/database/DbRecordInsert.h"

class CDbFrame;

class CDbCellEditor {
  public:
    // Listens to the clicks of the frame's record list.
    explicit CDbCellEditor(CDbFrame& frame);
    ~CDbCellEditor();
    CDbCellEditor(const CDbCellEditor&) = delete;
    CDbCellEditor& operator=(const CDbCellEditor&) = delete;

    // Opens the editor for a cell (the previous edit ends first with its value written).
    void Begin(long row, int subItem);
    void End(bool commit);
    bool Editing() const { return m_pEditor != nullptr; }
    wxWindow* Editor() const { return m_pEditor; }
    // The list's own window of rows, which takes the clicks.
    wxWindow* RowWindow() const { return m_rows; }
    // The pickers of a date or timestamp cell's editor (the time only for timestamps), else null.
    wxDatePickerCtrl* DatePicker() const { return m_pDate; }
    wxTimePickerCtrl* TimePicker() const { return m_pTime; }

  private:
    class OutsideClicks;

    void OnLeftDown(wxMouseEvent& event);
    void OnLeftDoubleClick(wxMouseEvent& event);
    void OnRightDown(wxMouseEvent& event);
    // Writes the value of a cell; true with the text the cell shows then.
    bool UpdateCell(long row, int subItem, const DbInsertValue& value, std::string& shown);
    // The editor of a date or timestamp cell: a date picker, and a time picker beside it for timestamps.
    wxWindow* MakeDateEditor(const wxRect& cell, const wxString& text, DbColumnType type);
    // No editor open: every pointer to one cleared.
    void ForgetEditor();
    // Ends the edit on Enter and drops it on Escape, whichever of the editor's windows has the keys.
    void BindEditorKeys();
    // Leaving the editor for a window outside the list writes the value.
    void BindLeaving(wxWindow* window);

    CDbFrame& m_frame;
    wxListCtrl* m_list;
    wxWindow* m_rows;
    wxWindow* m_pEditor = nullptr;
    // The editor by its kind, one of them set. The value list's combo box is a choice as well on some
    // toolkits, so the kind is never asked of the window.
    wxTextCtrl* m_pText = nullptr;
    wxChoice* m_pChoice = nullptr;
    wxComboBox* m_pCombo = nullptr;
    wxDatePickerCtrl* m_pDate = nullptr;
    wxTimePickerCtrl* m_pTime = nullptr;
    long m_nEditRow = -1;
    int m_nEditColumn = -1;
    bool m_bEditEnding = false;
    std::unique_ptr<OutsideClicks> m_outsideClicks;  // while an editor is open
};
