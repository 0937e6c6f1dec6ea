// FileChooserFit.cpp - shrinks and places the toolkit's file choosers so that they fit the screen.
#include "app/chrome/FileChooserFit.h"

#include <gtk/gtk.h>

#include "app/chrome/ScreenFitRect.h"

namespace {

GdkMonitor* MonitorOf(GtkWindow* window) {
    GdkDisplay* display = gtk_widget_get_display(GTK_WIDGET(window));
    GtkWindow* parent = gtk_window_get_transient_for(window);
    GdkWindow* parentWindow = parent ? gtk_widget_get_window(GTK_WIDGET(parent)) : nullptr;
    GdkMonitor* monitor = parentWindow ? gdk_display_get_monitor_at_window(display, parentWindow) : nullptr;
    if (!monitor) monitor = gdk_display_get_primary_monitor(display);
    return monitor ? monitor : gdk_display_get_monitor(display, 0);
}

// The toolkit sizes a chooser by its contents or by the size it last had, either of which may exceed a
// small screen; placed over its parent it then reaches above the screen, its buttons below it.
void FitToWorkArea(GtkWindow* window) {
    GdkMonitor* monitor = MonitorOf(window);
    if (!monitor) return;
    GdkRectangle area;
    gdk_monitor_get_workarea(monitor, &area);
    int width = 0, height = 0;
    gtk_window_get_size(window, &width, &height);
    GtkRequisition smallest;
    gtk_widget_get_preferred_size(GTK_WIDGET(window), &smallest, nullptr);
    GdkRectangle over = area;
    GtkWindow* parent = gtk_window_get_transient_for(window);
    if (GdkWindow* parentWindow = parent ? gtk_widget_get_window(GTK_WIDGET(parent)) : nullptr)
        gdk_window_get_frame_extents(parentWindow, &over);
    const std::optional<wxRect> fitted = FitRectToScreen(
        {0, 0, width, height}, {smallest.width, smallest.height}, {smallest.width, smallest.height},
        {over.x, over.y, over.width, over.height}, {area.x, area.y, area.width, area.height});
    if (!fitted) return;
    gtk_window_resize(window, fitted->width, fitted->height);
    gtk_window_move(window, fitted->x, fitted->y);
}

gboolean OnWidgetMap(GSignalInvocationHint*, guint count, const GValue* values, gpointer) {
    if (count > 0 && G_VALUE_HOLDS_OBJECT(&values[0]))
        if (GObject* object = static_cast<GObject*>(g_value_get_object(&values[0]));
            object && GTK_IS_FILE_CHOOSER_DIALOG(object))
            FitToWorkArea(GTK_WINDOW(object));
    return TRUE;  // stays for every later chooser
}

}  // namespace

void KeepFileChoosersOnScreen() {
    static bool installed = false;
    if (installed) return;
    installed = true;
    g_signal_add_emission_hook(g_signal_lookup("map", GTK_TYPE_WIDGET), 0, OnWidgetMap, nullptr, nullptr);
}
