// DbHeaderDrag.h - moving a column of the record list by dragging its header item to another place.
#pragma once

#include <wx/listctrl.h>

#include <functional>

// The record list's header takes a press on an item as the start of a move: released over another item,
// the pressed column moves to that place; released where it was pressed, it is the column's click. The
// dividers between the items keep resizing the columns.
class CDbHeaderDrag {
  public:
    // `moved` is told the column pressed and the place it was dropped at.
    CDbHeaderDrag(wxListCtrl* list, std::function<void(int from, int to)> moved);

  private:
    // The list's header: its top child, above the window of the rows.
    wxWindow* Header() const;
    // The column under a point of the header, -1 right of the last; `divider` tells a point on an edge.
    int ColumnAt(const wxPoint& point, bool& divider) const;
    bool IsHeaderEvent(const wxMouseEvent& event) const;
    void OnLeftDown(wxMouseEvent& event);
    void OnMotion(wxMouseEvent& event);
    void OnLeftUp(wxMouseEvent& event);
    void EndPress();

    wxListCtrl* m_list;
    std::function<void(int, int)> m_moved;
    int m_pressed = -1;
    wxPoint m_start;
    bool m_dragging = false;
};
