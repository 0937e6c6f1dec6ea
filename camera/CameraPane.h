#pragma once

#include <wx/listbox.h>
#include <wx/panel.h>

#include <string>
#include <vector>

// The camera docking pane: the list of attached cameras that live frames are opened from.
class CCameraPane : public wxPanel {
  public:
    static constexpr int kPaneId = 407;

    // layoutText: the configuration's "camerasidebar" text; button: CameraSidebar\button (0..2).
    CCameraPane(wxWindow* parent, const std::string& layoutText, int button);

    // Rebuilds the list from the application's device table (display names), or "ids_nodevice".
    void FillDeviceList(const std::vector<std::string>& deviceNames);
    int deviceCount() const { return deviceCount_; }

  private:
    wxListBox* list_;
    std::string layoutText_;
    int button_;
    int deviceCount_ = 0;
};
