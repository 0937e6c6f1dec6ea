// CountManualAddDlg.h - the dialog that makes a manual counting category: name, marker size and shape.
#pragma once

#include <wx/choice.h>
#include <wx/dialog.h>
#include <wx/textctrl.h>

#include "count/CountManual.h"
#include "count/ManualCountHost.h"

class CCountManualAddDlg : public wxDialog {
  public:
    static constexpr int kNameId = 1039;
    static constexpr int kSizeId = 1143;
    static constexpr int kShapeId = 1639;

    // Starts at the size and shape last chosen.
    CCountManualAddDlg(wxWindow* parent, ManualCountHost* host);

    // After OK: the category chosen (colour `colour`, no marks); the size and shape are kept for next time.
    CountManualCategory TakeCategory(uint32_t colour);

  private:
    ManualCountHost* host_;
    wxTextCtrl* name_;
    wxChoice* size_;
    wxChoice* shape_;
};
