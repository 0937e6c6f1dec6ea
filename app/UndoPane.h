#pragma once

#include <wx/listbox.h>
#include <wx/panel.h>

// The undo/redo docking pane: the undo steps of the active image view.
class CUrImplPane : public wxPanel {
  public:
    static constexpr int kPaneId = 420;

    explicit CUrImplPane(wxWindow* parent);

  private:
    wxListBox* list_;
};
