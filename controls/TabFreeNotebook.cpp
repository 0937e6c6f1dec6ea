// TabFreeNotebook.cpp - hides the notebook's tabs before the base class removes its pages.
#include "controls/TabFreeNotebook.h"

#include <gtk/gtk.h>

TabFreeNotebook::~TabFreeNotebook() {
    if (GtkWidget* widget = GetHandle(); widget && GTK_IS_NOTEBOOK(widget))
        gtk_notebook_set_show_tabs(GTK_NOTEBOOK(widget), FALSE);
}
