// ShownCursor.cpp - reads the cursor at the pointer through the X server's fixes extension.
#include "ShownCursor.h"

#include <X11/extensions/Xfixes.h>
#include <gdk/gdkx.h>

ShownCursor CursorAtPointer() {
    ShownCursor shown;
    Display* display = gdk_x11_display_get_xdisplay(gdk_display_get_default());
    XFixesCursorImage* image = XFixesGetCursorImage(display);
    if (!image) return shown;
    shown.size = wxSize(image->width, image->height);
    shown.hotSpot = wxPoint(image->xhot, image->yhot);
    if (image->xhot < image->width && image->yhot < image->height) {
        // Each pixel is ARGB with the alpha in its top byte.
        constexpr int kAlphaShift = 24;
        const unsigned long argb = image->pixels[size_t(image->yhot) * image->width + image->xhot];
        shown.hotSpotDrawn = (argb >> kAlphaShift & 0xFF) != 0;
    }
    XFree(image);
    return shown;
}
