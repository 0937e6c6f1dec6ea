// Finds where the toolkit shows a tab's close button, a toolbar's tool, a menu item or the parts of a file
// dialog, and types into its file dialogs.
#include "GtkProbe.h"

#include <gtk/gtk.h>
#include <wx/choice.h>
#include <wx/filedlg.h>
#include <wx/mdi.h>
#include <wx/menu.h>
#include <wx/toolbar.h>

namespace {

// The first widget of that name (a widget without one is named by its type), or with `mapped` the first
// such widget on the screen.
GtkWidget* FindNamedChild(GtkWidget* widget, const char* name, bool mapped = false) {
    if (g_strcmp0(gtk_widget_get_name(widget), name) == 0 && (!mapped || gtk_widget_get_mapped(widget)))
        return widget;
    if (!GTK_IS_CONTAINER(widget)) return nullptr;
    GList* children = gtk_container_get_children(GTK_CONTAINER(widget));
    GtkWidget* found = nullptr;
    for (GList* item = children; item && !found; item = item->next)
        found = FindNamedChild(GTK_WIDGET(item->data), name, mapped);
    g_list_free(children);
    return found;
}

wxRect WidgetScreenRect(GtkWidget* widget) {
    if (!widget || !gtk_widget_get_mapped(widget)) return {};
    GtkAllocation area;
    gtk_widget_get_allocation(widget, &area);
    gint x = 0, y = 0;
    gdk_window_get_origin(gtk_widget_get_window(widget), &x, &y);
    return wxRect(x + area.x, y + area.y, area.width, area.height);
}

}  // namespace

wxRect TabCloseButtonScreenRect(wxMDIChildFrame& frame) {
    // The tab stands in the notebook of the frame's tab group.
    GtkNotebook* notebook = GTK_NOTEBOOK(frame.GetParent()->GetHandle());
    GtkWidget* label = gtk_notebook_get_tab_label(notebook, frame.GetHandle());
    GtkWidget* button = label ? FindNamedChild(label, "tab-close") : nullptr;
    return WidgetScreenRect(button);
}

std::string TabCloseButtonTooltip(wxMDIChildFrame& frame) {
    GtkNotebook* notebook = GTK_NOTEBOOK(frame.GetParent()->GetHandle());
    GtkWidget* label = gtk_notebook_get_tab_label(notebook, frame.GetHandle());
    GtkWidget* button = label ? FindNamedChild(label, "tab-close") : nullptr;
    gchar* text = button ? gtk_widget_get_tooltip_text(button) : nullptr;
    const std::string tooltip = text ? text : "";
    g_free(text);
    return tooltip;
}

wxRect TabTitleScreenRect(wxMDIChildFrame& frame) {
    // The tab stands in the notebook of the frame's tab group.
    GtkNotebook* notebook = GTK_NOTEBOOK(frame.GetParent()->GetHandle());
    GtkWidget* tab = gtk_notebook_get_tab_label(notebook, frame.GetHandle());
    if (!tab) return {};
    // The title is the tab's first label; a tab without one is clicked at its left end.
    GtkWidget* title = GTK_IS_LABEL(tab) ? tab : nullptr;
    if (!title && GTK_IS_CONTAINER(tab)) {
        GList* children = gtk_container_get_children(GTK_CONTAINER(tab));
        for (GList* item = children; item && !title; item = item->next)
            if (GTK_IS_LABEL(item->data)) title = GTK_WIDGET(item->data);
        g_list_free(children);
    }
    return WidgetScreenRect(title ? title : tab);
}

bool TabShown(wxMDIChildFrame& frame) {
    if (!frame.GetParent() || !GTK_IS_NOTEBOOK(frame.GetParent()->GetHandle())) return false;
    GtkNotebook* notebook = GTK_NOTEBOOK(frame.GetParent()->GetHandle());
    return gtk_notebook_page_num(notebook, frame.GetHandle()) >= 0 &&
           gtk_widget_get_visible(frame.GetHandle());
}

