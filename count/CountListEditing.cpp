// CountListEditing.cpp - the category palette, the colour popup and the name editor of the counting
// dialogs' category lists.
#include "count/CountListEditing.h"

#include <wx/textctrl.h>

#include <algorithm>
#include <utility>

#include "controls/ColorControls.h"
#include "platform/lingo/Lingo.h"

namespace {

// Gives the category lists their default colours, a popup that the same call opens or closes, and
// a text field laid over a cell. Results come back through the caller's IColorBar and `end`
// callback; the caller's popup pointer is the one record of whether a popup is open.
constexpr int kPopupColumns = 5;

}  // namespace

const std::vector<long>& CountCategoryPalette() {
    static const std::vector<long> palette = {
        0x0000FF, 0x00FF00, 0xFF0000, 0x000080, 0xFFFF00, 0x008000, 0xFF00FF, 0x008080, 0x800000, 0x00FFFF,
        0x800080, 0x808000, 0xC0DCC0, 0xF0CAA6, 0x8080C0, 0x0080C0, 0x8000C0, 0x80C000, 0xFFC000, 0x00C0A8};
    return palette;
}

long CountPaletteColour(size_t index) {
    const std::vector<long>& palette = CountCategoryPalette();
    return palette[std::min(index, palette.size() - 1)];
}

void ToggleCountColorPopup(CMFCColorPopupMenuEx*& popup, IColorBar* bar, wxWindow* parent, wxPoint screen,
                           long colour, long automatic) {
    if (popup) {
        // The caller's pointer is cleared and the callback detached before Dismiss, so nothing
        // that runs during closing finds a popup still marked open or reports to the bar.
        CMFCColorPopupMenuEx* open = std::exchange(popup, nullptr);
        open->bar()->SetCallback(nullptr);
        open->Dismiss();
        return;
    }
    popup = new CMFCColorPopupMenuEx(
        parent, nullptr, CountCategoryPalette(), colour, wxString::FromUTF8(lingo_string_utf8("ids_default")),
        wxString::FromUTF8(lingo_string_utf8("ids_colorbuttonother")), kPopupColumns, automatic);
    popup->bar()->SetCallback(bar);
    popup->ShowAt(screen);
    popup->bar()->SetFocus();
}

wxTextCtrl* OpenCountNameEditor(wxWindow* rows, int id, const wxRect& cell, const wxString& name,
                                std::function<void(bool commit, bool focusList)> end) {
    auto* editor = new wxTextCtrl(rows, id, name, cell.GetPosition(), cell.GetSize(), wxTE_PROCESS_ENTER);
    editor->SetFont(rows->GetFont());
    // Enter and Escape end the editor before the dialog sees them (Escape would close it).
    editor->Bind(wxEVT_CHAR_HOOK, [rows, end](wxKeyEvent& e) {
        const int key = e.GetKeyCode();
        if (key == WXK_ESCAPE || key == WXK_RETURN || key == WXK_NUMPAD_ENTER) {
            const bool commit = key != WXK_ESCAPE;
            // Queued on `rows` rather than the editor, so the call survives the editor's
            // destruction. A loss of focus may queue a second call after this one, so `end` has to
            // cope with being run again.
            rows->CallAfter([end, commit] { end(commit, true); });
            return;
        }
        e.Skip();
    });
    editor->Bind(wxEVT_KILL_FOCUS, [rows, end](wxFocusEvent& e) {
        e.Skip();
        wxWindow* next = e.GetWindow();
        // Focus moving to `rows` or a direct child of it keeps the editor open. A null window, as
        // when another application takes the focus, counts as outside and commits.
        const bool inside = next && (next == rows || next->GetParent() == rows);
        if (!inside) rows->CallAfter([end] { end(true, false); });
    });
    editor->SetFocus();
    editor->SelectAll();
    return editor;
}
