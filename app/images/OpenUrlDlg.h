// OpenUrlDlg.h - the Open URL dialog and the main frame's command that plays the stream it names.
#pragma once

#include <wx/dialog.h>

#include <string>

// Asks for the address of a network stream. OK trims the text; an address the player cannot open as a
// stream (no network scheme) is refused with a message and the dialog stays open.
class COpenurlDlg : public wxDialog {
  public:
    static constexpr int kUrlEditId = 1039;

    explicit COpenurlDlg(wxWindow* parent);

    std::string url;  // the trimmed address after OK

  private:
    void OnOK(wxCommandEvent& event);
};
