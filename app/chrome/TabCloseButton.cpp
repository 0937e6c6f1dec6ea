// The close button on a child frame's tab: the toolkit's notebook tab gets the title and a button.
#include "app/chrome/TabCloseButton.h"

#include <gtk/gtk.h>
#include <wx/mdi.h>

#include "platform/lingo/Lingo.h"

namespace {

void CloseTabFrame(GtkButton*, gpointer frame) {
    // Close asks the frame as the close command would (save prompts included).
    static_cast<wxMDIChildFrame*>(frame)->Close();
}

}  // namespace

void ShowTabCloseButton(wxMDIChildFrame& frame) {
    // The tab stands in the notebook of the frame's tab group.
    const wxWindow* client = frame.GetParent();
    if (!client || !client->GetHandle() || !GTK_IS_NOTEBOOK(client->GetHandle()) || !frame.GetHandle())
        return;
    GtkNotebook* notebook = GTK_NOTEBOOK(client->GetHandle());
    GtkWidget* page = frame.GetHandle();
    if (gtk_notebook_page_num(notebook, page) < 0) return;

    GtkWidget* box = gtk_box_new(GTK_ORIENTATION_HORIZONTAL, 4);
    GtkWidget* label = gtk_label_new(frame.GetTitle().utf8_str());
    GtkWidget* button = gtk_button_new_from_icon_name("window-close-symbolic", GTK_ICON_SIZE_MENU);
    gtk_button_set_relief(GTK_BUTTON(button), GTK_RELIEF_NONE);
    gtk_widget_set_focus_on_click(button, FALSE);
    gtk_widget_set_name(button, "tab-close");
    // The button says what it does in the user's language.
    gtk_widget_set_tooltip_text(button, lingo_string_utf8("ids_close").c_str());
    gtk_box_pack_start(GTK_BOX(box), label, TRUE, TRUE, 0);
    gtk_box_pack_start(GTK_BOX(box), button, FALSE, FALSE, 0);
    gtk_widget_show_all(box);
    g_signal_connect(button, "clicked", G_CALLBACK(CloseTabFrame), &frame);
    gtk_notebook_set_tab_label(notebook, page, box);
}
