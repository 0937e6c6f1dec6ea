// CountManualAddDlg.h - the dialog that makes a manual counting category: name, colour, marker size
// and shape.
#pragma once

#include <wx/choice.h>
#include <wx/dialog.h>
#include <wx/textctrl.h>

#include "count/CountManual.h"
#include "count/ManualCountHost.h"

class CColorButton;
class CComboBoxCountManualShape;

class CCountManualAddDlg : public wxDialog {
  public:
    static constexpr int kNameId = 1039;
    static constexpr int kColourId = 1071;
    static constexpr int kSizeId = 1143;
    static constexpr int kShapeId = 1639;

    // Starts at the size and shape last chosen and at the automatic colour `proposed`; the colour
    // button offers the category palette.
    CCountManualAddDlg(wxWindow* parent, ManualCountHost* host, uint32_t proposed);

    // After OK: the category chosen, without marks; the size and shape are kept for next time.
    CountManualCategory TakeCategory();

  private:
    ManualCountHost* host_;
    wxTextCtrl* name_;
    CColorButton* colour_;
    wxChoice* size_;
    CComboBoxCountManualShape* shape_;
};
