// SteadyScrollBars.cpp - classic scroll bars for a window through its toolkit scrolled window.
#include "browse/SteadyScrollBars.h"

#include <gtk/gtk.h>
#include <wx/window.h>

void UseSteadyScrollBars(wxWindow* window) {
    GtkWidget* widget = window ? window->GetHandle() : nullptr;
    if (widget && GTK_IS_SCROLLED_WINDOW(widget))
        gtk_scrolled_window_set_overlay_scrolling(GTK_SCROLLED_WINDOW(widget), FALSE);
}
