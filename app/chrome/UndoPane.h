// UndoPane.h - the undo/redo docking pane listing the active image view's undo steps.
#pragma once

#include <wx/button.h>
#include <wx/listctrl.h>
#include <wx/panel.h>

#include <vector>

// The undo/redo docking pane: the undo steps of the active image view, the current one checked, with
// Undo, Redo, open-as-new-image and delete buttons above them.
class CUrImplPane : public wxPanel {
  public:
    static constexpr int kPaneId = 420;

    explicit CUrImplPane(wxWindow* parent);
    ~CUrImplPane() override;

    wxListCtrl* List() const { return list_; }
    wxButton* Button(int command) const { return dynamic_cast<wxButton*>(FindWindow(command)); }
    // Shows the shown view's history again.
    void Refill();

  private:
    std::vector<int> SelectedRows() const;
    void OnCheck(wxListEvent& event);

    wxListCtrl* list_;
    bool filling_ = false;
};
