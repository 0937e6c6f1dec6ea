// ListCopy.h - the list control whose Ctrl+C copies rows as text.
#pragma once

#include <wx/listctrl.h>

#include "files/TextServices.h"

// The selected rows (all rows when none is selected) as lines of tab-separated columns joined by
// CR-LF, the last without one, on the clipboard; false when the list has no columns or no text.
bool CopyListCtrlText(wxListCtrl* list);

// A list control whose Ctrl+C copies the selected rows.
class CListCtrlCy : public wxListCtrl {
  public:
    CListCtrlCy(wxWindow* parent, wxWindowID id, const wxPoint& pos = wxDefaultPosition,
                const wxSize& size = wxDefaultSize, long style = wxLC_REPORT);
};
