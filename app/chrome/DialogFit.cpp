// DialogFit.cpp - shrinks and places the program's dialogs so that they fit the screen they open on.
#include "app/chrome/DialogFit.h"

#include <gtk/gtk.h>
#include <wx/dialog.h>
#include <wx/display.h>
#include <wx/sizer.h>

#include "app/chrome/ScreenFitRect.h"

namespace {

wxDialog* DialogShownBy(GtkWidget* widget) {
    for (wxWindow* window : wxTopLevelWindows)
        if (window->GetHandle() == widget) return dynamic_cast<wxDialog*>(window);
    return nullptr;
}

// A dialog is sized by its contents or by the size it was last left at, either of which may exceed a
// small screen; placed over its parent it then reaches above the screen, its buttons below it. One given
// a fixed size smaller than its contents would squeeze them.
void FitToScreen(wxDialog& dialog) {
    wxWindow* parent = dialog.GetParent() ? wxGetTopLevelParent(dialog.GetParent()) : nullptr;
    const int display = wxDisplay::GetFromWindow(parent ? parent : &dialog);
    const wxRect area = wxDisplay(display == wxNOT_FOUND ? 0u : unsigned(display)).GetClientArea();
    // The size its laid-out contents take, whatever smaller size the dialog was given.
    const wxSize smallest = dialog.GetEffectiveMinSize();
    wxSize contents = smallest;
    if (wxSizer* sizer = dialog.GetSizer()) contents.IncTo(dialog.ClientToWindowSize(sizer->GetMinSize()));
    if (const auto fitted = FitRectToScreen(dialog.GetRect(), smallest, contents,
                                            parent ? parent->GetScreenRect() : area, area)) {
        dialog.SetSize(*fitted);
        // The toolkit keeps the position it is told only when it differs from the one the dialog believes
        // it has, which for a dialog the toolkit centres is none of its own.
        gtk_window_move(GTK_WINDOW(dialog.GetHandle()), fitted->x, fitted->y);
    }
}

// The toolkit's own dialogs (file choosers, message boxes) are sized by the toolkit, not by their contents'
// sizers, and pass by.
gboolean OnDialogMap(GSignalInvocationHint*, guint count, const GValue* values, gpointer) {
    if (count > 0 && G_VALUE_HOLDS_OBJECT(&values[0]))
        if (GObject* object = static_cast<GObject*>(g_value_get_object(&values[0]));
            object && GTK_IS_WINDOW(object) && !GTK_IS_DIALOG(object))
            if (wxDialog* dialog = DialogShownBy(GTK_WIDGET(object))) FitToScreen(*dialog);
    return TRUE;  // stays for every later dialog
}

}  // namespace

void KeepDialogsOnScreen() {
    static bool installed = false;
    if (installed) return;
    installed = true;
    g_signal_add_emission_hook(g_signal_lookup("map", GTK_TYPE_WIDGET), 0, OnDialogMap, nullptr, nullptr);
}
