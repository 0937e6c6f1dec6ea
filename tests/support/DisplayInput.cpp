// DisplayInput.cpp - waits on the toolkit's connection to the X server until it has something to read.
#include "DisplayInput.h"

#include <gdk/gdkx.h>
#include <poll.h>

bool WaitForDisplayInput(std::chrono::microseconds longest) {
    GdkDisplay* display = gdk_display_get_default();
    if (!display || !GDK_IS_X11_DISPLAY(display)) return false;
    pollfd connection{ConnectionNumber(GDK_DISPLAY_XDISPLAY(display)), POLLIN, 0};
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(longest);
    const timespec wait{seconds.count(), std::chrono::nanoseconds(longest - seconds).count()};
    return ppoll(&connection, 1, &wait, nullptr) > 0;
}
