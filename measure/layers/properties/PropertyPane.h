// PropertyPane.h - the property pane: the property grid of the selection, inset by one pixel.
#pragma once

#include <wx/panel.h>

class CPropertyList;

class CPropertyPane : public wxPanel {
  public:
    CPropertyPane(wxWindow* parent, wxWindowID id);
    CPropertyList* List() const { return list_; }

  private:
    CPropertyList* list_ = nullptr;
};
