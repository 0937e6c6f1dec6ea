// CameraGroupCaption.cpp - the clickable caption above each group of the camera pane.
#include "camera/CameraGroupCaption.h"

#include <wx/dcbuffer.h>
#include <wx/settings.h>

CCameraGroupCaption::CCameraGroupCaption(wxWindow* parent, const wxString& text,
                                         std::function<void()> onClick)
    : wxPanel(parent, wxID_ANY), text_(text), onClick_(std::move(onClick)) {
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    SetCursor(wxCursor(wxCURSOR_HAND));
    const int textHeight = GetTextExtent(text_.empty() ? wxString("Ag") : text_).y;
    SetMinSize(wxSize(-1, textHeight + FromDIP(8)));
    Bind(wxEVT_PAINT, &CCameraGroupCaption::OnPaint, this);
    // A press and a release on the caption make one click, as on a button.
    Bind(wxEVT_LEFT_DOWN, [this](wxMouseEvent&) { pressed_ = true; });
    Bind(wxEVT_LEFT_DCLICK, [this](wxMouseEvent&) { pressed_ = true; });
    Bind(wxEVT_LEAVE_WINDOW, [this](wxMouseEvent& event) {
        pressed_ = false;
        event.Skip();
    });
    Bind(wxEVT_LEFT_UP, [this](wxMouseEvent&) {
        if (!pressed_) return;
        pressed_ = false;
        if (onClick_) onClick_();
    });
}

void CCameraGroupCaption::SetExpanded(bool expanded) {
    if (expanded_ == expanded) return;
    expanded_ = expanded;
    Refresh();
}

void CCameraGroupCaption::OnPaint(wxPaintEvent&) {
    wxAutoBufferedPaintDC dc(this);
    const wxSize size = GetClientSize();
    dc.SetBackground(wxBrush(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE)));
    dc.Clear();
    dc.SetPen(wxPen(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNSHADOW)));
    dc.DrawLine(0, size.y - 1, size.x, size.y - 1);
    // The arrow points down while the group is open and right while it is collapsed.
    const int arrow = FromDIP(8);
    const int left = FromDIP(6), middle = size.y / 2;
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetBrush(wxBrush(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNTEXT)));
    if (expanded_) {
        const wxPoint down[] = {{left, middle - arrow / 4},
                                {left + arrow, middle - arrow / 4},
                                {left + arrow / 2, middle + arrow / 4 + 1}};
        dc.DrawPolygon(3, down);
    } else {
        const wxPoint right[] = {{left + arrow / 4, middle - arrow / 2},
                                 {left + arrow / 4, middle + arrow / 2},
                                 {left + arrow * 3 / 4 + 1, middle}};
        dc.DrawPolygon(3, right);
    }
    dc.SetFont(GetFont().Bold());
    dc.SetTextForeground(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNTEXT));
    const wxSize extent = dc.GetTextExtent(text_);
    dc.DrawText(text_, left + arrow + FromDIP(6), (size.y - extent.y) / 2);
}
