// FocusButtons.h - the buttons the focus groups share: a value label that turns into a button under the
// mouse, and a step button that repeats while held.
#pragma once

#include <wx/button.h>
#include <wx/timer.h>

// Looks like a plain label until the mouse is over it, then like a push button; clicks like any button.
class CAfButton : public wxButton {
  public:
    // `align` is wxBU_LEFT, wxBU_RIGHT or 0 for centred text.
    CAfButton(wxWindow* parent, int id, long align);

    bool IsHot() const { return hot_; }

  private:
    void SetHot(bool hot);

    bool hot_ = false;
};

// A push button that, held down, clicks again after its first delay and then at the keyboard rate.
class CRepeatButton : public wxButton {
  public:
    CRepeatButton(wxWindow* parent, int id, const wxString& label);

    void SetRepeatDelay(int milliseconds) { delay_ = milliseconds; }

  private:
    void OnRepeat();

    int delay_ = 0;
    wxTimer repeat_;
};
