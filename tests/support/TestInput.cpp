// TestInput.cpp - device events through the X server's test extension on the toolkit's own connection.
#include "TestInput.h"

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
#include <chrono>
#include <cstring>

namespace {

// Keys and buttons held down: the toolkit is let to read the events once the last is released, as a
// press alone may be half of a gesture.
int g_pressed = 0;

void Count(bool down) {
    if (down)
        ++g_pressed;
    else if (g_pressed > 0)
        --g_pressed;
}

Display* XDisplay() {
    GdkDisplay* display = gdk_display_get_default();
    return display && GDK_IS_X11_DISPLAY(display) ? GDK_DISPLAY_XDISPLAY(display) : nullptr;
}

// The pauses windows were found to need before a gesture (a menu's grab let go, a window just shown mapped)
// and after a click or a key (a page turned, a button's action run), as the toolkit's own simulator makes.
constexpr unsigned long kPauseBeforeMilliseconds = 50;
constexpr unsigned long kPauseAfterMilliseconds = 20;
// Far longer than a frame clock's cycle, which follows the display's refresh.
constexpr int kLongestCycleMilliseconds = 200;
// Reads of the toolkit's queue after input: an event handled may post another.
constexpr int kReadRounds = 2;

// Waits until the server has handled the events sent, which puts what they cause in the toolkit's queue,
// then lets the toolkit read it and, after a release, pauses.
void Deliver(Display* display, bool read, bool pause = false) {
    XSync(display, False);
    if (read) {
        // What a handler posted for after the event (a field reformatted, a selection made) runs before the
        // next key, as it would between a person's keys.
        for (int round = 0; round < kReadRounds; ++round) {
            wxYield();
            if (wxTheApp) wxTheApp->ProcessPendingEvents();
        }
    }
    if (pause) wxMilliSleep(kPauseAfterMilliseconds);
}

// The toolkit holds the last motion back until the frame clock of the window under the pointer next runs its
// cycle; waits for that cycle, then lets the toolkit hand the motion over.
void AwaitMotion() {
    GdkSeat* seat = gdk_display_get_default_seat(gdk_display_get_default());
    GdkDevice* pointer = seat ? gdk_seat_get_pointer(seat) : nullptr;
    GdkWindow* under = pointer ? gdk_device_get_window_at_position(pointer, nullptr, nullptr) : nullptr;
    GdkFrameClock* clock = under ? gdk_window_get_frame_clock(gdk_window_get_toplevel(under)) : nullptr;
    if (!clock) return;
    bool cycled = false;
    const gulong handler = g_signal_connect_swapped(clock, "after-paint",
                                                    G_CALLBACK(+[](bool* done) { *done = true; }), &cycled);
    gdk_frame_clock_request_phase(clock, GDK_FRAME_CLOCK_PHASE_FLUSH_EVENTS);
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(kLongestCycleMilliseconds);
    while (!cycled && std::chrono::steady_clock::now() < end) {
        wxYield();
        if (!cycled) wxMilliSleep(1);
    }
    g_signal_handler_disconnect(clock, handler);
    wxYield();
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

TestInput::TestInput(Reading reading) : reading_(reading) {
    Display* display = XDisplay();
    if (!display) return;
    // A window just shown takes the keyboard; the toolkit hears of it once it reads its events.
    if (Read()) wxYield();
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
    Deliver(display, false);
    gdk_x11_display_error_trap_pop_ignored(gdkDisplay);
}

bool TestInput::MouseMove(long x, long y) {
    Display* display = XDisplay();
    if (!display) return false;
    // Window coordinates are the toolkit's logical pixels; the server counts the display's.
    wxWindow* top = wxTheApp ? wxTheApp->GetTopWindow() : nullptr;
    const int scale = top && top->GetHandle() ? gtk_widget_get_scale_factor(top->GetHandle()) : 1;
    const bool sent = XTestFakeMotionEvent(display, -1, int(x * scale), int(y * scale), CurrentTime) != 0;
    Deliver(display, Read());
    if (Read()) AwaitMotion();
    return sent;
}

bool TestInput::Button(int button, bool down) {
    Display* display = XDisplay();
    if (!display) return false;
    unsigned int xButton = 0;
    switch (button) {
        case wxMOUSE_BTN_LEFT:
            xButton = Button1;
            break;
        case wxMOUSE_BTN_MIDDLE:
            xButton = Button2;
            break;
        case wxMOUSE_BTN_RIGHT:
            xButton = Button3;
            break;
        default:
            return false;
    }
    Count(down);
    const bool sent = XTestFakeButtonEvent(display, xButton, down, CurrentTime) != 0;
    Deliver(display, Read() && g_pressed == 0, g_pressed == 0);
    return sent;
}

bool TestInput::MouseDown(int button) {
    return Button(button, true);
}

bool TestInput::MouseUp(int button) {
    return Button(button, false);
}

bool TestInput::MouseClick(int button) {
    return MouseDown(button) && MouseUp(button);
}

bool TestInput::MouseDblClick(int button) {
    // The toolkit reads the first click with the second: the server stamps each press when it takes it, and
    // handling the first click before sending the second may, on a loaded machine, part them by more than a
    // double click's time.
    const Reading reading = reading_;
    reading_ = Reading::Later;
    const bool first = MouseClick(button);
    reading_ = reading;
    return MouseClick(button) && first;
}

bool TestInput::Key(int keycode, bool down) {
    Display* display = XDisplay();
    if (!display) return false;
    const KeySym symbol = SymbolOf(keycode);
    const KeyCode key = symbol == NoSymbol ? 0 : XKeysymToKeycode(display, symbol);
    if (key == 0) return false;
    Count(down);
    const bool sent = XTestFakeKeyEvent(display, key, down, CurrentTime) != 0;
    Deliver(display, Read() && g_pressed == 0, g_pressed == 0 && !typing_);
    return sent;
}

void TestInput::Modifiers(int modifiers, bool down) {
    if (modifiers & wxMOD_SHIFT) Key(WXK_SHIFT, down);
    if (modifiers & wxMOD_ALT) Key(WXK_ALT, down);
    if (modifiers & wxMOD_CONTROL) Key(WXK_CONTROL, down);
}

bool TestInput::KeyDown(int keycode, int modifiers) {
    Modifiers(modifiers, true);
    return Key(keycode, true);
}

bool TestInput::KeyUp(int keycode, int modifiers) {
    const bool sent = Key(keycode, false);
    Modifiers(modifiers, false);
    return sent;
}

bool TestInput::Char(int keycode, int modifiers) {
    const bool down = KeyDown(keycode, modifiers);
    return KeyUp(keycode, modifiers) && down;
}

bool TestInput::Text(const char* text) {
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
