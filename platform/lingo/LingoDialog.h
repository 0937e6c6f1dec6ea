// LingoDialog.h - localises a dialog's caption and controls in place by its resource name.
#pragma once

#include <wx/window.h>

#include <string>

#include "platform/lingo/Lingo.h"

// Localises a dialog in place by its resource name: the key "IDD_NAME" holds the caption and
// "IDD_NAME.<control id>" the text of each control. A key without text leaves the control's
// English text. Header-only, so the localisation store itself needs no window library.
inline void lingo_dialog_controls(wxWindow* parent, const std::string& name) {
    for (wxWindow* child : parent->GetChildren()) {
        if (child->IsTopLevel()) continue;
        const std::string& text = lingo_string_utf8((name + "." + std::to_string(child->GetId())).c_str());
        if (!text.empty()) child->SetLabel(wxString::FromUTF8(text));
        lingo_dialog_controls(child, name);
    }
}

inline void lingo_dialog(wxWindow* dialog, const char* name) {
    if (!dialog || !name) return;
    const std::string& caption = lingo_string_utf8(name);
    if (!caption.empty()) dialog->SetLabel(wxString::FromUTF8(caption));
    lingo_dialog_controls(dialog, name);
}
