// TestKeys.h - the window tests' typing: key events the X server takes as a keyboard's.
#pragma once
// The toolkit's own input simulator opens a display connection for every object made and pauses after every
// key released, each character of a typed text among them, so typing a long text took seconds. This sends
// the same device events on the toolkit's own connection, waits until the server has taken them and lets the
// toolkit read them after each key, and pauses once, after a text's last character.

#include <wx/defs.h>

class TestKeys {
  public:
    // Gives the keyboard to the active top-level window, where the keys are meant to go.
    TestKeys();

    // `keycode` is a character or a WXK_ code; the modifiers are pressed before the key and released after.
    bool Char(int keycode, int modifiers = wxMOD_NONE);
    // Each character typed on a US keyboard layout, with Shift where the character needs it.
    bool Text(const char* text);

  private:
    bool Key(int keycode, bool down);
    void Modifiers(int modifiers, bool down);

    // Within a typed text, before its last character.
    bool typing_ = false;
};
