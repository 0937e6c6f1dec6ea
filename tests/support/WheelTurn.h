// WheelTurn.h - mouse wheel notches sent through the X server, as a real wheel sends them.
#pragma once

#include "tests/support/GuiHarness.h"

#include <cstdlib>

// After the toolkit's headers: the X headers define macros that clash with their names.
#include <X11/extensions/XTest.h>
#include <gdk/gdkx.h>

// The X server's buttons for a wheel notch away from the user and towards them.
inline constexpr unsigned kWheelUp = 4;
inline constexpr unsigned kWheelDown = 5;

// Wheel notches where the pointer is: away from the user when positive, towards them when negative.
inline void TurnWheel(int notches) {
    Display* display = gdk_x11_get_default_xdisplay();
    const unsigned button = notches < 0 ? kWheelDown : kWheelUp;
    for (int i = 0; i < std::abs(notches); ++i) {
        XTestFakeButtonEvent(display, button, True, CurrentTime);
        XTestFakeButtonEvent(display, button, False, CurrentTime);
    }
    XFlush(display);
    GuiSettle();
}
