// ControlMetrics.h - sizes shared by owner-drawn lists and combos and by property sheets.
#pragma once

#include <wx/string.h>
#include <wx/window.h>

#include <vector>

// The height of one owner-drawn item: the window's font (its parent's when it has none) text height
// plus external leading plus 2 pixels at 96 dots per inch; the toolkit's default text height when
// no font can be had.
int GetFontItemHeight(const wxWindow* window);

// The widest page title in pixels, at least 64, measured with the main window's font.
int GetMaxPageTitleWidth(const std::vector<wxString>& titles);

class wxTextCtrl;
// Makes an edit at least wide enough for `digits` digits. The toolkit knows an entry's margins only once
// the entry is on the screen, so the width is measured again then and the parent laid out anew.
void FitEditToDigits(wxTextCtrl* edit, int digits);

class wxStaticText;
// Wraps a text into lines as wide as its parent's client area less `margin` on each side, again whenever
// the parent's width changes: a plain text on this toolkit keeps one line and is cut at the parent's edge.
void WrapToParentWidth(wxStaticText* text, int margin);

class wxListbook;
// Gives a list-style sheet's navigation list this width instead of the one its captions ask for.
void SetNavigationListWidth(wxListbook* book, int width);
