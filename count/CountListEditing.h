// CountListEditing.h - what the counting dialogs' category lists share: the 20-colour category palette,
// the colour popup opened below a cell and the in-place name editor.
#pragma once

#include <wx/gdicmn.h>
#include <wx/string.h>

#include <cstddef>
#include <functional>
#include <vector>

class CMFCColorPopupMenuEx;
class IColorBar;
class wxTextCtrl;
class wxWindow;

// The rows' padding beside the text height, and the margins of a cell's text and swatch.
constexpr int kCountRowPadding = 6;
constexpr int kCountCellInsetX = 3;
constexpr int kCountCellInsetY = 2;

// The colours new categories are proposed in, and those of the colour popups.
const std::vector<long>& CountCategoryPalette();
// The default colour of the n-th category: the palette's last entry once the palette is used up.
long CountPaletteColour(size_t index);

// Opens the colour popup with its top-left corner at a screen point, `bar` getting its choice; when
// `popup` is open it is closed instead. `popup` follows the popup that is open.
void ToggleCountColorPopup(CMFCColorPopupMenuEx*& popup, IColorBar* bar, wxWindow* parent, wxPoint screen,
                           long colour, long automatic);

// An edit over a cell of `rows`, with the name selected and the focus. `end` runs on `rows` once the
// event that ends it is done (the editor may be gone by then): with `commit` on Enter (and `focusList`) or a
// loss of the focus outside `rows`, without it on Escape (and `focusList`).
wxTextCtrl* OpenCountNameEditor(wxWindow* rows, int id, const wxRect& cell, const wxString& name,
                                std::function<void(bool commit, bool focusList)> end);
