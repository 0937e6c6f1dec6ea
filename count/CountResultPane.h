// CountResultPane.h - the docking pane listing count results, and the pointer to the main frame's one.
#pragma once

#include <wx/listctrl.h>
#include <wx/panel.h>

// The count results docking pane: one row per counted object, or per class.
class CCountResultPane : public wxPanel {
  public:
    static constexpr int kPaneId = 489;

    // showObjects: CountResult\Object, object rows (true) or class rows (false).
    CCountResultPane(wxWindow* parent, bool showObjects);
    ~CCountResultPane() override;

    bool showsObjects() const { return showObjects_; }

  private:
    wxListCtrl* list_;
    bool showObjects_;
};

// The pane of the main frame while it exists; set by its constructor.
extern CCountResultPane* g_countResultPane;
