// CameraGroupCaption.h - the clickable caption above each group of the camera pane.
#pragma once

#include <wx/panel.h>

#include <functional>

// Shows the group's caption with an arrow telling whether the group is open; a click asks the pane to
// collapse or expand the group.
class CCameraGroupCaption : public wxPanel {
  public:
    CCameraGroupCaption(wxWindow* parent, const wxString& text, std::function<void()> onClick);

    void SetExpanded(bool expanded);
    bool IsExpanded() const { return expanded_; }

  private:
    void OnPaint(wxPaintEvent&);

    wxString text_;
    bool expanded_ = true;
    bool pressed_ = false;
    std::function<void()> onClick_;
};
