// FullScreenMode.h - the main frame's full-screen mode.
#pragma once

#include <wx/frame.h>
#include <wx/gdicmn.h>
#include <wx/mdi.h>
#include <wx/weakref.h>

#include <string>

class wxAuiManager;
class Profile;

// View > Full Screen: the frame covers its monitor without docking panes, bars and menu bar, with a
// small floating window whose one button leaves the mode again; Escape leaves it too. With
// Settings\FullScreenFitWindow the active image fits the screen and gets its zoom and scroll back
// on leaving.
class FullScreenMode {
  public:
    FullScreenMode(wxMDIParentFrame& main, wxAuiManager& panes, Profile& profile);
    ~FullScreenMode();
    FullScreenMode(const FullScreenMode&) = delete;
    FullScreenMode& operator=(const FullScreenMode&) = delete;

    bool IsActive() const { return active_; }
    void Toggle();
    void Enter();
    void Leave();
    wxFrame* Toolbar() const { return toolbar_; }

  private:
    wxMDIParentFrame& main_;
    wxAuiManager& panes_;
    Profile& profile_;
    bool active_ = false;
    wxRect previous_;
    wxString perspective_;
    // Gone with the main frame too, which may be destroyed after this object.
    wxWeakRef<wxFrame> toolbar_;
};

// Binds the command and Escape to the main frame; the mode object lives as long as the frame.
FullScreenMode* InstallFullScreenMode(wxMDIParentFrame& main, wxAuiManager& panes, Profile& profile);
