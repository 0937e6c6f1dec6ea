// Finds the close button on a child frame's tab through the toolkit, as a user sees it.
#include "TabCloseProbe.h"

#include <gtk/gtk.h>
#include <wx/mdi.h>

namespace {

// Searches the GTK widgets of a notebook tab's label for the one named "tab-close" and gives its
// place on the screen. The search goes depth first, tests a widget before its children and ends
// with null when no name matches.
GtkWidget* FindNamedChild(GtkWidget* widget, const char* name) {
    if (g_strcmp0(gtk_widget_get_name(widget), name) == 0) return widget;
    if (!GTK_IS_CONTAINER(widget)) return nullptr;
    GList* children = gtk_container_get_children(GTK_CONTAINER(widget));
    GtkWidget* found = nullptr;
    for (GList* item = children; item && !found; item = item->next)
        found = FindNamedChild(GTK_WIDGET(item->data), name);
    // The list belongs to the caller, but the widgets in it still belong to the container.
    g_list_free(children);
    return found;
}

}  // namespace

wxRect TabCloseButtonScreenRect(wxMDIChildFrame& frame) {
    wxMDIClientWindowBase* client = frame.GetMDIParent()->GetClientWindow();
    GtkNotebook* notebook = GTK_NOTEBOOK(client->GetHandle());
    GtkWidget* label = gtk_notebook_get_tab_label(notebook, frame.GetHandle());
    GtkWidget* button = label ? FindNamedChild(label, "tab-close") : nullptr;
    // An unmapped button is not shown, so it counts as none.
    if (!button || !gtk_widget_get_mapped(button)) return {};
    GtkAllocation area;
    gtk_widget_get_allocation(button, &area);
    gint x = 0, y = 0;
    gdk_window_get_origin(gtk_widget_get_window(button), &x, &y);
    // The allocation is relative to the window whose origin was just read: an origin of (100, 50)
    // and an area at (4, 3) give (104, 53).
    return wxRect(x + area.x, y + area.y, area.width, area.height);
}
