// TestKeys.cpp - key events through the X server's test extension on the toolkit's own connection.
#include "TestKeys.h"

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#include <gdk/gdkx.h>
#include <gtk/gtk.h>
#include <wx/app.h>
#include <wx/toplevel.h>
#include <wx/utils.h>
#include <wx/window.h>

#include <cctype>
#include <cstring>

namespace {

// Keys held down: the toolkit is let to read the events once the last is released, as a press alone may be
// half of a chord.
int g_pressed = 0;

Display* XDisplay() {
    GdkDisplay* display = gdk_display_get_default();
    return display && GDK_IS_X11_DISPLAY(display) ? GDK_DISPLAY_XDISPLAY(display) : nullptr;
}

// The pauses windows were found to need before typing (a window just shown mapped) and after a key (a
// button's action run), as the toolkit's own simulator makes.
constexpr unsigned long kPauseBeforeMilliseconds = 50;
constexpr unsigned long kPauseAfterMilliseconds = 20;
// Reads of the toolkit's queue after a key: an event handled may post another.
constexpr int kReadRounds = 2;

// Waits until the server has handled the events sent, which puts what they cause in the toolkit's queue,
// then lets the toolkit read it and, after a release, pauses.
void Deliver(Display* display, bool read, bool pause) {
    XSync(display, False);
    if (read) {
        // What a handler posted for after the key (a field reformatted, a selection made) runs before the
        // next key, as it would between a person's keys.
        for (int round = 0; round < kReadRounds; ++round) {
            wxYield();
            if (wxTheApp) wxTheApp->ProcessPendingEvents();
        }
    }
    if (pause) wxMilliSleep(kPauseAfterMilliseconds);
}

struct KeyName {
    int code;
    KeySym symbol;
};

constexpr KeyName kKeys[] = {
    {WXK_BACK, XK_BackSpace},
    {WXK_TAB, XK_Tab},
    {WXK_RETURN, XK_Return},
    {WXK_ESCAPE, XK_Escape},
    {WXK_SPACE, XK_space},
    {WXK_DELETE, XK_Delete},
    {WXK_SHIFT, XK_Shift_L},
    {WXK_ALT, XK_Alt_L},
    {WXK_CONTROL, XK_Control_L},
    {WXK_MENU, XK_Menu},
    {WXK_PAUSE, XK_Pause},
    {WXK_CAPITAL, XK_Caps_Lock},
    {WXK_END, XK_End},
    {WXK_HOME, XK_Home},
    {WXK_LEFT, XK_Left},
    {WXK_UP, XK_Up},
    {WXK_RIGHT, XK_Right},
    {WXK_DOWN, XK_Down},
    {WXK_INSERT, XK_Insert},
    {WXK_PAGEUP, XK_Prior},
    {WXK_PAGEDOWN, XK_Next},
    {WXK_NUMLOCK, XK_Num_Lock},
    {WXK_SCROLL, XK_Scroll_Lock},
    {WXK_NUMPAD_ADD, XK_KP_Add},
    {WXK_NUMPAD_SUBTRACT, XK_KP_Subtract},
    {WXK_NUMPAD_MULTIPLY, XK_KP_Multiply},
    {WXK_NUMPAD_DIVIDE, XK_KP_Divide},
    {WXK_NUMPAD_DECIMAL, XK_KP_Decimal},
    {WXK_NUMPAD_ENTER, XK_KP_Enter},
};

KeySym SymbolOf(int code) {
    for (const KeyName& key : kKeys)
        if (key.code == code) return key.symbol;
    if (code >= WXK_F1 && code <= WXK_F24) return XK_F1 + (code - WXK_F1);
    if (code >= WXK_NUMPAD0 && code <= WXK_NUMPAD9) return XK_KP_0 + (code - WXK_NUMPAD0);
    // Printable characters are their own symbols.
    constexpr int kFirstPrintable = 0x20;
    constexpr int kLastPrintable = 0x7E;
    if (code >= kFirstPrintable && code <= kLastPrintable) return KeySym(code);
    return NoSymbol;
}

// A character that needs Shift on a US layout becomes the one on its key without it.
bool Unshifted(char& ch) {
    static const char kShifted[] = "~!@#$%^&*()_+|{}:\"<>?";
    static const char kPlain[] = "`1234567890-=\\[];',./";
    static_assert(sizeof kShifted == sizeof kPlain);
    const char* at = std::strchr(kShifted, ch);
    if (!at || ch == '\0') return false;
    ch = kPlain[at - kShifted];
    return true;
}

}  // namespace

TestKeys::TestKeys() {
    Display* display = XDisplay();
    if (!display) return;
    // A window just shown takes the keyboard; the toolkit hears of it once it reads its events.
    wxYield();
    wxMilliSleep(kPauseBeforeMilliseconds);
    wxWindow* window = nullptr;
    for (wxWindow* top : wxTopLevelWindows) {
        auto* frame = wxDynamicCast(top, wxTopLevelWindow);
        if (frame && frame->IsShown() && frame->IsActive()) {
            window = frame;
            break;
        }
    }
    if (wxWindow* focus = window ? nullptr : wxWindow::FindFocus()) window = wxGetTopLevelParent(focus);
    if (!window && wxTheApp) window = wxTheApp->GetTopWindow();
    GdkWindow* gdkWindow = window ? gtk_widget_get_window(window->GetHandle()) : nullptr;
    // The server refuses the keyboard to a window not on the screen (yet, or any more).
    if (!gdkWindow || !gdk_window_is_viewable(gdkWindow)) return;
    GdkDisplay* gdkDisplay = gdk_display_get_default();
    gdk_x11_display_error_trap_push(gdkDisplay);
    XSetInputFocus(display, GDK_WINDOW_XID(gdkWindow), RevertToPointerRoot, CurrentTime);
    Deliver(display, false, false);
    gdk_x11_display_error_trap_pop_ignored(gdkDisplay);
}

bool TestKeys::Key(int keycode, bool down) {
    Display* display = XDisplay();
    if (!display) return false;
    const KeySym symbol = SymbolOf(keycode);
    const KeyCode key = symbol == NoSymbol ? 0 : XKeysymToKeycode(display, symbol);
    if (key == 0) return false;
    if (down)
        ++g_pressed;
    else if (g_pressed > 0)
        --g_pressed;
    const bool sent = XTestFakeKeyEvent(display, key, down, CurrentTime) != 0;
    Deliver(display, g_pressed == 0, g_pressed == 0 && !typing_);
    return sent;
}

void TestKeys::Modifiers(int modifiers, bool down) {
    if (modifiers & wxMOD_SHIFT) Key(WXK_SHIFT, down);
    if (modifiers & wxMOD_ALT) Key(WXK_ALT, down);
    if (modifiers & wxMOD_CONTROL) Key(WXK_CONTROL, down);
}

bool TestKeys::Char(int keycode, int modifiers) {
    Modifiers(modifiers, true);
    const bool down = Key(keycode, true);
    const bool up = Key(keycode, false);
    Modifiers(modifiers, false);
    return down && up;
}

bool TestKeys::Text(const char* text) {
    for (; *text; ++text) {
        char ch = *text;
        int modifiers = wxMOD_NONE;
        if (std::isupper(static_cast<unsigned char>(ch)) || Unshifted(ch)) modifiers |= wxMOD_SHIFT;
        // A text control takes the characters in order: only the last one is followed by the pause.
        typing_ = text[1] != '\0';
        const bool typed = Char(ch, modifiers);
        typing_ = false;
        if (!typed) return false;
    }
    return true;
}
