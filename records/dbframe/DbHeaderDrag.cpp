// DbHeaderDrag.cpp - a header item of the record list pressed, dragged and dropped on another place.
#include "records/dbframe/DbHeaderDrag.h"

#include <wx/settings.h>

#include <cstdlib>

namespace {

// How near to a column's right edge a press starts a resize, as the list's own header measures it.
constexpr int kDividerReach = 3;

}  // namespace

CDbHeaderDrag::CDbHeaderDrag(wxListCtrl* list, std::function<void(int from, int to)> moved)
    : m_list(list), m_moved(std::move(moved)) {
    // Which child is the header is known once the list is laid out; every child is listened to.
    for (wxWindow* child : m_list->GetChildren()) {
        child->Bind(wxEVT_LEFT_DOWN, &CDbHeaderDrag::OnLeftDown, this);
        child->Bind(wxEVT_MOTION, &CDbHeaderDrag::OnMotion, this);
        child->Bind(wxEVT_LEFT_UP, &CDbHeaderDrag::OnLeftUp, this);
        child->Bind(wxEVT_MOUSE_CAPTURE_LOST, [this](wxMouseCaptureLostEvent& event) {
            if (m_pressed < 0 || event.GetEventObject() != Header()) {
                event.Skip();
                return;
            }
            EndPress();
        });
    }
}

wxWindow* CDbHeaderDrag::Header() const {
    wxWindow* header = nullptr;
    for (wxWindow* child : m_list->GetChildren())
        if (!header || child->GetPosition().y < header->GetPosition().y) header = child;
    return header;
}

int CDbHeaderDrag::ColumnAt(const wxPoint& point, bool& divider) const {
    // The header scrolls sideways with the rows, which the list scrolls.
    const int x = m_list->CalcUnscrolledPosition(point).x;
    divider = false;
    int right = 0;
    for (int column = 0; column < m_list->GetColumnCount(); ++column) {
        right += m_list->GetColumnWidth(column);
        if (std::abs(x - right) < kDividerReach) {
            divider = true;
            return column;
        }
        if (x < right) return column;
    }
    return -1;
}

bool CDbHeaderDrag::IsHeaderEvent(const wxMouseEvent& event) const {
    return event.GetEventObject() == Header();
}

void CDbHeaderDrag::OnLeftDown(wxMouseEvent& event) {
    event.Skip();
    if (!IsHeaderEvent(event)) return;
    bool divider = false;
    const int column = ColumnAt(event.GetPosition(), divider);
    if (column < 0 || divider) return;
    // The press is held here: the column's click comes with the release, when no move was made.
    event.Skip(false);
    m_pressed = column;
    m_start = event.GetPosition();
    m_dragging = false;
    Header()->CaptureMouse();
}

void CDbHeaderDrag::OnMotion(wxMouseEvent& event) {
    event.Skip();
    if (m_pressed < 0 || !IsHeaderEvent(event)) return;
    event.Skip(false);
    const wxPoint moved = event.GetPosition() - m_start;
    if (m_dragging || std::abs(moved.x) < wxSystemSettings::GetMetric(wxSYS_DRAG_X, m_list)) return;
    m_dragging = true;
    Header()->SetCursor(wxCursor(wxCURSOR_HAND));
}

void CDbHeaderDrag::OnLeftUp(wxMouseEvent& event) {
    event.Skip();
    if (m_pressed < 0 || !IsHeaderEvent(event)) return;
    event.Skip(false);
    const int pressed = m_pressed;
    const bool dragging = m_dragging;
    EndPress();
    if (!dragging) {
        wxListEvent click(wxEVT_LIST_COL_CLICK, m_list->GetId());
        click.SetEventObject(m_list);
        click.SetColumn(pressed);
        click.SetPoint(event.GetPosition());
        m_list->GetEventHandler()->ProcessEvent(click);
        return;
    }
    bool divider = false;
    int place = ColumnAt(event.GetPosition(), divider);
    // Dropped right of the last item, the column becomes the last.
    if (place < 0) place = m_list->GetColumnCount() - 1;
    if (place != pressed) m_moved(pressed, place);
}

void CDbHeaderDrag::EndPress() {
    wxWindow* header = Header();
    if (header && header->HasCapture()) header->ReleaseMouse();
    if (m_dragging && header) header->SetCursor(wxNullCursor);
    m_pressed = -1;
    m_dragging = false;
}
