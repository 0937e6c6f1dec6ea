// ColorSelectDlg.h - the dialog that chooses one colour channel (red, green or blue).
#pragma once

#include <wx/dialog.h>

class CColorDlg : public wxDialog {
  public:
    explicit CColorDlg(wxWindow* parent);
    // 1 red, 2 green, 3 blue.
    int m_channel = 1;
};
