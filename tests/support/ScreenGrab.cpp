// ScreenGrab.cpp - reads a window's screen rectangle from the display's root window.
#include "ScreenGrab.h"

#include <gdk/gdk.h>
#include <wx/window.h>

#include <cstring>

// Another window lying over this one is in the picture too, as the root window is read.
wxImage ScreenImageOf(wxWindow* window) {
    return ScreenImageAt(window->GetScreenRect());
}

// An empty rectangle or a failed read gives an invalid image, so IsOk() tells the two outcomes
// apart.
wxImage ScreenImageAt(const wxRect& rect) {
    if (rect.IsEmpty()) return wxImage();
    GdkWindow* root = gdk_get_default_root_window();
    GdkPixbuf* shot = gdk_pixbuf_get_from_window(root, rect.x, rect.y, rect.width, rect.height);
    if (!shot) return wxImage();
    const int width = gdk_pixbuf_get_width(shot);
    const int height = gdk_pixbuf_get_height(shot);
    const int channels = gdk_pixbuf_get_n_channels(shot);
    const int stride = gdk_pixbuf_get_rowstride(shot);
    const guchar* pixels = gdk_pixbuf_read_pixels(shot);
    // Left uncleared, since the loop writes every pixel.
    wxImage image(width, height, false);
    unsigned char* out = image.GetData();
    for (int y = 0; y < height; ++y) {
        // Rows may end in padding, so each starts from the stride, not from width * channels.
        const guchar* row = pixels + static_cast<std::ptrdiff_t>(y) * stride;
        // With 4 channels, pixel 2 is read from byte 8 of its row and written at byte 6, its alpha
        // dropped.
        for (int x = 0; x < width; ++x, out += 3)
            std::memcpy(out, row + x * channels, 3);
    }
    // Only now, as `pixels` points into the pixbuf's own memory.
    g_object_unref(shot);
    return image;
}
