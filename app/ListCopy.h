// ListCopy.h - the list control whose Ctrl+C copies rows as text and clipboard text.
#pragma once

#include <wx/listctrl.h>

#include <string>

// Puts the text on the clipboard as Unicode text (the clipboard is emptied first).
bool CopyTextToClipboard(const std::string& text);

// The selected rows (all rows when none is selected) as lines of tab-separated columns joined by
// CR-LF, the last without one, on the clipboard; false when the list has no columns or no text.
bool CopyListCtrlText(wxListCtrl* list);

// A list control whose Ctrl+C copies the selected rows.
class CListCtrlCy : public wxListCtrl {
  public:
    CListCtrlCy(wxWindow* parent, wxWindowID id, const wxPoint& pos = wxDefaultPosition,
                const wxSize& size = wxDefaultSize, long style = wxLC_REPORT);
};
