// ScalebarDialogs.h - the dialogs that ask for a new scale bar's length, and adding the bar.
#pragma once

#include <wx/dialog.h>

#include "measure/objects/MobjPoint.h"

class LayerSet;
class wxChoice;
class wxSpinButton;
class wxTextCtrl;

// The pixel length of a bar on an uncalibrated image: 10 to 10000.
class CScalebarPixelsDlg : public wxDialog {
  public:
    CScalebarPixelsDlg(wxWindow* parent, int pixels);
    // OK's check: a number from 10 to 10000 is taken; anything else warns and keeps the dialog.
    bool Accept();

    wxTextCtrl* edit = nullptr;
    wxSpinButton* spin = nullptr;
    int pixels;
};

// The physical length of a bar on a calibrated image, in a chosen unit.
class CScalebarLengthDlg : public wxDialog {
  public:
    CScalebarLengthDlg(wxWindow* parent, double metres);
    // OK's check: a number in the chosen unit above zero is taken; anything else warns.
    bool Accept();
    // OK is usable with a unit chosen and a text typed.
    bool CanAccept() const;

    wxTextCtrl* edit = nullptr;
    wxChoice* unit = nullptr;
    double metres;
};

// Asks for the length and adds a scale bar anchored at an image point to the current layer (made
// first when there is none), selected; false when the user cancels or nothing can hold it.
bool AddScalebar(LayerSet& set, IPoint anchor, wxWindow* parent);
