// TestInput.h - the window tests' pointer and keys: input events the X server takes as a device's.
#pragma once
// The toolkit's own input simulator opens a display connection for every object made, and pauses after
// every key and button released, the characters of a typed text among them, so typing took much of a window
// test's time. This one sends the same device events on the toolkit's own connection, waits until the server
// has taken them, and keeps the pauses windows need around gestures but types a text's characters without
// one between them.

#include <wx/defs.h>
#include <wx/gdicmn.h>
#include <wx/mousestate.h>

class TestInput {
  public:
    // `Now`: the toolkit reads what the input causes before a call returns. `Later`: the input waits in the
    // toolkit's queue for its event loop, for input sent from a timer's handler while a modal window runs:
    // a modal loop that the input opens inside the handler would keep that timer from firing again.
    enum class Reading { Now, Later };

    // Gives the keyboard to the active top-level window, where the keys are meant to go.
    explicit TestInput(Reading reading = Reading::Now);

    bool MouseMove(long x, long y);
    bool MouseMove(const wxPoint& screen) { return MouseMove(screen.x, screen.y); }
    bool MouseDown(int button = wxMOUSE_BTN_LEFT);
    bool MouseUp(int button = wxMOUSE_BTN_LEFT);
    bool MouseClick(int button = wxMOUSE_BTN_LEFT);
    bool MouseDblClick(int button = wxMOUSE_BTN_LEFT);

    // `keycode` is a character or a WXK_ code; the modifiers are pressed before the key and released after.
    bool KeyDown(int keycode, int modifiers = wxMOD_NONE);
    bool KeyUp(int keycode, int modifiers = wxMOD_NONE);
    bool Char(int keycode, int modifiers = wxMOD_NONE);
    // Each character typed on a US keyboard layout, with Shift where the character needs it.
    bool Text(const char* text);

  private:
    bool Button(int button, bool down);
    bool Key(int keycode, bool down);
    void Modifiers(int modifiers, bool down);

    bool Read() const { return reading_ == Reading::Now; }

    Reading reading_;
    // Within a typed text, before its last character.
    bool typing_ = false;
};