wxRect ToolScreenRect(wxToolBar& toolbar, int id) {
    const int position = toolbar.GetToolPos(id);
    if (position < 0) return {};
    // Every tool, separator and control is one item of the toolkit's toolbar, in the same order.
    GtkToolItem* item = gtk_toolbar_get_nth_item(toolbar.GTKGetToolbar(), position);
    return item ? WidgetScreenRect(GTK_WIDGET(item)) : wxRect();
}

void TypeFileChooserName(wxFileDialog& dialog, const std::string& text) {
    gtk_file_chooser_set_current_name(GTK_FILE_CHOOSER(dialog.GetHandle()), text.c_str());
}

wxRect FileChooserScreenRect(wxFileDialog& dialog) {
    GdkWindow* window = gtk_widget_get_window(dialog.GetHandle());
    if (!window || !gtk_widget_get_mapped(dialog.GetHandle())) return {};
    GdkRectangle frame;
    gdk_window_get_frame_extents(window, &frame);
    return wxRect(frame.x, frame.y, frame.width, frame.height);
}

wxRect FileChooserButtonRect(wxFileDialog& dialog, bool accept) {
    GtkWidget* button = gtk_dialog_get_widget_for_response(
        GTK_DIALOG(dialog.GetHandle()), accept ? GTK_RESPONSE_ACCEPT : GTK_RESPONSE_CANCEL);
    return WidgetScreenRect(button);
}

wxRect FileChooserNameRect(wxFileDialog& dialog) {
    return WidgetScreenRect(FindNamedChild(dialog.GetHandle(), "GtkFileChooserEntry", true));
}

wxRect MenuTitleScreenRect(wxMenu& menu) {
    // A menu of the bar is opened by the bar's item that owns it.
    return WidgetScreenRect(menu.m_owner);
}

wxRect MenuItemScreenRect(wxMenuItem& item) {
    return MenuShownOnScreen(*item.GetMenu()) ? WidgetScreenRect(item.GetMenuItem()) : wxRect();
}

bool ChoiceListShown(wxChoice& choice) {
    gboolean shown = FALSE;
    if (GTK_IS_COMBO_BOX(choice.GetHandle()))
        g_object_get(choice.GetHandle(), "popup-shown", &shown, nullptr);
    return shown;
}

wxPoint ChoiceListOpener(wxChoice& choice) {
    // A list with an edit (a read-only combo box) opens from its button at the right end only.
    const wxRect rect = choice.GetScreenRect();
    const bool hasEdit = GTK_IS_COMBO_BOX(choice.GetHandle()) &&
                         gtk_combo_box_get_has_entry(GTK_COMBO_BOX(choice.GetHandle()));
    return hasEdit ? wxPoint(rect.GetRight() - rect.height / 2, rect.y + rect.height / 2)
                   : rect.GetPosition() + rect.GetSize() / 2;
}

bool MenuShownOnScreen(wxMenu& menu) {
    return menu.m_menu && gtk_widget_get_mapped(menu.m_menu);
}

bool MenuItemSelected(wxMenuItem& item) {
    GtkWidget* shell = item.GetMenu()->m_menu;
    return shell && gtk_menu_shell_get_selected_item(GTK_MENU_SHELL(shell)) == item.GetMenuItem();
}

bool MenuItemShownEnabled(wxMenuItem& item) {
    return item.GetMenuItem() && gtk_widget_is_sensitive(item.GetMenuItem());
}

bool HoldsWindowFocus(wxWindow& window) {
    GtkWidget* widget = window.GetHandle();
    GtkWidget* top = widget ? gtk_widget_get_toplevel(widget) : nullptr;
    if (!top || !GTK_IS_WINDOW(top)) return false;
    GtkWidget* focus = gtk_window_get_focus(GTK_WINDOW(top));
    return focus && (focus == widget || gtk_widget_is_ancestor(focus, widget));
}
