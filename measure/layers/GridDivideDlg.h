// GridDivideDlg.h - the spacing of a divided grid, in pixels or in a length unit.
#pragma once

#include <wx/dialog.h>

class wxChoice;
class wxTextCtrl;

// Asks for the spacing of a divided grid: pixels (2 to 32767), or on a calibrated image a length in a
// unit, given back in metres. Opens empty; OK waits for a text.
class CDivideDlg : public wxDialog {
  public:
    CDivideDlg(wxWindow* parent, bool pixelsOnly);
    // OK's check: false (after a message) keeps the dialog open.
    bool Accept();
    // The dialog stays open: the focus goes to the edit and the message shows.
    bool Refuse(const char* key);

    wxTextCtrl* spacing = nullptr;
    wxChoice* unit = nullptr;  // entry 0 pixels, entry k the length unit k
    int pixels = 0;
    double metres = 0;  // above 0 when the spacing was given in a unit
};
